// The program's start (the six windows created, the settings read) and one keystroke in an
// opponent field up to the finished display.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bench/WindowMain.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

namespace {

// A settings file as a user's would look after a while: position, counters, birth date and a
// store of a few entries.
void WriteSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(
        "[Position]\r\nLeft=200\r\nTop=150\r\n"
        "[Version 1.71]\r\nLifes=12\r\nCalcs=3456\r\nHints=1\r\nLastDate=21.12.26\r\n"
        "[GebDat]\r\nJahr=1985\r\nMonat=4\r\nTag=17\r\nTIndex=8\r\n"
        "[Daten]\r\n");
    for (int i = 0; i < 20; ++i) {
        file.write(QStringLiteral("Turnier %1=2650255025002600245027002550\r\n").arg(i).toUtf8());
    }
}

class InTemporaryDir {
  public:
    InTemporaryDir() : old_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        WriteSettings(dir_.filePath(QStringLiteral("Pavona2.ini")));
    }
    ~InTemporaryDir() { QDir::setCurrent(old_); }
    InTemporaryDir(const InTemporaryDir&) = delete;
    InTemporaryDir& operator=(const InTemporaryDir&) = delete;

  private:
    QTemporaryDir dir_;
    QString old_;
};

void BM_StartSixWindows(benchmark::State& state) {
    InTemporaryDir dir;
    for (auto _ : state) {
        auto windows = std::make_unique<AppWindows>();
        benchmark::DoNotOptimize(Form1);
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartSixWindows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StartAndShowMainWindow(benchmark::State& state) {
    InTemporaryDir dir;
    for (auto _ : state) {
        auto windows = std::make_unique<AppWindows>();
        Form1->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        windows.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAndShowMainWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A digit typed into opponent field 5 with eight opponents entered: the change processing,
// the evaluation and the display. The field's text toggles between "170" and "1705" (the
// latter moves the focus on, so the focus is put back untimed).
void BM_KeystrokeInOpponentField(benchmark::State& state) {
    InTemporaryDir dir;
    AppWindows windows;
    Form1->show();
    QCoreApplication::processEvents();
    Form1->DwzAltEdit->setText(QStringLiteral("1650"));
    for (int n = 1; n <= 8; ++n) {
        GegnerEdit[static_cast<std::size_t>(n)]->setText(QString::number(1500 + 25 * n));
    }
    TDWZEdit* field = GegnerEdit[5];
    field->setFocus();
    field->setText(QStringLiteral("170"));
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_5);  // "1705": stored, evaluated, shown, focus on
        state.PauseTiming();
        field->setFocus();
        field->setText(QStringLiteral("170"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeystrokeInOpponentField)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] {
        QApplication::setApplicationName(QString::fromUtf8(ui::kAppTitle));
        ui::SetErrorSink([](const QString&) {});
    });
}
