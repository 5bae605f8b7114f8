// A generated Swiss open through the whole-tournament evaluation: one in ten players without a
// rating, so the joint first-rating iteration runs over many of them at once. The cost should
// grow with players x rounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/Tournament.h"

namespace {

using namespace pavona;

// Every player gets a playing strength that drives the results and breaks ties in the standings,
// so those without a rating still score in keeping with their level. The same seed gives the same
// tournament.
Tournament GenerateSwiss(int players, int rounds, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> strength(1700, 300);
    std::uniform_real_distribution<double> chance(0, 1);
    Tournament t;
    t.lastDay = Date{2026, 8, 30};
    std::vector<double> playing(static_cast<std::size_t>(players));
    for (int i = 0; i < players; ++i) {
        TournamentPlayer p;
        p.startNumber = i + 1;
        const double s = std::clamp(strength(random), 800.0, 2700.0);
        playing[static_cast<std::size_t>(i)] = s;
        // Indices 9, 19, 29 and so on stay without a DWZ; for the others it is the strength cut to
        // a whole number.
        if (i % 10 != 9) {
            p.dwz = static_cast<int>(s);
        }
        p.index = 1 + i % 30;
        p.birthYear = 1950 + i % 60;
        t.players.push_back(std::move(p));
    }
    std::vector<double> score(static_cast<std::size_t>(players), 0);
    std::vector<std::vector<char>> met(static_cast<std::size_t>(players),
                                       std::vector<char>(static_cast<std::size_t>(players), 0));
    std::vector<int> order(static_cast<std::size_t>(players));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < players; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        // Points first, then strength: round one, with all on zero, pairs neighbours in strength.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const auto ua = static_cast<std::size_t>(a);
            const auto ub = static_cast<std::size_t>(b);
            return score[ua] != score[ub] ? score[ua] > score[ub] : playing[ua] > playing[ub];
        });
        std::vector<char> paired(static_cast<std::size_t>(players), 0);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int a = order[k];
            if (paired[static_cast<std::size_t>(a)]) {
                continue;
            }
            int b = -1;
            for (std::size_t l = k + 1; l < order.size(); ++l) {
                const int c = order[l];
                // The first free player below is kept as a fallback, even when already met; after
                // that only an unmet one replaces it and ends the search. A rematch thus happens
                // only when everyone still free below has been met, and at most one player a round
                // is left over, in an odd field.
                if (!paired[static_cast<std::size_t>(c)] &&
                    (b < 0 || !met[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)])) {
                    const bool fresh =
                        !met[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
                    b = c;
                    if (fresh) {
                        break;
                    }
                }
            }
            if (b < 0) {
                continue;  // the bye: no game
            }
            const auto ua = static_cast<std::size_t>(a);
            const auto ub = static_cast<std::size_t>(b);
            paired[ua] = paired[ub] = 1;
            met[ua][ub] = met[ub][ua] = 1;
            // The Elo curve: equal strength gives 0.5, 400 points more about 0.91.
            const double expected = 1 / (1 + std::pow(10.0, (playing[ub] - playing[ua]) / 400));
            const double u = chance(random);
            const double draw = 0.3 * (1 - std::fabs(2 * expected - 1));
            // The draw band is centred on the expected score, so the mean result equals it.
            // Between equals draw is 0.3: a win below 0.35, a draw below 0.65, else a loss. The
            // band narrows towards either end and so stays within 0 to 1.
            const double pa = u < expected - draw / 2 ? 1 : (u < expected + draw / 2 ? 0.5 : 0);
            score[ua] += pa;
            score[ub] += 1 - pa;
            // Games name the opponent by index into t.players, not by start number, and are
            // entered for both players, their points adding up to 1.
            t.players[ua].games.push_back({b, pa});
            t.players[ub].games.push_back({a, 1 - pa});
        }
    }
    return t;
}

void BM_SwissOpen(benchmark::State& state, RuleSetId rules) {
    const auto players = static_cast<int>(state.range(0));
    const auto rounds = static_cast<int>(state.range(1));
    const Tournament t = GenerateSwiss(players, rounds, 2026);
    int firstRatings = 0;
    // One evaluation ahead of the timing counts the first ratings that came about, to show what
    // the timed runs contain.
    for (const TournamentPlayerResult& p : EvaluateTournament(rules, t).players) {
        firstRatings += p.result.firstRating && p.result.newRating ? 1 : 0;
    }
    state.counters["first_ratings"] = firstRatings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateTournament(rules, t));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(players) * rounds);
}
// The last two sizes have the same product, 11000, reached once through more players and once
// through more rounds.
BENCHMARK_CAPTURE(BM_SwissOpen, Wo2026, RuleSetId::Wo2026)
    ->Args({250, 11})
    ->Args({500, 11})
    ->Args({1000, 11})
    ->Args({500, 22})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_SwissOpen, WoBis2026, RuleSetId::WoBis2026)
    ->Args({500, 11})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwissOpen, Klassisch, RuleSetId::Klassisch)
    ->Args({500, 11})
    ->Unit(benchmark::kMillisecond);

}  // namespace
