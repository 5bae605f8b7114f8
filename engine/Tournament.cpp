/*
 * Evaluates a whole tournament, under the classic or the federation's rules. EvaluateTournament
 * first checks the games and then calls the evaluator in the rule set's row; the helpers rely on
 * that check, because they use opponent numbers as indices without testing them. Both evaluators
 * here work on a Prepared copy of the ratings, and their per-player vectors share the order of
 * t.players. New players are solved before rated ones, since a rated player counts them at their
 * first ratings. Under the federation's rules the new players may be solved a second time, with
 * outstanding performances in place of old ratings.
 */
#include "engine/Tournament.h"

#include <string>

#include "engine/Errors.h"
#include "engine/PlayerFacts.h"
#include "engine/federation/Evaluation.h"
#include "engine/federation/Iteration.h"
#include "engine/federation/Wo2026.h"

namespace pavona {

namespace {

// A player without a name is called by his place counted from 1, so index 0 reads "Nr. 1".
std::string PlayerName(const TournamentPlayer& p, std::size_t i) {
    return p.name.empty() ? "Nr. " + std::to_string(i + 1) : p.name;
}

// One game's score in half points.
int GameHalfPoints(double points, const std::string& player) {
    // Asking for a score over one game admits 0, 0.5 and 1, returned as 0, 1 and 2 half points;
    // 1.5 is refused.
    if (const std::optional<int> w2 = TryHalfPoints(points, 1)) {
        return *w2;
    }
    throw Error(FormatMessage("Spieler %s: eine Partie zählt 0, ½ oder 1 Punkt", player));
}

// Must run before an evaluator: from here on g.opponent is a valid index and never the player
// himself.
void Check(const Tournament& t) {
    const auto n = static_cast<int>(t.players.size());
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        for (const TournamentGame& g : p.games) {
            if (g.opponent < 0 || g.opponent >= n || g.opponent == static_cast<int>(i)) {
                throw Error(FormatMessage("Spieler %s: eine Partie ohne gültigen Gegner",
                                          PlayerName(p, i)));
            }
            // Called only for the exception it throws on a bad score; the value is not needed yet.
            GameHalfPoints(g.points, PlayerName(p, i));
        }
        // Leftover games carry the opponent's rating instead of his number, so only the score is
        // checked.
        for (const LeftoverGame& g : p.leftover) {
            GameHalfPoints(g.points, PlayerName(p, i));
        }
    }
}

// What the evaluation needs of every player, after the lift.
struct Prepared {
    // The pointers are borrowed: a Prepared must not outlive the row and the tournament it was
    // made from.
    const RuleSetInfo* info;
    const federation::Rules* rules;  // none under Klassisch
    const Tournament* t;
    std::vector<std::optional<int>> r0;  // none: a new player
    // Whether someone is rated is decided by r0, not by a 0 in this vector.
    std::vector<int> rating;             // R0, 0 for a new player
    std::vector<int> age;
    std::vector<std::vector<LeftoverGame>> leftover;
};

Prepared Prepare(const RuleSetInfo& info, const Tournament& t, const TournamentOptions& options) {
    Prepared p{&info, info.federation, &t, {}, {}, {}, {}};
    const std::optional<int> year = EvaluationYear(t, options);
    for (const TournamentPlayer& player : t.players) {
        std::optional<int> r0 = player.dwz;
        // A copy, so that the lift changes neither the caller's tournament nor its leftover games.
        std::vector<LeftoverGame> leftover = player.leftover;
        // The lift happens once, before any sum is formed, and covers old ratings and leftover
        // opponents alike, so later steps never mix lifted and unlifted values.
        if (options.lift) {
            if (r0) {
                r0 = federation::LiftRating(*r0);
            }
            for (LeftoverGame& g : leftover) {
                g.opponentRating = federation::LiftRating(g.opponentRating);
            }
        }
        p.r0.push_back(r0);
        p.rating.push_back(r0.value_or(0));
        p.age.push_back(TournamentAge(player, year));
        p.leftover.push_back(std::move(leftover));
    }
    return p;
}

// Each vector has an entry for every player of the tournament, rated ones included; those keep
// stage 0 and empty results.
struct NewPlayers {
    std::vector<int> stage;                    // 0, 1 or 2 for every player
    std::vector<std::optional<int>> iterated;  // Ri before the correction
    std::vector<std::optional<int>> first;     // the first rating
    std::vector<int> expected;                 // We at Ri over the counted games
    // The value the iteration began with; empty for a player who reached no stage.
    std::vector<std::optional<int>> start;
    federation::IterationOutcome outcome;
};

// The two stages and the joint iteration of every new player who reaches one. rating[i] is the
// rating a rated player i counts with.
NewPlayers SolveNewPlayers(const Prepared& p, const std::vector<int>& rating) {
    using namespace federation;
    // Needs a rule set whose row has the federation's rules; the classic row has none.
    const Rules& rules = *p.rules;
    const Tournament& t = *p.t;
    const std::size_t count = t.players.size();
    NewPlayers out{std::vector<int>(count, 0),
                   std::vector<std::optional<int>>(count),
                   std::vector<std::optional<int>>(count),
                   std::vector<int>(count, 0),
                   std::vector<std::optional<int>>(count),
                   {}};
    // Stage 1 on the games against rated players and the leftover games, stage 2 with the
    // games against stage-1 players too.
    std::vector<int> start(count, 0);
    for (int stage = 1; stage <= 2; ++stage) {
        // Players who qualify are collected first and marked only after the pass. Otherwise a new
        // player could count an opponent who qualified a moment earlier, and the result would
        // depend on the order of the list.
        std::vector<std::size_t> reached;
        for (std::size_t i = 0; i < count; ++i) {
            if (p.r0[i] || out.stage[i] != 0) {
                continue;
            }
            int games = 0;
            int points2 = 0;
            long long sum = 0;
            for (const LeftoverGame& g : p.leftover[i]) {
                ++games;
                points2 += GameHalfPoints(g.points, {});
                sum += g.opponentRating;
            }
            for (const TournamentGame& g : t.players[i].games) {
                const auto o = static_cast<std::size_t>(g.opponent);
                // No one has stage 1 during the first pass, so only rated opponents count then. A
                // new player with four games against rated players and one against a stage-1
                // player has 4 games in the first pass and 5 in the second.
                if (p.r0[o] || out.stage[o] == 1) {
                    ++games;
                    points2 += GameHalfPoints(g.points, {});
                    // A stage-1 opponent enters with the start value from the first pass, as he
                    // has no result yet.
                    sum += p.r0[o] ? rating[o] : start[o];
                }
            }
            if (rules.firstRatingAllowed(games, points2)) {
                // Over his real games: the fictitious draw of 100 % belongs to the steps.
                start[i] = StartValue(sum, games, points2, false);
                reached.push_back(i);
            }
        }
        for (std::size_t i : reached) {
            out.stage[i] = stage;
        }
    }
    // slot leads from a player's index to his place in staged, and staged leads back; -1 marks a
    // player who takes no part in the iteration. With players 2 and 5 staged, slot[5] is 1 and
    // staged[1] is 5.
    std::vector<int> slot(count, -1);
    std::vector<std::size_t> staged;
    for (std::size_t i = 0; i < count; ++i) {
        if (out.stage[i] != 0) {
            slot[i] = static_cast<int>(staged.size());
            staged.push_back(i);
        }
    }
    // With no one to iterate, the result keeps stage 0, empty ratings and a default outcome.
    if (staged.empty()) {
        return out;
    }
    std::vector<StagedPlayer> players(staged.size());
    std::vector<StagedGame> games;
    std::vector<int> estimates(staged.size());
    for (std::size_t k = 0; k < staged.size(); ++k) {
        const std::size_t i = staged[k];
        StagedPlayer& sp = players[k];
        // All staged players share one flat list of games; each one's games lie together from
        // firstGame on, so a player's block must be complete before the next one starts.
        sp.firstGame = static_cast<int>(games.size());
        long long sum = 0;
        for (const LeftoverGame& g : p.leftover[i]) {
            // Slot -1 marks an opponent with a fixed rating.
            games.push_back({-1, g.opponentRating});
            sp.points2 += GameHalfPoints(g.points, {});
            sum += g.opponentRating;
        }
        for (const TournamentGame& g : t.players[i].games) {
            const auto o = static_cast<std::size_t>(g.opponent);
            if (p.r0[o]) {
                games.push_back({-1, rating[o]});
                sum += rating[o];
            } else if (slot[o] >= 0) {
                // A fellow new player is entered by slot with rating 0, because his value is the
                // current estimate. Stage-2 opponents count here too, unlike in the passes above.
                games.push_back({slot[o], 0});
                sum += start[o];
            } else {
                // Skipped before the points are added, so games and points2 cover the same games.
                continue;
            }
            sp.points2 += GameHalfPoints(g.points, {});
        }
        sp.games = static_cast<int>(games.size()) - sp.firstGame;
        // Twice the number of games is the full score in half points: 5 points from 5 games give
        // 10 == 10.
        sp.fictitiousDraw = rules.fictitiousDraw && sp.points2 == 2 * sp.games;
        // Opponents who are new themselves are in this sum with their start values, not with later
        // estimates.
        sp.fictitiousSum = sum;
        sp.fictitiousCount = sp.games;
        estimates[k] = start[i];
    }
    // Working space for the iteration, kIterationHistory values for each staged player.
    std::vector<int> history(estimates.size() * kIterationHistory);
    // estimates goes in holding the start values and comes out holding the results that are read
    // below.
    out.outcome = WholeNumberIteration(players, games, estimates, history);
    for (std::size_t k = 0; k < staged.size(); ++k) {
        const std::size_t i = staged[k];
        out.start[i] = start[i];
        out.iterated[i] = estimates[k];
        // Ri and the corrected rating are kept apart: rated opponents count the corrected one,
        // fellow new players count Ri.
        out.first[i] = rules.correctFirstRating(estimates[k]);
        out.expected[i] = StagedExpectedScore(players[k], games, estimates, estimates[k]);
    }
    return out;
}

// A rated player's counted games: rated opponents at rating[], new players at their first
// rating; games against new players without one do not count.
struct Counted {
    // Holds counted games only, so it can be shorter than perGame, which has an empty entry for
    // each game left out.
    std::vector<int> opponents;
    double points = 0;
    std::vector<std::optional<int>> perGame;  // aligned with the player's games
};

// The caller decides through first which new players count; with only empty entries, just the
// games against rated players remain.
Counted CountedGames(const Prepared& p, std::size_t i, const std::vector<int>& rating,
                     const std::vector<std::optional<int>>& first) {
    Counted c;
    for (const TournamentGame& g : p.t->players[i].games) {
        const auto o = static_cast<std::size_t>(g.opponent);
        if (p.r0[o]) {
            c.opponents.push_back(rating[o]);
        } else if (first[o]) {
            c.opponents.push_back(*first[o]);
        } else {
            // The empty entry keeps perGame in step with the player's games, and the jump leaves
            // the points of this game out.
            c.perGame.emplace_back();
            continue;
        }
        c.perGame.emplace_back(c.opponents.back());
        c.points += g.points;
    }
    return c;
}

// The result only views c.opponents, so c must stay alive and unchanged until the evaluation is
// done. No coefficient by hand is set here.
PlayerInput RatedInput(const Prepared& p, std::size_t i, const Counted& c) {
    PlayerInput in;
    in.oldRating = p.r0[i];
    in.opponents = c.opponents;
    in.points = c.points;
    in.index = p.t->players[i].index;
    in.age = p.age[i];
    return in;
}

// The games a new player without a first rating keeps for later: the earlier ones and those
// against opponents with a rating now.
std::vector<LeftoverGame> KeptGames(const Prepared& p, std::size_t i,
                                    const std::vector<int>& rating,
                                    const std::vector<std::optional<int>>& first) {
    std::vector<LeftoverGame> kept = p.leftover[i];
    for (const TournamentGame& g : p.t->players[i].games) {
        const auto o = static_cast<std::size_t>(g.opponent);
        if (p.r0[o]) {
            kept.push_back({rating[o], g.points});
        } else if (first[o]) {
            kept.push_back({*first[o], g.points});
        }
    }
    return kept;
}

}  // namespace

// Works in two passes: new players first, then rated ones, who count the new players at the first
// ratings just found. A game between two new players counts for neither one's first rating.
TournamentResult EvaluateClassicTournament(const RuleSetInfo& info, const Tournament& t,
                                           const TournamentOptions& options) {
    const Prepared p = Prepare(info, t, options);
    const std::size_t count = p.t->players.size();
    TournamentResult out;
    out.rules = info.id;
    out.players.resize(count);
    const std::vector<int>& rating = p.rating;
    // New players from their games against rated players and their leftover games.
    std::vector<std::optional<int>> first(count);
    // Stays empty on purpose. Passing first while it is being filled would let new players count
    // those earlier in the list, and the order would change the results.
    const std::vector<std::optional<int>> none(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (p.r0[i]) {
            continue;
        }
        Counted c = CountedGames(p, i, rating, none);
        for (const LeftoverGame& g : p.leftover[i]) {
            c.opponents.push_back(g.opponentRating);
            c.points += g.points;
        }
        // Built only after the leftover games are appended, since another push_back could move the
        // storage that in views.
        PlayerInput in = RatedInput(p, i, c);
        TournamentPlayerResult& r = out.players[i];
        r.result = info.evaluatePlayer(info, in);
        // Covers the tournament's own games; the leftover games counted above have no entry here.
        r.counted = std::move(c.perGame);
        first[i] = r.result.newRating;
        r.stage = first[i] ? 1 : 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        TournamentPlayerResult& r = out.players[i];
        r.age = p.age[i];
        if (p.r0[i]) {
            Counted c = CountedGames(p, i, rating, first);
            r.oldRating = p.r0[i];
            r.result = info.evaluatePlayer(info, RatedInput(p, i, c));
            r.counted = std::move(c.perGame);
        } else if (!first[i]) {
            // By now all first ratings are known, so the kept games include those against new
            // players who got one, and counted is rebuilt to match.
            r.leftover = KeptGames(p, i, rating, first);
            r.counted = CountedGames(p, i, rating, first).perGame;
        }
    }
    return out;
}

// Solves the new players, measures each rated player's performance against that solution, solves
// the new players again if the rules ask for it, and then evaluates everyone. Special performances
// are determined once and not again after the second run.
TournamentResult EvaluateFederationTournament(const RuleSetInfo& info, const Tournament& t,
                                              const TournamentOptions& options) {
    const Prepared p = Prepare(info, t, options);
    const std::size_t count = p.t->players.size();
    TournamentResult out;
    out.rules = info.id;
    out.players.resize(count);
    const std::vector<int>& rating = p.rating;
    NewPlayers fresh = SolveNewPlayers(p, rating);
    // The special evaluation: a performance more than 300 above R0 is what the player's rated
    // opponents count him with.
    std::vector<std::optional<int>> performance(count);
    // Starts as a copy of rating and differs only for special players. The loop below reads
    // rating, so one player's special performance does not affect another's.
    std::vector<int> counted = rating;
    bool anySpecial = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!p.r0[i]) {
            continue;
        }
        const Counted c = CountedGames(p, i, rating, fresh.first);
        // Sums of whole and half points are exact in a double, so the cast loses nothing: 3.5
        // becomes 7.
        const int points2 = static_cast<int>(c.points * 2);
        performance[i] = federation::Performance(c.opponents, points2);
        // Strictly more than 300: with R0 1500 a performance of 1800 is ordinary and 1801 is
        // special.
        if (performance[i] && *performance[i] > *p.r0[i] + 300) {
            out.players[i].special = true;
            counted[i] = *performance[i];
            anySpecial = true;
        }
    }
    // Until 7 June 2026 the new players' iteration is run again with those performances; from
    // 8 June 2026 the new players keep counting everyone at R0.
    const bool againWithPerformances = anySpecial && p.rules->againWithSpecial;
    if (againWithPerformances) {
        // Replaces the first solution entirely, so stages, first ratings and the reported steps
        // all come from the second run.
        fresh = SolveNewPlayers(p, counted);
    }
    // The ratings the final iteration used, so that the average shown for a new player rests on
    // the same numbers.
    const std::vector<int>& iteratedWith = againWithPerformances ? counted : rating;
    out.iterationSteps = fresh.outcome.steps;
    out.iterationCycled = fresh.outcome.cycled;
    for (std::size_t i = 0; i < count; ++i) {
        TournamentPlayerResult& r = out.players[i];
        r.age = p.age[i];
        if (p.r0[i]) {
            // A special player's own evaluation still starts from his old rating; only his
            // opponents see him at his performance.
            Counted c = CountedGames(p, i, counted, fresh.first);
            r.oldRating = p.r0[i];
            r.result = federation::EvaluatePlayer(*p.rules, RatedInput(p, i, c));
            // Restores the performance measured with rated opponents at their old ratings, the one
            // the 300-point test used.
            r.result.performance = performance[i];
            r.counted = std::move(c.perGame);
            continue;
        }
        r.stage = fresh.stage[i];
        r.startValue = fresh.start[i];
        PlayerResult& res = r.result;
        // Set even if no first rating comes out; newRating is then left empty.
        res.firstRating = true;
        if (fresh.first[i]) {
            // Over the games the iteration counted, fellow new players at their results.
            const auto& leftover = p.leftover[i];
            double points = 0;
            double sum = 0;
            int games = 0;
            for (const LeftoverGame& g : leftover) {
                points += g.points;
                sum += g.opponentRating;
                ++games;
            }
            for (const TournamentGame& g : p.t->players[i].games) {
                const auto o = static_cast<std::size_t>(g.opponent);
                // The same choice of games as in the iteration, where a stage other than 0 means a
                // slot. That is also why iterated can be read without a test.
                if (p.r0[o] || fresh.stage[o] != 0) {
                    points += g.points;
                    r.counted.emplace_back(p.r0[o] ? iteratedWith[o] : *fresh.iterated[o]);
                    sum += *r.counted.back();
                    ++games;
                } else {
                    r.counted.emplace_back();
                }
            }
            res.games = games;
            res.points = points;
            res.average = sum / games;
            // The expected score is held in thousandths: 2750 stands for 2.75 points.
            res.expected = fresh.expected[i] / 1000.0;
            res.performance = fresh.iterated[i];
            res.newRating = fresh.first[i];
        } else {
            // The games he keeps are the ones that count now.
            r.leftover = KeptGames(p, i, rating, fresh.first);
            r.counted = CountedGames(p, i, rating, fresh.first).perGame;
            // Counts earlier leftover games as well, so it can exceed the number of filled entries
            // in counted.
            res.games = static_cast<int>(r.leftover.size());
            double sum = 0;
            for (const LeftoverGame& g : r.leftover) {
                res.points += g.points;
                sum += g.opponentRating;
            }
            // With nothing kept the average stays 0 instead of dividing by zero.
            if (res.games > 0) {
                res.average = sum / res.games;
            }
        }
    }
    return out;
}

TournamentResult EvaluateTournament(RuleSetId rules, const Tournament& t,
                                    const TournamentOptions& options) {
    // Comes first, so a bad game is refused before any evaluator uses it as an index.
    Check(t);
    const RuleSetInfo& info = Info(rules);
    TournamentResult result = info.evaluateTournament(info, t, options);
    result.rules = rules;
    return result;
}

// The tournament's last day takes precedence; the year from the options is used only without one,
// and it may be missing too.
std::optional<int> EvaluationYear(const Tournament& t, const TournamentOptions& options) {
    return t.lastDay ? std::optional<int>(t.lastDay->year) : options.year;
}

// Without an evaluation year a known year of birth does not help, and the player counts as 26.
int TournamentAge(const TournamentPlayer& p, std::optional<int> year) {
    return year ? AgeInYear(*year, p.birthYear) : kAgeWithoutBirthYear;
}

}  // namespace pavona
