/*
 * Searches for the rating at which a player's table score about matches his points, for one player
 * against fixed opponents or for several who also met each other. A start value from the
 * opponents' average is corrected step by step, each step comparing points with the table sum at
 * the current estimates. Because whole-number steps need not settle, recent states are kept in a
 * ring in the caller's scratch memory, and a returning state or the step limit ends the search
 * with a mean.
 */
#include "engine/federation/Iteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/federation/Tables.h"

namespace pavona::federation {

using dwz::RoundHalfUpDiv;
using dwz::TableDifference;
using dwz::TableScore;
using dwz::ToInt;

int ExpectedScore(int rating, std::span<const int> opponents) {
    int sum = 0;
    for (int r : opponents) {
        sum += TableScore(rating - r);
    }
    return sum;
}

int StagedExpectedScore(const StagedPlayer& p, std::span<const StagedGame> games,
                        std::span<const int> estimates, int own) {
    int sum = 0;
    for (const StagedGame& game :
         games.subspan(static_cast<std::size_t>(p.firstGame), static_cast<std::size_t>(p.games))) {
        const int opp =
            game.staged >= 0 ? estimates[static_cast<std::size_t>(game.staged)] : game.rating;
        sum += TableScore(own - opp);
    }
    return sum;
}

int StartValue(long long ratingSum, int games, int points2, bool fictitiousDraw) {
    const int extra = fictitiousDraw ? 1 : 0;
    const long long rc = RoundHalfUpDiv(ratingSum, games);
    // Example: 5 wins against an average of 1500 give p = 1000, held at 995 by the table, so 1500
    // + 729 = 2229; with the draw p is 11 half points of 12, or 917.
    const long long p = RoundHalfUpDiv(1000LL * (points2 + extra), 2LL * (games + extra));
    return ToInt(rc + TableDifference(static_cast<int>(p)));
}

IterationOutcome WholeNumberIteration(std::span<const StagedPlayer> players,
                                      std::span<const StagedGame> games, std::span<int> estimates,
                                      std::span<int> history) {
    constexpr int H = kIterationHistory;
    const std::size_t m = players.size();
    auto state = [&](int slot) { return history.subspan(static_cast<std::size_t>(slot) * m, m); };
    std::copy(estimates.begin(), estimates.end(), state(0).begin());
    int head = 0;
    int filled = 1;
    IterationOutcome out;
    // Every estimate the mean of the newest count states, rounded half up.
    auto takeMean = [&](int count) {
        for (std::size_t j = 0; j < m; ++j) {
            long long sum = 0;
            for (int i = 0; i < count; ++i) {
                sum += state((head - i + H) % H)[j];
            }
            estimates[j] = ToInt(RoundHalfUpDiv(sum, count));
        }
    };
    for (out.steps = 1; out.steps <= kIterationMaxSteps; ++out.steps) {
        const int nextSlot = (head + 1) % H;
        const std::span<int> next = state(nextSlot);
        bool changed = false;
        for (std::size_t j = 0; j < m; ++j) {
            const StagedPlayer& p = players[j];
            // Estimates are read and next is written, so all players step from the same state and
            // their order does not matter.
            const int own = estimates[j];
            const int extra = p.fictitiousDraw ? 1 : 0;
            const int n = p.games + extra;
            if (n == 0) {
                next[j] = own;
                continue;
            }
            long long we = StagedExpectedScore(p, games, estimates, own);
            if (p.fictitiousDraw) {
                // The distance to the opponents' average, rounded half up. The clamp keeps the
                // cast in range and changes no score, since the table ends at 1000.
                const long long d = RoundHalfUpDiv(
                    static_cast<long long>(own) * p.fictitiousCount - p.fictitiousSum,
                    p.fictitiousCount);
                we += TableScore(static_cast<int>(std::clamp<long long>(d, -100000, 100000)));
            }
            // With 5 games, 3 points and We = 2500 this is (2500 + 3000 - 2500) / 5 = 600, a step
            // of D(0.6) = 72. Far from the goal it can leave 0 ... 1000, hence the clamp.
            const long long pth = RoundHalfUpDiv(500LL * n + 500LL * (p.points2 + extra) - we, n);
            const int step = TableDifference(static_cast<int>(std::clamp<long long>(pth, 0, 1000)));
            next[j] = ToInt(static_cast<long long>(own) + step);
            changed = changed || step != 0;
        }
        if (!changed) {
            --out.steps;
            return out;
        }
        // A state seen i steps before the current one closes a circle of i + 1 states.
        for (int i = 1; i <= std::min(filled - 1, H - 2); ++i) {
            // i stops at 6 because 7 steps back is the slot next was just written to, which would
            // match itself. With head at 1503 and the state before it at 1500, a next of 1500
            // gives the mean 1501.5, so 1502.
            const std::span<int> earlier = state((head - i + H) % H);
            if (std::equal(next.begin(), next.end(), earlier.begin())) {
                out.cycled = true;
                takeMean(i + 1);
                return out;
            }
        }
        std::copy(next.begin(), next.end(), estimates.begin());
        head = nextSlot;
        filled = std::min(filled + 1, H);
    }
    // The finished loop leaves steps one too high.
    out.steps = kIterationMaxSteps;
    out.capped = true;
    takeMean(filled);
    return out;
}

std::optional<int> Performance(std::span<const int> opponents, int points2, int* expectedAtResult,
                               DrawInStart drawInStart) {
    const int n = static_cast<int>(opponents.size());
    if (n < 5 || points2 <= 0) {
        return std::nullopt;
    }
    std::array<StagedGame, kMaxPlayerGames> local;
    std::vector<StagedGame> more;
    std::span<StagedGame> games(local.data(), static_cast<std::size_t>(n));
    if (n > kMaxPlayerGames) {
        more.resize(static_cast<std::size_t>(n));
        games = more;
    }
    long long sum = 0;
    for (int k = 0; k < n; ++k) {
        games[static_cast<std::size_t>(k)].rating = opponents[static_cast<std::size_t>(k)];
        sum += opponents[static_cast<std::size_t>(k)];
    }
    StagedPlayer p;
    p.games = n;
    p.points2 = points2;
    // At 100 % the estimate would otherwise climb until the table gives the full score against the
    // opponents.
    p.fictitiousDraw = points2 >= 2 * n;
    p.fictitiousSum = sum;
    p.fictitiousCount = n;
    std::array<int, 1> estimate{
        StartValue(sum, n, points2, p.fictitiousDraw && drawInStart == DrawInStart::Yes)};
    std::array<int, kIterationHistory> history{};
    WholeNumberIteration(std::span(&p, 1), games, estimate, history);
    if (expectedAtResult != nullptr) {
        *expectedAtResult = ExpectedScore(estimate[0], opponents);
    }
    return estimate[0];
}

}  // namespace pavona::federation
