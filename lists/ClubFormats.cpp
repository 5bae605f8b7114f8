/*
 * Writes a club's rating list as text, CSV, JSON, an HTML page or PDF. Text, page and PDF share
 * one path: MakeLayout turns the ClubList into a Layout of finished strings, and each writer then
 * only places those strings, so a change to a cell belongs there and not in a writer. CSV and JSON
 * bypass the layout and read the ClubList themselves, leaving missing numbers empty or null where
 * the layout has a dash. The page also gets an SVG chart drawn straight from the histories. No
 * state outlives a call; each writer builds its result locally and returns it.
 */
#include "lists/ClubFormats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/Json.h"
#include "base/Table.h"
#include "base/Text.h"
#include "lists/Pdf.h"

namespace pavona::lists {

namespace {

// Marks a missing value in the layout's cells. The dash takes several bytes in UTF-8, so column
// widths have to be measured with base::DisplayWidth and not by string length.
constexpr std::string_view kNone = "–";

// Only an absent value becomes the dash; a stored 0 is printed as "0".
std::string OrNone(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string(kNone);
}

std::string OrNone(const std::string& text) {
    return text.empty() ? std::string(kNone) : text;
}

// The general title wins when a player holds both; the result is empty when he holds neither.
std::string Title(const Player& p) {
    return p.title.empty() ? p.womenTitle : p.title;
}

// "FM 2250": the title before the number, so that the numbers stay aligned.
std::string EloText(const Player& p) {
    // A title without a number still shows, as "FM –"; with neither, the cell is a single dash.
    const std::string title = Title(p);
    return title.empty() ? OrNone(p.elo) : title + " " + OrNone(p.elo);
}

// Rounds to a whole number, halves away from zero: 1523.5 gives "1524". CSV and JSON take the
// unrounded average instead.
std::string Average(const std::optional<double>& average) {
    return average ? std::to_string(static_cast<int>(std::lround(*average))) : std::string(kNone);
}

// What text, page and PDF show, cell for cell.
struct Table {
    // A table with a heading but no rows is valid: the writers print the heading and stop there.
    std::string heading;  // empty: none
    // The number of columns. Each row needs exactly this many cells, because TextTable and the PDF
    // loop over the row while HtmlTable loops over the header, and all index the other by the same
    // number.
    std::vector<std::string> header;
    // Per column, true for right-aligned. It needs an entry for each header cell, as the writers
    // index it without a check.
    std::vector<bool> right;
    // Per column; may stay empty, since HtmlTable checks its size before reading it.
    std::vector<bool> secondary;  // set smaller on a phone
    std::vector<std::vector<std::string>> rows;
    // Must grow together with rows: HtmlTable reads classes[r] for each row, so a row without a
    // colour still needs an empty string here.
    std::vector<std::string> classes;  // per row, for the page: the change's colour
    // A heading within the table before row sectionAt (the passive members), sharing its columns.
    std::size_t sectionAt = std::string::npos;
    // Printed when the row index reaches sectionAt. The default npos matches no row, so a table
    // without a section never prints it.
    std::string section;
};

// Holds plain, unescaped text; the HTML writer has to escape it when it puts it into the page.
struct Layout {
    std::string title;
    std::vector<std::string> head;
    std::vector<Table> tables;
    std::vector<std::string> foot;
};

// The results are class names from kStyle and must match it. A difference of +35 gives "plus", -12
// gives "minus", and 0 stays uncoloured like no change at all.
std::string ChangeClass(const ClubMember& m) {
    switch (m.change) {
        case ClubChange::New:
        case ClubChange::FirstRating:
            return "neu";
        case ClubChange::Difference:
            return m.difference > 0 ? "plus" : (m.difference < 0 ? "minus" : "");
        case ClubChange::None:
            break;
    }
    return "";
}

// Relies on list.members holding the active members before the passive ones: the section starts at
// the first passive member, and whatever follows is printed below it. With 12 active and 3 passive
// members sectionAt becomes 12.
Table MemberTable(const ClubList& list) {
    Table t;
    t.header = {"Rang", "Name", "DWZ-Index", "Elo", "Geb.", "Ausw.", "Änderung"};
    t.right = {true, false, true, true, true, true, true};
    t.secondary = {false, false, false, false, true, true, false};
    for (const ClubMember& m : list.members) {
        if (!m.entry.active && t.sectionAt == std::string::npos) {
            t.sectionAt = t.rows.size();
            t.section = "Passive Mitglieder";
        }
        // The cells follow the order of header, right and secondary above; moving a column means
        // changing all four places.
        t.rows.push_back({std::to_string(m.rank), m.entry.name, OrNone(RatingText(m.entry)),
                          EloText(m.entry), OrNone(m.entry.birthYear),
                          OrNone(EvaluationText(m.entry)), ChangeText(m)});
        t.classes.push_back(ChangeClass(m));
    }
    return t;
}

// Gives for example "30 Mitglieder (4 passiv), 22 mit DWZ, DWZ-Schnitt 1524". The total counts the
// members in the list, passive ones included, while the rated count and the average come from the
// last history point, so the history has to run from oldest to newest.
std::string MembersLine(const ClubList& list) {
    const auto passive = std::count_if(list.members.begin(), list.members.end(),
                                       [](const ClubMember& m) { return !m.entry.active; });
    std::string line = std::to_string(list.members.size()) + " Mitglieder";
    // When passive members are left out of the list, a count of them would read as 0, so nothing
    // is said about them.
    if (list.passiveShown) {
        line += " (" + std::to_string(passive) + " passiv)";
    }
    if (!list.history.empty()) {
        const ClubHistoryPoint& now = list.history.back();
        line += ", " + std::to_string(now.rated) + " mit DWZ";
        if (now.averageDwz) {
            line += ", DWZ-Schnitt " + Average(now.averageDwz);
        }
    }
    return line;
}

// The member table always comes first; the leavers follow if there are any, then the history. The
// order of l.tables is the order in which text, page and PDF show them.
Layout MakeLayout(const ClubList& list) {
    Layout l;
    l.title = "Vereinsliste " + ClubTitle(list);
    l.head.push_back("DWZ-Liste vom " + GermanDate(list.listDate) +
                     (list.previousDate.empty()
                          ? "; keine frühere Liste zum Vergleich"
                          : "; Änderungen seit der Liste vom " + GermanDate(list.previousDate)));
    l.head.push_back(MembersLine(list));
    l.tables.push_back(MemberTable(list));
    // sectionAt 0 means that the first row is already a passive member. Either way no active
    // member is listed, and the heading says so; with no rows it is all that is printed of this
    // table.
    if (l.tables.back().rows.empty() || l.tables.back().sectionAt == 0) {
        l.tables.back().heading = "Keine aktiven Mitglieder";
    }
    if (!list.leavers.empty()) {
        Table t;
        t.heading = "Ausgetreten seit der Liste vom " + GermanDate(list.previousDate);
        // The extra column appears only if there is an entry for each leaver, which also makes the
        // index into leaversNow below valid. Otherwise the table keeps its four columns.
        const bool now = list.leaversNow.size() == list.leavers.size();
        t.header = {"Name", "DWZ-Index", "Elo", "Geb."};
        t.right = {false, true, true, true};
        if (now) {
            t.header.emplace_back("Jetzt");
            t.right.push_back(false);
        }
        for (std::size_t i = 0; i < list.leavers.size(); ++i) {
            const Player& p = list.leavers[i];
            t.rows.push_back({p.name, OrNone(RatingText(p)), OrNone(p.elo), OrNone(p.birthYear)});
            if (now) {
                t.rows.back().push_back(OrNone(list.leaversNow[i]));
            }
            // Leavers have no colour, but classes must stay as long as rows.
            t.classes.emplace_back();
        }
        l.tables.push_back(std::move(t));
    }
    // A single snapshot has no course to show, and its rated count and average already stand in
    // MembersLine.
    if (list.history.size() > 1) {
        Table t;
        t.heading = "Verlauf";
        t.header = {"Liste vom", "Mitglieder", "mit DWZ", "DWZ-Schnitt"};
        t.right = {false, true, true, true};
        for (const ClubHistoryPoint& h : list.history) {
            t.rows.push_back({GermanDate(h.listDate), std::to_string(h.members),
                              std::to_string(h.rated), Average(h.averageDwz)});
            t.classes.emplace_back();
        }
        l.tables.push_back(std::move(t));
    }
    l.foot = {SourceLine(list), ConsentNote()};
    return l;
}

// Works in two passes: the first finds the widest cell of each column, header included, the second
// pads all cells to that width. The section line is not measured, so a long one does not widen the
// first column.
std::string TextTable(const Table& t) {
    std::string out;
    if (!t.heading.empty()) {
        out += t.heading + "\n";
    }
    if (t.rows.empty()) {
        return out;
    }
    std::vector<int> widths(t.header.size(), 0);
    const auto measure = [&](const std::vector<std::string>& row) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], base::DisplayWidth(row[c]));
        }
    };
    measure(t.header);
    for (const auto& row : t.rows) {
        measure(row);
    }
    // As base::AlignedRows, but the last column (the change) is aligned too.
    const auto line = [&](const std::vector<std::string>& row) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Two spaces separate the columns. Padding depends on t.right, so numbers end at the
            // same place and names begin at the same place.
            text += (c == 0 ? "" : "  ") + base::Pad(row[c], widths[c], t.right[c]);
        }
        // Padding a left-aligned last column, such as "Jetzt", leaves spaces at the end of the
        // line; they are cut here.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        return text + "\n";
    };
    out += line(t.header);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        if (r == t.sectionAt) {
            out += t.section + "\n";
        }
        out += line(t.rows[r]);
    }
    return out;
}

// ---- The page

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is fine for UTF-8, because the bytes of a multi-byte character never
    // equal one of these ASCII characters. Both kinds of quotes are replaced too, so the result
    // fits into an attribute as well as between tags. Each character is handled once, so an "&"
    // written here is not escaped again; calling this twice on a text would do that.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Copied into the page's style element as it stands. HtmlTable writes the class names "tabelle",
// "abschnitt", "z", "name" and "klein", and ChangeClass gives "plus", "minus" and "neu"; renaming
// one here means renaming it there. On screen a wide table scrolls inside its own box; in print
// that box must not cut it off, hence the visible overflow.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { margin: 0; background: #fff; color: #1b1f24;
  font: 16px/1.45 system-ui, "Segoe UI", Roboto, "Liberation Sans", Arial, sans-serif; }
main { max-width: 62rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.45em; line-height: 1.2; margin: 0 0 .4rem; }
h2 { font-size: 1.1em; margin: 1.6rem 0 .4rem; }
p { margin: .2rem 0; }
.tabelle { overflow-x: auto; -webkit-overflow-scrolling: touch; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: .3rem .55rem; text-align: left; border-bottom: 1px solid #d9dee4;
  white-space: nowrap; }
th { border-bottom: 2px solid #8a949f; font-weight: 600; }
th.z, td.z { text-align: right; }
td.name { white-space: normal; min-width: 9rem; }
tbody tr:nth-child(even) { background: #f3f5f7; }
tr.abschnitt th { background: #fff; padding-top: 1.1rem; font-size: 1.05em; text-align: left;
  border-bottom: 2px solid #8a949f; }
.plus { color: #146c2e; } .minus { color: #a3181a; } .neu { color: #1f4f9c; }
figure { margin: 1rem 0 .5rem; }
figure svg { display: block; width: 100%; max-width: 36rem; height: auto; }
figcaption { font-size: .9em; color: #4a525c; }
footer { margin-top: 2rem; padding-top: .6rem; border-top: 1px solid #d9dee4;
  font-size: .9em; color: #4a525c; }
@media (max-width: 40rem) {
  body { font-size: 12px; }
  main { padding: .4rem; }
  th, td { padding: .25rem .15rem; }
  th, td:not(.z) { white-space: normal; }
  td.name { min-width: 0; }
  .klein { font-size: .85em; }
}
@media print {
  body { font-size: 10.5px; }
  main { max-width: none; padding: 0; }
  .tabelle { overflow: visible; }
  tbody tr { break-inside: avoid; }
}
@page { size: A4; margin: 12mm; }
)";

std::string HtmlTable(const Table& t) {
    std::string out;
    if (!t.heading.empty()) {
        out += "<h2>" + Escaped(t.heading) + "</h2>\n";
    }
    if (t.rows.empty()) {
        return out;
    }
    out += "<div class=\"tabelle\"><table>\n<thead><tr>";
    // Returns the whole attribute with its leading space, or nothing, so that it can follow the
    // tag name directly. "Geb." in the member table gets "z klein". The name column is recognised
    // by its header text, so renaming that header would lose the wrapping set for td.name.
    const auto cellClass = [&](std::size_t c, bool head) {
        std::string cls = t.right[c] ? "z" : "";
        if (!head && t.header[c] == "Name") {
            cls = "name";
        }
        if (c < t.secondary.size() && t.secondary[c]) {
            cls += " klein";
        }
        return cls.empty() ? std::string() : " class=\"" + cls + "\"";
    };
    for (std::size_t c = 0; c < t.header.size(); ++c) {
        out += "<th scope=\"col\"" + cellClass(c, true) + ">" + Escaped(t.header[c]) + "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        // A new tbody starts here because scope="rowgroup" makes the heading apply to the rows of
        // its own group. The striping by nth-child also starts again in it.
        if (r == t.sectionAt) {
            out += "</tbody>\n<tbody>\n<tr class=\"abschnitt\"><th scope=\"rowgroup\" colspan=\"" +
                   std::to_string(t.header.size()) + "\">" + Escaped(t.section) + "</th></tr>\n";
        }
        out += "<tr>";
        for (std::size_t c = 0; c < t.header.size(); ++c) {
            std::string cls = cellClass(c, false);
            // The last column carries the change's colour. The attribute is replaced as a whole,
            // so the "z" for right alignment has to be written again.
            if (c + 1 == t.header.size() && !t.classes[r].empty()) {
                cls = " class=\"z " + t.classes[r] + "\"";
            }
            out += "<td" + cls + ">" + Escaped(t.rows[r][c]) + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</tbody></table></div>\n";
}

// Days since 1970-01-01, so that the chart can space snapshots by time: "2024-03-01" minus
// "2024-02-01" is 29. Text that does not parse and impossible dates such as "2023-02-30" give 0,
// and a caller cannot tell these from the epoch itself.
int Days(const std::string& isoDate) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    if (std::sscanf(isoDate.c_str(), "%d-%u-%u", &y, &m, &d) != 3) {
        return 0;
    }
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                           std::chrono::day(d)};
    return date.ok() ? static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count()) : 0;
}

// One decimal is enough for the chart's units. The result must have a decimal point, as in the C
// locale: SVG expects it, and Chart splits "x,y" at the first comma.
std::string Coordinate(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// The club's average DWZ (bold) over its members' DWZ (thin) in every snapshot held.
std::string Chart(const ClubList& list) {
    // Each member's history must run parallel to list.history, one entry per snapshot and empty
    // where he has no DWZ, because both are read with the same index below. Then an empty
    // list.history also means no values, and the function returns before front() and back() are
    // used.
    const std::size_t n = list.history.size();
    int low = 0;
    int high = 0;
    bool any = false;
    // The first value sets both bounds. Starting from the zeros instead would pull the lower bound
    // down to 0.
    const auto take = [&](double value) {
        const int v = static_cast<int>(std::lround(value));
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    for (const ClubMember& m : list.members) {
        for (const auto& dwz : m.history) {
            if (dwz) {
                take(*dwz);
            }
        }
    }
    for (const ClubHistoryPoint& h : list.history) {
        if (h.averageDwz) {
            take(*h.averageDwz);
        }
    }
    if (!any) {
        return "";
    }
    // Wider ranges get a coarser grid, and both bounds move outwards to multiples of the step.
    // Values from 1130 to 1874 span 744, so the step is 200, low becomes 1000 and high 2000, which
    // gives six grid lines.
    const int step = high - low > 1200 ? 400 : (high - low > 600 ? 200 : 100);
    low = low / step * step;
    high = (high + step - 1) / step * step;
    // Happens when all values are the same multiple of the step, say 1500. The range then becomes
    // 1500 to 1600; without this, y() below would divide by zero.
    if (high == low) {
        high += step;
    }
    constexpr double kWidth = 480, kHeight = 250;
    constexpr double kLeft = 44, kRight = 466, kTop = 12, kBottom = 208;
    // A single snapshot stays in the middle; the loop below does not run for it, which also keeps
    // n - 1 from being zero as a divisor.
    std::vector<double> xs(n, (kLeft + kRight) / 2);
    const int first = Days(list.history.front().listDate);
    const int span = Days(list.history.back().listDate) - first;
    // Spaces the snapshots by date: with days 0, 30 and 90 the x values are 44, 184.7 and 466. The
    // history must run from oldest to newest for this. If the dates give no positive span, for
    // instance because they could not be read, the snapshots are spaced evenly.
    for (std::size_t i = 0; i < n && n > 1; ++i) {
        xs[i] =
            span > 0
                ? kLeft + (kRight - kLeft) * (Days(list.history[i].listDate) - first) / span
                : kLeft + (kRight - kLeft) * static_cast<double>(i) / static_cast<double>(n - 1);
    }
    // SVG counts y downwards, so higher ratings get smaller values: low lies at 208, high at 12,
    // and 1500 between 1000 and 2000 at 110.
    const auto y = [&](double dwz) {
        return kBottom - (kBottom - kTop) * (dwz - low) / (high - low);
    };

    std::string svg = "<svg viewBox=\"0 0 " + Coordinate(kWidth) + " " + Coordinate(kHeight) +
                      "\" role=\"img\" aria-labelledby=\"verlauf\">\n<title id=\"verlauf\">" +
                      Escaped("DWZ-Schnitt und DWZ der Mitglieder, Listen vom " +
                              GermanDate(list.history.front().listDate) + " bis " +
                              GermanDate(list.history.back().listDate)) +
                      "</title>\n";
    svg += "<g font-size=\"12\" fill=\"#4a525c\">\n";
    // Both bounds are multiples of the step, so the last line falls exactly on high.
    for (int v = low; v <= high; v += step) {
        svg += "<line x1=\"" + Coordinate(kLeft) + "\" x2=\"" + Coordinate(kRight) + "\" y1=\"" +
               Coordinate(y(v)) + "\" y2=\"" + Coordinate(y(v)) +
               "\" stroke=\"#e3e7eb\" stroke-width=\"1\"/>";
        svg += "<text x=\"" + Coordinate(kLeft - 6) + "\" y=\"" + Coordinate(y(v) + 4) +
               "\" text-anchor=\"end\">" + std::to_string(v) + "</text>\n";
    }
    // Dates under the axis: at most six, the first and the last among them.
    const std::size_t every = std::max<std::size_t>(1, (n + 5) / 6);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % every != 0 && i + 1 != n) {
            continue;
        }
        // The last snapshot gets a label even if it is out of step, unless that would overlap the
        // label before it, at index i - i % every. With 12 evenly spaced snapshots the step is 2
        // and the last lies about 38 units after index 10, so its label is left out.
        if (i + 1 == n && i % every != 0 && xs[i] - xs[i - i % every] < 75) {
            continue;
        }
        // The outer labels grow inwards from their points, as a centred date at the right edge
        // would run out of the drawing.
        const char* anchor =
            n == 1 ? "middle" : (i == 0 ? "start" : (i + 1 == n ? "end" : "middle"));
        svg += "<text x=\"" + Coordinate(xs[i]) + "\" y=\"" + Coordinate(kBottom + 16) +
               "\" text-anchor=\"" + anchor + "\">" + GermanDate(list.history[i].listDate) +
               "</text>\n";
    }
    svg += "</g>\n";

    // The members: one thin line each, broken where a snapshot did not hold him.
    svg += "<g fill=\"none\" stroke=\"#aab4bf\" stroke-width=\"1\" stroke-opacity=\"0.7\">\n";
    for (const ClubMember& m : list.members) {
        std::string points;
        int count = 0;
        // Ends the current run of points. A polyline with one point draws nothing, so a lone value
        // becomes a small dot; an empty run writes nothing. Values at snapshots 0, 1 and 3 give
        // one line and one dot.
        const auto flush = [&] {
            if (count > 1) {
                svg += "<polyline points=\"" + points + "\"/>";
            } else if (count == 1) {
                // With a single point the string is just "x,y", so cutting at the comma gives the
                // centre.
                svg += "<circle cx=\"" + points.substr(0, points.find(',')) + "\" cy=\"" +
                       points.substr(points.find(',') + 1) + "\" r=\"1.5\" fill=\"#aab4bf\"/>";
            }
            points.clear();
            count = 0;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (m.history[i]) {
                points += (count == 0 ? "" : " ") + Coordinate(xs[i]) + "," +
                          Coordinate(y(*m.history[i]));
                ++count;
            } else {
                flush();
            }
        }
        // The last run has no gap after it to end it.
        flush();
    }
    svg += "\n</g>\n";

    // Drawn after the members because SVG paints in document order, so the average lies on top.
    // Unlike the members' lines this one is not broken: a snapshot without an average is skipped
    // and its neighbours are joined. The dots show which snapshots have a value.
    std::string average;
    std::string dots;
    for (std::size_t i = 0; i < n; ++i) {
        if (list.history[i].averageDwz) {
            const std::string point =
                Coordinate(xs[i]) + "," + Coordinate(y(*list.history[i].averageDwz));
            average += (average.empty() ? "" : " ") + point;
            dots += "<circle cx=\"" + point.substr(0, point.find(',')) + "\" cy=\"" +
                    point.substr(point.find(',') + 1) + "\" r=\"3.5\"/>";
        }
    }
    svg += "<polyline points=\"" + average +
           "\" fill=\"none\" stroke=\"#1f4f9c\" stroke-width=\"3\" stroke-linejoin=\"round\"/>\n";
    svg += "<g fill=\"#1f4f9c\">" + dots + "</g>\n";
    // The legend sits at fixed heights, 240 and 244, below the date labels at 224 and within the
    // drawing's 250. Changing kBottom or kHeight means moving these too.
    svg += "<g font-size=\"12\"><line x1=\"" + Coordinate(kLeft) + "\" x2=\"" +
           Coordinate(kLeft + 22) + "\" y1=\"240\" y2=\"240\" stroke=\"#1f4f9c\" " +
           "stroke-width=\"3\"/><text x=\"" + Coordinate(kLeft + 28) +
           "\" y=\"244\" fill=\"#1b1f24\">DWZ-Schnitt</text><line x1=\"" + Coordinate(kLeft + 130) +
           "\" x2=\"" + Coordinate(kLeft + 152) +
           "\" y1=\"240\" y2=\"240\" stroke=\"#aab4bf\" stroke-width=\"1.5\"/><text x=\"" +
           Coordinate(kLeft + 158) +
           "\" y=\"244\" fill=\"#1b1f24\">DWZ der Mitglieder</text></g>\n";
    return svg + "</svg>\n";
}

// ---- CSV

std::string CsvLine(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (c > 0) {
            text += ';';
        }
        // Only the values go through base::CsvField; the separators are added outside it, so they
        // remain separators.
        text += base::CsvField(values[c]);
    }
    return text + "\r\n";
}

// The CSV counterpart of OrNone: a missing number is an empty field, so the column holds nothing
// but numbers.
std::string Value(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string();
}

// These words are part of the JSON output and do not depend on the order or names of the
// enumerators, so the enum can change without changing them.
std::string_view ChangeKey(ClubChange change) {
    switch (change) {
        case ClubChange::Difference:
            return "difference";
        case ClubChange::New:
            return "new";
        case ClubChange::FirstRating:
            return "firstRating";
        case ClubChange::None:
            break;
    }
    return "none";
}

// Keeps an absent date apart from a text: readers of the JSON get null and not "".
std::optional<std::string> IsoOrNull(const std::string& date) {
    return date.empty() ? std::nullopt : std::optional<std::string>(date);
}

// Writes fields into an object that the caller has already opened and will close, so that members
// and leavers share these fields and each can add its own. Empty texts for the person ID, title
// and last evaluation become null.
void JsonEntry(base::Json& j, const Player& p) {
    j.Field("name", p.name);
    j.Field("id", p.id);
    j.Field("personId", p.personId.empty() ? std::nullopt : std::optional(p.personId));
    j.Field("clubCode", p.clubCode);
    j.Field("membership", p.membership);
    j.Field("active", p.active);
    j.Field("dwz", p.dwz);
    j.Field("index", p.index);
    j.Field("elo", p.elo);
    j.Field("title", Title(p).empty() ? std::nullopt : std::optional(Title(p)));
    j.Field("birthYear", p.birthYear);
    j.Field("lastEvaluationWeek", p.lastEvaluationWeek);
    j.Field("lastEvaluation",
            p.lastEvaluation.empty() ? std::nullopt : std::optional(p.lastEvaluation));
    j.Field("fideId", p.fideId ? std::optional<long long>(*p.fideId) : std::nullopt);
}

}  // namespace

// The comparison is exact, so "PDF" or an empty name gives nullopt and the caller decides what to
// do.
std::optional<ClubFormat> ClubFormatNamed(std::string_view name) {
    if (name == "text") {
        return ClubFormat::Text;
    }
    if (name == "csv") {
        return ClubFormat::Csv;
    }
    if (name == "json") {
        return ClubFormat::Json;
    }
    if (name == "html") {
        return ClubFormat::Html;
    }
    if (name == "pdf") {
        return ClubFormat::Pdf;
    }
    return std::nullopt;
}

std::string SourceLine(const ClubList& list) {
    return "Quelle: DWZ-Liste des Deutschen Schachbunds vom " + GermanDate(list.listDate) +
           "; die Daten sind die des Schachbunds.";
}

std::string ConsentNote() {
    return "Wer die Liste veröffentlicht (etwa auf der Website des Vereins), braucht dafür die "
           "Zustimmung des Deutschen Schachbunds.";
}

// An empty line goes before each table and before the foot; TextTable itself ends each line but
// adds no space around the table.
std::string FormatClubText(const ClubList& list) {
    const Layout l = MakeLayout(list);
    std::string out = l.title + "\n";
    for (const std::string& line : l.head) {
        out += line + "\n";
    }
    for (const Table& t : l.tables) {
        out += "\n" + TextTable(t);
    }
    out += "\n";
    for (const std::string& line : l.foot) {
        out += line + "\n";
    }
    return out;
}

// Writes four blocks with empty lines between them: the list's details, members, leavers and
// history. The blocks differ in their number of columns. The header lines of the last two are
// written even when no rows follow, unlike in the layout, so the blocks stay in the same place for
// a reader.
std::string FormatClubCsv(const ClubList& list) {
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; it must be
    // the very first thing in the file.
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> codes = {"ZPS"};
    // Each code gets its own field, so this line grows with the number of codes.
    codes.insert(codes.end(), list.codes.begin(), list.codes.end());
    out += CsvLine({"Verein", list.name});
    out += CsvLine(codes);
    out += CsvLine({"Liste vom", GermanDate(list.listDate)});
    out += CsvLine({"Verglichen mit", GermanDate(list.previousDate)});
    out += CsvLine({"Passive Mitglieder", list.passiveShown ? "ja" : "nein"});
    out += CsvLine({"Quelle", SourceLine(list)});
    out += CsvLine({"Hinweis", ConsentNote()});
    out += "\r\n";
    out += CsvLine({"Rang", "Name", "Status", "DWZ", "Index", "Elo", "Titel", "Geburtsjahr",
                    "Letzte Auswertung", "Änderung", "Verglichen mit", "ID", "Personen-ID"});
    for (const ClubMember& m : list.members) {
        const Player& p = m.entry;
        out +=
            CsvLine({std::to_string(m.rank), p.name, p.active ? "aktiv" : "passiv", Value(p.dwz),
                     Value(p.index), Value(p.elo), Title(p), Value(p.birthYear), EvaluationText(p),
                     ChangeText(m), GermanDate(m.previousDate), p.id, p.personId});
    }
    out += "\r\n";
    out += CsvLine({"Ausgetreten", "Name", "Status", "DWZ", "Index", "Elo", "Geburtsjahr", "ID",
                    "Personen-ID", "Jetzt"});
    for (std::size_t i = 0; i < list.leavers.size(); ++i) {
        const Player& p = list.leavers[i];
        // leaversNow may be shorter than leavers; the field is then empty, but the column stays,
        // whereas the layout drops the whole column.
        out += CsvLine({GermanDate(list.previousDate), p.name, p.active ? "aktiv" : "passiv",
                        Value(p.dwz), Value(p.index), Value(p.elo), Value(p.birthYear), p.id,
                        p.personId, i < list.leaversNow.size() ? list.leaversNow[i] : ""});
    }
    out += "\r\n";
    out += CsvLine({"Liste vom", "Mitglieder", "mit DWZ", "DWZ-Schnitt"});
    for (const ClubHistoryPoint& h : list.history) {
        // Keeps one decimal, which the rounded average in the tables does not show.
        out += CsvLine({GermanDate(h.listDate), std::to_string(h.members), std::to_string(h.rated),
                        h.averageDwz ? base::GermanNumber(*h.averageDwz, 1) : std::string()});
    }
    return out;
}

// Open and Close have to pair up, and each nested object or array is announced by Key. Missing
// values are written as null and keep their field, so that objects of one kind have the same
// fields.
std::string FormatClubJson(const ClubList& list) {
    base::Json j;
    j.Open('{');
    j.Key("club");
    j.Open('{');
    j.Field("name", list.name.empty() ? std::nullopt : std::optional(list.name));
    j.Key("codes");
    j.Open('[');
    for (const std::string& code : list.codes) {
        j.Value(code);
    }
    j.Close(']');
    j.Close('}');
    j.Field("listDate", list.listDate);
    j.Field("previousDate", IsoOrNull(list.previousDate));
    j.Field("passiveShown", list.passiveShown);
    j.Field("source", SourceLine(list));
    j.Field("notice", ConsentNote());
    j.Key("members");
    j.Open('[');
    for (const ClubMember& m : list.members) {
        j.Open('{');
        j.Field("rank", m.rank);
        JsonEntry(j, m.entry);
        j.Field("change", ChangeKey(m.change));
        // Given only for an actual difference, so that a 0 here cannot come from a new or
        // first-rated member.
        j.Field("difference",
                m.change == ClubChange::Difference ? std::optional(m.difference) : std::nullopt);
        j.Field("changeText", ChangeText(m));
        j.Field("comparedWith", IsoOrNull(m.previousDate));
        j.Key("history");
        j.Open('[');
        // The position links an entry to the snapshot in the "history" array at the end, so
        // missing ratings are written too and not skipped.
        for (const auto& dwz : m.history) {
            j.Value(dwz);
        }
        j.Close(']');
        j.Close('}');
    }
    j.Close(']');
    j.Key("leavers");
    j.Open('[');
    for (std::size_t i = 0; i < list.leavers.size(); ++i) {
        j.Open('{');
        JsonEntry(j, list.leavers[i]);
        // A missing entry and an empty one both become null.
        j.Field("now", i < list.leaversNow.size() && !list.leaversNow[i].empty()
                           ? std::optional(list.leaversNow[i])
                           : std::nullopt);
        j.Close('}');
    }
    j.Close(']');
    j.Key("history");
    j.Open('[');
    for (const ClubHistoryPoint& h : list.history) {
        j.Open('{');
        j.Field("listDate", h.listDate);
        j.Field("members", h.members);
        j.Field("rated", h.rated);
        j.Field("averageDwz", h.averageDwz);
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
    return j.Text();
}

// The layout's texts are escaped here or in HtmlTable on their way into the page. Chart returns
// finished markup, so it is inserted as it is; escaping it would show its source.
std::string FormatClubHtml(const ClubList& list) {
    const Layout l = MakeLayout(list);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"Pavona\">\n<title>" +
        Escaped(l.title + " – " + GermanDate(list.listDate)) + "</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<main>\n";
    out += "<h1>" + Escaped(l.title) + "</h1>\n";
    for (const std::string& line : l.head) {
        out += "<p>" + Escaped(line) + "</p>\n";
    }
    // Without any rating Chart returns an empty string, and the figure is left out together with
    // its caption.
    if (const std::string chart = Chart(list); !chart.empty()) {
        out += "<figure>\n" + chart + "<figcaption>" +
               Escaped(list.history.size() > 1
                           ? "DWZ-Schnitt des Vereins und DWZ der heutigen Mitglieder in den " +
                                 std::to_string(list.history.size()) + " Listen vom " +
                                 GermanDate(list.history.front().listDate) + " bis " +
                                 GermanDate(list.history.back().listDate)
                           : "DWZ-Schnitt des Vereins und DWZ der Mitglieder") +
               "</figcaption>\n</figure>\n";
    }
    for (const Table& t : l.tables) {
        out += HtmlTable(t);
    }
    out += "<footer>\n";
    for (const std::string& line : l.foot) {
        out += "<p>" + Escaped(line) + "</p>\n";
    }
    return out + "</footer>\n</main>\n</body>\n</html>\n";
}

// y is the position for the next line and grows down the page; whatever writes a line also moves
// it on. Page breaks are decided here by comparing y with bottom, which lies 48 above the page's
// edge.
std::string FormatClubPdf(const ClubList& list) {
    using Font = PdfDocument::Font;
    const Layout l = MakeLayout(list);
    PdfDocument pdf;
    constexpr double kMargin = 42;
    constexpr double kSize = 8.5;
    constexpr double kLine = 12.5;
    constexpr double kGap = 12;
    const double bottom = PdfDocument::kPageHeight - 48;
    double y = kMargin + 14;
    pdf.NewPage();
    pdf.Text(kMargin, y, l.title, Font::Bold, 14);
    y += 18;
    for (const std::string& line : l.head) {
        pdf.Text(kMargin, y, line, Font::Regular, 9.5);
        y += 13;
    }
    for (const Table& t : l.tables) {
        y += 10;
        std::vector<double> widths(t.header.size(), 0);
        for (std::size_t c = 0; c < t.header.size(); ++c) {
            // Header cells are measured in bold and the others in regular, the fonts they are
            // drawn in. The widths cover all rows of the table, so the columns stay in place
            // across pages.
            widths[c] = PdfDocument::Width(t.header[c], Font::Bold, kSize);
            for (const auto& row : t.rows) {
                widths[c] = std::max(widths[c], PdfDocument::Width(row[c], Font::Regular, kSize));
            }
        }
        // Draws at the current y and moves it on. It is a lambda because it runs again after each
        // page break inside the table, so that the columns stay labelled.
        const auto header = [&] {
            double x = kMargin;
            for (std::size_t c = 0; c < t.header.size(); ++c) {
                if (t.right[c]) {
                    pdf.TextRight(x + widths[c], y, t.header[c], Font::Bold, kSize);
                } else {
                    pdf.Text(x, y, t.header[c], Font::Bold, kSize);
                }
                x += widths[c] + kGap;
            }
            // After the loop x is one gap past the last column, so the gap is taken off to end the
            // rule with the table.
            pdf.Rule(kMargin, x - kGap, y + 3.5, 0.6);
            y += kLine;
        };
        // Asks for three lines, 37.5 units, so that the heading, the column header and the first
        // row are not separated by a page break.
        if (y + 3 * kLine > bottom) {
            pdf.NewPage();
            y = kMargin + 10;
        }
        if (!t.heading.empty()) {
            pdf.Text(kMargin, y, t.heading, Font::Bold, 10.5);
            y += 15;
        }
        if (t.rows.empty()) {
            continue;
        }
        header();
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const auto& row = t.rows[r];
            // Checked before the section heading, which can push its row another 17.5 down. That
            // row still ends up 30.5 above the page's edge, and the heading is never parted from
            // it.
            if (y > bottom) {
                pdf.NewPage();
                y = kMargin + 10;
                header();
            }
            if (r == t.sectionAt) {
                y += 5;
                pdf.Text(kMargin, y, t.section, Font::Bold, kSize + 0.5);
                y += kLine;
            }
            double x = kMargin;
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (t.right[c]) {
                    pdf.TextRight(x + widths[c], y, row[c], Font::Regular, kSize);
                } else {
                    pdf.Text(x, y, row[c], Font::Regular, kSize);
                }
                x += widths[c] + kGap;
            }
            y += kLine;
        }
    }
    y += 10;
    for (const std::string& line : l.foot) {
        // The foot may run 20 further down than the rows, so that a full last table does not send
        // these few lines to a page of their own so soon.
        if (y > bottom + 20) {
            pdf.NewPage();
            y = kMargin + 10;
        }
        pdf.Text(kMargin, y, line, Font::Regular, 8);
        y += 11;
    }
    return pdf.Finish(l.title);
}

std::string FormatClubList(const ClubList& list, ClubFormat format) {
    switch (format) {
        case ClubFormat::Text:
            return FormatClubText(list);
        case ClubFormat::Csv:
            return FormatClubCsv(list);
        case ClubFormat::Json:
            return FormatClubJson(list);
        case ClubFormat::Html:
            return FormatClubHtml(list);
        case ClubFormat::Pdf:
            return FormatClubPdf(list);
    }
    // Reached only with a value that is none of the enumerators, for instance one made by a cast;
    // text is the default then too.
    return FormatClubText(list);
}

}  // namespace pavona::lists
