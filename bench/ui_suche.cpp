// The player search over both full-size lists: one keystroke in the dialog's name field up to the
// list shown anew (search, the list's model replaced, the first row selected, the repaint).
//
// The lists are made once by tools/generate-lists (100 000 DWZ players, 1.2 million FIDE
// players, invented) in PAVONA_LISTS_DIR, by default $TMPDIR/pavona-bench-lists, and imported
// into a database beside them; a later run reuses both.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "bench/WindowMain.h"
#include "lists/Database.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Suche.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

#ifndef PAVONA_GENERATE_LISTS
#error "PAVONA_GENERATE_LISTS must name tools/generate-lists"
#endif

namespace {

namespace fs = std::filesystem;

fs::path ListsDir() {
    const QString chosen = qEnvironmentVariable("PAVONA_LISTS_DIR");
    return QFile::encodeName(chosen.isEmpty() ? QDir::temp().filePath("pavona-bench-lists")
                                              : chosen)
        .toStdString();
}

// The database of both generated lists; made when missing.
fs::path FullSizeDatabase() {
    const fs::path dir = ListsDir();
    const fs::path db = dir / "suche-wertungslisten.sqlite";
    if (fs::exists(db)) {
        return db;
    }
    if (!fs::exists(dir / "dwz-v2.zip") || !fs::exists(dir / "players_list_foa.zip")) {
        fs::create_directories(dir);
        std::cerr << "Die Listen werden erzeugt (einmal) …\n";
        const std::string command = std::string(PAVONA_GENERATE_LISTS) + " '" + dir.string() +
                                    "' --dwz 100000 --fide 1200000";
        if (std::system(command.c_str()) != 0) {
            std::cerr << "generate-lists ist fehlgeschlagen\n";
            std::exit(1);
        }
    }
    std::cerr << "Die Listen werden eingelesen (einmal) …\n";
    const fs::path partial = dir / "suche-wertungslisten.sqlite.neu";
    {
        pavona::lists::Database database(partial);
        database.Import(dir / "dwz-v2.zip");
        database.Import(dir / "players_list_foa.zip");
    }
    fs::rename(partial, db);
    for (const char* side : {"-wal", "-shm"}) {
        fs::remove(fs::path(partial.string() + side));
    }
    return db;
}

// The program's windows in a scratch directory, the dialog open for opponent field 1.
class OpenSearch {
  public:
    OpenSearch() : old_(QDir::currentPath()) {
        SetRatingListPath(QFile::decodeName(FullSizeDatabase().c_str()));
        QDir::setCurrent(dir_.path());
        windows_ = std::make_unique<AppWindows>();
        Form1->show();
        SpielerSuche()->OpenFor(GegnerEdit[1]);
        QCoreApplication::processEvents();
    }
    ~OpenSearch() {
        windows_.reset();
        QDir::setCurrent(old_);
    }
    OpenSearch(const OpenSearch&) = delete;
    OpenSearch& operator=(const OpenSearch&) = delete;

  private:
    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<AppWindows> windows_;
};

// The last key of the text: the field holds all but it, then the key's change is timed.
void BM_Keystroke(benchmark::State& state, const char* text) {
    OpenSearch open;
    QLineEdit* edit = SpielerSuche()->SuchEdit;
    const QString full = QString::fromUtf8(text);
    const QString before = full.chopped(1);
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(before);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        edit->setText(full);
        QCoreApplication::processEvents();
        found = SpielerSuche()->Treffer().size();
    }
    state.counters["Treffer"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_Keystroke, m, "m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, mue, "mü")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, muel, "mül")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, mueller, "müller")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, mueller_h, "müller h")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, ber, "ber")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, schmidt_comma_a, "Schmidt, A")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, nobody, "qqq")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] {
        QApplication::setApplicationName(QString::fromUtf8(ui::kAppTitle));
        ui::SetErrorSink(
            [](const QString& message) { std::cerr << message.toStdString() << '\n'; });
    });
}
