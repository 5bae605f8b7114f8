// The tournament window on a generated 500-player, 11-round open: opening the TRF file and its
// players file up to the painted table, and one edit up to the table painted anew.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/turnier/Start.h"
#include "ui/turnier/PlayerTableModel.h"

namespace {

// Writes an invented tournament as a TRF and a CSV file, then times the window with it. Both
// benchmarks build a Setup first, which generates the files and shows an empty window outside the
// timed loop. One then times opening both files, the other a single changed cell, and each pass
// ends in Paint so that drawing is included.
constexpr int kPlayers = 500;
constexpr int kRounds = 11;

// Invented names from invented syllables.
std::string Name(int i) {
    static const char* const first[] = {"Ar", "Bel", "Cor", "Dan", "Eri", "Fal", "Gun", "Hel"};
    static const char* const middle[] = {"ben", "dor", "gel", "lin", "mar", "sen", "tal", "wen"};
    static const char* const given[] = {"Anno", "Bero", "Cilla", "Dorte", "Emo", "Frida"};
    // The parts before the comma are unique for each i, so no two players share a name: 77 gives
    // "Faldor-1, Frida".
    return std::string(first[i % 8]) + middle[(i / 8) % 8] + "-" + std::to_string(i / 64) + ", " +
           given[i % 6];
}

// Round r pairs player i with i XOR r: a perfect pairing of 512 places, never twice the same
// one; whose partner is beyond the field has a bye. Ratings fall with the start number.
void Generate(const QString& trfPath, const QString& csvPath) {
    // The fixed seed gives the same results in every run, so timings stay comparable.
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<std::vector<char>> result(kPlayers, std::vector<char>(kRounds + 1, ' '));
    for (int r = 1; r <= kRounds; ++r) {
        for (int i = 0; i < kPlayers; ++i) {
            const int o = i ^ r;
            // A pair is drawn once, from its lower index. Only indices 496 to 499 meet a partner
            // beyond the field, in rounds 4 to 11: 496 ^ 4 is 500.
            if (o >= kPlayers || o < i) {
                continue;
            }
            const double u = chance(random);
            result[i][r] = u < 0.45 ? '1' : u < 0.75 ? '=' : '0';
            result[o][r] = result[i][r] == '1' ? '0' : result[i][r] == '0' ? '1' : '=';
        }
    }
    std::string trf = "012 Generiertes Open\n052 2026/10/04\n";
    std::string csv = "Name;DWZ;Index;Geburtsjahr\n";
    char line[256];
    for (int i = 0; i < kPlayers; ++i) {
        // Runs from 2400 down to 903 for the last player.
        const int rating = 2400 - i * 3;
        double points = 0;
        std::string rounds;
        for (int r = 1; r <= kRounds; ++r) {
            const int o = i ^ r;
            if (o >= kPlayers) {
                // Ten characters, as wide as a played round below, so that later rounds keep their
                // columns.
                rounds += "  0000 - U";
                continue;
            }
            const char c = result[i][r];
            points += c == '1' ? 1 : c == '=' ? 0.5 : 0;
            // The two sides of a pair get opposite colours: in odd rounds the lower index has 'w',
            // in even rounds 'b'.
            std::snprintf(line, sizeof line, "  %4d %c %c", o + 1,
                          (i < o) == (r % 2 == 1) ? 'w' : 'b', c);
            rounds += line;
        }
        // Formatted after the rounds because it needs their points; the buffer is free again, as
        // each round was copied into the string.
        std::snprintf(line, sizeof line, "001 %4d m    %-33s %4d GER %11d %04d/01/01 %4.1f %4d",
                      i + 1, Name(i).c_str(), rating, 90000000 + i, 1950 + i % 60, points, i + 1);
        trf += line + rounds + "\n";
        if (i % 10 != 9) {  // one in ten without a DWZ: a new player
            csv += Name(i) + ";" + std::to_string(rating - 40) + ";" + std::to_string(1 + i % 40) +
                   ";" + std::to_string(1950 + i % 60) + "\n";
        }
    }
    QFile t(trfPath);
    QFile c(csvPath);
    if (!t.open(QIODevice::WriteOnly) || !c.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    t.write(trf.data(), static_cast<qint64>(trf.size()));
    c.write(csv.data(), static_cast<qint64>(csv.size()));
}

// Member order matters: the paths are built from dir, and on destruction the window goes before
// the directory is removed.
struct Setup {
    QTemporaryDir dir;
    QString trf = dir.filePath(QStringLiteral("open.trf"));
    QString csv = dir.filePath(QStringLiteral("open.csv"));
    std::unique_ptr<turnier::TurnierWindow> window;
    Setup() {
        // Must precede CreateWindow, since a QSettings object that already exists keeps its old
        // path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        Generate(trf, csv);
        window = turnier::CreateWindow({});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::abort();
        }
    }
};

// repaint() draws at once instead of queueing; processEvents() then brings posted work into the
// measured time.
void Paint(turnier::TurnierWindow& window) {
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
    // Keeps a failed opening from being reported as a fast one.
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
        // Alternates between 6 and 5, so each pass sets a value different from the last.
        model.setData(index, QString::number(5 + (++value % 2)));
        Paint(*s.window);
    }
}
BENCHMARK(BM_EditAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so the default has to be set before;
    // a platform chosen by the caller is kept.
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
