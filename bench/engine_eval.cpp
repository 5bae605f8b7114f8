// The engine runs on every keystroke; these measure its heaviest evaluation and its inner
// function, neither of which may touch the heap.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCount.h"
#include "engine/Classic.h"

namespace {

using bench::ReportAllocations;
using pavona::CalcState;

// Thirty opponents 1400..2270 with points set by hand: the first-rating path runs the
// performance's ten steps over all of them and then the evaluation once more (330 expected
// scores).
CalcState HeaviestState() {
    CalcState s;
    for (int i = 1; i <= 30; ++i) {
        s.Gegner[i] = static_cast<std::int16_t>(1400 + 30 * (i - 1));
    }
    s.Punkte = 19.5;
    s.PunkteManuell = true;
    s.EKoeff = 15;
    return s;
}

void BM_HeaviestEvaluation(benchmark::State& state) {
    const CalcState start = HeaviestState();
    CalcState s = start;
    // All ten steps must run, each over all 30 opponents inside the expected-score window.
    pavona::CountOpponents(s);
    pavona::LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    for (int i = 1; i <= 30; ++i) {
        if (std::fabs(s.Leistung - s.Gegner[i]) >= 750) {
            state.SkipWithError("an opponent outside the window");
        }
    }
    if (steps.stepsRun != 10) {
        state.SkipWithError("not the ten steps");
        return;
    }
    const long before = bench::HeapAllocations();
    for (auto _ : state) {
        s = start;
        benchmark::DoNotOptimize(s);
        pavona::Evaluate(s, false);
        benchmark::DoNotOptimize(s.DwzNeu);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_HeaviestEvaluation);

// Widely spread opponents (8 × 400, 22 × 3000, 26 points): the first correction step would
// leave the logarithm's domain and hands over to the bisection.
void BM_SpreadOpponentsBisection(benchmark::State& state) {
    CalcState start;
    for (int i = 1; i <= 30; ++i) {
        start.Gegner[i] = i <= 8 ? 400 : 3000;
    }
    start.Punkte = 26.0;
    start.PunkteManuell = true;
    start.DwzAlt = 2000;
    start.EKoeff = 20;
    CalcState s = start;
    pavona::CountOpponents(s);
    pavona::LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    if (!steps.bisected) {
        state.SkipWithError("no bisection");
        return;
    }
    const long before = bench::HeapAllocations();
    for (auto _ : state) {
        s = start;
        benchmark::DoNotOptimize(s);
        pavona::Evaluate(s, true);
        benchmark::DoNotOptimize(s.DwzNeu);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SpreadOpponentsBisection);

void BM_ExpectedScore(benchmark::State& state) {
    double r = 1952.97;
    const long before = bench::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(pavona::ExpectedScore(r, 1800));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ExpectedScore);

}  // namespace
