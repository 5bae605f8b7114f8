/*
 * Writes an evaluated tournament as a text table, CSV or JSON. The table and the CSV share
 * MakeRow, which turns one player's values into strings and leaves a missing value empty; the JSON
 * takes the values straight from the report and writes them through Json, which looks after commas
 * and indentation. A player and his result are matched by their index alone, so both vectors must
 * have the same order and length.
 */
#include "app/auswertung/Output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "tournament/Text.h"

namespace pavona::auswertung {

namespace {

// Stands in the text table for an empty cell; the CSV leaves such a field empty.
constexpr std::string_view kNone = "–";

// The buffer holds a date such as 07.06.2026 with its terminator; snprintf cuts off anything
// longer.
std::string DateText(const Date& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d.day, d.month, d.year);
    return buffer;
}

std::string IsoDate(const Date& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

// A positive change gets a plus sign, and only a fractional one gets a decimal: 12 becomes +12 and
// 7.5 becomes +7,5.
std::string Change(double change) {
    const bool whole = change == std::round(change);
    const std::string text = GermanNumber(change, whole ? 0 : 1);
    return change > 0 && text != "0" ? "+" + text : text;
}

// A win against 1750 and a draw against 1820 give "1750:1 1820:0,5", the form the help text shows
// for the player file's Restpartien column.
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
struct Row {
    std::string number, name, fideId, oldRating, games, points, expected, average, coefficient,
        performance, newRating, change, stage, leftover;
    std::vector<std::string> notes;
};

// The index i must be valid in the tournament's players and in the result's players alike.
Row MakeRow(const Report& report, std::size_t i) {
    const TournamentPlayer& p = report.tournament.players[i];
    const TournamentPlayerResult& tr = report.result.players[i];
    const PlayerResult& r = tr.result;
    Row row;
    row.number = std::to_string(p.startNumber);
    row.name = p.name;
    row.fideId = p.fideId;
    if (tr.oldRating) {
        row.oldRating = std::to_string(*tr.oldRating);
    }
    row.games = std::to_string(r.games);
    row.points = GermanNumber(r.points, 1);
    // Without a rated game, average and expected stay empty instead of showing a 0 that nobody
    // computed.
    if (r.games > 0) {
        row.average = GermanNumber(r.average, 0);
        // A new player without a first rating has no rating to expect points from.
        if (tr.oldRating || r.newRating) {
            row.expected = GermanNumber(r.expected.value_or(0), 3);
        }
    }
    // A coefficient of 0 is shown as missing. The rule set decides how many decimals the others
    // get.
    if (r.coefficient && r.coefficient->value > 0) {
        row.coefficient =
            GermanNumber(r.coefficient->value, Info(report.result.rules).coefficientDecimals);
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

    // A first rating is noted only when it produced a number; the case without one follows below.
    if (r.firstRating && r.newRating) {
        row.notes.push_back(tr.stage > 0 ? "Erstbewertung, Stufe " + std::to_string(tr.stage)
                                         : std::string("Erstbewertung"));
    }
    // One leftover game gives "keine Erstbewertung, 1 Restpartie", two give "2 Restpartien", and
    // none drops the count.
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
    // The remark follows the published flag alone; the limit it names is not compared here.
    if (!r.published) {
        row.notes.push_back("unter 1400, nicht veröffentlicht");
    }
    if (r.coefficient && r.coefficient->byHand) {
        row.notes.push_back("K aus der Spielerdatei");
    }
    return row;
}

// The separator is added only once there is text, so empty parts at the front leave no trace: "",
// "a", "b" give "a; b".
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

// Counts terminal columns, not bytes, because an umlaut takes two bytes in UTF-8 but one column.
// Text wider than the column is returned whole.
std::string Pad(const std::string& text, int width, bool right) {
    const int fill = std::max(0, width - DisplayWidth(text));
    return right ? std::string(static_cast<std::size_t>(fill), ' ') + text
                 : text + std::string(static_cast<std::size_t>(fill), ' ');
}

// --- JSON -------------------------------------------------------------------------------

class Json {
  public:
    // The comma and line break belong to the enclosing container, so Separate runs before the new
    // level is pushed.
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        first_.push_back(true);
    }
    // The level is popped before indenting, which puts the bracket under the start of the line
    // that opened it. An empty container stays on one line as []. The caller passes the bracket
    // that matches Open, and there must be an open container.
    void Close(char bracket) {
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty) {
            out_ += '\n';
            Indent();
        }
        out_ += bracket;
    }
    // A key must be followed by exactly one Value or Open, which then continues on the same line.
    void Key(std::string_view key) {
        Separate();
        String(key);
        out_ += ": ";
        afterKey_ = true;
    }
    void Value(std::string_view text) {
        Separate();
        String(text);
    }
    // Without this overload a string literal would go to Value(bool), since a pointer converts to
    // bool by a built-in conversion, and be written as true.
    void Value(const char* text) { Value(std::string_view(text)); }
    void Value(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    void Value(int value) {
        Separate();
        out_ += std::to_string(value);
    }
    void Value(double value) {
        Separate();
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(value)) {
            out_ += "null";
            return;
        }
        char buffer[32];
        // Gives the shortest digits that read back as the same double, with a point whatever the
        // locale; the longest such text has 24 characters and fits.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out_.append(buffer, end);
    }
    template <typename T>
    void Value(const std::optional<T>& value) {
        // A present value goes on to the overload for its own type, which does its own separating.
        if (value) {
            Value(*value);
        } else {
            Separate();
            out_ += "null";
        }
    }
    template <typename T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }
    // The text is a complete document only after each Open has had its Close.
    std::string Text() const { return out_ + '\n'; }

  private:
    // Called before everything that is written as a value or key. After a key it writes nothing,
    // and at the top level there is nothing to separate. Otherwise it starts a new line, with a
    // comma before it from the second member on: two numbers in an outermost array become "[", "
    // 1,", "  2", "]" on four lines.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (first_.empty()) {
            return;
        }
        if (!first_.back()) {
            out_ += ',';
        }
        first_.back() = false;
        out_ += '\n';
        Indent();
    }
    void Indent() { out_.append(first_.size() * 2, ' '); }
    void String(std::string_view text) {
        out_ += '"';
        for (const char c : text) {
            // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the test for
            // control characters below.
            const auto b = static_cast<unsigned char>(c);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (b < 0x20 || b == 0x7F) {
                        char buffer[8];
                        std::snprintf(buffer, sizeof buffer, "\\u%04x", b);
                        out_ += buffer;
                    } else {
                        out_ += c;
                    }
            }
        }
        out_ += '"';
    }

    std::string out_;
    // One entry for each open container, true until its first member is written; its size is also
    // the indentation depth.
    std::vector<bool> first_;
    // Set by Key and cleared by the next call to Separate.
    bool afterKey_ = false;
};

// The key is written for an empty list too, with [] as its value.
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

}  // namespace

// Collects the cells of all rows before writing any, because a column's width is known only when
// every row, the header included, has been measured.
std::string FormatText(const Report& report) {
    const Tournament& t = report.tournament;
    std::string out;
    if (!t.name.empty()) {
        out += t.name + "\n";
    }
    std::vector<std::string> facts;
    if (t.lastDay) {
        facts.push_back("letzter Tag " + DateText(*t.lastDay));
    }
    facts.push_back(std::string(Info(report.result.rules).name));
    if (report.lift) {
        facts.push_back("Wertungszahlen angehoben");
    }
    facts.push_back(std::to_string(t.players.size()) + " Spieler");
    out += Join(facts, " · ") + "\n\n";

    const std::string coefficient = std::string(Info(report.result.rules).coefficientSymbol);
    std::vector<std::vector<std::string>> cells = {{"Nr", "Name", "Alt", "Partien", "Punkte",
                                                    "Erwartet", "Schnitt", coefficient, "Leistung",
                                                    "Neu", "Diff", "Bemerkung"}};
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const Row r = MakeRow(report, i);
        // Only cells that can be empty go through this; MakeRow sets games and points for every
        // player.
        const auto shown = [](const std::string& s) { return s.empty() ? std::string(kNone) : s; };
        cells.push_back({r.number, r.name, shown(r.oldRating), r.games, r.points, shown(r.expected),
                         shown(r.average), shown(r.coefficient), shown(r.performance),
                         shown(r.newRating), shown(r.change), Join(r.notes, "; ")});
    }
    // Sized by the header, so a row must not have more cells than it. A new column needs an entry
    // in both lists, in the same place.
    std::vector<int> width(cells.front().size(), 0);
    for (const auto& row : cells) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            width[c] = std::max(width[c], DisplayWidth(row[c]));
        }
    }
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool last = c + 1 == row.size();
            if (c > 0) {
                line += "  ";
            }
            // Name and remarks to the left, numbers to the right.
            line += last ? row[c] : Pad(row[c], width[c], c != 1);
        }
        // A player without remarks would otherwise end in the two blanks that separate the last
        // column.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line + "\n";
    }
    return out;
}

std::string FormatCsv(const Report& report) {
    // Quotes a field only when it holds a semicolon, a quotation mark or a line break, and doubles
    // the quotation marks inside: a "b" becomes "a ""b""".
    const auto field = [](const std::string& text) {
        if (text.find_first_of(";\"\r\n") == std::string::npos) {
            return text;
        }
        std::string quoted = "\"";
        for (const char c : text) {
            quoted += c;
            if (c == '"') {
                quoted += '"';
            }
        }
        return quoted + "\"";
    };
    const std::string coefficient = std::string(Info(report.result.rules).coefficientSymbol);
    std::string out = "\xEF\xBB\xBF";
    // These 17 column titles must stay in step with the list of values below; nothing checks that
    // they match.
    out += "Nr;Name;FIDE-ID;Alt;Partien;Punkte;Erwartet;Schnitt;" + coefficient +
           ";Leistung;Neu;Differenz;Erstbewertung;Stufe;Sonderwertung;Restpartien;Bemerkung\r\n";
    for (std::size_t i = 0; i < report.tournament.players.size(); ++i) {
        const Row r = MakeRow(report, i);
        const TournamentPlayerResult& tr = report.result.players[i];
        // The same condition as for the remark in MakeRow, so the column and the remark agree.
        const bool first = tr.result.firstRating && tr.result.newRating.has_value();
        const std::vector<std::string> values = {r.number,
                                                 r.name,
                                                 r.fideId,
                                                 r.oldRating,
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
                                                 Join(r.notes, "; ")};
        std::string line;
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (c > 0) {
                line += ';';
            }
            line += field(values[c]);
        }
        out += line + "\r\n";
    }
    return out;
}

// Does without MakeRow, whose strings are already rounded and use a decimal comma.
std::string FormatJson(const Report& report) {
    const Tournament& t = report.tournament;
    const RuleSetInfo& info = Info(report.result.rules);
    Json j;
    j.Open('{');
    j.Key("tournament");
    j.Open('{');
    j.Field("name", t.name);
    // Wrapped in an optional so that a missing day is written as null instead of being left out.
    j.Field("lastDay", t.lastDay ? std::optional<std::string>(IsoDate(*t.lastDay)) : std::nullopt);
    j.Close('}');
    j.Key("rules");
    j.Open('{');
    j.Field("key", info.key);
    j.Field("name", info.name);
    j.Field("lift", report.lift);
    j.Close('}');
    j.Key("players");
    j.Open('[');
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const TournamentPlayerResult& tr = report.result.players[i];
        const PlayerResult& r = tr.result;
        j.Open('{');
        j.Field("startNumber", p.startNumber);
        j.Field("name", p.name);
        j.Field("fideId", p.fideId);
        j.Field("dwz", p.dwz);
        j.Field("index", p.index);
        j.Field("fideRating", p.fideRating);
        j.Field("fideK", p.fideK);
        j.Field("birthYear", p.birthYear);
        j.Key("ratedGames");
        j.Open('[');
        for (const TournamentGame& g : p.games) {
            j.Open('{');
            // The game holds the opponent's index in players, which must be in range; readers get
            // the start number instead.
            j.Field("opponent", t.players[static_cast<std::size_t>(g.opponent)].startNumber);
            j.Field("points", g.points);
            j.Close('}');
        }
        j.Close(']');
        // These games come from the player's input; "leftover" further down holds those of the
        // result.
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
            // The keys come from the rule set, so this object's members differ from set to set.
            for (const CoefficientPart& part : info.coefficientParts(*r.coefficient)) {
                j.Field(part.key, part.value);
            }
            j.Close('}');
        } else {
            // The type of the empty optional does not matter; it selects the overload that writes
            // null.
            j.Value(std::optional<double>());
        }
        j.Field("performance", r.performance);
        j.Field("newRating", r.newRating);
        j.Field("change", r.change);
        j.Field("firstRating", r.firstRating);
        j.Field("published", r.published);
        j.Field("stage", tr.stage);
        j.Field("special", tr.special);
        JsonLeftover(j, "leftover", tr.leftover);
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
    return j.Text();
}

std::string FormatReport(Format format, const Report& report) {
    switch (format) {
        case Format::Csv:
            return FormatCsv(report);
        case Format::Json:
            return FormatJson(report);
        case Format::Text:
            break;
    }
    // Reached for Text, and for a value outside the enumeration, so the function returns a report
    // in every case.
    return FormatText(report);
}

}  // namespace pavona::auswertung
