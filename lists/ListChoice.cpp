/*
 * Picks the stored snapshot whose ratings count for a tournament and judges whether an entry of it
 * may already include that tournament. Dates travel as ISO strings, so plain string comparison
 * puts them in order; ParseDate brings typed dates into that form, and IsoWeek makes a week number
 * of one. ChooseSnapshot filters the database's snapshots by list key and relies on getting them
 * latest first. Its notBefore flag marks the case that MayHoldTournament then settles for one
 * player at a time.
 */
#include "lists/ListChoice.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "base/Errors.h"
#include "engine/Errors.h"

namespace pavona::lists {

namespace {

// The whole text must be a number: from_chars stops at the first other character, so "12a" leaves
// end short of the text's end and gives nothing, as does a value too large for int.
std::optional<int> Digits(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Takes only the ten-character form with dashes at offsets 4 and 7. The last test, ok(), refuses
// days the calendar lacks, such as 2026-02-30.
std::optional<std::chrono::year_month_day> Day(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') {
        return std::nullopt;
    }
    const auto y = Digits(iso.substr(0, 4));
    const auto m = Digits(iso.substr(5, 2));
    const auto d = Digits(iso.substr(8, 2));
    if (!y || !m || !d) {
        return std::nullopt;
    }
    const std::chrono::year_month_day day{std::chrono::year(*y),
                                          std::chrono::month(static_cast<unsigned>(*m)),
                                          std::chrono::day(static_cast<unsigned>(*d))};
    return day.ok() ? std::optional(day) : std::nullopt;
}

}  // namespace

std::optional<std::string> ParseDate(std::string_view text) {
    int y = 0;
    int m = 0;
    int d = 0;
    // One dot is enough to choose the German form; text without one must already be an ISO day and
    // is returned unchanged.
    if (const auto first = text.find('.'); first != std::string_view::npos) {
        const auto second = text.find('.', first + 1);
        if (second == std::string_view::npos || text.size() - second - 1 != 4) {
            return std::nullopt;
        }
        const auto dd = Digits(text.substr(0, first));
        const auto mm = Digits(text.substr(first + 1, second - first - 1));
        const auto yy = Digits(text.substr(second + 1));
        // Day and month may have one or two digits, the year needs four. In "1.9.2026" the dots
        // are at 1 and 3, which leaves 8 - 3 - 1 = 4 characters for the year.
        if (!dd || !mm || !yy || first > 2 || second - first - 1 > 2) {
            return std::nullopt;
        }
        y = *yy;
        m = *mm;
        d = *dd;
    } else if (const auto day = Day(text)) {
        return std::string(text);
    } else {
        return std::nullopt;
    }
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", y, m, d);
    // The calendar is checked only here for the German form: "31.2.2026" becomes "2026-02-31",
    // which Day refuses.
    return Day(iso) ? std::optional<std::string>(iso) : std::nullopt;
}

// Gives 0 for a text that is no valid day, the empty one included; that is lower than the number
// of any real week.
int IsoWeek(std::string_view isoDate) {
    using namespace std::chrono;
    const auto day = Day(isoDate);
    if (!day) {
        return 0;
    }
    const sys_days date{*day};
    // The week's Thursday decides its year.
    const weekday wd{date};
    // Back to Monday, then on to Thursday. For Friday 2027-01-01 this is 2026-12-31, 364 days
    // after 1 January, so the week is 364 / 7 + 1 = 53 and the result 202653.
    const sys_days thursday = date - (wd.iso_encoding() - 1) * days{1} + days{3};
    const year_month_day t{thursday};
    const sys_days firstOfYear{t.year() / January / 1};
    const int week = static_cast<int>((thursday - firstOfYear).count() / 7) + 1;
    return static_cast<int>(t.year()) * 100 + week;
}

SnapshotChoice ChooseSnapshot(const Database& db, RatingSystem source, std::string_view firstRound,
                              std::string_view chosenDate) {
    const std::string_view key = source == RatingSystem::Dwz ? "dwz" : "fide";
    std::vector<ListInfo> held;  // the latest first
    for (auto& snapshot : db.Snapshots()) {
        if (snapshot.key == key) {
            held.push_back(std::move(snapshot));
        }
    }
    SnapshotChoice choice;
    const auto take = [&](const ListInfo& snapshot) {
        choice.snapshot = snapshot;
        // A list dated on the very day of the first round counts as later. Without a first round
        // the flag stays false.
        choice.notBefore = !firstRound.empty() && snapshot.listDate >= firstRound;
        return choice;
    };
    // A chosen date wins over the first round: its snapshot is taken even when it is later, with
    // notBefore set. A date that is not held throws, and the message names the dates that are.
    if (!chosenDate.empty()) {
        for (const auto& snapshot : held) {
            if (snapshot.listDate == chosenDate) {
                return take(snapshot);
            }
        }
        std::string dates;
        for (const auto& snapshot : held) {
            dates += (dates.empty() ? "" : ", ") + GermanDate(snapshot.listDate);
        }
        throw pavona::Error(
            "Eine " + std::string(SourceName(source)) + "-Liste vom " + GermanDate(chosenDate) +
            " gibt es in der Datenbank " + base::Quoted(db.path().string()) + " nicht" +
            (dates.empty() ? std::string(" (sie enthält keine)") : " (vorhanden: " + dates + ")"));
    }
    if (held.empty()) {
        return choice;
    }
    // Because held runs from the latest back, the first hit is the nearest earlier list. With
    // lists of 2026-09-15, 2026-06-01 and 2026-03-01 and a first round on 2026-06-01, the one of
    // March is taken.
    for (const auto& snapshot : held) {
        if (firstRound.empty() || snapshot.listDate < firstRound) {
            return take(snapshot);
        }
    }
    return take(held.front());
}

bool MayHoldTournament(const Player& entry, std::string_view firstRound) {
    if (entry.source == RatingSystem::Fide) {
        return entry.elo.has_value();  // FIDE's list says nothing of when
    }
    if (entry.lastEvaluationWeek) {
        // Both sides are year * 100 + week, so they compare correctly across a new year. An
        // evaluation in the first round's own week counts as possibly holding the tournament.
        return *entry.lastEvaluationWeek >= IsoWeek(firstRound);
    }
    return entry.dwz.has_value();
}

std::string LaterListNotice(const ListInfo& snapshot,
                            const std::vector<std::pair<int, std::string>>& players) {
    std::string names;
    for (const auto& [number, name] : players) {
        // As every notice names players: "Nr. 1 Lindner, Jonas; Nr. 2 …".
        names += (names.empty() ? "" : "; ") + ("Nr. " + std::to_string(number)) + " " + name;
    }
    return std::string(snapshot.source == RatingSystem::Dwz ? "DWZ" : "Elo") +
           " aus der Liste vom " + GermanDate(snapshot.listDate) +
           ": enthält vielleicht schon dieses Turnier: " + names;
}

}  // namespace pavona::lists
