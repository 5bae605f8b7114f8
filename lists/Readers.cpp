#include "lists/Readers.h"

#include <array>
#include <charconv>
#include <vector>

#include "base/Errors.h"
#include "base/Text.h"

namespace pavona::lists {

using base::InputError;
using base::Quoted;
using base::Trim;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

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
    std::string_view text;  // unquoted where no "" was inside
    std::string unescaped;  // the text when it held ""
    std::size_t offset = 0;
    std::string_view value() const { return unescaped.empty() ? text : unescaped; }
};

// Splits a line at the commas outside quotes. Throws for an unclosed quote.
void SplitCsv(std::string_view line, std::vector<Field>& fields, const Reader& reader) {
    fields.clear();
    std::size_t i = 0;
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
                for (std::size_t k = 0; k < field.text.size(); ++k) {
                    field.unescaped += field.text[k];
                    if (field.text[k] == '"') {
                        ++k;
                    }
                }
            }
            i = j + 1;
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

constexpr std::array<std::string_view, 14> kDwzVersion1 = {"ZPS",         "Mgl-Nr",
                                                           "Status",      "Spielername",
                                                           "Geschlecht",  "Spielberechtigung",
                                                           "Geburtsjahr", "Letzte-Auswertung",
                                                           "DWZ",         "Index",
                                                           "FIDE-Elo",    "FIDE-Titel",
                                                           "FIDE-ID",     "FIDE-Land"};
constexpr std::array<std::string_view, 15> kDwzVersion2 = {"ID",
                                                           "VKZ",
                                                           "Mgl-Nr",
                                                           "Status",
                                                           "Spielername",
                                                           "Geschlecht",
                                                           "Spielberechtigung",
                                                           "Geburtsjahr",
                                                           "Letzte-Auswertung",
                                                           "DWZ",
                                                           "Index",
                                                           "FIDE-Elo",
                                                           "FIDE-Titel",
                                                           "FIDE-ID",
                                                           "FIDE-Land"};
constexpr std::array<std::string_view, 4> kDwzClubs = {"ZPS", "LV", "Verband", "Vereinname"};

template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& names) {
    std::string text;
    for (const auto name : names) {
        text += (text.empty() ? "" : ",") + std::string(name);
    }
    return text;
}

// 0 when the fields are this header, else the number (from 1) of the first that differs.
template <std::size_t N>
std::size_t HeaderMismatch(const std::vector<Field>& fields,
                           const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i >= fields.size() || !SameText(Trim(fields[i].value()), names[i])) {
            return i + 1;
        }
    }
    return fields.size() == N ? 0 : N + 1;
}

class CsvList {
  public:
    CsvList(Reader& reader, Sink& sink) : reader_(reader), sink_(sink) {}

    [[noreturn]] void Fail(std::size_t field, const std::string& message) const {
        const std::size_t offset = field < fields_.size() ? fields_[field].offset : line_.size();
        throw InputError(reader_.fileName(), reader_.lineNumber(), CharacterColumn(line_, offset),
                         message);
    }

    std::string Text(std::size_t field) const { return DecodeLine(Trim(fields_[field].value())); }

    std::optional<std::int64_t> Number(std::size_t field, std::string_view column,
                                       std::int64_t max) const {
        const std::string_view text = Trim(fields_[field].value());
        if (text.empty()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
            Fail(field, Quoted(DecodeLine(text)) + " in der Spalte " + std::string(column) +
                            " ist keine gültige Zahl");
        }
        return value;
    }
    std::optional<int> Int(std::size_t field, std::string_view column, int max = 99999) const {
        const auto value = Number(field, column, max);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }

    template <std::size_t N>
    bool NextRow(const std::array<std::string_view, N>& names) {
        for (;;) {
            if (!reader_.NextLine(line_)) {
                return false;
            }
            if (Trim(line_).empty()) {
                continue;
            }
            SplitCsv(line_, fields_, reader_);
            if (fields_.size() < N) {
                Fail(fields_.size(), "Zu wenige Felder: " + std::to_string(fields_.size()) +
                                         " statt " + std::to_string(N) + " (es fehlt " +
                                         std::string(names[fields_.size()]) + ")");
            }
            if (fields_.size() > N) {
                Fail(N, "Zu viele Felder: " + std::to_string(fields_.size()) + " statt " +
                            std::to_string(N));
            }
            return true;
        }
    }

    void SkipHeader() { reader_.NextLine(line_); }

    void ReadPlayers(bool version2) {
        SkipHeader();
        const std::size_t o = version2 ? 1 : 0;  // version 2 has the ID before the club code
        Record record;
        while (version2 ? NextRow(kDwzVersion2) : NextRow(kDwzVersion1)) {
            Player& p = record.player;
            p = Player{};
            p.source = RatingSystem::Dwz;
            if (version2) {
                p.federationId = Text(0);
                Number(0, "ID", 999999999999);
            }
            p.clubCode = Text(o);
            p.membership = Text(o + 1);
            if (p.clubCode.empty() || p.membership.empty()) {
                Fail(p.clubCode.empty() ? o : o + 1, "Vereinskennzahl und Mitgliedsnummer fehlen");
            }
            p.id = p.clubCode + "-" + p.membership;
            const std::string status = Text(o + 2);
            if (status != "A" && status != "P" && !status.empty()) {
                Fail(o + 2, "Status " + Quoted(status) + " ist weder A noch P");
            }
            p.active = status != "P";
            SplitName(Text(o + 3), record);
            if (record.surname.empty()) {
                Fail(o + 3, "Der Spielername fehlt");
            }
            p.sex = Text(o + 4);
            p.eligibility = Text(o + 5);
            p.birthYear = Int(o + 6, "Geburtsjahr", 9999);
            if (p.birthYear == 0) {
                p.birthYear.reset();
            }
            p.lastEvaluation = Text(o + 7);
            p.dwz = Int(o + 8, "DWZ", 9999);
            p.index = Int(o + 9, "Index", 9999);
            p.elo = Int(o + 10, "FIDE-Elo", 9999);
            p.title = Text(o + 11);
            p.fideId = Number(o + 12, "FIDE-ID", 99999999999);
            p.federation = Text(o + 13);
            sink_.Add(record, reader_.lineNumber());
        }
    }

    void ReadClubs() {
        SkipHeader();
        Club club;
        while (NextRow(kDwzClubs)) {
            club.code = Text(0);
            if (club.code.empty()) {
                Fail(0, "Die Vereinskennzahl fehlt");
            }
            club.region = Text(1);
            club.district = Text(2);
            club.name = Text(3);
            sink_.Add(club, reader_.lineNumber());
        }
    }

    // "Müller,Hans,Dr." -> surname, given name; shown "Müller, Hans, Dr.".
    static void SplitName(const std::string& name, Record& record) {
        const std::size_t first = name.find(',');
        record.surname = std::string(Trim(name.substr(0, first)));
        record.given.clear();
        std::string title;
        if (first != std::string::npos) {
            const std::size_t second = name.find(',', first + 1);
            record.given = std::string(Trim(name.substr(first + 1, second - first - 1)));
            if (second != std::string::npos) {
                title = std::string(Trim(name.substr(second + 1)));
            }
        }
        record.player.name = record.surname;
        if (!record.given.empty()) {
            record.player.name += ", " + record.given;
        }
        if (!title.empty()) {
            record.player.name += ", " + title;
        }
    }

  private:
    Reader& reader_;
    Sink& sink_;
    std::string_view line_;
    std::vector<Field> fields_;
};

// ---- FIDE text ----

struct TextColumn {
    std::string title;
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
        if (header.substr(i, j - i) == "ID" && header.substr(j, 7) == " Number") {
            j += 7;
        }
        columns.push_back({std::string(header.substr(i, j - i)), i, std::string_view::npos});
        i = j;
    }
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        columns[c].end = columns[c + 1].start;
    }
    return columns;
}

class FideTextList {
  public:
    FideTextList(Reader& reader, Sink& sink) : reader_(reader), sink_(sink) {}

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
        fed_ = Find("Fed");
        sex_ = Find("Sex");
        title_ = Find("Tit");
        rating_ = Find("SRtng");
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
            utf8_ = IsUtf8(line);
            Player& p = record.player;
            p = Player{};
            p.source = RatingSystem::Fide;
            p.fideId = Number(id_, 99999999999);
            if (!p.fideId) {
                Fail(id_, "Die FIDE-ID fehlt");
            }
            p.id = std::to_string(*p.fideId);
            p.name = Text(name_);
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
            p.birthYear = Int(birthday_);
            if (p.birthYear == 0) {
                p.birthYear.reset();
            }
            p.flags = Text(flag_);
            p.active = p.flags.find('i') == std::string::npos;
            sink_.Add(record, reader_.lineNumber());
        }
    }

  private:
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
        if (utf8_) {
            start = ByteOffset(c.start);
            end = c.end == std::string_view::npos ? c.end : ByteOffset(c.end);
        }
        if (start >= line_.size()) {
            return {};
        }
        return Trim(line_.substr(start, end == std::string_view::npos ? end : end - start));
    }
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

    [[noreturn]] void Fail(int column, const std::string& message) const {
        const std::size_t start = column < 0 ? 0 : columns_[static_cast<std::size_t>(column)].start;
        throw InputError(reader_.fileName(), reader_.lineNumber(), static_cast<int>(start) + 1,
                         message);
    }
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
    std::optional<int> Int(int column) const {
        const auto value = Number(column, 9999);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }

    Reader& reader_;
    Sink& sink_;
    std::vector<TextColumn> columns_;
    std::string_view line_;
    bool utf8_ = false;
    int id_ = -1, name_ = -1, fed_ = -1, sex_ = -1, title_ = -1, rating_ = -1, k_ = -1,
        birthday_ = -1, flag_ = -1;
};

}  // namespace

void ReadFideXml(Reader& reader, Sink& sink);  // FideXml.cpp

std::string_view KindName(ListKind kind) {
    switch (kind) {
        case ListKind::DwzPlayers1:
            return "DWZ-Spielerliste Version 1";
        case ListKind::DwzPlayers2:
            return "DWZ-Spielerliste Version 2";
        case ListKind::DwzClubs:
            return "DWZ-Vereinsliste";
        case ListKind::FideText:
            return "FIDE-Liste (Text)";
        case ListKind::FideXml:
            return "FIDE-Liste (XML)";
    }
    return "";
}

std::string_view ListKey(ListKind kind) {
    switch (kind) {
        case ListKind::DwzPlayers1:
        case ListKind::DwzPlayers2:
            return "dwz";
        case ListKind::DwzClubs:
            return "dwz-vereine";
        case ListKind::FideText:
        case ListKind::FideXml:
            return "fide";
    }
    return "";
}

RatingSystem SourceOf(ListKind kind) {
    return kind == ListKind::FideText || kind == ListKind::FideXml ? RatingSystem::Fide
                                                                   : RatingSystem::Dwz;
}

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
    SplitCsv(start, fields, reader);
    const auto first = [&](std::string_view name) {
        return !fields.empty() && SameText(Trim(fields[0].value()), name);
    };
    const auto check = [&](const auto& names, ListKind kind, std::string_view what) {
        const std::size_t wrong = HeaderMismatch(fields, names);
        if (wrong == 0) {
            return kind;
        }
        const std::size_t offset = wrong <= fields.size() ? fields[wrong - 1].offset : start.size();
        throw InputError(reader.fileName(), 1, CharacterColumn(start, offset),
                         "Die Kopfzeile der " + std::string(what) + " ist nicht die erwartete „" +
                             Joined(names) + "“ (abweichend im Feld " + std::to_string(wrong) +
                             ")");
    };
    if (first("ZPS") && fields.size() == kDwzClubs.size()) {
        return check(kDwzClubs, ListKind::DwzClubs, "DWZ-Vereinsliste");
    }
    if (first("ZPS")) {
        return check(kDwzVersion1, ListKind::DwzPlayers1, "DWZ-Spielerliste");
    }
    if (first("ID") && fields.size() > 1 && SameText(Trim(fields[1].value()), "VKZ")) {
        return check(kDwzVersion2, ListKind::DwzPlayers2, "DWZ-Spielerliste");
    }
    return std::nullopt;
}

void ReadList(ListKind kind, Reader& reader, Sink& sink) {
    switch (kind) {
        case ListKind::DwzPlayers1:
        case ListKind::DwzPlayers2: {
            CsvList list(reader, sink);
            list.ReadPlayers(kind == ListKind::DwzPlayers2);
            return;
        }
        case ListKind::DwzClubs: {
            CsvList list(reader, sink);
            list.ReadClubs();
            return;
        }
        case ListKind::FideText: {
            FideTextList list(reader, sink);
            list.Read();
            return;
        }
        case ListKind::FideXml:
            ReadFideXml(reader, sink);
            return;
    }
}

}  // namespace pavona::lists
