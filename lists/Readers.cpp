/*
 * Turns DWZ and FIDE rating lists, single or inside a zip, into Player and Club records for a
 * Sink. ListSource::Next walks the entries of a file, wraps one in a Reader, lets DetectKind judge
 * it by its first line and fills a ListPart with kind, date and ignored columns. ReadList then
 * chooses the parser by table: CsvList for lists split at commas or bars, FideTextList for fixed
 * columns, ReadFideXml for XML. Detection looks through Reader::Peek while the parsers advance
 * with NextLine, so a header that was examined is still there to be read. Faulty headers and rows
 * end the reading with an InputError that names the file and the place.
 */
#include "lists/Readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "base/Text.h"
#include "base/Utf8.h"
#include "lists/ListChoice.h"

namespace pavona::lists {

using base::InputError;
using base::Quoted;
using base::Trim;

namespace {

// Cut off before a first line is compared or split; left in, it would become part of the first
// title, and that column would count as missing.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Compares without regard to ASCII case and without a locale. Bytes of other letters must match
// exactly, so the encoding of both sides matters for them.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// ---- CSV ----

struct Field {
    // A view into the split line, without the outer quotes; it lasts as long as that line does.
    std::string_view text;  // unquoted where no "" was inside
    std::string unescaped;  // the text when it held ""
    // Byte position in the line, at the opening quote if there is one; the error messages derive
    // their column from it.
    std::size_t offset = 0;
    // An empty unescaped can stand for "not used", because a field that held "" has at least one
    // quote left in it. The view may point into this Field, so it must not outlive it.
    std::string_view value() const { return unescaped.empty() ? text : unescaped; }
};

// Splits a line at the commas outside quotes. Throws for an unclosed quote.
void SplitCsv(std::string_view line, std::vector<Field>& fields, const Reader& reader) {
    // The caller's vector is reused from row to row; clearing it drops the views of the previous
    // line.
    fields.clear();
    std::size_t i = 0;
    // One turn per field. A comma at the end of the line leads to one more turn with i ==
    // line.size(), which adds an empty field: "a," gives "a" and "". An empty line gives one empty
    // field.
    for (;;) {
        Field field;
        field.offset = i;
        if (i < line.size() && line[i] == '"') {
            std::size_t j = i + 1;
            bool escaped = false;
            for (;;) {
                if (j >= line.size()) {
                    throw InputError(reader.fileName(), reader.lineNumber(),
                                     CharacterColumn(line, i),
                                     "Das Anführungszeichen wird nicht geschlossen");
                }
                // A doubled quote is content, a single one closes the field. Both bytes of the
                // pair are skipped, or the second would be taken for the closing quote.
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        escaped = true;
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            field.text = line.substr(i + 1, j - i - 1);
            if (escaped) {
                // Copies the first quote of a pair and steps over the second: a""b becomes a"b.
                // Fields without a pair stay views and cost no copy.
                for (std::size_t k = 0; k < field.text.size(); ++k) {
                    field.unescaped += field.text[k];
                    if (field.text[k] == '"') {
                        ++k;
                    }
                }
            }
            i = j + 1;
            // After the closing quote only a comma or the end of the line may follow; otherwise
            // the rest would be lost from the field unnoticed.
            if (i < line.size() && line[i] != ',') {
                throw InputError(reader.fileName(), reader.lineNumber(), CharacterColumn(line, i),
                                 "Nach dem Anführungszeichen fehlt das Komma");
            }
        } else {
            const std::size_t comma = line.find(',', i);
            const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
            field.text = line.substr(i, stop - i);
            i = stop;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) {
            return;
        }
        ++i;  // the comma
    }
}

// A DOS line's fields: split at every '|' (names hold commas, never a bar).
void SplitBar(std::string_view line, std::vector<Field>& fields) {
    // No quoting here: a '"' is an ordinary character in a DOS line. A bar at the end yields a
    // last empty field.
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        const std::size_t bar = line.find('|', i);
        const std::size_t stop = bar == std::string_view::npos ? line.size() : bar;
        Field field;
        field.offset = i;
        field.text = line.substr(i, stop - i);
        fields.push_back(std::move(field));
        if (bar == std::string_view::npos) {
            return;
        }
        i = bar + 1;
    }
}

// CP850 has one byte per character, so the bytes can be converted singly. The extra 8 bytes leave
// room for a few letters that take more than one byte in UTF-8.
std::string DecodeCp850(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        text::AppendUtf8(out, text::FromCp850(static_cast<unsigned char>(c)));
    }
    return out;
}

// What a column holds, wherever it stands.
enum class Col {
    PersonId,
    // The "ID" of the version 2 list, kept apart from PersonId, which the "ID" of today's CSV and
    // DOS lists fills.
    FederationId,
    Club,
    Membership,
    Status,
    Name,
    Sex,
    Eligibility,
    Birth,
    Last,
    Dwz,
    Index,
    DwzIndex,  // DOS: "1802-45"
    Elo,
    Title,
    FideId,
    Country,
    WomenTitle,
    Rapid,
    Blitz,
    Code,
    Region,
    District,
    ClubName,
    Known,  // a title the list has and the reader does not need (Vorname, Nachname)
    // Not a column but the size of Layout::at, so it has to stay last.
    Count
};

// One row of the tables below, tying a title as a file spells it to its Col. MapHeader refuses a
// header without a needed title; the others may be absent.
struct Title {
    std::string_view title;
    Col col;
    bool needed;
};

// "Name,Vorname" holds a comma, so it is found as one title only where the header has it in
// quotes. Vorname and Nachname are listed so that they are not reported as ignored.
constexpr Title kPlayersToday[] = {
    {"ID", Col::PersonId, true},
    {"ZPS", Col::Club, true},
    {"Mitgliedsnummer", Col::Membership, true},
    {"Status", Col::Status, true},
    {"Name,Vorname", Col::Name, true},
    {"Geschlecht", Col::Sex, true},
    {"Spielberechtigung", Col::Eligibility, true},
    {"Geburtsjahr", Col::Birth, true},
    {"Letzte Auswertung", Col::Last, true},
    {"DWZ", Col::Dwz, true},
    {"Index", Col::Index, true},
    {"FIDE-Elozahl", Col::Elo, true},
    {"FIDE-Titel", Col::Title, true},
    {"FIDE-ID", Col::FideId, true},
    {"FIDE-Land", Col::Country, true},
    {"Vorname", Col::Known, false},
    {"Nachname", Col::Known, false},
    {"FIDE-Frauentitel", Col::WomenTitle, false},
    {"FIDE-Elozahl-Schnellschach", Col::Rapid, false},
    {"FIDE-Elozahl-Blitz", Col::Blitz, false},
};
// Has no ID column, so personId and federationId stay empty for this kind.
constexpr Title kPlayers1[] = {
    {"ZPS", Col::Club, true},          {"Mgl-Nr", Col::Membership, true},
    {"Status", Col::Status, true},     {"Spielername", Col::Name, true},
    {"Geschlecht", Col::Sex, true},    {"Spielberechtigung", Col::Eligibility, true},
    {"Geburtsjahr", Col::Birth, true}, {"Letzte-Auswertung", Col::Last, true},
    {"DWZ", Col::Dwz, true},           {"Index", Col::Index, true},
    {"FIDE-Elo", Col::Elo, true},      {"FIDE-Titel", Col::Title, true},
    {"FIDE-ID", Col::FideId, true},    {"FIDE-Land", Col::Country, true},
};
// Differs from version 1 by its ID and by calling the club column VKZ, which is how KindOfHeader
// tells the two apart.
constexpr Title kPlayers2[] = {
    {"ID", Col::FederationId, true},
    {"VKZ", Col::Club, true},
    {"Mgl-Nr", Col::Membership, true},
    {"Status", Col::Status, true},
    {"Spielername", Col::Name, true},
    {"Geschlecht", Col::Sex, true},
    {"Spielberechtigung", Col::Eligibility, true},
    {"Geburtsjahr", Col::Birth, true},
    {"Letzte-Auswertung", Col::Last, true},
    {"DWZ", Col::Dwz, true},
    {"Index", Col::Index, true},
    {"FIDE-Elo", Col::Elo, true},
    {"FIDE-Titel", Col::Title, true},
    {"FIDE-ID", Col::FideId, true},
    {"FIDE-Land", Col::Country, true},
};
// Used when the header has "ZPS-Nummer"; otherwise a club list is matched against kClubsOld.
constexpr Title kClubsToday[] = {
    {"ZPS-Nummer", Col::Code, true},
    {"Landesverband", Col::Region, true},
    {"UebergeordneterVerband", Col::District, true},
    {"Vereinsname", Col::ClubName, true},
};
constexpr Title kClubsOld[] = {
    {"ZPS", Col::Code, true},
    {"LV", Col::Region, true},
    {"Verband", Col::District, true},
    {"Vereinname", Col::ClubName, true},
};
// The same four Col values as the club lists, so that ReadClubs can read both.
constexpr Title kAssociations[] = {
    {"Verbandnummer", Col::Code, true},
    {"Landesverband", Col::Region, true},
    {"UebergeordneterVerband", Col::District, true},
    {"Verbandname", Col::ClubName, true},
};
// The DOS files have no header: their fields in this order.
constexpr Title kDosPlayers[] = {
    {"ID", Col::PersonId, true},
    {"ZPS", Col::Club, true},
    {"Mitgliedsnummer", Col::Membership, true},
    {"Status", Col::Status, true},
    {"Name,Vorname", Col::Name, true},
    {"Geschlecht", Col::Sex, true},
    {"Spielberechtigung", Col::Eligibility, true},
    {"Geburtsjahr", Col::Birth, true},
    {"Letzte Auswertung", Col::Last, true},
    {"DWZ-Index", Col::DwzIndex, true},
    {"FIDE-Elo", Col::Elo, true},
    {"FIDE-Titel", Col::Title, true},
    {"FIDE-ID", Col::FideId, true},
    {"FIDE-Land", Col::Country, true},
};
// As many fields as kDosAssociations: a row does not show which of the two it belongs to, and
// DetectKind goes by the file name.
constexpr Title kDosClubs[] = {
    {"ZPS", Col::Code, true},
    {"LV", Col::Region, true},
    {"Verband", Col::District, true},
    {"Name", Col::ClubName, true},
};
constexpr Title kDosAssociations[] = {
    {"Verbandnummer", Col::Code, true},
    {"LV", Col::Region, true},
    {"Uebergeordnet", Col::District, true},
    {"Name", Col::ClubName, true},
};

// True for the kinds split at bars, decoded as CP850 and read without a header.
bool IsDos(ListKind kind) {
    return kind == ListKind::DosPlayers || kind == ListKind::DosClubs ||
           kind == ListKind::DosAssociations;
}

// The header matters for club lists alone, which come with two sets of titles under one kind. The
// FIDE kinds get an empty span, as their columns are found elsewhere.
std::span<const Title> TitlesOf(ListKind kind, const std::vector<Field>& header) {
    const auto has = [&](std::string_view title) {
        return std::any_of(header.begin(), header.end(),
                           [&](const Field& f) { return SameText(Trim(f.value()), title); });
    };
    switch (kind) {
        case ListKind::DwzPlayers:
            return kPlayersToday;
        case ListKind::DwzPlayers1:
            return kPlayers1;
        case ListKind::DwzPlayers2:
            return kPlayers2;
        case ListKind::DwzClubs:
            return has("ZPS-Nummer") ? std::span<const Title>(kClubsToday) : kClubsOld;
        case ListKind::DwzAssociations:
            return kAssociations;
        case ListKind::DosPlayers:
            return kDosPlayers;
        case ListKind::DosClubs:
            return kDosClubs;
        case ListKind::DosAssociations:
            return kDosAssociations;
        case ListKind::FideText:
        case ListKind::FideXml:
            break;
    }
    return {};
}

// Where each column stands in a line (-1: not in the file), and the header's other titles.
struct Layout {
    // Index into the fields of a row, by Col. The zeros it starts with would all mean the first
    // field, so MapHeader fills it with -1 before use.
    std::array<int, static_cast<std::size_t>(Col::Count)> at{};
    std::vector<std::string> titles;   // of every field, for the messages
    std::vector<std::string> ignored;  // titles of no known column
    // Counts the ignored columns too, since rows carry them as well; NextRow checks rows against
    // it.
    std::size_t width = 0;             // fields in a line
    bool dos = false;
    bool today = false;  // today's lists: Letzte Auswertung as JJJJWW, 0 for no Elo
    int operator[](Col c) const { return at[static_cast<std::size_t>(c)]; }
};

// The layout of a CSV header; throws InputError for a needed column missing or a title twice.
Layout MapHeader(ListKind kind, std::string_view line, const std::vector<Field>& header,
                 const Reader& reader) {
    Layout layout;
    layout.at.fill(-1);
    layout.dos = IsDos(kind);
    layout.today = kind == ListKind::DwzPlayers || kind == ListKind::DosPlayers;
    const auto titles = TitlesOf(kind, header);
    // Without a header the order of the table is the position: DWZ-Index is the tenth entry, so
    // at[DwzIndex] is 9. The line and header arguments are not looked at, and the constructor of
    // CsvList passes them empty.
    if (layout.dos) {
        for (std::size_t i = 0; i < titles.size(); ++i) {
            layout.at[static_cast<std::size_t>(titles[i].col)] = static_cast<int>(i);
            layout.titles.emplace_back(titles[i].title);
        }
        layout.width = titles.size();
        return layout;
    }
    // Kept by title and not by Col, because Vorname and Nachname share Col::Known and would
    // otherwise count as a column given twice.
    std::vector<bool> seen(titles.size(), false);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string title = DecodeLine(Trim(header[i].value()));
        layout.titles.push_back(title);
        std::size_t t = 0;
        while (t < titles.size() && !SameText(title, titles[t].title)) {
            ++t;
        }
        // An unknown title is no error: its column is passed over and reported by name. An empty
        // title has no name to report, but still counts in the width.
        if (t == titles.size()) {
            if (!title.empty()) {
                layout.ignored.push_back(title);
            }
            continue;
        }
        if (seen[t]) {
            throw InputError(reader.fileName(), 1, CharacterColumn(line, header[i].offset),
                             "Die Spalte " + Quoted(title) + " steht zweimal in der Kopfzeile");
        }
        seen[t] = true;
        layout.at[static_cast<std::size_t>(titles[t].col)] = static_cast<int>(i);
    }
    // Runs after the whole header has been matched, as the columns may stand in any order. The
    // error has column 0, there being no place to point to.
    for (std::size_t t = 0; t < titles.size(); ++t) {
        if (titles[t].needed && !seen[t]) {
            throw InputError(reader.fileName(), 1, 0,
                             "Der Kopfzeile der " + std::string(KindName(kind)) +
                                 " fehlt die Spalte " + Quoted(titles[t].title));
        }
    }
    layout.width = header.size();
    return layout;
}

// The kind a CSV header names, by its titles.
std::optional<ListKind> KindOfHeader(const std::vector<Field>& header) {
    const auto has = [&](std::string_view title) {
        return std::any_of(header.begin(), header.end(),
                           [&](const Field& f) { return SameText(Trim(f.value()), title); });
    };
    // One of two typical titles is enough. A header with "Mitgliedsnummer" but without
    // "Name,Vorname" is still recognised, so that MapHeader can name the missing column instead of
    // the file being taken for something unknown.
    if (has("Mitgliedsnummer") || has("Name,Vorname")) {
        return ListKind::DwzPlayers;
    }
    if (has("Mgl-Nr") || has("Spielername")) {
        return has("VKZ") ? ListKind::DwzPlayers2 : ListKind::DwzPlayers1;
    }
    // Landesverband and UebergeordneterVerband are of no use here, as club and association lists
    // both have them.
    if (has("ZPS-Nummer") || has("Vereinname") || has("Vereinsname")) {
        return ListKind::DwzClubs;
    }
    if (has("Verbandnummer") || has("Verbandname")) {
        return ListKind::DwzAssociations;
    }
    return std::nullopt;
}

// The part after the last '/', with ASCII letters in capitals, so that callers can compare
// prefixes without regard to case: "dwz/ReadMe.txt" gives "README.TXT".
std::string BaseName(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    for (char& c : base) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return base;
}

// Reads one list split at commas or bars. NextRow makes a row current in line_ and fields_, and
// the accessors then fetch columns through layout_, so ReadPlayers and ReadClubs need not know
// where a column stands. What Raw returns is a view of the current row and must be decoded or
// copied before the next one.
class CsvList {
  public:
    CsvList(ListKind kind, Reader& reader, Sink& sink) : kind_(kind), reader_(reader), sink_(sink) {
        if (IsDos(kind)) {
            // No line is read here: the first line of a DOS file is already a row, and reading it
            // as a header would lose an entry.
            layout_ = MapHeader(kind, {}, {}, reader);
        } else {
            reader_.NextLine(line_);
            std::string_view header = line_;
            // Cut from a copy of the view, and MapHeader gets that same copy, so the field offsets
            // fit the line they are measured in.
            if (header.starts_with(kBom)) {
                header.remove_prefix(kBom.size());
            }
            SplitCsv(header, fields_, reader_);
            layout_ = MapHeader(kind, header, fields_, reader_);
        }
    }

    // An index past the last field points to the end of the line, which is where a missing field
    // would have stood.
    [[noreturn]] void Fail(std::size_t field, const std::string& message) const {
        const std::size_t offset = field < fields_.size() ? fields_[field].offset : line_.size();
        throw InputError(reader_.fileName(), reader_.lineNumber(), CharacterColumn(line_, offset),
                         message);
    }
    // A column the file lacks has the index -1; as std::size_t it is larger than any field count
    // and so also ends up at the end of the line.
    [[noreturn]] void Fail(Col col, const std::string& message) const {
        Fail(static_cast<std::size_t>(layout_[col]), message);
    }

    // An absent column reads as empty, so optional columns need no check in ReadPlayers. The
    // access itself relies on NextRow having checked the field count.
    std::string_view Raw(Col col) const {
        const int at = layout_[col];
        return at < 0 ? std::string_view() : Trim(fields_[static_cast<std::size_t>(at)].value());
    }
    // DOS lists are CP850 throughout; for the others DecodeLine handles the encoding.
    std::string Decode(std::string_view bytes) const {
        return layout_.dos ? DecodeCp850(bytes) : DecodeLine(bytes);
    }
    std::string Text(Col col) const { return Decode(Raw(col)); }
    // For columns the file has. Number keeps to this, since it returns on empty text, which is
    // what an absent column gives, before asking for a name.
    std::string ColumnName(Col col) const {
        return layout_.titles[static_cast<std::size_t>(layout_[col])];
    }

    // Empty text is no value, not an error; max is still allowed. The text is passed separately so
    // that Week can also check its length.
    std::optional<std::int64_t> Number(Col col, std::int64_t max, std::string_view text) const {
        if (text.empty()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The comparison with the end refuses trailing characters: from "18a" from_chars reads 18
        // and stops at the 'a'. "-5" is read in full and refused as negative.
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
            Fail(col, Quoted(Decode(text)) + " in der Spalte " + ColumnName(col) +
                          " ist keine gültige Zahl");
        }
        return value;
    }
    std::optional<std::int64_t> Number(Col col, std::int64_t max) const {
        return Number(col, max, Raw(col));
    }
    // The narrowing cast loses nothing as long as max fits an int.
    std::optional<int> Int(Col col, int max = 9999) const {
        const auto value = Number(col, max);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    // A number where 0 stands for none (today's lists write 0 for no Elo).
    std::optional<int> Positive(Col col) const {
        auto value = Int(col);
        // In the older lists a 0 is kept as a value; today's CSV and DOS player lists use it for
        // "none".
        if (value == 0 && layout_.today) {
            value.reset();
        }
        return value;
    }

    // Makes the next non-blank row current and returns false at the end. When it returns true,
    // fields_ has exactly layout_.width entries, which Raw depends on.
    bool NextRow() {
        for (;;) {
            if (!reader_.NextLine(line_)) {
                return false;
            }
            if (Trim(line_).empty()) {
                continue;
            }
            const std::size_t n = layout_.width;
            if (layout_.dos) {
                SplitBar(line_, fields_);
                // With four fields expected, "12345|1|123|SC A|B" splits into five. The last
                // expected field begins at byte 12 and is stretched to the end of the line, giving
                // "SC A|B"; the resize below then drops the surplus piece.
                if (fields_.size() > n && TableOf(kind_) != ListTable::DwzPlayers) {
                    // A name is the last field: a bar in it belongs to it.
                    fields_[n - 1].text = line_.substr(fields_[n - 1].offset);
                }
                if (fields_.size() > n) {
                    // Fields appended to a player's line later are passed over, as in the CSV.
                    fields_.resize(n);
                }
            } else {
                SplitCsv(line_, fields_, reader_);
            }
            // The number of fields found is also the index of the first missing one, so it selects
            // the title for the message.
            if (fields_.size() < n) {
                Fail(fields_.size(), "Zu wenige Felder: " + std::to_string(fields_.size()) +
                                         " statt " + std::to_string(n) + " (es fehlt " +
                                         layout_.titles[fields_.size()] + ")");
            }
            // Reached by CSV rows alone, as DOS rows were cut to n above. The error points to the
            // first field too many, typically the result of a comma outside quotes.
            if (fields_.size() > n) {
                Fail(n, "Zu viele Felder: " + std::to_string(fields_.size()) + " statt " +
                            std::to_string(n));
            }
            return true;
        }
    }

    // Fills one Record per row and hands it to the sink with its line number. Columns are checked
    // in turn, and the first fault ends the reading of the list by exception; rows before it have
    // already gone to the sink.
    void ReadPlayers() {
        Record record;
        while (NextRow()) {
            Player& p = record.player;
            // The Record is reused, so the player must start empty: fields set under a condition,
            // such as dwz in DwzAndIndex, would otherwise keep the value of the previous row.
            p = Player{};
            p.source = RatingSystem::Dwz;
            if (layout_[Col::FederationId] >= 0) {
                p.federationId = Text(Col::FederationId);
                // The result is dropped on purpose: the call checks that the ID is a number of at
                // most twelve digits in value, while the text is what is stored, with its leading
                // zeros.
                Number(Col::FederationId, 999999999999);
            }
            p.personId = Text(Col::PersonId);
            p.clubCode = Text(Col::Club);
            p.membership = Text(Col::Membership);
            // Either one missing is refused, because the two together form the player's id.
            if (p.clubCode.empty() || p.membership.empty()) {
                Fail(p.clubCode.empty() ? Col::Club : Col::Membership,
                     "Vereinskennzahl und Mitgliedsnummer fehlen");
            }
            // Club and membership number joined: "C0101" and "1023" give "C0101-1023".
            p.id = p.clubCode + "-" + p.membership;
            const std::string status = Text(Col::Status);
            if (status != "A" && status != "P" && !status.empty()) {
                Fail(Col::Status, "Status " + Quoted(status) + " ist weder A noch P");
            }
            // An empty status passes the check above and counts as active.
            p.active = status != "P";
            SplitName(Text(Col::Name), record);
            // Also catches a name that begins with a comma, as its surname is empty.
            if (record.surname.empty()) {
                Fail(Col::Name, "Der Spielername fehlt");
            }
            p.sex = Text(Col::Sex);
            p.eligibility = Text(Col::Eligibility);
            p.birthYear = Int(Col::Birth);
            // A year of 0 means unknown, in the older lists too, so this does not depend on
            // layout_.today as the check in Positive does.
            if (p.birthYear == 0) {
                p.birthYear.reset();
            }
            p.lastEvaluation = Text(Col::Last);
            // The older lists keep the text alone; their column is not held to the JJJJWW form.
            if (layout_.today) {
                p.lastEvaluationWeek = Week();
            }
            // DOS lists hold both numbers in one column and have neither Col::Dwz nor Col::Index.
            if (layout_.dos) {
                DwzAndIndex(p);
            } else {
                p.dwz = Int(Col::Dwz);
                p.index = Int(Col::Index);
            }
            p.elo = Positive(Col::Elo);
            p.title = Text(Col::Title);
            p.fideId = Number(Col::FideId, 99999999999);
            // As in Positive, but the ID may be larger than an int and so does not go through Int.
            if (p.fideId == 0 && layout_.today) {
                p.fideId.reset();
            }
            p.federation = Text(Col::Country);
            // This title and the two ratings below are optional columns and come out empty where
            // the file has none.
            p.womenTitle = Text(Col::WomenTitle);
            p.rapid = Positive(Col::Rapid);
            p.blitz = Positive(Col::Blitz);
            sink_.Add(record, reader_.lineNumber());
        }
    }

    // "202611": 2026, week 11.
    std::optional<int> Week() const {
        // The raw text is needed besides the number, since its length is checked as well.
        const std::string_view text = Raw(Col::Last);
        const auto value = Number(Col::Last, 999999, text);
        // 202611 splits into 202611 / 100 = 2026 and 202611 % 100 = 11. "20261" fails on its
        // length and "202654" on its week. An empty field has no value and is let through.
        if (value &&
            (text.size() != 6 || *value / 100 < 1900 || *value % 100 < 1 || *value % 100 > 53)) {
            Fail(Col::Last, Quoted(Decode(text)) + " in der Spalte " + ColumnName(Col::Last) +
                                " ist keine Woche JJJJWW");
        }
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }

    // DOS: "1802-45"; "0-0" and an empty field for no DWZ.
    void DwzAndIndex(Player& p) const {
        const std::string_view text = Raw(Col::DwzIndex);
        if (text.empty()) {
            return;
        }
        // Returns nothing instead of failing, so that a fault in either half is reported with the
        // whole field and the expected form.
        const auto number = [](std::string_view digits) -> std::optional<int> {
            int value = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
                value < 0 || value > 9999) {
                return std::nullopt;
            }
            return value;
        };
        // Splits at the first dash. Without one there is no index and the field is refused;
        // "1802-45-1" is refused too, as "45-1" is not a number.
        const std::size_t dash = text.find('-');
        const auto dwz = number(text.substr(0, dash));
        const auto index =
            dash == std::string_view::npos ? std::nullopt : number(text.substr(dash + 1));
        if (!dwz || !index) {
            Fail(Col::DwzIndex, Quoted(Decode(text)) +
                                    " in der Spalte DWZ-Index ist nicht DWZ und Index wie 1802-45");
        }
        // The index is dropped along with it. p was reset for this row, so dwz and index remain
        // empty.
        if (*dwz == 0) {
            return;  // "0-0": no DWZ
        }
        p.dwz = dwz;
        p.index = index;
    }

    // Serves clubs and associations, whose lists differ in their titles but map to the same four
    // columns.
    void ReadClubs() {
        const bool association =
            kind_ == ListKind::DwzAssociations || kind_ == ListKind::DosAssociations;
        Club club;
        // Set once for the list; the other fields used here are overwritten in every row, so the
        // Club needs no reset.
        club.association = association;
        while (NextRow()) {
            club.code = Text(Col::Code);
            if (club.code.empty()) {
                Fail(Col::Code,
                     association ? "Die Verbandsnummer fehlt" : "Die Vereinskennzahl fehlt");
            }
            club.region = Text(Col::Region);
            club.district = Text(Col::District);
            club.name = Text(Col::ClubName);
            sink_.Add(club, reader_.lineNumber());
        }
    }

    // "Müller,Hans,Dr." -> surname, given name; shown "Müller, Hans, Dr.".
    static void SplitName(const std::string& name, Record& record) {
        // In UTF-8 the commas of "Müller,Hans,Dr." stand at bytes 7 and 12: the surname is bytes 0
        // to 6, the given name the 4 bytes from 8. Without a comma the whole name is the surname.
        const std::size_t first = name.find(',');
        record.surname = std::string(Trim(name.substr(0, first)));
        record.given.clear();
        std::string title;
        if (first != std::string::npos) {
            const std::size_t second = name.find(',', first + 1);
            // If there is no second comma the length comes out far too large, and substr cuts it
            // at the end of the name.
            record.given = std::string(Trim(name.substr(first + 1, second - first - 1)));
            if (second != std::string::npos) {
                // Further commas stay in the title, which goes into the shown name but has no
                // field of its own in the Record.
                title = std::string(Trim(name.substr(second + 1)));
            }
        }
        // Put together from the trimmed parts, so the spacing after the commas is the same
        // whatever the file had.
        record.player.name = record.surname;
        if (!record.given.empty()) {
            record.player.name += ", " + record.given;
        }
        if (!title.empty()) {
            record.player.name += ", " + title;
        }
    }

  private:
    ListKind kind_;
    Reader& reader_;
    Sink& sink_;
    // The current row; the texts in fields_ are views into it, so the two are replaced together in
    // NextRow.
    std::string_view line_;
    std::vector<Field> fields_;
    Layout layout_;
};

// ---- FIDE text ----

struct TextColumn {
    std::string title;
    // Counted in the header, from 0. In the rows it is a number of characters, which Raw turns
    // into bytes where needed.
    std::size_t start = 0;
    std::size_t end = 0;  // one past; npos for the last
};

// The header's titles and where they stand: a title is a run of non-blanks, "ID Number" one.
std::vector<TextColumn> TextColumns(std::string_view header) {
    std::vector<TextColumn> columns;
    std::size_t i = 0;
    while (i < header.size()) {
        if (header[i] == ' ' || header[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < header.size() && header[j] != ' ' && header[j] != '\t') {
            ++j;
        }
        // Without this the blank would split "ID Number" into two columns, and the lookup of the
        // ID would fail. In "ID Number" the run ends at j = 2, and adding 7 takes it to 9, the end
        // of the title.
        if (header.substr(i, j - i) == "ID" && header.substr(j, 7) == " Number") {
            j += 7;
        }
        columns.push_back({std::string(header.substr(i, j - i)), i, std::string_view::npos});
        i = j;
    }
    // A column reaches to the start of the next title, not to the end of its own, since values are
    // often wider than the title: a name fills far more than the four characters of "Name". The
    // last column stays open-ended.
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        columns[c].end = columns[c + 1].start;
    }
    return columns;
}

// Reads the FIDE list with fixed columns. Read takes the column positions from the header once;
// after that Raw cuts each row at those positions, and Text, Number and Int build on Raw.
class FideTextList {
  public:
    FideTextList(Reader& reader, Sink& sink) : reader_(reader), sink_(sink) {}

    // Must start at the header line, since it consumes that line itself. Rows go to the sink one
    // at a time, and a fault ends the reading.
    void Read() {
        std::string_view line;
        reader_.NextLine(line);
        if (line.starts_with(kBom)) {
            line.remove_prefix(kBom.size());
        }
        columns_ = TextColumns(line);
        id_ = Find("ID Number");
        name_ = Find("Name");
        if (id_ < 0 || name_ < 0) {
            throw InputError(
                reader_.fileName(), 1, 0,
                "Die Kopfzeile der FIDE-Liste nennt keine Spalten „ID Number“ und „Name“");
        }
        // A title not found gives -1, which the accessors read as an empty column; so sex,
        // birthday or flags may be missing from a file, while the columns checked here may not.
        fed_ = Find("Fed");
        sex_ = Find("Sex");
        title_ = Find("Tit");
        womenTitle_ = Find("WTit");
        rating_ = Find("SRtng");
        rapid_ = Find("RRtng");
        blitz_ = Find("BRtng");
        k_ = Find("SK");
        // The lists of one kind of play name their rating column by the month: which kind a
        // file holds cannot be told from it, so only the combined list is read.
        if (rating_ < 0 || k_ < 0) {
            throw InputError(reader_.fileName(), 1, 0,
                             "Die Kopfzeile der FIDE-Liste nennt keine Spalten „SRtng“ und „SK“; "
                             "gelesen wird die kombinierte Liste (players_list_foa.txt)");
        }
        birthday_ = Find("B-day");
        flag_ = Find("Flag");
        Record record;
        while (reader_.NextLine(line)) {
            if (Trim(line).empty()) {
                continue;
            }
            line_ = line;
            // Decided per line, because it depends on the line's bytes whether a column position
            // has to be converted. Raw uses it, so line_ and utf8_ must be set before the first
            // column is read.
            utf8_ = IsUtf8(line);
            Player& p = record.player;
            p = Player{};
            p.source = RatingSystem::Fide;
            p.fideId = Number(id_, 99999999999);
            // The ID is also the player's id, so a row without one cannot be stored under
            // anything.
            if (!p.fideId) {
                Fail(id_, "Die FIDE-ID fehlt");
            }
            p.id = std::to_string(*p.fideId);
            p.name = Text(name_);
            // Here everything after the first comma is the given name, whereas CsvList::SplitName
            // takes a title off the end. The shown name stays as the list writes it.
            const std::size_t comma = p.name.find(',');
            record.surname = std::string(Trim(std::string_view(p.name).substr(0, comma)));
            record.given = comma == std::string::npos
                               ? std::string()
                               : std::string(Trim(std::string_view(p.name).substr(comma + 1)));
            p.federation = Text(fed_);
            p.sex = Text(sex_);
            p.title = Text(title_);
            p.elo = Int(rating_);
            p.fideK = Int(k_);
            p.womenTitle = Text(womenTitle_);
            p.rapid = Int(rapid_);
            p.blitz = Int(blitz_);
            p.birthYear = Int(birthday_);
            if (p.birthYear == 0) {
                p.birthYear.reset();
            }
            p.flags = Text(flag_);
            // Looks for the letter anywhere, as several flags may stand together: "wi" is
            // inactive. Without a flag column the text is empty and the player counts as active.
            p.active = p.flags.find('i') == std::string::npos;
            sink_.Add(record, reader_.lineNumber());
        }
    }

  private:
    // Exact comparison, case included, unlike the CSV titles; -1 if there is no such title.
    int Find(std::string_view title) const {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].title == title) {
                return static_cast<int>(c);
            }
        }
        return -1;
    }

    // The byte range of a column in this line (characters are bytes but in a UTF-8 line).
    std::string_view Raw(int column) const {
        if (column < 0) {
            return {};
        }
        const TextColumn& c = columns_[static_cast<std::size_t>(column)];
        std::size_t start = c.start;
        std::size_t end = c.end;
        // Both ends must be converted, since a letter of two bytes shifts whatever follows it:
        // after one "ü" in the name the later columns begin one byte further on.
        if (utf8_) {
            start = ByteOffset(c.start);
            end = c.end == std::string_view::npos ? c.end : ByteOffset(c.end);
        }
        // Lines may end before their last columns, which then read as empty. The check is also
        // needed because substr throws for a start beyond the end.
        if (start >= line_.size()) {
            return {};
        }
        return Trim(line_.substr(start, end == std::string_view::npos ? end : end - start));
    }
    // Byte position of a character counted from 0. Bytes of the form 10xxxxxx continue a character
    // and are not counted: in "Mü X" the character 3, the X, is at byte 4. If the line is shorter,
    // its length is returned.
    std::size_t ByteOffset(std::size_t characters) const {
        std::size_t i = 0;
        for (std::size_t n = 0; i < line_.size(); ++i) {
            if ((static_cast<unsigned char>(line_[i]) & 0xC0) != 0x80) {
                if (n == characters) {
                    return i;
                }
                ++n;
            }
        }
        return i;
    }
    std::string Text(int column) const { return DecodeLine(Raw(column)); }

    // Points to where the column begins under the header, counted from 1, and not to the value
    // inside it.
    [[noreturn]] void Fail(int column, const std::string& message) const {
        const std::size_t start = column < 0 ? 0 : columns_[static_cast<std::size_t>(column)].start;
        throw InputError(reader_.fileName(), reader_.lineNumber(), static_cast<int>(start) + 1,
                         message);
    }
    // Same rules as CsvList::Number: empty is no value, and the whole text must be a number from 0
    // to max.
    std::optional<std::int64_t> Number(int column, std::int64_t max) const {
        const std::string_view text = Raw(column);
        if (text.empty()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
            Fail(column, Quoted(DecodeLine(text)) + " in der Spalte " +
                             columns_[static_cast<std::size_t>(column)].title +
                             " ist keine gültige Zahl");
        }
        return value;
    }
    // The limit of 9999 suits ratings, K factors and years, and keeps the cast to int exact.
    std::optional<int> Int(int column) const {
        const auto value = Number(column, 9999);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }

    Reader& reader_;
    Sink& sink_;
    std::vector<TextColumn> columns_;
    std::string_view line_;
    bool utf8_ = false;
    int id_ = -1, name_ = -1, fed_ = -1, sex_ = -1, title_ = -1, womenTitle_ = -1, rating_ = -1,
        rapid_ = -1, blitz_ = -1, k_ = -1, birthday_ = -1, flag_ = -1;
};

}  // namespace

// Declared outside the unnamed namespace: inside it this would be a different function, local to
// this translation unit, and ReadList would not link.
void ReadFideXml(Reader& reader, Sink& sink);  // FideXml.cpp

// The German name for messages, as in MapHeader's error about a missing column.
std::string_view KindName(ListKind kind) {
    switch (kind) {
        case ListKind::DwzPlayers:
            return "DWZ-Spielerliste";
        case ListKind::DwzPlayers1:
            return "DWZ-Spielerliste Version 1";
        case ListKind::DwzPlayers2:
            return "DWZ-Spielerliste Version 2";
        case ListKind::DwzClubs:
            return "DWZ-Vereinsliste";
        case ListKind::DwzAssociations:
            return "DWZ-Verbandsliste";
        case ListKind::DosPlayers:
            return "DWZ-Spielerliste (DOS)";
        case ListKind::DosClubs:
            return "DWZ-Vereinsliste (DOS)";
        case ListKind::DosAssociations:
            return "DWZ-Verbandsliste (DOS)";
        case ListKind::FideText:
            return "FIDE-Liste (Text)";
        case ListKind::FideXml:
            return "FIDE-Liste (XML)";
    }
    return "";
}

// Several file formats lead to one table. ReadList chooses the parser by it, and NextRow tells
// player lists from club lists with it, so a new kind has to be entered here.
ListTable TableOf(ListKind kind) {
    switch (kind) {
        case ListKind::DwzPlayers:
        case ListKind::DwzPlayers1:
        case ListKind::DwzPlayers2:
        case ListKind::DosPlayers:
            return ListTable::DwzPlayers;
        case ListKind::DwzClubs:
        case ListKind::DosClubs:
            return ListTable::Clubs;
        case ListKind::DwzAssociations:
        case ListKind::DosAssociations:
            return ListTable::Associations;
        case ListKind::FideText:
        case ListKind::FideXml:
            return ListTable::FidePlayers;
    }
    return ListTable::DwzPlayers;
}

// One key per table and not per format: a DOS player list has the same key "dwz" as the CSV.
std::string_view ListKey(ListKind kind) {
    switch (TableOf(kind)) {
        case ListTable::DwzPlayers:
            return "dwz";
        case ListTable::Clubs:
            return "dwz-vereine";
        case ListTable::Associations:
            return "dwz-verbaende";
        case ListTable::FidePlayers:
            return "fide";
    }
    return "";
}

// Club and association lists count as DWZ too, as FidePlayers is the only FIDE table.
RatingSystem SourceOf(ListKind kind) {
    return TableOf(kind) == ListTable::FidePlayers ? RatingSystem::Fide : RatingSystem::Dwz;
}

// Judges by the first line and consumes nothing of the reader. The cheap and unmistakable
// beginnings come first, then the bar, then the CSV header. Returns nullopt for a file that looks
// like no list, but throws if it is a list with a broken header.
std::optional<ListKind> DetectKind(Reader& reader) {
    std::string_view head = reader.Peek(4096);
    if (head.starts_with(kBom)) {
        head.remove_prefix(kBom.size());
    }
    const std::string_view start = Trim(head.substr(0, head.find_first_of("\r\n")));
    if (start.starts_with("<?xml") || start.starts_with("<playerslist")) {
        return ListKind::FideXml;
    }
    if (start.starts_with("ID Number")) {
        return ListKind::FideText;
    }
    std::vector<Field> fields;
    // A DOS file has no header: its first line is a row with fields between bars.
    if (start.find('|') != std::string_view::npos && start.find(',') > start.find('|')) {
        SplitBar(start, fields);
        // The larger count has to be tested first, since a player's row of 14 fields also
        // satisfies the test for 4. More fields than expected are accepted, as NextRow copes with
        // them.
        if (fields.size() >= std::size(kDosPlayers)) {
            return ListKind::DosPlayers;
        }
        if (fields.size() >= std::size(kDosClubs)) {
            // Nothing in the row tells the two apart, so the name decides, in any case of letters:
            // "verbaende.txt" is an association list and other names mean clubs.
            return BaseName(reader.fileName()).starts_with("VERBAENDE") ? ListKind::DosAssociations
                                                                        : ListKind::DosClubs;
        }
        return std::nullopt;
    }
    SplitCsv(start, fields, reader);
    if (const auto kind = KindOfHeader(fields)) {
        MapHeader(*kind, start, fields, reader);  // a needed column missing is refused here
        return kind;
    }
    const auto first = [&](std::string_view name) {
        return !fields.empty() && SameText(Trim(fields[0].value()), name);
    };
    // An old club list begins with ZPS as well, but KindOfHeader has already recognised it by
    // "Vereinname". What is left looks like a player list without its typical titles, and a
    // precise message helps more than "unknown list".
    if (first("ZPS") || first("ID")) {
        throw InputError(reader.fileName(), 1, 0,
                         "Die Kopfzeile beginnt wie die der DWZ-Spielerliste, nennt aber keine "
                         "Spalte „Mitgliedsnummer“ (oder „Mgl-Nr“)");
    }
    return std::nullopt;
}

// Works on a preview like DetectKind, so it has to be called before the list is read, while the
// header is still ahead. DOS and FIDE lists report nothing here.
std::vector<std::string> IgnoredColumns(ListKind kind, Reader& reader) {
    if (IsDos(kind) || TableOf(kind) == ListTable::FidePlayers) {
        return {};
    }
    std::string_view head = reader.Peek(4096);
    if (head.starts_with(kBom)) {
        head.remove_prefix(kBom.size());
    }
    const std::string_view start = Trim(head.substr(0, head.find_first_of("\r\n")));
    std::vector<Field> fields;
    SplitCsv(start, fields, reader);
    return MapHeader(kind, start, fields, reader).ignored;
}

// Expects the reader at the start of the list, with the kind DetectKind gave for it. Returns at
// the end of the list; faults come out as exceptions.
void ReadList(ListKind kind, Reader& reader, Sink& sink) {
    switch (TableOf(kind)) {
        case ListTable::DwzPlayers: {
            CsvList list(kind, reader, sink);
            list.ReadPlayers();
            return;
        }
        case ListTable::Clubs:
        case ListTable::Associations: {
            CsvList list(kind, reader, sink);
            list.ReadClubs();
            return;
        }
        case ListTable::FidePlayers:
            if (kind == ListKind::FideText) {
                FideTextList list(reader, sink);
                list.Read();
            } else {
                ReadFideXml(reader, sink);
            }
            return;
    }
}

// Text without a dot is turned away before ParseDate sees it, so "2026-03-01" is not a date here;
// what has a dot is left to ParseDate.
std::optional<std::string> IsoDate(std::string_view text) {
    // The German form only: a list's README writes no other.
    if (text.find('.') == std::string_view::npos) {
        return std::nullopt;
    }
    return ParseDate(text);
}

std::optional<std::string> ReadMeDate(Reader& reader) {
    // The line stands near the top; only the beginning is looked at, so that a read-me of any
    // size or content costs nothing and fails nothing.
    constexpr std::string_view kMark = "DWZ-Datenbank vom ";
    // The date is found only if the mark stands within this preview.
    const std::string_view head = reader.Peek(Reader::kMaxLine);
    const std::size_t at = head.find(kMark);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = head.substr(at + kMark.size());
    // Keeps the leading run of digits and dots: from "01.03.2026 (Stand)" it leaves "01.03.2026".
    // If no digit follows the mark, rest is empty and the error below is thrown.
    rest = rest.substr(0, rest.find_first_not_of("0123456789."));
    if (auto date = IsoDate(rest)) {
        return date;
    }
    // From here on just the place of the error is worked out. The mark is there but its date is
    // unreadable, which is refused rather than treated as a read-me without a date.
    const std::size_t lineStart = head.find_last_of("\r\n", at);
    const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    int line = 1;
    for (std::size_t i = 0; i < from; ++i) {
        // CRLF counts once: a CR starts a line only where no LF follows.
        if (head[i] == '\n' || (head[i] == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n'))) {
            ++line;
        }
    }
    // The line from its start to the end of the supposed date, so that the column can be counted
    // in characters up to the first one after the mark.
    const std::string_view text = head.substr(from, at + kMark.size() + rest.size() - from);
    throw InputError(reader.fileName(), line, CharacterColumn(text, at + kMark.size() - from),
                     Quoted(DecodeLine(rest)) + " nach „DWZ-Datenbank vom“ ist kein Datum");
}

namespace {

// Goes by the beginning of the base name, so the folder, the extension and the case of letters do
// not matter.
bool IsReadMe(std::string_view name) {
    return BaseName(name).starts_with("README");
}

// An HTML page saved under a list's name: what a failed download leaves.
bool IsHtml(std::string_view head) {
    if (head.starts_with(kBom)) {
        head.remove_prefix(kBom.size());
    }
    while (!head.empty() && std::strchr(" \t\r\n", head.front()) != nullptr) {
        head.remove_prefix(1);
    }
    // 14 is the length of "<!doctype html", the longer of the two beginnings, so no more needs to
    // be copied and put in lower case.
    std::string start(head.substr(0, 14));
    for (char& c : start) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return start.starts_with("<!doctype html") || start.starts_with("<html");
}

}  // namespace

// Settles the date before a list is handed out: the one in a zip's README, if there is one, has to
// agree with the given date. An unreadable README date or a conflict throws here, before anything
// has been read from a list.
ListSource::ListSource(const std::filesystem::path& file, const std::string& givenDate)
    : fileName_(file.filename().empty() ? file.string() : file.filename().string()),
      givenDate_(givenDate),
      file_(std::make_unique<ListFile>(file)) {
    if (file_->IsZip()) {
        // The README may stand after the lists: a first pass over the names finds it.
        ListFile scan(file);
        Entry entry;
        // Uses a ListFile of its own, so file_ is still before its first entry when Next is
        // called. A README without the mark does not end the search; the first one with a date
        // does.
        while (!readMeDate_ && scan.Next(entry)) {
            if (IsReadMe(entry.name)) {
                Reader reader(*entry.stream, entry.name);
                readMeDate_ = ReadMeDate(reader);
                readMeName_ = entry.name;
            }
        }
    }
    // Both must be written in the same form, as they are compared as text. If they agree, Next
    // names the README as the source.
    if (readMeDate_ && !givenDate_.empty() && *readMeDate_ != givenDate_) {
        throw pavona::Error("Die Liste " + Quoted(fileName_) + " trägt den Stand " +
                            GermanDate(*readMeDate_) + " (" + readMeName_ +
                            "); der angegebene Stand " + GermanDate(givenDate_) +
                            " widerspricht dem");
    }
}

ListSource::~ListSource() = default;

// Moves to the next list in the file, fills part and returns false when there are no more. In a
// zip, entries that are not lists are passed over; a single file that is none is an error, since
// the user named it as a list.
bool ListSource::Next(ListPart& part) {
    Entry entry;
    while (file_->Next(entry)) {
        if (file_->IsZip() && IsReadMe(entry.name)) {
            continue;
        }
        // Replaces the reader of the previous part, so a part has to be read to its end, and its
        // pointer given up, before Next is called again.
        reader_ = std::make_unique<Reader>(*entry.stream, entry.name);
        // Tested before DetectKind so that the message can name the likely cause instead of an
        // unknown header.
        if (IsHtml(reader_->Peek(64))) {
            if (file_->IsZip()) {
                continue;
            }
            throw InputError(entry.name, 0, 0,
                             "Die Datei ist eine HTML-Seite, keine Wertungsliste: wohl ein "
                             "fehlgeschlagener Download");
        }
        const auto kind = DetectKind(*reader_);
        if (!kind) {
            if (file_->IsZip()) {
                continue;  // a file beside the lists
            }
            throw InputError(entry.name, 1, 1,
                             "Die Kopfzeile passt zu keiner bekannten Liste (DWZ-Spielerliste, "
                             "-Vereinsliste oder -Verbandsliste als CSV oder DOS-Datei, "
                             "FIDE-Liste als Text oder XML)");
        }
        part.kind = *kind;
        part.name = entry.name;
        // Not handed over: the ListSource keeps the reader. Up to here it has only been peeked
        // into, so ReadList still finds the first line.
        part.reader = reader_.get();
        // The date in the list's own README comes first, then the one given, and the entry's file
        // time as a last resort. dateSource records which it was.
        if (readMeDate_) {
            part.date = *readMeDate_;
            part.dateSource = DateSource::List;
            part.dateOrigin = readMeName_;
        } else if (!givenDate_.empty()) {
            part.date = givenDate_;
            part.dateSource = DateSource::Given;
            part.dateOrigin.clear();
        } else {
            part.date = entry.date;
            part.dateSource = DateSource::FileTime;
            part.dateOrigin = entry.name;
        }
        // Fetched now, since the header can no longer be previewed once the caller has begun to
        // read.
        part.ignoredColumns = IgnoredColumns(*kind, *reader_);
        return true;
    }
    return false;
}

}  // namespace pavona::lists
