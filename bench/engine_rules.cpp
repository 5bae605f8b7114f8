// The rule sets' heaviest one-player evaluation: thirty opponents, a first rating, points by
// hand. operator new is replaced in this program to count heap allocations in the timed loops
// (the engine benchmark program has its own replacement, hence a program of its own).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/RuleSet.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line: once inlined, GCC takes the free() after this new for a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using pavona::RuleSetId;

// False if the replacement does not see the program's allocations, which would void the count.
bool CountingWorks() {
    const long before = allocations.load();
    std::vector<int> probe(1);
    benchmark::DoNotOptimize(probe.data());
    return allocations.load() != before;
}

void ReportAllocations(benchmark::State& state, long before) {
    const long count = allocations.load() - before;
    state.counters["heap_allocs"] = static_cast<double>(count);
    if (count != 0) {
        state.SkipWithError("the engine allocated");
    }
}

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
    const long before = allocations.load();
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
