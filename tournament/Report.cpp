/*
 * Turns a finished evaluation into one string, as aligned text, CSV or JSON. FormatReport picks
 * the writer; nothing here calculates a rating or changes the Report it is given. The text and the
 * CSV share MakeRow, which turns one player into ready strings, so a change there shows in both.
 * The JSON goes round MakeRow and passes on the raw values, which keeps what the strings round
 * off. Throughout, one index addresses the same player in the tournament, the sources and the
 * result, so these three lists must run in the same order.
 */
#include "tournament/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/Json.h"
#include "base/Table.h"
#include "base/Text.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

namespace {

constexpr std::string_view kNone = "–";

// How the text marks a value of each source: values from the files go unmarked.
std::string_view Mark(ValueSource source) {
    // The return after the switch serves a value without a case, which goes unmarked. A new sign
    // here needs its explanation at the end of FormatText, and hasMark there must know it to keep
    // the digits aligned.
    switch (source) {
        case ValueSource::Trf:
        case ValueSource::PlayersFile:
            return "";
        case ValueSource::List:
            return "°";
        case ValueSource::Default:
            return "*";
    }
    return "";
}

std::string_view SourceName(ValueSource source) {
    switch (source) {
        case ValueSource::Trf:
            return "Turnierdatei";
        case ValueSource::PlayersFile:
            return "Spielerdatei";
        case ValueSource::List:
            return "Wertungsliste";
        case ValueSource::Default:
            return "Vorgabe";
    }
    return "";
}

std::string_view SourceKey(ValueSource source) {
    switch (source) {
        case ValueSource::Trf:
            return "trf";
        case ValueSource::PlayersFile:
            return "playersFile";
        case ValueSource::List:
            return "list";
        case ValueSource::Default:
            return "default";
    }
    return "";
}

// Writes a change of rating with its sign: 12.0 is whole and gives "+12", 7.5 keeps one decimal
// and gives "+7,5". Zero stays a bare "0".
std::string Change(double change) {
    const bool whole = change == std::round(change);
    const std::string text = base::GermanNumber(change, whole ? 0 : 1);
    return change > 0 && text != "0" ? "+" + text : text;
}

// Writes each game as rating and points with a blank between the games: a draw against 1850 and a
// win against 1720 give "1850:0,5 1720:1". Comparing with 0.5 is exact, as binary floating point
// holds that value without rounding.
std::string Leftover(const std::vector<LeftoverGame>& games) {
    std::string text;
    for (const LeftoverGame& g : games) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(g.opponentRating) + ":" +
                (g.points == 0.5 ? std::string("0,5")
                 : g.points >= 1 ? "1"
                                 : "0");
    }
    return text;
}

// The values one player's row shows, in the text and in the CSV; empty where none.
// Index and age are shown where the rules used them: for rated players, the index not under
// FIDE. Each with its source; none where the value is not shown.
struct Row {
    std::string number, name, fideId, oldRating, index, age, games, points, expected, average,
        coefficient, performance, newRating, change, stage, leftover;
    // Set only together with the string they belong to, so that a value that is not shown brings
    // no mark, legend or source name.
    std::optional<ValueSource> oldRatingSource, indexSource, ageSource;
    std::vector<std::string> notes;
};

Row MakeRow(const Report& report, std::size_t i) {
    const TournamentPlayer& p = report.assembled.tournament.players[i];
    const PlayerSources& sources = report.assembled.sources[i];
    const TournamentPlayerResult& tr = report.result.players[i];
    const PlayerResult& r = tr.result;
    const RuleSetInfo& info = Info(report.result.rules);
    Row row;
    row.number = std::to_string(p.startNumber);
    row.name = p.name;
    row.fideId = p.fideId;
    if (tr.oldRating) {
        row.oldRating = std::to_string(*tr.oldRating);
        // The rule set decides which of the two ratings was the old one, so the source has to come
        // from the matching input field.
        row.oldRatingSource = info.fideRatings ? sources.fideRating : sources.dwz;
        if (info.indexMatters) {
            row.index = std::to_string(p.index);
            row.indexSource = sources.index;
        }
        // Without an age the cell says "über 18" instead of staying empty. The source is still
        // that of the birth year, so where that is the default, the text table shows "über 18*".
        row.age = tr.age ? std::to_string(*tr.age) : std::string("über 18");
        row.ageSource = sources.birthYear;
    }
    row.games = std::to_string(r.games);
    row.points = base::GermanNumber(r.points, 1);
    if (r.games > 0) {
        row.average = base::GermanNumber(r.average, 0);
        // A new player without a first rating has no rating to expect points from.
        if (tr.oldRating || r.newRating) {
            row.expected = base::GermanNumber(r.expected.value_or(0), 3);
        }
    }
    if (r.coefficient && r.coefficient->value > 0) {
        row.coefficient = base::GermanNumber(r.coefficient->value, info.coefficientDecimals);
    }
    if (r.performance) {
        row.performance = std::to_string(*r.performance);
    }
    if (r.newRating) {
        row.newRating = std::to_string(*r.newRating);
    }
    if (r.change) {
        row.change = Change(*r.change);
    }
    if (tr.stage > 0) {
        row.stage = std::to_string(tr.stage);
    }
    row.leftover = Leftover(tr.leftover);

    // A first rating is noted only if a new rating came out of it. FormatCsv tests the same two
    // conditions for its own column, so change both together.
    if (r.firstRating && r.newRating) {
        row.notes.push_back(tr.stage > 0 ? "Erstbewertung, Stufe " + std::to_string(tr.stage)
                                         : std::string("Erstbewertung"));
    }
    // The player came without a rating and leaves without one. Games left over are counted in the
    // note: three give "keine Erstbewertung, 3 Restpartien", one gives the singular "1
    // Restpartie", and with none the count is left out.
    if (!tr.oldRating && !r.newRating) {
        row.notes.push_back(tr.leftover.empty()
                                ? std::string("keine Erstbewertung")
                                : "keine Erstbewertung, " + std::to_string(tr.leftover.size()) +
                                      (tr.leftover.size() == 1 ? " Restpartie" : " Restpartien"));
    }
    if (tr.oldRating && r.games == 0) {
        row.notes.push_back("keine gewertete Partie");
    }
    if (tr.special) {
        row.notes.push_back("Sonderwertung");
    }
    if (!r.published) {
        row.notes.push_back("unter 1400, nicht veröffentlicht");
    }
    if (r.coefficient && r.coefficient->byHand) {
        row.notes.push_back("K aus der Spielerdatei");
    }
    return row;
}

// Sets the separator only once there is some text, so empty parts at the start vanish: {"", "a"}
// gives just "a". The callers here pass parts that are not empty. An empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

// --- JSON -------------------------------------------------------------------------------

using base::Json;

// Writes a key and its array into the object the caller has open, and leaves that object open. An
// empty list becomes an empty array, not null.
void JsonLeftover(Json& j, std::string_view key, const std::vector<LeftoverGame>& games) {
    j.Key(key);
    j.Open('[');
    for (const LeftoverGame& g : games) {
        j.Open('{');
        j.Field("opponentRating", g.opponentRating);
        j.Field("points", g.points);
        j.Close('}');
    }
    j.Close(']');
}

// The tournament's data as label and text, in the order the head shows them.
std::vector<std::pair<std::string, std::string>> HeadLines(const Report& report) {
    const TournamentFacts& f = report.assembled.facts;
    std::vector<std::pair<std::string, std::string>> lines;
    if (!f.place.empty()) {
        lines.emplace_back("Ort", f.place);
    }
    std::string dates;
    // Both days give "01.05.2026 bis 03.05.2026"; one alone is introduced by "ab" or "bis", so
    // that a half known period does not look complete.
    if (f.startDay && f.endDay) {
        dates = GermanDate(*f.startDay) + " bis " + GermanDate(*f.endDay);
    } else if (f.startDay) {
        dates = "ab " + GermanDate(*f.startDay);
    } else if (f.endDay) {
        dates = "bis " + GermanDate(*f.endDay);
    }
    if (f.lastRound) {
        dates +=
            (dates.empty() ? "" : ", ") + std::string("letzte Runde ") + GermanDate(*f.lastRound);
    }
    if (!dates.empty()) {
        lines.emplace_back("Termin", dates);
    }
    lines.emplace_back("Runden", std::to_string(f.rounds));
    // With 40 rated games, 2 forfeits and 3 byes the line reads "40 gewertet; nicht gewertet: 2
    // kampflos; Runden ohne Partie: 3 spielfrei oder Freilos". Other counts of zero are dropped,
    // and so is a group with nothing left in it; the rated games appear even at zero.
    std::string games = std::to_string(f.ratedGames) + " gewertet";
    std::vector<std::string> unrated;
    if (f.forfeits > 0) {
        unrated.push_back(std::to_string(f.forfeits) + " kampflos");
    }
    if (f.underOneMove > 0) {
        unrated.push_back(std::to_string(f.underOneMove) + " unter einem Zug");
    }
    if (!unrated.empty()) {
        games += "; nicht gewertet: " + Join(unrated, ", ");
    }
    std::vector<std::string> without;
    if (f.byes > 0) {
        without.push_back(std::to_string(f.byes) + " spielfrei oder Freilos");
    }
    if (f.unpaired > 0) {
        without.push_back(std::to_string(f.unpaired) + " nicht gepaart");
    }
    if (!without.empty()) {
        games += "; Runden ohne Partie: " + Join(without, ", ");
    }
    lines.emplace_back("Partien", games);
    const Tournament& t = report.assembled.tournament;
    std::string rules(Info(report.result.rules).name);
    // A rule set named by the user comes before the date, which then had no part in the choice.
    // With neither, the name stands alone.
    if (report.rulesNamed) {
        rules += ", mit --regeln gewählt";
    } else if (t.lastDay) {
        rules += ", nach dem letzten Tag " + GermanDate(*t.lastDay);
    }
    if (report.lift) {
        rules += "; Wertungszahlen angehoben";
    }
    lines.emplace_back("Regeln", rules);
    lines.emplace_back("Spieler", std::to_string(t.players.size()));
    return lines;
}

}  // namespace

// Collects all cells first and joins them at the end, because alignment and marks depend on whole
// columns. Row 0 is the header and takes part in both.
std::string FormatText(const Report& report) {
    const Tournament& t = report.assembled.tournament;
    std::string out;
    if (!t.name.empty()) {
        out += t.name + "\n";
    }
    for (const auto& [label, text] : HeadLines(report)) {
        // Nine places take the longest labels, "Partien:" and "Spieler:" with eight characters,
        // and one blank. A longer label needs a larger width.
        out += base::Pad(label + ":", 9, false) + text + "\n";
    }
    out += "\n";

    const std::string coefficient = std::string(Info(report.result.rules).coefficientSymbol);
    std::vector<std::vector<std::string>> cells = {
        {"Nr", "Name", "Alt", "Index", "Alter", "Partien", "Punkte", "Erwartet", "Schnitt",
         coefficient, "Leistung", "Neu", "Diff", "Bemerkung"}};
    // Set by shown() while the rows are built: whether the table has a mark at all, and which of
    // the two explanations it needs.
    bool marked = false;
    bool defaults = false;
    bool fromList = false;
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const Row r = MakeRow(report, i);
        // Turns a missing value into a dash and returns before touching the flags, so an
        // explanation appears only for a mark that can be seen in the table. An empty source
        // compares unequal to each ValueSource and leaves the flags alone.
        const auto shown = [&](const std::string& s, std::optional<ValueSource> source) {
            if (s.empty()) {
                return std::string(kNone);
            }
            const std::string_view mark = source ? Mark(*source) : "";
            marked = marked || !mark.empty();
            defaults = defaults || source == ValueSource::Default;
            fromList = fromList || source == ValueSource::List;
            return s + std::string(mark);
        };
        // The order must match the header, and Alt, Index and Alter must stay in columns 2 to 4,
        // which the loop below addresses by number. Values passed with {} have no source and get
        // no mark.
        cells.push_back({r.number, r.name, shown(r.oldRating, r.oldRatingSource),
                         shown(r.index, r.indexSource), shown(r.age, r.ageSource), r.games,
                         r.points, shown(r.expected, {}), shown(r.average, {}),
                         shown(r.coefficient, {}), shown(r.performance, {}), shown(r.newRating, {}),
                         shown(r.change, {}), Join(r.notes, "; ")});
    }
    // In a column with marks (Alt, Index, Alter) the unmarked values leave the mark's place
    // free, so that the digits stay aligned.
    for (std::size_t c = 2; marked && c <= 4; ++c) {
        // Compares the end of the text, because "°" takes two bytes in UTF-8 and is not a single
        // char. Next to "1702*" the value "1650" becomes "1650 ", and the header and the dashes
        // are padded likewise.
        const auto hasMark = [c](const std::vector<std::string>& row) {
            return row[c].ends_with('*') || row[c].ends_with("°");
        };
        if (std::any_of(cells.begin(), cells.end(), hasMark)) {
            for (auto& row : cells) {
                if (!hasMark(row)) {
                    row[c] += ' ';
                }
            }
        }
    }
    // Name and remarks to the left, numbers to the right.
    out += base::AlignedRows(cells, [](std::size_t c) { return c != 1; });
    if (marked) {
        out += "\n";
    }
    if (defaults) {
        out += "* nicht in den Dateien; es gilt die Vorgabe der Auswertung (siehe die Hinweise)\n";
    }
    if (fromList) {
        // Needs report.list to name the list. It is empty by default, so a caller whose values
        // come from a rating list has to fill it.
        out += "° nicht in den Dateien; aus der " + report.list + "\n";
    }
    return out;
}

std::string FormatCsv(const Report& report) {
    // Writes one CSV record. The separator goes by position and not, as in Join, by the text so
    // far, so an empty value still takes up its column: {"a", "", "b"} stays three fields.
    const auto line = [](const std::vector<std::string>& values) {
        std::string text;
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (c > 0) {
                text += ';';
            }
            text += base::CsvField(values[c]);
        }
        return text + "\r\n";
    };
    const auto source = [](std::optional<ValueSource> s) {
        return s ? std::string(SourceName(*s)) : std::string();
    };
    const Tournament& t = report.assembled.tournament;
    const TournamentFacts& f = report.assembled.facts;
    const RuleSetInfo& info = Info(report.result.rules);
    const auto date = [](const std::optional<Date>& d) {
        return d ? GermanDate(*d) : std::string();
    };
    std::string out = "\xEF\xBB\xBF";
    // Unlike the head of the text, each fact gets its line even if it is empty or zero, so the
    // same lines stand here in every report.
    out += line({"Turnier", t.name});
    out += line({"Ort", f.place});
    out += line({"Beginn", date(f.startDay)});
    out += line({"Ende", date(f.endDay)});
    out += line({"Letzte Runde", date(f.lastRound)});
    out += line({"Letzter Tag", date(t.lastDay)});
    out += line({"Runden", std::to_string(f.rounds)});
    out += line({"Gewertete Partien", std::to_string(f.ratedGames)});
    out += line({"Nicht gewertet: kampflos", std::to_string(f.forfeits)});
    out += line({"Nicht gewertet: unter einem Zug", std::to_string(f.underOneMove)});
    out += line({"Ohne Partie: spielfrei oder Freilos", std::to_string(f.byes)});
    out += line({"Ohne Partie: nicht gepaart", std::to_string(f.unpaired)});
    out += line({"Regelwerk", std::string(info.name), std::string(info.key)});
    out += line({"Regelwerk gewählt", report.rulesNamed ? "mit --rules" : "nach dem letzten Tag"});
    out += line({"Wertungszahlen angehoben", report.lift ? "ja" : "nein"});
    out += line({"Spieler", std::to_string(t.players.size())});
    out += "\r\n";

    const std::string coefficient = std::string(Info(report.result.rules).coefficientSymbol);
    // Header and rows are two separate lists of 22 entries; a column added to one has to be added
    // to the other at the same place.
    out += line({"Nr",           "Name",          "FIDE-ID",     "Alt",       "Index",
                 "Alter",        "Partien",       "Punkte",      "Erwartet",  "Schnitt",
                 coefficient,    "Leistung",      "Neu",         "Differenz", "Erstbewertung",
                 "Stufe",        "Sonderwertung", "Restpartien", "Bemerkung", "Quelle Alt",
                 "Quelle Index", "Quelle Alter"});
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const Row r = MakeRow(report, i);
        const TournamentPlayerResult& tr = report.result.players[i];
        const bool first = tr.result.firstRating && tr.result.newRating.has_value();
        out += line({r.number,
                     r.name,
                     r.fideId,
                     r.oldRating,
                     r.index,
                     r.age,
                     r.games,
                     r.points,
                     r.expected,
                     r.average,
                     r.coefficient,
                     r.performance,
                     r.newRating,
                     r.change,
                     first ? "ja" : "nein",
                     r.stage,
                     tr.special ? "ja" : "nein",
                     r.leftover,
                     Join(r.notes, "; "),
                     source(r.oldRatingSource),
                     source(r.indexSource),
                     source(r.ageSource)});
    }
    return out;
}

// Reads the evaluation directly, so values the table hides, such as an index the rule set ignores,
// appear here. Each Key must be followed by one value, object or array, and each Open needs its
// matching Close.
std::string FormatJson(const Report& report) {
    const Tournament& t = report.assembled.tournament;
    const TournamentFacts& f = report.assembled.facts;
    const RuleSetInfo& info = Info(report.result.rules);
    const auto date = [](const std::optional<Date>& d) {
        return d ? std::optional<std::string>(IsoDate(*d)) : std::nullopt;
    };
    const auto source = [](std::optional<ValueSource> s) {
        return s ? std::optional<std::string_view>(SourceKey(*s)) : std::nullopt;
    };
    Json j;
    j.Open('{');
    j.Key("tournament");
    j.Open('{');
    j.Field("name", t.name);
    j.Field("place", f.place);
    j.Field("startDay", date(f.startDay));
    j.Field("endDay", date(f.endDay));
    j.Field("lastRound", date(f.lastRound));
    j.Field("lastDay", date(t.lastDay));
    j.Field("rounds", f.rounds);
    j.Key("games");
    j.Open('{');
    j.Field("rated", f.ratedGames);
    j.Field("forfeits", f.forfeits);
    j.Field("underOneMove", f.underOneMove);
    j.Field("byes", f.byes);
    j.Field("unpaired", f.unpaired);
    j.Close('}');
    j.Close('}');
    j.Key("rules");
    j.Open('{');
    j.Field("key", info.key);
    j.Field("name", info.name);
    j.Field("chosen", report.rulesNamed ? "named" : "lastDay");
    j.Field("lift", report.lift);
    j.Close('}');
    j.Key("iteration");
    j.Open('{');
    j.Field("steps", report.result.iterationSteps);
    j.Field("cycled", report.result.iterationCycled);
    j.Close('}');
    j.Key("players");
    j.Open('[');
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const PlayerSources& sources = report.assembled.sources[i];
        const TournamentPlayerResult& tr = report.result.players[i];
        const PlayerResult& r = tr.result;
        j.Open('{');
        j.Field("startNumber", p.startNumber);
        j.Field("name", p.name);
        j.Field("fideId", p.fideId);
        // The input for both kinds of rating is written whichever the rules used; oldRating
        // further down is the one that counted.
        j.Field("dwz", p.dwz);
        j.Field("index", p.index);
        j.Field("fideRating", p.fideRating);
        j.Field("fideK", p.fideK);
        j.Field("birthYear", p.birthYear);
        j.Key("sources");
        j.Open('{');
        j.Field("dwz", source(sources.dwz));
        j.Field("index", source(sources.index));
        j.Field("fideRating", source(sources.fideRating));
        j.Field("fideK", source(sources.fideK));
        j.Field("birthYear", source(sources.birthYear));
        j.Close('}');
        j.Field("age", tr.age);
        j.Key("ratedGames");
        j.Open('[');
        for (const TournamentGame& g : p.games) {
            j.Open('{');
            // g.opponent is an index into t.players counted from 0, not a start number, so it is
            // translated: 4 means the fifth player, who may have start number 12. It must lie
            // within the list.
            j.Field("opponent", t.players[static_cast<std::size_t>(g.opponent)].startNumber);
            j.Field("points", g.points);
            j.Close('}');
        }
        j.Close(']');
        JsonLeftover(j, "earlierGames", p.leftover);
        j.Field("oldRating", tr.oldRating);
        j.Field("games", r.games);
        j.Field("points", r.points);
        j.Field("average", r.average);
        j.Field("expected", r.expected);
        j.Key("coefficient");
        if (r.coefficient) {
            // Exactly the set's own parts.
            j.Open('{');
            j.Field("value", r.coefficient->value);
            j.Field("byHand", r.coefficient->byHand);
            // The parts differ between rule sets, so the set itself supplies their keys and
            // values, and a new set needs no change here.
            for (const CoefficientPart& part :
                 Info(report.result.rules).coefficientParts(*r.coefficient)) {
                j.Field(part.key, part.value);
            }
            j.Close('}');
        } else {
            // The key is already written and must get a value; the empty optional stands for null.
            j.Value(std::optional<double>());
        }
        j.Field("performance", r.performance);
        j.Field("newRating", r.newRating);
        j.Field("change", r.change);
        j.Field("firstRating", r.firstRating);
        j.Field("published", r.published);
        j.Field("stage", tr.stage);
        j.Field("startValue", tr.startValue);
        j.Field("special", tr.special);
        JsonLeftover(j, "leftover", tr.leftover);
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
    return j.Text();
}

// Text leaves the switch and shares the last return with any value outside the enum, so there is a
// report in each case.
std::string FormatReport(ReportFormat format, const Report& report) {
    switch (format) {
        case ReportFormat::Csv:
            return FormatCsv(report);
        case ReportFormat::Json:
            return FormatJson(report);
        case ReportFormat::Text:
            break;
    }
    return FormatText(report);
}

}  // namespace pavona::tournament
