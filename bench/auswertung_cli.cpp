// pavona-auswertung's own share of the work on a generated Swiss open written as a TRF file
// with a players file: reading both, building the tournament, and the whole path up to the
// formatted table (the evaluation itself is measured in engine_bench), and the federation's
// report of it written and read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tournament/Assemble.h"
#include "tournament/DsbReport.h"
#include "tournament/PlayersCsv.h"
#include "tournament/Report.h"
#include "tournament/TrfReader.h"

namespace {

using namespace pavona;
using namespace pavona::tournament;

// Times the reading, assembling, evaluating and reporting of a made-up Swiss tournament. Generate
// turns a number of players and rounds into two texts in memory, and each benchmark calls it
// before its loop, so the making is not timed. ReadAndAssemble carries both texts to an assembled
// tournament; the whole evaluation adds the rating and the formatted report. The two DSB
// benchmarks do the assembling ahead of their loops as well, so one times the writing of the XML
// and the other its reading.
struct Files {
    std::string trf;
    std::string csv;
};

// Players by strength, paired in each round top-down within the standings, each with the first
// one below not met yet; one in ten without a DWZ.
Files Generate(int players, int rounds) {
    // The fixed seed gives the same tournament in each run of a build, so times from different
    // runs can be compared.
    std::mt19937 random(2026);
    std::normal_distribution<double> strength(1650, 280);
    std::uniform_real_distribution<double> chance(0, 1);
    const auto n = static_cast<std::size_t>(players);
    std::vector<int> rating(n);
    for (int& r : rating) {
        r = static_cast<int>(std::clamp(strength(random), 900.0, 2600.0));
    }
    // Sorting through the reverse iterators puts the strongest first: index 0 has the highest
    // rating, and start number i + 1 follows the strength.
    std::sort(rating.rbegin(), rating.rend());
    std::vector<double> score(n, 0);
    // Kept symmetric: met[a][b] and met[b][a] are set together, so the search for an opponent
    // needs to test one side only.
    std::vector<std::vector<char>> met(n, std::vector<char>(n, 0));
    std::vector<std::string> entries(n);
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) {
            order[i] = i;
        }
        // Stability matters: players level on points stay in order of index and so of rating. In
        // the first round, with all scores at 0, the order is the rating order itself.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return score[a] > score[b]; });
        std::vector<char> paired(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t a = order[k];
            if (paired[a]) {
                continue;
            }
            // n stands for "nobody found", as real indices end at n - 1. The search starts below k
            // because everyone above is already paired or has had the free point.
            std::size_t b = n;
            for (std::size_t l = k + 1; l < n && b == n; ++l) {
                if (!paired[order[l]] && !met[a][order[l]]) {
                    b = order[l];
                }
            }
            char entry[16];
            // Nobody below is both unpaired and not met yet, so the player gets a full point
            // without a game. paired[a] can stay 0: later searches in this round look only further
            // down and do not come back to him.
            if (b == n) {
                // Two blanks, four digits, blank, colour, blank, result: the three formats all
                // give ten characters for start numbers up to 9999, so the rounds stay in fixed
                // columns behind the player's data.
                std::snprintf(entry, sizeof entry, "  0000 - U");
                score[a] += 1;
                entries[a] += entry;
                continue;
            }
            paired[a] = paired[b] = 1;
            met[a][b] = met[b][a] = 1;
            const double u = chance(random);
            // One random number decides for both sides: u = 0.3 is a win for a, 0.6 a draw, 0.8 a
            // loss, which gives b the '1'. The player higher in the standings thus wins 45 % of
            // the games and loses 25 %.
            const char result = u < 0.45 ? '1' : u < 0.75 ? '=' : '0';
            const char back = result == '1' ? '0' : result == '0' ? '1' : '=';
            score[a] += tournament::RatedPoints(result);
            score[b] += tournament::RatedPoints(back);
            // Indices become start numbers by adding 1, and a, the higher placed, has White in
            // each pairing.
            std::snprintf(entry, sizeof entry, "  %4zu w %c", b + 1, result);
            entries[a] += entry;
            std::snprintf(entry, sizeof entry, "  %4zu b %c", a + 1, back);
            entries[b] += entry;
        }
    }
    Files f;
    f.trf = "012 Generiertes Open\n042 2026/08/22\n052 2026/08/30\n";
    f.csv = "FIDE-ID;DWZ;Index;Geburtsjahr\n";
    for (std::size_t i = 0; i < n; ++i) {
        char line[160];
        const std::string name = (i % 3 == 0 ? "Müller-" : "Spieler-") + std::to_string(i + 1);
        // The name's field is 33 characters; printf counts bytes, "ü" takes two.
        const int width = 33 + static_cast<int>(std::count_if(name.begin(), name.end(), [](char c) {
                              // Bytes of the form 10xxxxxx continue a UTF-8 character and take no
                              // column of their own. "Müller-1" is 9 bytes for 8 characters, so a
                              // width of 34 bytes pads it to 33 characters.
                              return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                          }));
        std::snprintf(line, sizeof line, "001 %4zu m    %-*s %4d GER %11zu %4zu/01/01 %4.1f %4zu",
                      i + 1, width, name.c_str(), rating[i], 24000000 + i, 1950 + i % 60, score[i],
                      i + 1);
        f.trf += line;
        f.trf += entries[i];
        f.trf += '\n';
        // Indices 9, 19, 29 and so on get no line here. For the others the FIDE ID and the year of
        // birth repeat those of the TRF line with the same i.
        if (i % 10 != 9) {
            f.csv += std::to_string(24000000 + i) + ";" + std::to_string(rating[i]) + ";" +
                     std::to_string(1 + i % 40) + ";" + std::to_string(1950 + i % 60) + "\n";
        }
    }
    return f;
}

// Both texts are handed over from memory; no open.trf or open.csv is written here. The players
// file goes to the assembly by pointer and lives until the return.
tournament::AssembledTournament ReadAndAssemble(const Files& f) {
    const tournament::TrfFile trf = tournament::ReadTrf(f.trf, "open.trf");
    const tournament::PlayersFile csv = tournament::ReadPlayersCsv(f.csv, "open.csv");
    return tournament::AssembleTournament(trf, &csv);
}

void BM_ReadAndAssemble(benchmark::State& state) {
    const auto players = static_cast<int>(state.range(0));
    const auto rounds = static_cast<int>(state.range(1));
    const Files f = Generate(players, rounds);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadAndAssemble(f));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.trf.size() + f.csv.size()));
    // N counts player-rounds: 1000 players over 11 rounds and 500 over 22 both give 11000, so the
    // linear fit sees two shapes of tournament at the same N.
    state.SetComplexityN(static_cast<benchmark::IterationCount>(players) * rounds);
}
BENCHMARK(BM_ReadAndAssemble)
    ->Args({250, 11})
    ->Args({500, 11})
    ->Args({1000, 11})
    ->Args({500, 22})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Everything the program does between reading the files and writing the result.
void BM_WholeEvaluation(benchmark::State& state, ReportFormat format) {
    const auto players = static_cast<int>(state.range(0));
    const auto rounds = static_cast<int>(state.range(1));
    const Files f = Generate(players, rounds);
    for (auto _ : state) {
        // Reading is repeated in each pass, so this time includes what BM_ReadAndAssemble
        // measures; the rest is evaluation and formatting.
        const tournament::AssembledTournament a = ReadAndAssemble(f);
        const TournamentResult result = EvaluateTournament(RuleSetId::Wo2026, a.tournament);
        benchmark::DoNotOptimize(FormatReport(format, Report{a, result}));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(players) * rounds);
}
BENCHMARK_CAPTURE(BM_WholeEvaluation, Text, ReportFormat::Text)
    ->Args({250, 11})
    ->Args({500, 11})
    ->Args({1000, 11})
    ->Args({500, 22})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_WholeEvaluation, Json, ReportFormat::Json)
    ->Args({500, 11})
    ->Unit(benchmark::kMillisecond);

// The federation's report of the same open: written from the assembled tournament, and read.
DsbReportOptions ReportOptions() {
    // Constant IDs and a constant creation date give the writer the same input in each pass.
    DsbReportOptions o;
    o.tournamentUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    o.fileUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    o.creationDate = "2026-06-29T18:00:00Z";
    return o;
}

void BM_WriteDsbReport(benchmark::State& state) {
    const Files f = Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const TrfFile trf = ReadTrf(f.trf, "open.trf");
    const tournament::PlayersFile csv = tournament::ReadPlayersCsv(f.csv, "open.csv");
    // Prepared before the loop, and trf stays alive beside it because the writer takes both.
    const AssembledTournament a = AssembleTournament(trf, &csv);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteDsbReport(trf, a, ReportOptions()));
    }
}
BENCHMARK(BM_WriteDsbReport)->Args({500, 11})->Unit(benchmark::kMillisecond);

void BM_ReadDsbReport(benchmark::State& state) {
    const Files f = Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const TrfFile trf = ReadTrf(f.trf, "open.trf");
    const tournament::PlayersFile csv = tournament::ReadPlayersCsv(f.csv, "open.csv");
    // Only the XML text is kept from the writer's result; its size is also the byte count for the
    // throughput.
    const std::string xml = WriteDsbReport(trf, AssembleTournament(trf, &csv), ReportOptions()).xml;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDsbReport(xml, "open.xml"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_ReadDsbReport)->Args({500, 11})->Unit(benchmark::kMillisecond);

}  // namespace
