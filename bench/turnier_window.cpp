// The tournament window on a generated 500-player, 11-round open: opening the TRF file and its
// players file up to the painted table, one edit up to the table painted anew, and the report.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/turnier/Start.h"
#include "tests/ui/turnier/GeneratedOpen.h"
#include "ui/turnier/PlayerTableModel.h"

namespace {

// Three benchmarks, each with a Setup of its own built before the timed loop, so that generating
// the files and making the window are not measured. Opening and editing end every pass with
// Paint(), the report with the written file. Results are checked after the loop, outside the
// measured time. Setup makes widgets, so main() creates the QApplication before it runs the
// benchmarks.
constexpr int kPlayers = 500;

struct Setup {
    // First, because trf and csv are built from it; the window comes last and is destroyed while
    // the directory still exists.
    QTemporaryDir dir;
    QString trf = dir.filePath(QStringLiteral("open.trf"));
    QString csv = dir.filePath(QStringLiteral("open.csv"));
    std::unique_ptr<turnier::TurnierWindow> window;
    Setup() {
        // Before the window is made, so that it does not start from the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        turnier_test::WriteGeneratedOpen(trf, csv);
        window = turnier::CreateWindow({});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::abort();
        }
    }
};

void Paint(turnier::TurnierWindow& window) {
    // repaint() paints at once, where update() would only queue it.
    window.table()->viewport()->repaint();
    QCoreApplication::processEvents();
}

void BM_OpenToFilledTable(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.window->OpenTrf(s.trf);
        s.window->OpenPlayers(s.csv);
        Paint(*s.window);
    }
    if (s.window->model()->rowCount() != kPlayers || !s.window->session().playersPath().size()) {
        state.SkipWithError("the tournament did not open");
    }
}
BENCHMARK(BM_OpenToFilledTable)->Unit(benchmark::kMillisecond);

void BM_EditAndRedraw(benchmark::State& state) {
    Setup s;
    s.window->OpenTrf(s.trf);
    s.window->OpenPlayers(s.csv);
    Paint(*s.window);
    turnier::PlayerTableModel& model = *s.window->model();
    const QModelIndex index = model.index(7, turnier::PlayerTableModel::Index);
    int value = 0;
    for (auto _ : state) {
        // Writes 6, 5, 6 and so on, so no pass repeats the value of the one before.
        model.setData(index, QString::number(5 + (++value % 2)));
        Paint(*s.window);
    }
}
BENCHMARK(BM_EditAndRedraw)->Unit(benchmark::kMillisecond);

// The report of the 500 players (rank list and progress table, 17 pages) as a PDF in memory
// and on disk.
void BM_ReportPdf(benchmark::State& state) {
    Setup s;
    s.window->OpenTrf(s.trf);
    s.window->OpenPlayers(s.csv);
    const QString pdf = s.dir.filePath(QStringLiteral("bericht.pdf"));
    for (auto _ : state) {
        s.window->WritePdf(pdf);
    }
    // The size is 0 for a missing file too.
    if (QFileInfo(pdf).size() == 0) {
        state.SkipWithError("no report written");
    }
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // QApplication reads the variable when constructed; a platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
