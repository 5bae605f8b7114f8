// The card's chain: 100 typed tournaments of a season chained in the federation's order (the
// lift and both rule sets among them), and the target's search over a planned tournament.
#include <benchmark/benchmark.h>

#include "card/Chain.h"
#include "card/WhatIf.h"

namespace {

namespace pc = pavona::card;

// Tournaments every few days from March 2026 on, five to nine games around the rating.
pc::Card Season(int events) {
    pc::Card card;
    card.start.dwz = 1700;
    card.start.index = 30;
    card.start.birthYear = 1985;
    card.start.listDate = pavona::Date{2026, 3, 1};
    for (int i = 0; i < events; ++i) {
        pc::Event e;
        e.name = "Turnier " + std::to_string(i + 1);
        const int day = 60 + 3 * i;  // days into 2026, past the end of a month stays in range
        e.lastDay = pavona::Date{2026 + day / 360, day % 360 / 30 + 1, day % 30 + 1};
        const int games = 5 + i % 5;
        for (int g = 0; g < games; ++g) {
            e.games.push_back(
                {1600 + (i * 37 + g * 53) % 300, (i + g) % 3 == 0 ? 0.0 : 0.5 + (g % 2) * 0.5});
        }
        card.events.push_back(std::move(e));
    }
    return card;
}

void BM_Chain100(benchmark::State& state) {
    const pc::Card card = Season(100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::EvaluateChain(card));
    }
}
BENCHMARK(BM_Chain100)->Unit(benchmark::kMillisecond);

void BM_TargetAfter100(benchmark::State& state) {
    const pc::Card card = Season(100);
    const pc::PlannedEvent planned = pc::PlannedAtAverage("Geplant", {2027, 12, 1}, 9, 1750);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::AnswerTarget(card, planned, 1800));
    }
}
BENCHMARK(BM_TargetAfter100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
