/*
 * Turns the bytes of a players file into one record per player line. ReadPlayersCsv decodes the
 * text, takes the first line that is not blank as the header, finds the separator in it and notes
 * at which position each known column stands; the later lines are split the same way and read
 * through those positions. Parser splits lines and carries the file name for error messages, while
 * Whole, Leftover and BirthYear convert single fields. A flaw reported through Parser::Fail ends
 * the reading with an exception; unknown columns and unreadable birth years or FIDE IDs only add
 * notices.
 */
#include "tournament/PlayersCsv.h"

#include <algorithm>
#include <array>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Text.h"

namespace pavona::tournament {

namespace {

// A cell with its quotes resolved. The column is where the cell starts on the line, counted from
// 1, and serves the error messages.
struct Field {
    std::string text;
    int column = 0;
};

// Count has to stay last: it gives the size of the position table in ReadPlayersCsv.
enum class Column { Name, FideId, Dwz, Index, BirthYear, K, Leftover, Count };

// Accepted header names, reduced as base::NormalisedName reduces them.
constexpr std::array<std::pair<std::string_view, Column>, 13> kHeaders = {{
    {"name", Column::Name},
    {"spieler", Column::Name},
    {"fideid", Column::FideId},
    {"fidenr", Column::FideId},
    {"dwz", Column::Dwz},
    {"index", Column::Index},
    {"dwzindex", Column::Index},
    {"geburtsjahr", Column::BirthYear},
    {"jahrgang", Column::BirthYear},
    {"geburtsdatum", Column::BirthYear},
    {"k", Column::K},
    {"restpartien", Column::Leftover},
    {"frueherepartien", Column::Leftover},
}};

// Counts only outside quotes, so a header cell such as "Name, Vorname" adds no comma. A tie, also
// that of a header with one column and no separator, goes to the semicolon.
char Separator(const base::TextLine& header) {
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const char c : header.text()) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            ++semicolons;
        } else if (!quoted && c == ',') {
            ++commas;
        }
    }
    return commas > semicolons ? ',' : ';';
}

class Parser {
  public:
    Parser(std::string_view fileName) : fileName_(fileName) {}

    // Does not return, which lets callers such as Whole use the checked value straight after the
    // test.
    [[noreturn]] void Fail(const base::TextLine& line, int column,
                           const std::string& message) const {
        throw base::InputError(fileName_, line.number(), column, message);
    }

    // Walks by character, not by byte, so that columns in messages match what an editor shows. The
    // result has at least one field, and "a;b;" gives three, the last one empty. The quote state
    // starts afresh with each call, so a quoted field cannot run on into the next line.
    std::vector<Field> Split(const base::TextLine& line, char separator) const {
        std::vector<Field> fields;
        Field current{{}, 1};
        bool quoted = false;
        // Stays set after the closing quote until the separator. It keeps blanks inside the quotes
        // from being trimmed and bars further text after them.
        bool wasQuoted = false;
        const int length = line.length();
        for (int column = 1; column <= length; ++column) {
            const std::string c = line.Columns(column, column);
            if (quoted) {
                if (c == "\"") {
                    // A doubled quote stands for one quote in the text, and the extra step over
                    // the second keeps it from closing the field.
                    if (line.Columns(column + 1, column + 1) == "\"") {
                        current.text += '"';
                        ++column;
                    } else {
                        quoted = false;
                    }
                } else {
                    current.text += c;
                }
            } else if (c.size() == 1 && c[0] == separator) {
                if (!wasQuoted) {
                    current.text = std::string(base::Trim(current.text));
                }
                fields.push_back(std::move(current));
                current = Field{{}, column + 1};
                wasQuoted = false;
            } else if (c == "\"" && base::Trim(current.text).empty() && !wasQuoted) {
                // Reached only when nothing but blanks came before in the field; those are
                // dropped. A quote in the middle of plain text is kept as an ordinary character.
                quoted = true;
                wasQuoted = true;
                current.text.clear();
            } else if (wasQuoted) {
                // Blanks between closing quote and separator are skipped; anything else there is
                // an error.
                if (c != " " && c != "\t") {
                    Fail(line, column,
                         "nach dem schließenden Anführungszeichen fehlt das Trennzeichen");
                }
            } else {
                current.text += c;
            }
        }
        if (quoted) {
            // Points to the start of the open field, as the end of the line would not show where
            // the quote belongs.
            Fail(line, current.column, "das Anführungszeichen wird nicht geschlossen");
        }
        if (!wasQuoted) {
            current.text = std::string(base::Trim(current.text));
        }
        // The last field has no separator behind it, so it is added here.
        fields.push_back(std::move(current));
        return fields;
    }

    // A view, not a copy: the text given to the constructor must outlive the Parser.
    std::string_view fileName_;
};

// An empty field means no value and is no error. Only the upper bound is tested here, so with max
// 3500 the text "3501" fails while 0 passes; what 0 means is left to the caller.
std::optional<int> Whole(const Parser& p, const base::TextLine& line, const Field& f,
                         std::string_view what, int max) {
    if (f.text.empty()) {
        return std::nullopt;
    }
    const auto value = base::ParseWhole(f.text);
    if (!value || *value > max) {
        p.Fail(line, f.column,
               std::string(what) + " " + base::Quoted(f.text) + " ist keine gültige Zahl");
    }
    return value;
}

// Reads games separated by blanks. For "1750:1 1820:0,5" the second token starts at offset 7; its
// colon splits it into the rating 1820 and the points "0,5". An empty field gives no games.
std::vector<LeftoverGame> Leftover(const Parser& p, const base::TextLine& line, const Field& f) {
    std::vector<LeftoverGame> games;
    std::size_t pos = 0;
    const std::string& text = f.text;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t') {
            ++pos;
            continue;
        }
        std::size_t end = text.find_first_of(" \t", pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string token = text.substr(pos, end - pos);
        // The token's column: characters before it in the field, after the field's start.
        const int column = f.column + base::TextLine(0, text.substr(0, pos)).length();
        // Without a colon both parts stay empty, so such a token ends in the same error as a bad
        // number.
        const std::size_t colon = token.find(':');
        const auto rating =
            colon == std::string::npos ? std::nullopt : base::ParseWhole(token.substr(0, colon));
        const auto points = colon == std::string::npos
                                ? std::nullopt
                                : base::ParseGamePoints(std::string_view(token).substr(colon + 1));
        if (!rating || !points || *rating < 1 || *rating > 3500) {
            p.Fail(line, column,
                   "Restpartie " + base::Quoted(token) +
                       " ist nicht in der Form Wertungszahl:Punkte (etwa 1750:1 1820:0,5)");
        }
        games.push_back({*rating, *points});
        pos = end;
    }
    return games;
}

// Unlike Whole, this does not throw on a bad value: it adds a notice and the year counts as
// missing.
std::optional<int> BirthYear(const Parser& p, const base::TextLine& line, const Field& f,
                             std::vector<std::string>& notices) {
    if (f.text.empty()) {
        return std::nullopt;
    }
    // Only dates of exactly ten characters are cut down to the year. "1.5.1978" has eight, stays
    // whole and is noted as invalid by the length test below.
    std::string_view year = f.text;
    if (year.size() == 10 && (year[4] == '-' || year[4] == '/')) {
        year = year.substr(0, 4);  // 1978-05-01
    } else if (year.size() == 10 && year[2] == '.') {
        year = year.substr(6);  // 01.05.1978
    }
    const auto value = base::ParseWhole(year);
    if (!value || year.size() != 4 || *value < 1850 || *value > 2200) {
        notices.push_back(base::AtPlace(
            p.fileName_, line.number(), f.column,
            "das Geburtsjahr " + base::Quoted(f.text) + " ist ungültig; gilt als fehlend"));
        return std::nullopt;
    }
    return value;
}

// The header names the reader knows, for the note on the unknown ones.
constexpr std::string_view kKnownColumns = "Name, FIDE-ID, DWZ, Index, Geburtsjahr, K, Restpartien";

}  // namespace

PlayersFile ReadPlayersCsv(std::string_view bytes, std::string_view fileName) {
    PlayersFile file;
    file.fileName = std::string(fileName);
    const Parser parser(fileName);
    const std::vector<base::TextLine> lines = base::SplitLines(base::DecodeText(bytes, fileName));
    std::size_t first = 0;
    // Blank lines ahead of the header are passed over; messages still use each line's own number.
    while (first < lines.size() && base::Trim(lines[first].text()).empty()) {
        ++first;
    }
    if (first == lines.size()) {
        throw base::InputError(fileName, 0, 0, "die Datei ist leer; erwartet wird eine Kopfzeile");
    }
    const base::TextLine& header = lines[first];
    const char separator = Separator(header);
    std::array<int, static_cast<std::size_t>(Column::Count)> position;
    // -1 marks a column the header does not name, since 0 is a valid position.
    position.fill(-1);
    const std::vector<Field> names = parser.Split(header, separator);
    std::vector<std::string> unknown;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A header cell that reduces to nothing is neither matched nor reported, so a trailing
        // separator in the header does no harm.
        const std::string key = base::NormalisedName(names[i].text);
        if (!key.empty() && std::none_of(kHeaders.begin(), kHeaders.end(),
                                         [&](const auto& h) { return h.first == key; })) {
            unknown.push_back(base::Quoted(names[i].text));
        }
        for (const auto& [name, column] : kHeaders) {
            if (key != name) {
                continue;
            }
            int& slot = position[static_cast<std::size_t>(column)];
            // The slot belongs to the column, not to the spelling, so "Name" next to "Spieler" is
            // a repetition too.
            if (slot >= 0) {
                parser.Fail(header, names[i].column,
                            "die Spalte " + base::Quoted(names[i].text) +
                                " steht zweimal in der Kopfzeile");
            }
            slot = static_cast<int>(i);
        }
    }
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& u : unknown) {
            list += (list.empty() ? "" : ", ") + u;
        }
        file.notices.push_back(base::AtPlace(
            fileName, header.number(), 0,
            (unknown.size() == 1 ? "unbekannte Spalte " : "unbekannte Spalten ") + list +
                "; übergangen (bekannt sind " + std::string(kKnownColumns) + ")"));
    }
    const auto at = [&](Column c) { return position[static_cast<std::size_t>(c)]; };
    // Either column is enough to tell the players apart; without both no line could be assigned.
    if (at(Column::Name) < 0 && at(Column::FideId) < 0) {
        parser.Fail(header, 1, "die Kopfzeile nennt weder eine Spalte „Name“ noch „FIDE-ID“");
    }

    for (std::size_t l = first + 1; l < lines.size(); ++l) {
        const base::TextLine& line = lines[l];
        if (base::Trim(line.text()).empty()) {
            continue;
        }
        const std::vector<Field> fields = parser.Split(line, separator);
        const auto field = [&](Column c) {
            // A line shorter than the header reads as having empty fields at its end, placed just
            // past the last character. Fields beyond the header's are not looked at.
            const int i = at(c);
            if (i < 0 || static_cast<std::size_t>(i) >= fields.size()) {
                return Field{{}, line.length() + 1};
            }
            return fields[static_cast<std::size_t>(i)];
        };
        CsvPlayer p;
        p.line = line.number();
        p.name = field(Column::Name).text;
        const Field id = field(Column::FideId);
        // Anything but digits makes the ID invalid: with a name the player is kept without it,
        // without one the line is dropped. An empty field and one of zeros only pass this test,
        // but leave fideId empty without a notice.
        if (id.text.find_first_not_of("0123456789") != std::string::npos) {
            if (p.name.empty()) {
                file.notices.push_back(
                    base::AtPlace(fileName, line.number(), id.column,
                                  "ungültige FIDE-ID " + base::Quoted(id.text) +
                                      " und kein Name; die Zeile wird übergangen"));
                continue;
            }
            file.notices.push_back(
                base::AtPlace(fileName, line.number(), id.column,
                              "ungültige FIDE-ID " + base::Quoted(id.text) +
                                  "; gilt als fehlend, zugeordnet wird über den Namen"));
        } else if (id.text.find_first_not_of('0') != std::string::npos) {
            p.fideId = id.text;
        }
        // Catches a line with an empty or zero ID and no name. It throws, whereas an invalid ID
        // without a name was already passed over above.
        if (p.name.empty() && p.fideId.empty()) {
            parser.Fail(line, 1, "die Zeile nennt weder einen Namen noch eine FIDE-ID");
        }
        Field dwz = field(Column::Dwz);
        if (const auto dash = dwz.text.find('-'); dash != std::string::npos) {
            // "1850-45", the federation's way of writing rating and index together.
            Field index{dwz.text.substr(dash + 1), dwz.column + static_cast<int>(dash) + 1};
            // Cut only after the index has been copied out. In "1850-45" the dash is at offset 4:
            // "45" becomes the index, placed five columns after the field's start, and "1850" is
            // left as the DWZ.
            dwz.text.resize(dash);
            p.index = Whole(parser, line, index, "der Index", 999);
        }
        p.dwz = Whole(parser, line, dwz, "die DWZ", 3500);
        // A DWZ of 0 counts as none. An empty optional does not equal 0, so a missing value passes
        // by.
        if (p.dwz == 0) {
            p.dwz.reset();
        }
        // The index column wins over an index written behind the DWZ; when it is empty, that one
        // stays.
        if (const auto index = Whole(parser, line, field(Column::Index), "der Index", 999)) {
            p.index = index;
        }
        p.birthYear = BirthYear(parser, line, field(Column::BirthYear), file.notices);
        p.fideK = Whole(parser, line, field(Column::K), "K", 700);
        // Zero is an error here, not a missing value as with the DWZ; an empty field is allowed.
        if (p.fideK == 0) {
            parser.Fail(line, field(Column::K).column, "K 0 ist kein Entwicklungskoeffizient");
        }
        p.leftover = Leftover(parser, line, field(Column::Leftover));
        file.players.push_back(std::move(p));
    }
    return file;
}

}  // namespace pavona::tournament
