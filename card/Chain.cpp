/*
 * Chains a player's tournaments into one rating history, each evaluation starting from the rating,
 * index and carried games the one before it left. EvaluateChain is the entry: StartState checks
 * the start values and turns them into a State, FederationOrder checks the dates and fixes the
 * sequence, and Step evaluates one event through EvaluateTournament, appends its rows and moves
 * the State on. Events already contained in the start get a row but leave the State alone. The
 * sequence of calls matters, since Step dereferences the last day that FederationOrder has
 * checked. ValueOn reads the finished rows afterwards.
 */
#include "card/Chain.h"

#include <algorithm>
#include <numeric>

#include "base/Errors.h"
#include "engine/PlayerFacts.h"

namespace pavona::card {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithm).
long DaysFromCivil(int y, int m, int d) {
    // Years are taken to begin on 1 March, so that a leap day is the last day of its year. January
    // and February therefore belong to the year before: 1 January has doy (153 * 10 + 2) / 5 =
    // 306.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date CivilFromDays(long z) {
    z += 719468;
    // The shift before dividing makes this a floor division; plain integer division would round
    // days before the era's start towards zero and give a negative doe.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March = 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

const RuleSetInfo& RulesOf(const Date& day) {
    return Info(RuleSetForDate(day.year, day.month, day.day));
}

// Carried games are dropped two years after their tournament: from the same day two years on.
bool StillCarried(const CarriedGame& g, const Date& day) {
    // Adding 20000 to a yyyymmdd number moves the year by two: a game of 20240315 is kept up to
    // 20260314 and dropped on 20260315. For 29 February the sum is no real date but still compares
    // correctly, so 1 March is the first day without the game.
    return DayNumber(day) < DayNumber(g.playedBy) + 20000;
}

// Counts the games entered for an event that is not evaluated. A player index outside the
// tournament falls back to the typed games instead of throwing as AsTournament does.
int GamesOf(const Event& e) {
    if (e.tournament && e.player >= 0 &&
        e.player < static_cast<int>(e.tournament->players.size())) {
        return static_cast<int>(
            e.tournament->players[static_cast<std::size_t>(e.player)].games.size());
    }
    return static_cast<int>(e.games.size());
}

// The event as the engine's whole tournament, the player at index me.
Tournament AsTournament(const Event& e, int& me) {
    if (e.tournament) {
        if (e.player < 0 || e.player >= static_cast<int>(e.tournament->players.size())) {
            throw Error("Im Turnier " + base::Quoted(e.name) + " ist der Spieler nicht zu finden");
        }
        me = e.player;
        // A copy, because Step overwrites ratings and leftovers in it while the event's tournament
        // is shared and const.
        return *e.tournament;
    }
    // Typed games become a star: the player at index 0 and one opponent per game at i + 1. Each
    // game is entered on both sides with complementary points, so a win is 1 for the player and 0
    // for the opponent.
    Tournament t;
    t.name = e.name;
    me = 0;
    t.players.resize(e.games.size() + 1);
    t.players[0].startNumber = 1;
    t.players[0].name = "Spieler";
    for (std::size_t i = 0; i < e.games.size(); ++i) {
        TournamentPlayer& o = t.players[i + 1];
        o.startNumber = static_cast<int>(i + 2);
        o.name = "Gegner " + std::to_string(i + 1);
        o.dwz = e.games[i].opponentRating;
        o.index = 1;
        o.games.push_back({0, 1.0 - e.games[i].points});
        t.players[0].games.push_back({static_cast<int>(i + 1), e.games[i].points});
    }
    return t;
}

}  // namespace

// Numbers compare in calendar order, but their difference is not a count of days: 20260201 -
// 20260131 is 70.
int DayNumber(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

std::optional<Date> SundayOfWeek(int yearWeek) {
    const int year = yearWeek / 100;
    const int week = yearWeek % 100;
    if (year < 1900 || year > 2999 || week < 1 || week > 53) {
        return std::nullopt;
    }
    // ISO week 1 holds 4 January; weeks run Monday to Sunday.
    const long jan4 = DaysFromCivil(year, 1, 4);
    // The second modulo keeps the result in 0 to 6 for days before 1970, where % yields a negative
    // remainder.
    const long weekday = ((jan4 + 3) % 7 + 7) % 7;  // 0 = Monday (1970-01-01 was a Thursday)
    const long monday1 = jan4 - weekday;
    const long jan4Next = DaysFromCivil(year + 1, 1, 4);
    const long mondayNext = jan4Next - ((jan4Next + 3) % 7 + 7) % 7;
    // The distance between the first Mondays of two ISO years is 52 or 53 weeks, so week 53 is
    // refused in a year without one. For example, 202553 gives no date.
    if (week > (mondayNext - monday1) / 7) {
        return std::nullopt;
    }
    // Traced for 202611: 4 January 2026 is a Sunday, so week 1 starts on 29 December 2025; 70 + 6
    // days later is 15 March 2026.
    const Date sunday = CivilFromDays(monday1 + 7L * (week - 1) + 6);
    return sunday;
}

State StartState(const Start& start) {
    State s;
    if (start.index && !start.dwz) {
        throw Error("Der Start nennt einen Index (" + std::to_string(*start.index) +
                    "), aber keine DWZ");
    }
    if (start.dwz) {
        if (*start.dwz < 1 || *start.dwz > 3000) {
            throw Error("Die Start-DWZ " + std::to_string(*start.dwz) +
                        " liegt nicht zwischen 1 und 3000");
        }
        // The FIDE case comes first, so an index given along with it is ignored rather than
        // checked.
        if (start.fromFide) {
            s.index = 6;
        } else if (!start.index) {
            throw Error("Zur Start-DWZ " + std::to_string(*start.dwz) +
                        " fehlt der Index (etwa 1850-45)");
        } else if (*start.index < 0 || *start.index > 999) {
            throw Error("Der Index " + std::to_string(*start.index) +
                        " liegt nicht zwischen 0 und 999");
        } else {
            s.index = *start.index;
        }
        s.rating = start.dwz;
    }
    if (start.birthYear && (*start.birthYear < 1900 || *start.birthYear > 2100)) {
        throw Error("Das Geburtsjahr " + std::to_string(*start.birthYear) +
                    " liegt nicht zwischen 1900 und 2100");
    }
    s.birthYear = start.birthYear;
    // The scale the start is on: a list's date decides; without one the day of its last
    // evaluation (under a set of the earlier scale: from before the lift).
    for (const RuleSetInfo& info : RuleSets()) {
        // Only a rule set with a lift knows the boundary between the scales. With neither date
        // given the flag stays false, so the rating is taken as already lifted; EvaluateChain adds
        // a notice where that matters.
        if (info.lift == nullptr) {
            continue;
        }
        if (start.listDate) {
            s.earlierScale = DayNumber(*start.listDate) < info.liftListsBefore;
        } else if (start.lastEvaluation) {
            s.earlierScale = RulesOf(*start.lastEvaluation).earlierScale;
        }
    }
    s.leftover = start.leftover;
    return s;
}

bool IsCounted(const Start& start, const Event& event) {
    switch (event.state) {
        case EventState::Counted:
            return true;
        case EventState::Pending:
            return false;
        case EventState::Auto:
            break;
    }
    // If either date is missing the event is not counted and will be chained. An event ending on
    // the very day of the last evaluation is counted.
    return start.lastEvaluation && event.lastDay &&
           DayNumber(*event.lastDay) <= DayNumber(*start.lastEvaluation);
}

std::vector<int> FederationOrder(const std::vector<Event>& events) {
    // Every event is checked before sorting, because the comparison below dereferences lastDay
    // without a test.
    for (const Event& e : events) {
        if (!e.lastDay) {
            throw Error("Das Turnier " + base::Quoted(e.name.empty() ? "ohne Namen" : e.name) +
                        " hat kein Datum: der letzte Tag fehlt");
        }
        if (e.firstDay && DayNumber(*e.firstDay) > DayNumber(*e.lastDay)) {
            throw Error("Das Turnier " + base::Quoted(e.name) + " beginnt nach seinem letzten Tag");
        }
    }
    std::vector<int> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Event& x = events[static_cast<std::size_t>(a)];
        const Event& y = events[static_cast<std::size_t>(b)];
        const int lx = DayNumber(*x.lastDay);
        const int ly = DayNumber(*y.lastDay);
        if (lx != ly) {
            return lx < ly;
        }
        // An event without a first day is treated as a one-day event, so it comes after a longer
        // one with the same last day. Events equal in all three keys keep their order in the card,
        // as the sort is stable.
        const int fx = DayNumber(x.firstDay.value_or(*x.lastDay));
        const int fy = DayNumber(y.firstDay.value_or(*y.lastDay));
        if (fx != fy) {
            return fx < fy;
        }
        return x.name < y.name;
    });
    return order;
}

void Step(State& s, const Event& e, int eventIndex, std::vector<Row>& rows) {
    const Date day = *e.lastDay;
    const RuleSetInfo& info = RulesOf(day);
    const bool carriedEarlier = std::any_of(s.leftover.begin(), s.leftover.end(),
                                            [](const CarriedGame& g) { return g.earlierScale; });
    // Both the rating and the carried games may need lifting, and a player without a rating can
    // have only the latter. The flags are cleared below, so a second event under the same rule set
    // does not lift again.
    if (info.lift != nullptr && ((s.rating && s.earlierScale) || carriedEarlier)) {
        Row lift;
        lift.kind = RowKind::Lift;
        lift.lastDay = day;
        lift.name = "Anhebung der Skala (Anlage 4)";
        lift.rules = info.id;
        if (s.rating) {
            lift.ratingBefore = s.rating;
            lift.indexBefore = s.index;
            s.rating = info.lift(*s.rating);
            lift.ratingAfter = s.rating;
            lift.indexAfter = s.index;
            lift.change = *lift.ratingAfter - *lift.ratingBefore;
        }
        // Each carried game has its own flag because the games can come from tournaments on
        // different scales.
        for (CarriedGame& g : s.leftover) {
            if (g.earlierScale) {
                g.opponentRating = info.lift(g.opponentRating);
                g.earlierScale = false;
            }
        }
        lift.leftoverAfter = static_cast<int>(s.leftover.size());
        s.earlierScale = false;
        rows.push_back(lift);
    }
    Row row;
    row.kind = RowKind::Event;
    row.event = eventIndex;
    row.lastDay = day;
    row.name = e.name;
    row.rules = info.id;
    row.ratingBefore = s.rating;
    if (s.rating) {
        row.indexBefore = s.index;
    }
    // Carried games no longer count from two years after their tournament.
    std::vector<CarriedGame> carried;
    for (const CarriedGame& g : s.leftover) {
        if (StillCarried(g, day)) {
            carried.push_back(g);
        } else {
            ++row.leftoverDropped;
        }
    }
    int me = 0;
    // This runs after the lift above, so the state put into the tournament below is on the scale
    // of its rule set.
    Tournament t = AsTournament(e, me);
    t.lastDay = day;
    if (e.liftOpponents && info.lift != nullptr) {
        for (std::size_t i = 0; i < t.players.size(); ++i) {
            TournamentPlayer& o = t.players[i];
            // The player is skipped because his rating and carried games are replaced from the
            // state, which has been lifted already; lifting here too would be lost work.
            if (static_cast<int>(i) == me) {
                continue;
            }
            if (o.dwz) {
                o.dwz = info.lift(*o.dwz);
            }
            for (LeftoverGame& g : o.leftover) {
                g.opponentRating = info.lift(g.opponentRating);
            }
        }
    }
    TournamentPlayer& p = t.players[static_cast<std::size_t>(me)];
    // The chain's values replace whatever the tournament holds for the player, even with no rating
    // at all. Only a birth year missing from the state leaves the tournament's own in place.
    p.dwz = s.rating;
    p.index = s.rating ? s.index : 0;
    if (s.birthYear) {
        p.birthYear = s.birthYear;
    }
    p.leftover.clear();
    // The order of carried is kept here because the engine's leftovers are matched to it by
    // position further down.
    for (const CarriedGame& g : carried) {
        p.leftover.push_back({g.opponentRating, g.points});
    }
    TournamentOptions options;
    options.year = day.year;
    const TournamentResult result = EvaluateTournament(info.id, t, options);
    const TournamentPlayerResult& r = result.players[static_cast<std::size_t>(me)];
    row.games = r.result.games;
    row.points = r.result.points;
    row.expected = r.result.expected;
    row.performance = r.result.performance;
    if (s.rating) {
        if (r.result.coefficient) {
            row.coefficient = r.result.coefficient->value;
        }
        // An event without a counted game leaves rating and index as they were; otherwise the
        // index grows by one, say from 45 to 46.
        if (r.result.games > 0 && r.result.newRating) {
            s.rating = r.result.newRating;
            s.index += 1;
        }
        s.earlierScale = info.earlierScale;
        s.leftover.clear();
    } else if (r.result.newRating) {
        row.firstRating = true;
        s.rating = r.result.newRating;
        s.index = 1;
        s.earlierScale = info.earlierScale;
        s.leftover.clear();
    } else {
        // He keeps the carried games and this tournament's games against rated players.
        s.leftover.clear();
        // The engine's leftovers carry no date or scale, so the first carried.size() entries take
        // theirs from carried and the rest get this event's. With two carried games and three
        // returned, only the third is new. This relies on the engine listing the carried ones
        // first.
        for (std::size_t i = 0; i < r.leftover.size(); ++i) {
            if (i < carried.size()) {
                s.leftover.push_back(carried[i]);
            } else {
                s.leftover.push_back(
                    {r.leftover[i].opponentRating, r.leftover[i].points, day, info.earlierScale});
            }
        }
    }
    row.ratingAfter = s.rating;
    if (s.rating) {
        row.indexAfter = s.index;
    }
    if (row.ratingBefore && row.ratingAfter) {
        row.change = *row.ratingAfter - *row.ratingBefore;
    }
    row.leftoverAfter = static_cast<int>(s.leftover.size());
    rows.push_back(row);
}

ChainResult EvaluateChain(const Card& card) {
    ChainResult out;
    State s = StartState(card.start);
    const std::vector<int> order = FederationOrder(card.events);
    bool liftUnknown = false;
    bool sameDay = false;
    bool noBirthYear = false;
    int number = 0;
    const Event* previous = nullptr;
    for (int i : order) {
        const Event& e = card.events[static_cast<std::size_t>(i)];
        // Counted events touch neither the state, the numbering nor previous, so they are not
        // marked as same-day neighbours either.
        if (IsCounted(card.start, e)) {
            Row row;
            row.kind = RowKind::Counted;
            row.event = i;
            row.lastDay = *e.lastDay;
            row.name = e.name;
            row.rules = RulesOf(*e.lastDay).id;
            row.games = GamesOf(e);
            out.rows.push_back(row);
            continue;
        }
        const RuleSetInfo& info = RulesOf(*e.lastDay);
        // Tested before Step and only for the first evaluated event, since from then on the rating
        // comes from the chain and its scale is known.
        if (info.lift != nullptr && s.rating && !card.start.listDate &&
            !card.start.lastEvaluation && number == 0) {
            liftUnknown = true;
        }
        if (!s.birthYear &&
            !(e.tournament && e.player >= 0 &&
              e.player < static_cast<int>(e.tournament->players.size()) &&
              e.tournament->players[static_cast<std::size_t>(e.player)].birthYear)) {
            noBirthYear = true;
        }
        Step(s, e, i, out.rows);
        // Step appends the event's own row last, after a possible lift row, so back() is the row
        // to number. The reference holds only until the next row is added.
        Row& row = out.rows.back();
        row.number = ++number;
        if (previous != nullptr && DayNumber(*previous->lastDay) == DayNumber(*e.lastDay)) {
            row.sameDayAsNeighbour = true;
            // Starts behind the row just added and passes over lift and counted rows to the
            // preceding event. With three events on one day, each marks the one before it, so all
            // three end up flagged.
            for (auto it = out.rows.rbegin() + 1; it != out.rows.rend(); ++it) {
                if (it->kind == RowKind::Event) {
                    it->sameDayAsNeighbour = true;
                    break;
                }
            }
            sameDay = true;
        }
        previous = &e;
    }
    out.rating = s.rating;
    if (s.rating) {
        out.index = s.index;
    }
    out.leftover = s.leftover;
    if (sameDay) {
        out.notices.push_back(
            "Turniere mit demselben letzten Tag stehen hier nach ihrem ersten Tag und Namen; "
            "der Verband ordnet sie nach seiner Turniernummer, seine Reihenfolge kann abweichen");
    }
    if (liftUnknown) {
        out.notices.push_back(
            "Die Start-DWZ nennt kein Datum: sie gilt als Wert nach der Umstellung 2026 und wird "
            "nicht angehoben (mit dem Datum der Liste oder der letzten Auswertung angeben)");
    }
    if (noBirthYear) {
        out.notices.push_back("Geburtsjahr fehlt: der Spieler gilt als erwachsen (" +
                              std::to_string(kAgeWithoutBirthYear) + " Jahre)");
    }
    if (!s.rating && !s.leftover.empty()) {
        out.notices.push_back(std::to_string(s.leftover.size()) +
                              " Partien ohne Erstbewertung werden weitergetragen (bis zwei Jahre "
                              "nach ihrem Turnier)");
    }
    return out;
}

std::optional<int> ValueOn(const Card& card, const ChainResult& chain, const Date& day) {
    // Before the list the start comes from the chain knows nothing.
    if (card.start.listDate && DayNumber(day) < DayNumber(*card.start.listDate)) {
        return std::nullopt;
    }
    std::optional<int> value = card.start.dwz;
    // Rows are in the order of their last days, so the last match wins. With rows ending on 10 May
    // at 1520 and 20 June at 1540, 15 June gives 1520. Counted rows are left out because the start
    // value contains them.
    for (const Row& row : chain.rows) {
        if (row.kind != RowKind::Counted && DayNumber(row.lastDay) <= DayNumber(day) &&
            row.ratingAfter) {
            value = row.ratingAfter;
        }
    }
    return value;
}

}  // namespace pavona::card
