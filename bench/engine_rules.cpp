// The rule sets' heaviest one-player evaluation: thirty opponents, a first rating, points by
// hand, which must not touch the heap.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "engine/RuleSet.h"

namespace {

using bench::CountingWorks;
using bench::ReportAllocations;
using pavona::RuleSetId;

// Thirty opponents 1400..2270, 19.5 points by hand, no old rating: the iteration of the first
// rating (or the classic ten steps and the evaluation after them).
void BM_HeaviestPlayer(benchmark::State& state, RuleSetId rules, int spread) {
    std::vector<int> opponents;
    for (int i = 0; i < 30; ++i) {
        opponents.push_back(1400 + spread * i);
    }
    pavona::PlayerInput in;
    in.opponents = opponents;
    in.points = 19.5;
    in.index = 5;
    in.age = 30;
    if (!CountingWorks()) {
        state.SkipWithError("allocations are not counted");
        return;
    }
    if (!pavona::EvaluatePlayer(rules, in).newRating) {
        state.SkipWithError("no first rating");
        return;
    }
    const long before = bench::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(pavona::EvaluatePlayer(rules, in));
    }
    ReportAllocations(state, before);
}
BENCHMARK_CAPTURE(BM_HeaviestPlayer, Klassisch, RuleSetId::Klassisch, 30);
BENCHMARK_CAPTURE(BM_HeaviestPlayer, WoBis2026, RuleSetId::WoBis2026, 30);
BENCHMARK_CAPTURE(BM_HeaviestPlayer, Wo2026, RuleSetId::Wo2026, 30);
BENCHMARK_CAPTURE(BM_HeaviestPlayer, FideElo, RuleSetId::FideElo, 30);
// Opponents 1400..4300: a long way from the start value, many whole-number steps.
BENCHMARK_CAPTURE(BM_HeaviestPlayer, Wo2026Spread, RuleSetId::Wo2026, 100);

}  // namespace
