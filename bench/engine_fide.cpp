// FIDE's evaluation runs on every keystroke under "FIDE-Elo": the heaviest one the main window
// can ask for is thirty opponents, which must not touch the heap.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "engine/Fide.h"
#include "engine/Tournament.h"

namespace {

using bench::CountingWorks;

// Thirty opponents 1400..2270: thirty table look-ups, K cut by the 700 limit, the performance.
std::vector<int> ThirtyOpponents() {
    std::vector<int> opponents;
    for (int i = 0; i < 30; ++i) {
        opponents.push_back(1400 + 30 * i);
    }
    return opponents;
}

void BM_FideRatedPlayer(benchmark::State& state) {
    const std::vector<int> opponents = ThirtyOpponents();
    pavona::PlayerInput in;
    in.oldRating = 2100;
    in.opponents = opponents;
    in.points = 19.5;
    in.age = 16;
    if (!CountingWorks()) {
        state.SkipWithError("allocations are not counted");
        return;
    }
    const long before = bench::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        const pavona::PlayerResult r = pavona::EvaluateFidePlayer(in);
        benchmark::DoNotOptimize(r.newRating);
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_FideRatedPlayer);
// The first rating on the same thirty opponents is BM_HeaviestPlayer/FideElo (engine_rules.cpp).

// A 500-player, 11-round open, one player in ten new: the whole FIDE evaluation.
void BM_FideTournament(benchmark::State& state) {
    const int count = 500;
    pavona::Tournament t;
    t.lastDay = pavona::Date{2026, 9, 20};
    for (int i = 0; i < count; ++i) {
        pavona::TournamentPlayer& p = t.players.emplace_back();
        p.startNumber = i + 1;
        if (i % 10 != 9) {
            p.fideRating = 2600 - 2 * i;
        }
        p.birthYear = 1950 + i % 60;
    }
    for (int round = 1; round <= 11; ++round) {
        for (int i = 0; i < count; i += 2) {
            const int j = (i + 2 * round + 1) % count;
            const double points = (i + round) % 3 == 0 ? 0.5 : ((i + round) % 3 == 1 ? 1 : 0);
            t.players[static_cast<std::size_t>(i)].games.push_back({j, points});
            t.players[static_cast<std::size_t>(j)].games.push_back({i, 1 - points});
        }
    }
    for (auto _ : state) {
        const pavona::TournamentResult r =
            pavona::EvaluateTournament(pavona::RuleSetId::FideElo, t);
        benchmark::DoNotOptimize(r.players.data());
    }
}
BENCHMARK(BM_FideTournament)->Unit(benchmark::kMicrosecond);

}  // namespace
