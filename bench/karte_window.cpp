// The card window: a card of 30 tournaments opened from its file up to the table and the chart
// painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ui/karte/KarteWindow.h"

namespace {

// A season of 30 typed tournaments across 8 June 2026, written as a card file.
QByteArray CardFile() {
    // Saving a filled session yields the card file, so its format is not spelled out a second time
    // here.
    karte::KarteSession s;
    s.card.player = "Muster, Max";
    s.card.start.dwz = 1700;
    s.card.start.index = 30;
    s.card.start.birthYear = 1985;
    s.card.start.listDate = pavona::Date{2026, 1, 1};
    for (int i = 0; i < 30; ++i) {
        pavona::card::Event e;
        e.name = "Turnier " + std::to_string(i + 1);
        // i * 11 / 30 runs from 0 to 10, so the months go from January to November, and the day
        // never passes 28, which exists in each month. The dates rise with i: 27 is 28 October, 28
        // is 1 November.
        e.lastDay = pavona::Date{2026, 1 + i * 11 / 30, 1 + i % 28};
        for (int g = 0; g < 7; ++g) {
            e.games.push_back({1600 + (i * 37 + g * 53) % 300, (i + g) % 3 == 0 ? 0.0 : 1.0});
        }
        s.AddEvent(std::move(e));
    }
    return s.Save();
}

void BM_OpenCard30(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("karte.json"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    f.write(CardFile());
    // Closing writes out what QFile still buffers, before OpenCard reads the path.
    f.close();
    karte::KarteWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::abort();
    }
    for (auto _ : state) {
        window.OpenCard(path);
        // repaint paints at once where update would only queue it; processEvents then works off
        // what the opening has posted, so that it counts in this pass.
        window.repaint();
        QCoreApplication::processEvents();
    }
    // A card that failed to load would give a short but meaningless time.
    if (window.table()->rowCount() < 30) {
        state.SkipWithError("the card did not open");
    }
}
BENCHMARK(BM_OpenCard30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to come before the QApplication, which chooses its platform plugin while it is
        // constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
