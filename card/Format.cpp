/*
 * Turns a finished card report into text, CSV or JSON, with FormatCard choosing the builder. Text
 * and CSV share Cells, which makes one table line from a Row, and RowCells hands the same cells to
 * callers; JSON is assembled from the raw row values instead. Remark supplies the closing note in
 * all three. A missing value is a dash in the text table, an empty cell in the CSV table and null
 * in JSON. The late submission and the target calculation are optional and add their sections only
 * when present. Nothing here changes the report, and the functions keep no state between calls.
 */
#include "card/Format.h"

#include <cmath>
#include <cstdio>

#include "base/Text.h"

namespace pavona::card {

namespace {

// The dash keeps a missing value apart from a real 0.
std::string Number(std::optional<int> v) {
    return v ? std::to_string(*v) : "–";
}

// The plus sign is added by hand because to_string writes only a minus: 12 gives +12, -7 stays -7
// and 0 has no sign.
std::string Signed(std::optional<int> v) {
    if (!v) {
        return "–";
    }
    return (*v > 0 ? "+" : "") + std::to_string(*v);
}

// One decimal is enough because game results come in halves.
std::string Points(double p) {
    return base::GermanNumber(p, 1);
}

std::string Expected(std::optional<double> e) {
    return e ? base::GermanNumber(*e, 3) : "–";
}

// The number of decimals comes from the row's own rule set, so rows of one table can differ in it.
std::string CoefficientText(const Row& row) {
    if (!row.coefficient) {
        return "–";
    }
    return base::GermanNumber(*row.coefficient, Info(row.rules).coefficientDecimals);
}

std::string IsoDay(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Fills by display width, not by bytes: an umlaut takes two bytes in UTF-8 but one column, and
// std::string::size would shift the columns after it. Text wider than the column is returned
// whole, never cut.
std::string Pad(const std::string& text, int width, bool right) {
    const int fill = std::max(0, width - base::DisplayWidth(text));
    return right ? std::string(static_cast<std::size_t>(fill), ' ') + text
                 : text + std::string(static_cast<std::size_t>(fill), ' ');
}

struct Columns {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The order of these 13 columns is repeated in both branches of Cells and in the alignment list of
// FormatText. A new column has to be added in all of them at the same position, or the widths are
// indexed past their end.
const std::vector<std::string> kHeader = {
    "Nr",  "Letzter Tag", "Turnier", "Regelwerk", "Partien", "Punkte",   "Erwartet",
    "E/K", "Leistung",    "Vorher",  "Nachher",   "Diff",    "Bemerkung"};

std::vector<std::string> Cells(const Row& row) {
    // A counted row was never evaluated, so its points and ratings hold only defaults. They are
    // left blank, as a 0 would look like a result.
    if (row.kind == RowKind::Counted) {
        return {"",
                GermanDay(row.lastDay),
                row.name,
                std::string(Info(row.rules).name),
                std::to_string(row.games),
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                Remark(row)};
    }
    // A lift changes the rating without any games, so the game columns stay blank while before,
    // after and difference are filled. Its number is 0 and is left blank too.
    const bool lift = row.kind == RowKind::Lift;
    return {row.number > 0 ? std::to_string(row.number) : "",
            GermanDay(row.lastDay),
            row.name,
            std::string(Info(row.rules).name),
            lift ? "" : std::to_string(row.games),
            lift ? "" : Points(row.points),
            lift ? "" : Expected(row.expected),
            lift ? "" : CoefficientText(row),
            lift ? "" : Number(row.performance),
            RatingIndex(row.ratingBefore, row.indexBefore),
            RatingIndex(row.ratingAfter, row.indexAfter),
            Signed(row.change),
            Remark(row)};
}

// Escapes what JSON forbids inside a string: quotes, backslashes and control characters. Bytes
// from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: the bytes of an umlaut would be negative,
                // hence below 0x20, and would be escaped one by one into wrong characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(std::optional<double> v) {
    if (!v) {
        return "null";
    }
    char text[32];
    // Ten significant digits hide binary rounding noise, so 0.1 + 0.2 is written as 0.3, and %g
    // drops trailing zeros.
    std::snprintf(text, sizeof text, "%.10g", *v);
    return text;
}

std::string JsonInt(std::optional<int> v) {
    return v ? std::to_string(*v) : "null";
}

// These words are values in the JSON output, so renaming one changes what its readers see.
std::string_view KindKey(RowKind k) {
    switch (k) {
        case RowKind::Counted:
            return "gewertet";
        case RowKind::Lift:
            return "anhebung";
        case RowKind::Event:
            break;
    }
    return "turnier";
}

}  // namespace

// Writes 1850-45, or 1850 alone when no index is known. Without a rating the index is dropped and
// only the dash remains.
std::string RatingIndex(std::optional<int> rating, std::optional<int> index) {
    if (!rating) {
        return "–";
    }
    return index ? std::to_string(*rating) + "-" + std::to_string(*index) : std::to_string(*rating);
}

std::string GermanDay(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

// Collects up to four notes and joins them with commas, for example: keine Erstbewertung, 2
// Restpartien verfallen, 3 Restpartien, gleicher Tag. The first is chosen by the kind of row; the
// others depend on the row's counters and flag. An ordinary evaluated event gets an empty remark.
std::string Remark(const Row& row) {
    std::vector<std::string> parts;
    switch (row.kind) {
        case RowKind::Counted:
            parts.emplace_back("bereits gewertet");
            break;
        case RowKind::Lift:
            parts.emplace_back("Anhebung");
            break;
        case RowKind::Event:
            // Tested first because a first rating has no rating before it either and would
            // otherwise be reported as missing.
            if (row.firstRating) {
                parts.emplace_back("Erstbewertung");
            } else if (!row.ratingBefore) {
                parts.emplace_back("keine Erstbewertung");
            } else if (row.games == 0) {
                parts.emplace_back("keine gewertete Partie");
            }
            break;
    }
    if (row.leftoverDropped > 0) {
        parts.push_back(std::to_string(row.leftoverDropped) + " Restpartien verfallen");
    }
    // Limited to event rows because a lift row also has leftoverAfter set, and the event row after
    // it gives the figure that holds after the evaluation.
    if (row.kind == RowKind::Event && !row.ratingAfter && row.leftoverAfter > 0) {
        parts.push_back(std::to_string(row.leftoverAfter) + " Restpartien");
    }
    if (row.sameDayAsNeighbour) {
        parts.emplace_back("gleicher Tag");
    }
    std::string out;
    for (const std::string& p : parts) {
        out += (out.empty() ? "" : ", ") + p;
    }
    return out;
}

// Empty both when the chain agrees and when it has no value for that day, such as a day before the
// start's list. Otherwise it names the chain's value; for an official 1800 and a chain at 1812 the
// result is Kette 1812.
std::string OfficialDifference(const Card& card, const ChainResult& chain, const OfficialValue& v) {
    const std::optional<int> mine = ValueOn(card, chain, v.date);
    if (!mine || *mine == v.dwz) {
        return "";
    }
    return "Kette " + Number(mine);
}

std::string TargetText(const TargetAnswer& a) {
    std::string out = "Geplant: " + std::to_string(a.games) + " Partien, Ausgangswert " +
                      RatingIndex(a.ratingBefore, a.indexBefore) + " (" +
                      std::string(Info(a.rules).name) + ")\n";
    // The two answers are independent: this one appears only if a target was set, the next only if
    // there is a rating to hold. An empty toReach means that even full points miss the target, so
    // the rating with all points is shown instead.
    if (a.target) {
        out += "Ziel " + std::to_string(*a.target) + ": ";
        out += a.toReach ? "mindestens " + Points(*a.toReach) + " Punkte (dann " +
                               Number(a.ratingAtReach) + ")"
                         : "nicht erreichbar (mit allen Punkten " + Number(a.ratingAtAll) + ")";
        out += "\n";
    }
    if (a.ratingBefore) {
        out += "Zum Halten von " + std::to_string(*a.ratingBefore) + ": ";
        out += a.toHold ? "mindestens " + Points(*a.toHold) + " Punkte (dann " +
                              Number(a.ratingAtHold) + ")"
                        : "nicht zu halten";
        out += "\n";
    }
    return out;
}

std::string FormatText(const CardReport& r) {
    std::vector<std::vector<std::string>> table;
    // The header is an ordinary line of the table, so the widths below also cover column titles
    // longer than their contents.
    table.push_back(kHeader);
    for (const Row& row : r.chain.rows) {
        table.push_back(Cells(row));
    }
    std::vector<int> width(kHeader.size(), 0);
    for (const auto& line : table) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            width[c] = std::max(width[c], base::DisplayWidth(line[c]));
        }
    }
    // One entry per column of kHeader, in the same order: numbers are aligned right, dates and
    // words left.
    const std::vector<bool> right = {true, false, false, false, true, true, true,
                                     true, true,  true,  true,  true, false};
    std::string out =
        "Spielerkarte: " + (r.card.player.empty() ? "ohne Namen" : r.card.player) + "\n";
    // The index 6 is put in here because StartState uses it for a FIDE rating in place of any
    // index stored in the start.
    out += "Start:   " + RatingIndex(r.card.start.dwz, r.card.start.fromFide ? std::optional<int>(6)
                                                                             : r.card.start.index);
    if (r.card.start.fromFide) {
        out += " (FIDE-Elo, Index 6)";
    }
    if (r.card.start.birthYear) {
        out += ", geboren " + std::to_string(*r.card.start.birthYear);
    }
    if (r.card.start.lastEvaluation) {
        out += ", letzte Auswertung " + GermanDay(*r.card.start.lastEvaluation);
    }
    out += "\n\n";
    for (const auto& line : table) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const bool last = c + 1 == line.size();
            // The last column is not padded, since nothing follows it and long remarks would only
            // widen every line.
            text += last ? line[c] : Pad(line[c], width[c], right[c]) + "  ";
        }
        // An empty remark leaves the padding and separator of the column before it, which are
        // removed here.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        out += text + "\n";
    }
    out += "\nErgebnis: " + RatingIndex(r.chain.rating, r.chain.index) + "\n";
    for (const OfficialValue& v : r.card.official) {
        // The official value is always listed; only the note about the deviation depends on diff.
        const std::string diff = OfficialDifference(r.card, r.chain, v);
        out += "Offiziell " + GermanDay(v.date) + ": " + RatingIndex(v.dwz, v.index) +
               (v.list.empty() ? "" : " (" + v.list + ")") +
               (diff.empty() ? "" : ", weicht ab: " + diff) + "\n";
    }
    if (r.late) {
        out += "\n" + LateText(r.card, *r.late);
    }
    if (r.target) {
        out += "\n" + TargetText(*r.target);
    }
    return out;
}

std::string FormatCsv(const CardReport& r) {
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding, without which
    // umlauts are often shown wrongly.
    std::string out = "\xEF\xBB\xBF";
    // Each cell goes through base::CsvField before it is joined with semicolons, so new sections
    // should write their lines through this helper as well.
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            text += (c ? ";" : "") + base::CsvField(cells[c]);
        }
        out += text + "\r\n";
    };
    line({"Spieler", r.card.player});
    line({"Ergebnis", RatingIndex(r.chain.rating, r.chain.index)});
    out += "\r\n";
    line(kHeader);
    for (const Row& row : r.chain.rows) {
        std::vector<std::string> cells = Cells(row);
        for (std::string& c : cells) {
            // The dash is meant for readers; an empty cell keeps number columns free of text. Only
            // a cell consisting of nothing but the dash is cleared.
            if (c == "–") {
                c.clear();
            }
        }
        line(cells);
    }
    if (r.late) {
        out += "\r\n";
        line({"Nachträglich eingereicht",
              r.card.events[static_cast<std::size_t>(r.late->event)].name});
        // The sections have their own headers and column counts, so the file is a series of small
        // tables separated by blank lines, not one table of 13 columns.
        line({"Letzter Tag", "Turnier", "Vorher", "Diff vorher", "Nachher", "Diff nachher"});
        for (const LateRow& l : r.late->rows) {
            line({GermanDay(l.lastDay), l.name, RatingIndex(l.ratingBefore, l.indexBefore),
                  Signed(l.changeBefore), RatingIndex(l.ratingAfter, l.indexAfter),
                  Signed(l.changeAfter)});
        }
    }
    if (r.target) {
        out += "\r\n";
        const TargetAnswer& a = *r.target;
        // All three lines are written whenever there is a target section. An empty cell stands for
        // a target not set or a score that cannot be reached.
        line({"Ziel", a.target ? std::to_string(*a.target) : ""});
        line({"Punkte zum Ziel", a.toReach ? Points(*a.toReach) : ""});
        line({"Punkte zum Halten", a.toHold ? Points(*a.toHold) : ""});
    }
    return out;
}

// Built by hand as a string, so each value has to go through JsonString, JsonNumber or JsonInt, or
// be a plain integer or boolean. Dates are written as yyyy-mm-dd, unlike the German form in text
// and CSV.
std::string FormatJson(const CardReport& r) {
    std::string out = "{\n  \"spieler\": " + JsonString(r.card.player) + ",\n";
    out += "  \"start\": {\"dwz\": " + JsonInt(r.card.start.dwz) +
           ", \"index\": " + JsonInt(r.card.start.fromFide ? 6 : r.card.start.index) +
           ", \"fide\": " + (r.card.start.fromFide ? "true" : "false") +
           ", \"geburtsjahr\": " + JsonInt(r.card.start.birthYear) + "},\n";
    out += "  \"zeilen\": [";
    bool first = true;
    for (const Row& row : r.chain.rows) {
        // The separator goes before each element but the first, so no comma trails after the last
        // and an empty list stays valid.
        out += first ? "\n" : ",\n";
        first = false;
        // Unlike the table, every row has all keys whatever its kind. Points and games are plain
        // numbers, so a lift row has 0 there, not null; readers have to go by the kind given in
        // art.
        out += "    {\"art\": " + JsonString(KindKey(row.kind)) + ", \"nr\": " +
               JsonInt(row.number > 0 ? std::optional<int>(row.number) : std::nullopt) +
               ", \"letzterTag\": " + JsonString(IsoDay(row.lastDay)) +
               ", \"name\": " + JsonString(row.name) +
               ", \"regelwerk\": " + JsonString(Info(row.rules).key) +
               ", \"partien\": " + std::to_string(row.games) +
               ", \"punkte\": " + JsonNumber(row.points) +
               ", \"erwartet\": " + JsonNumber(row.expected) +
               ", \"koeffizient\": " + JsonNumber(row.coefficient) +
               ", \"leistung\": " + JsonInt(row.performance) +
               ", \"dwzVorher\": " + JsonInt(row.ratingBefore) +
               ", \"indexVorher\": " + JsonInt(row.indexBefore) +
               ", \"dwzNachher\": " + JsonInt(row.ratingAfter) +
               ", \"indexNachher\": " + JsonInt(row.indexAfter) +
               ", \"diff\": " + JsonInt(row.change) +
               ", \"erstbewertung\": " + (row.firstRating ? "true" : "false") +
               ", \"restpartien\": " + std::to_string(row.leftoverAfter) +
               ", \"bemerkung\": " + JsonString(Remark(row)) + "}";
    }
    out += "\n  ],\n  \"ergebnis\": {\"dwz\": " + JsonInt(r.chain.rating) +
           ", \"index\": " + JsonInt(r.chain.index) + "},\n";
    out += "  \"offiziell\": [";
    first = true;
    for (const OfficialValue& v : r.card.official) {
        out += first ? "" : ", ";
        first = false;
        // The chain's value is given for every official entry, also when both agree, and is null
        // where ValueOn has none. Comparing them is left to the reader.
        out += "{\"datum\": " + JsonString(IsoDay(v.date)) + ", \"dwz\": " + JsonInt(v.dwz) +
               ", \"index\": " + JsonInt(v.index) +
               ", \"kette\": " + JsonInt(ValueOn(r.card, r.chain, v.date)) + "}";
    }
    out += "],\n  \"hinweise\": [";
    first = true;
    for (const std::string& n : r.chain.notices) {
        out += (first ? "" : ", ") + JsonString(n);
        first = false;
    }
    out += "]";
    // The closing bracket above is written without a comma, so each optional section brings its
    // own in front. When a section is absent its key is missing altogether rather than null.
    if (r.late) {
        out += ",\n  \"nachtraeglich\": {\"turnier\": " +
               JsonString(r.card.events[static_cast<std::size_t>(r.late->event)].name) +
               ", \"zeilen\": [";
        first = true;
        for (const LateRow& l : r.late->rows) {
            out += (first ? "" : ", ");
            first = false;
            out += "{\"name\": " + JsonString(l.name) + ", \"vorher\": " + JsonInt(l.ratingBefore) +
                   ", \"nachher\": " + JsonInt(l.ratingAfter) + "}";
        }
        out += "], \"ergebnisVorher\": " + JsonInt(r.late->finalBefore) +
               ", \"ergebnisNachher\": " + JsonInt(r.late->finalAfter) + "}";
    }
    if (r.target) {
        const TargetAnswer& a = *r.target;
        out += ",\n  \"ziel\": {\"ziel\": " + JsonInt(a.target) +
               ", \"partien\": " + std::to_string(a.games) +
               ", \"ausgang\": " + JsonInt(a.ratingBefore) +
               ", \"punkteZumZiel\": " + JsonNumber(a.toReach) +
               ", \"punkteZumHalten\": " + JsonNumber(a.toHold) + "}";
    }
    return out + "\n}\n";
}

const std::vector<std::string>& RowHeader() {
    return kHeader;
}

// Hands out the cells as the text table has them, with dashes for missing values; the blanking in
// FormatCsv is not applied.
std::vector<std::string> RowCells(const Row& row) {
    return Cells(row);
}

// late.event has to be a valid index into the events of this same card, as it is used without a
// check. Each line sets one row's value without the late event against its value with it.
std::string LateText(const Card& card, const LateEffect& late) {
    std::string out =
        "Nachträglich eingereicht: " + card.events[static_cast<std::size_t>(late.event)].name +
        "\n";
    for (const LateRow& l : late.rows) {
        out += "  " + GermanDay(l.lastDay) + "  " + l.name + ": vorher " +
               RatingIndex(l.ratingBefore, l.indexBefore) + " (" + Signed(l.changeBefore) +
               "), nachher " + RatingIndex(l.ratingAfter, l.indexAfter) + " (" +
               Signed(l.changeAfter) + ")\n";
    }
    out += "  Ergebnis vorher " + Number(late.finalBefore) + ", nachher " +
           Number(late.finalAfter) + "\n";
    return out;
}

std::string FormatCard(Format format, const CardReport& report) {
    switch (format) {
        case Format::Csv:
            return FormatCsv(report);
        case Format::Json:
            return FormatJson(report);
        // Text leaves the switch and shares the final return, so a value outside the enum is
        // formatted as text too.
        case Format::Text:
            break;
    }
    return FormatText(report);
}

}  // namespace pavona::card
