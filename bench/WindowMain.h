#pragma once
// The main of the window benchmarks: a QApplication, off screen unless a platform is asked for,
// then the benchmarks. `setUp` runs once the application stands.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace bench {

inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& setUp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
