/*
 * Reads a tournament file in fixed columns into a TrfFile and refuses it with an InputError if its
 * games contradict each other. ReadTrf decodes the bytes and hands each line to a Reader, which
 * picks the record by its code and adds to the file; then it calls Check, as an opponent can stand
 * further down. Player lines are read by characters and, if that goes badly, by bytes. Some
 * unreadable fields only become notices, others end the reading. The date functions at the end
 * also serve the report and the UUID store.
 */
#include "tournament/TrfReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Text.h"

namespace pavona::tournament {

namespace {

// The first column of round 1 and the width of each round's entry.
constexpr int kFirstRoundColumn = 92;
// Round n starts at column 92 + 10 * (n - 1), so round 3 starts at column 112.
constexpr int kRoundWidth = 10;

// Packs a date into a number that sorts like the date: 29 June 2026 gives 20260629, which is
// larger than 20260531.
int DateKey(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

// The values TRF16 gives the sex (TRF26 writes "f" for women) and the titles.
constexpr std::array<std::string_view, 3> kSexes = {"m", "w", "f"};
constexpr std::array<std::string_view, 8> kTitles = {"GM",  "IM", "WGM", "FM",
                                                     "WIM", "CM", "WFM", "WCM"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <std::size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& values) {
    return std::any_of(values.begin(), values.end(), [&](std::string_view v) {
        return v.size() == text.size() &&
               std::equal(v.begin(), v.end(), text.begin(),
                          [](char a, char b) { return Upper(a) == Upper(b); });
    });
}

// The result the opponent's line must show for a rated game.
char Complement(char result) {
    // Called for rated results only, so the default case is the draw, which is its own
    // counterpart.
    switch (result) {
        case '1':
            return '0';
        case '0':
            return '1';
        default:
            return '=';
    }
}

// Fills the TrfFile it refers to: Line once for each line, in order, then Check once. Both members
// only refer to the caller's data, which must outlive the Reader.
class Reader {
  public:
    Reader(std::string_view fileName, TrfFile& file) : fileName_(fileName), file_(file) {}

    void Line(const base::TextLine& line) {
        const std::string code = line.Columns(1, 3);
        // Tells a GER record from a remark that happens to begin with those letters: "GER" alone
        // or with a blank behind it counts, "GERxyz" does not.
        const bool separated = line.length() == 3 || line.Columns(4, 4) == " ";
        if (code == "001") {
            Player(line);
        } else if (code == "012") {
            file_.name = std::string(base::Trim(line.From(5)));
        } else if (code == "022") {
            file_.place = std::string(base::Trim(line.From(5)));
        } else if (code == "042") {
            file_.startDay = HeaderDate(line);
        } else if (code == "052") {
            file_.endDay = HeaderDate(line);
        } else if (code == "092") {
            file_.type = std::string(base::Trim(line.From(5)));
        } else if (code == "102") {
            file_.arbiter = std::string(base::Trim(line.From(5)));
        } else if (code == "122") {
            file_.timeControl = std::string(base::Trim(line.From(5)));
        } else if (code == "132") {
            RoundDates(line);
        } else if (code == "GER" && separated) {
            NationalRating(line, code);
        }
        // Every other record (and comment) carries nothing the evaluation needs.
    }

    // Runs after the last line, since a record may refer to a player further down. It goes through
    // start numbers, games and national ratings in that order, as the later steps need the map of
    // start numbers, and throws at the first contradiction.
    void Check() const {
        if (file_.players.empty()) {
            throw base::InputError(fileName_, 0, 0, "keine Spielerzeile (001) gefunden");
        }
        std::map<int, const TrfPlayer*> byNumber;
        for (const TrfPlayer& p : file_.players) {
            const auto [it, added] = byNumber.emplace(p.startNumber, &p);
            if (!added) {
                throw base::InputError(fileName_, p.line, 5,
                                       "Startnummer " + std::to_string(p.startNumber) +
                                           " steht schon in Zeile " +
                                           std::to_string(it->second->line));
            }
        }
        for (const TrfPlayer& p : file_.players) {
            for (const TrfRound& r : p.rounds) {
                if (r.opponent == 0) {
                    continue;
                }
                const std::string where = "Runde " + std::to_string(r.number) + ": ";
                if (r.opponent == p.startNumber) {
                    throw base::InputError(
                        fileName_, p.line, r.column,
                        where + "der Spieler ist als sein eigener Gegner eingetragen");
                }
                const auto it = byNumber.find(r.opponent);
                if (it == byNumber.end()) {
                    throw base::InputError(fileName_, p.line, r.column,
                                           where + "Gegner mit Startnummer " +
                                               std::to_string(r.opponent) + " fehlt in der Datei");
                }
                // A result that is not rated needs an opponent who exists, but no matching entry
                // in the opponent's line.
                if (!IsRatedResult(r.result)) {
                    continue;
                }
                const TrfPlayer& o = *it->second;
                // The opponent's entry for the same round has to point back to this player. The
                // loop reaches a rated game from both lines, so an entry on one side only is found
                // whichever line it is in.
                const auto other =
                    std::find_if(o.rounds.begin(), o.rounds.end(),
                                 [&](const TrfRound& x) { return x.number == r.number; });
                if (other == o.rounds.end() || other->opponent != p.startNumber) {
                    throw base::InputError(fileName_, p.line, r.column,
                                           where + "die Zeile " + std::to_string(o.line) +
                                               " des Gegners nennt diese Partie nicht");
                }
                // If this line has "1", the other must have "0"; a draw needs "=" on both sides.
                // The result stands seven columns after the start of the entry, which gives the
                // column for the message.
                if (other->result != Complement(r.result)) {
                    throw base::InputError(fileName_, p.line, r.column + 7,
                                           where + "das Ergebnis passt nicht zu Zeile " +
                                               std::to_string(o.line) + " (dort " +
                                               base::Quoted(std::string(1, other->result)) + ")");
                }
            }
        }
        std::map<int, int> national;
        for (const TrfNationalRating& n : file_.nationalRatings) {
            if (!byNumber.contains(n.startNumber)) {
                throw base::InputError(fileName_, n.line, 5,
                                       "zur Startnummer " + std::to_string(n.startNumber) +
                                           " gibt es keine Spielerzeile (001)");
            }
            const auto [it, added] = national.emplace(n.startNumber, n.line);
            if (!added) {
                throw base::InputError(fileName_, n.line, 5,
                                       "die nationale Wertung der Startnummer " +
                                           std::to_string(n.startNumber) +
                                           " steht schon in Zeile " + std::to_string(it->second));
            }
        }
    }

  private:
    [[noreturn]] void Fail(const base::TextLine& line, int column,
                           const std::string& message) const {
        throw base::InputError(fileName_, line.number(), column, message);
    }

    std::string Field(const base::TextLine& line, int first, int last) const {
        std::string text(base::Trim(line.Columns(first, last)));
        if (!base::IsValidUtf8(text)) {  // only when counting bytes: a character cut by the field
            Fail(line, first, "ein Zeichen ragt über Spalte " + std::to_string(last) + " hinaus");
        }
        return text;
    }

    std::optional<Date> HeaderDate(const base::TextLine& line) const {
        const std::string text = Field(line, 4, line.length());
        if (text.empty()) {
            return std::nullopt;
        }
        const auto date = ParseDate(text);
        if (!date) {
            Fail(line, 5, "ungültiges Datum " + base::Quoted(text) + " (erwartet JJJJ/MM/TT)");
        }
        return date;
    }

    void RoundDates(const base::TextLine& line) {
        // A second 132 record replaces the first instead of adding to it.
        file_.roundDates.clear();
        int column = 4;
        while (column <= line.length()) {
            // The dates are taken as words between blanks, not from fixed columns, so their
            // spacing does not matter.
            if (line.Columns(column, column) == " ") {
                ++column;
                continue;
            }
            int end = column;
            while (end < line.length() && line.Columns(end + 1, end + 1) != " ") {
                ++end;
            }
            const std::string token = line.Columns(column, end);
            const auto date = ParseDate(token);
            if (!date) {
                Fail(line, column,
                     "ungültiges Rundendatum " + base::Quoted(token) + " (erwartet JJ/MM/TT)");
            }
            file_.roundDates.push_back(*date);
            column = end + 1;
        }
    }

    int StartNumber(const base::TextLine& line) const {
        const std::string text = Field(line, 5, 8);
        if (text.empty()) {
            Fail(line, 5, "die Startnummer fehlt (Spalten 5-8)");
        }
        const auto number = base::ParseWhole(text);
        // At least 1, because 0 in a round's entry means that there is no opponent.
        if (!number || *number < 1) {
            Fail(line, 5, "ungültige Startnummer " + base::Quoted(text));
        }
        return *number;
    }

    std::optional<int> Rating(const base::TextLine& line, int column, std::string_view what) const {
        const std::string text = Field(line, column, column + 3);
        if (text.empty()) {
            return std::nullopt;
        }
        const auto rating = base::ParseWhole(text);
        if (!rating) {
            Fail(line, column, std::string(what) + " " + base::Quoted(text) + " ist keine Zahl");
        }
        // A rating of 0 is treated like an empty field, as no rating. Text that is no number ends
        // the reading instead of becoming a notice.
        return *rating == 0 ? std::nullopt : rating;
    }

    // Columns count characters; a UTF-8 line that fits the format only when they count bytes
    // (its writer padded the name by bytes) is read so, as long as its texts stay whole. A
    // reading by characters that only finds optional fields unreadable gives way to a clean
    // reading by bytes too. read(line, notices) returns what it read.
    template <typename Read>
    auto EitherWay(const base::TextLine& line, Read read) {
        using Value = decltype(read(line, std::declval<std::vector<std::string>&>()));
        std::vector<std::string> notices;
        std::optional<Value> byCharacters;
        try {
            byCharacters = read(line, notices);
        } catch (const base::InputError&) {
            // In an ASCII line each character is one byte, so the second reading could only fail
            // in the same way.
            if (line.IsAscii()) {
                throw;
            }
        }
        if (byCharacters && (notices.empty() || line.IsAscii())) {
            return Keep(std::move(*byCharacters), notices);
        }
        // A writer that pads by bytes counts the "ü" in "Müller" twice, so by characters the later
        // fields stand one column too far left. Counting bytes puts them right.
        std::vector<std::string> byteNotices;
        try {
            Value byBytes = read(line.ByBytes(), byteNotices);
            // The reading by bytes wins if it is clean, or if the other one failed altogether. If
            // both have notices, the reading by characters stays.
            if (byteNotices.empty() || !byCharacters) {
                return Keep(std::move(byBytes), byteNotices);
            }
        } catch (const base::InputError&) {
        }
        if (byCharacters) {
            return Keep(std::move(*byCharacters), notices);
        }
        // Both readings failed. The first is repeated so that its exception leaves the function,
        // with the column counted in characters.
        notices.clear();
        return read(line, notices);  // the message by characters
    }

    template <typename Value>
    Value Keep(Value value, std::vector<std::string>& notices) {
        // A line's notices reach the file only here, for the reading that was chosen; those of a
        // reading that was given up are dropped with it.
        for (std::string& n : notices) {
            file_.notices.push_back(std::move(n));
        }
        return value;
    }

    void Player(const base::TextLine& line) {
        // PlayerIn may run more than once for a line, so it is const and returns the player
        // instead of adding it itself.
        file_.players.push_back(
            EitherWay(line, [this](const base::TextLine& l, std::vector<std::string>& notices) {
                return PlayerIn(l, notices);
            }));
    }

    // An optional field that cannot be read: noted, and left out.
    void Unreadable(const base::TextLine& line, int column, const std::string& message,
                    std::vector<std::string>& notices) const {
        notices.push_back(
            base::AtPlace(fileName_, line.number(), column, message + "; gilt als fehlend"));
    }

    // Reads a player line from left to right. Start number, name, rating and rounds must be in
    // order or the line fails; an unreadable sex, title, FIDE ID, birth date or rank is noted and
    // left out. The points stay text as written.
    TrfPlayer PlayerIn(const base::TextLine& line, std::vector<std::string>& notices) const {
        TrfPlayer p;
        p.line = line.number();
        p.startNumber = StartNumber(line);
        p.sex = Field(line, 10, 10);
        if (!p.sex.empty() && !IsOneOf(p.sex, kSexes)) {
            Unreadable(line, 10,
                       "unbekanntes Geschlecht " + base::Quoted(p.sex) + " (erwartet m, w oder f)",
                       notices);
            p.sex.clear();
        }
        p.title = Field(line, 11, 13);
        if (!p.title.empty() && !IsOneOf(p.title, kTitles)) {
            Unreadable(line, 11, "unbekannter Titel " + base::Quoted(p.title), notices);
            p.title.clear();
        }
        p.name = Field(line, 15, 47);
        if (p.name.empty()) {
            Fail(line, 15, "der Name fehlt (Spalten 15-47)");
        }
        p.fideRating = Rating(line, 49, "die Elo");
        p.federation = Field(line, 54, 56);
        p.fideId = Field(line, 58, 68);
        if (p.fideId.find_first_not_of("0123456789") != std::string::npos) {
            Unreadable(line, 58, "ungültige FIDE-ID " + base::Quoted(p.fideId), notices);
            p.fideId.clear();
        }
        // An ID of nothing but zeros counts as none, without a notice.
        if (p.fideId.find_first_not_of('0') == std::string::npos) {
            p.fideId.clear();
        }
        p.birthDate = Field(line, 70, 79);
        if (!p.birthDate.empty()) {
            // There are three outcomes: an unreadable date gives a notice and is cleared, 0 from
            // "0000/00/00" keeps the text but sets no year, and any other year is stored.
            const auto year = BirthYear(p.birthDate);
            if (!year) {
                Unreadable(line, 70,
                           "ungültiges Geburtsdatum " + base::Quoted(p.birthDate) +
                               " (erwartet JJJJ/MM/TT)",
                           notices);
                p.birthDate.clear();
            } else if (*year != 0) {
                p.birthYear = year;
            }
        }
        p.points = Field(line, 81, 84);
        if (const std::string rank = Field(line, 86, 89); !rank.empty()) {
            if (rank.find_first_not_of("0123456789") == std::string::npos) {
                // The text is at most four digits by now, so the conversion can neither fail nor
                // overflow.
                p.rank = std::stoi(rank);
            } else {
                Unreadable(line, 86, "ungültiger Rang " + base::Quoted(rank), notices);
            }
        }
        int number = 1;
        // Takes as many rounds as the line reaches: a line of 91 columns has none, one of 105 has
        // two, starting at 92 and 102. Blank entries are kept, so that a round's number follows
        // from its column.
        for (int column = kFirstRoundColumn; column <= line.length();
             column += kRoundWidth, ++number) {
            p.rounds.push_back(Round(line, column, number));
        }
        return p;
    }

    TrfRound Round(const base::TextLine& line, int column, int number) const {
        TrfRound r;
        r.number = number;
        r.column = column;
        const std::string where = " (Runde " + std::to_string(number) + ")";
        // An entry has the opponent at offsets 0 to 3, the colour at 5 and the result at 7; the
        // rest must be blank. A line whose columns are shifted can fail here, which makes
        // EitherWay try it by bytes.
        for (const int gap : {4, 6, 8, 9}) {
            const std::string c = line.Columns(column + gap, column + gap);
            if (!c.empty() && c != " ") {
                Fail(line, column + gap, "unerwartetes Zeichen " + base::Quoted(c) + where);
            }
        }
        const std::string opponent = Field(line, column, column + 3);
        if (!opponent.empty()) {
            const auto value = base::ParseWhole(opponent);
            if (!value) {
                Fail(line, column,
                     "ungültige Startnummer des Gegners " + base::Quoted(opponent) + where);
            }
            r.opponent = *value;
        }
        const std::string colour = line.Columns(column + 5, column + 5);
        // A character of more than one byte can't be a colour. It becomes a blank for the moment
        // and is refused by the size test below; the result is handled in the same way.
        r.colour = colour.size() == 1 ? Lower(colour[0]) : ' ';
        if (colour.size() > 1 ||
            std::string_view("wb- ").find(r.colour) == std::string_view::npos) {
            Fail(line, column + 5,
                 "ungültige Farbe " + base::Quoted(colour) + " (erwartet w, b oder -)" + where);
        }
        const std::string result = line.Columns(column + 7, column + 7);
        r.result = result.size() == 1 ? Upper(result[0]) : ' ';
        if (result.size() > 1 ||
            std::string_view("+-WDL1=0HFUZ ").find(r.result) == std::string_view::npos) {
            Fail(line, column + 7, "unbekanntes Ergebnis " + base::Quoted(result) + where);
        }
        // After these two tests a rated result always has an opponent, and an opponent always has
        // a result.
        if (r.opponent == 0 && IsRatedResult(r.result)) {
            Fail(line, column, "eine gespielte Partie ohne Gegner" + where);
        }
        if (r.opponent != 0 && r.result == ' ') {
            Fail(line, column + 7, "das Ergebnis fehlt" + where);
        }
        return r;
    }

    void NationalRating(const base::TextLine& line, const std::string& code) {
        // This reading writes no notices, so the one by characters stands unless it throws.
        file_.nationalRatings.push_back(
            EitherWay(line, [this, &code](const base::TextLine& l, std::vector<std::string>&) {
                return NationalRatingIn(l, code);
            }));
    }

    TrfNationalRating NationalRatingIn(const base::TextLine& line, const std::string& code) const {
        TrfNationalRating n;
        n.line = line.number();
        n.federation = code;
        n.startNumber = StartNumber(line);
        n.rating = Rating(line, 49, "die nationale Wertungszahl");
        n.nationalId = Field(line, 58, 68);
        return n;
    }

    // The year of a birth date ("1978", "1978/05/01", "1978/00/00", "01.05.1978"); 0 for
    // the format's "0000/00/00"; nothing for anything else.
    static std::optional<int> BirthYear(const std::string& text) {
        const auto digits = [&](std::size_t from, std::size_t count) {
            return text.size() >= from + count &&
                   std::all_of(text.begin() + static_cast<long>(from),
                               text.begin() + static_cast<long>(from + count),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        std::string year;
        // Only the digits are looked at: "1978/05/01" has them at 0, 5 and 8, "01.05.1978" at 0, 3
        // and 6. Month and day are not checked for their range, so "1978/00/00", where only the
        // year is known, gives 1978.
        if (text.size() == 4 && digits(0, 4)) {
            year = text;
        } else if (text.size() == 10 && digits(0, 4) && digits(5, 2) && digits(8, 2)) {
            year = text.substr(0, 4);
        } else if (text.size() == 10 && digits(0, 2) && digits(3, 2) && digits(6, 4)) {
            year = text.substr(6, 4);
        } else {
            return std::nullopt;
        }
        const int value = *base::ParseWhole(year);
        // The 0 has to pass, so that PlayerIn can tell an unknown date from an unreadable one.
        if (value != 0 && (value < 1850 || value > 2200)) {
            return std::nullopt;
        }
        return value;
    }

    std::string_view fileName_;
    TrfFile& file_;
};

int DaysInMonth(int year, int month) {
    // month must be 1 to 12, as it indexes the table. The leap rule makes 2000 and 2024 leap
    // years, but not 1900.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// The reader also accepts letters such as W, D and L and the signs + and -, but games with those
// results are not rated.
bool IsRatedResult(char result) {
    return result == '1' || result == '=' || result == '0';
}

// Gives 0.0 for a loss and for an unrated result alike, so IsRatedResult has to be asked first.
double RatedPoints(char result) {
    return result == '1' ? 1.0 : result == '=' ? 0.5 : 0.0;
}

std::optional<Date> TrfFile::LastRound() const {
    std::optional<Date> last;
    const auto take = [&](const Date& d) {
        if (!last || DateKey(d) > DateKey(*last)) {
            last = d;
        }
    };
    for (const Date& d : roundDates) {
        take(d);
    }
    for (const TrfPlayer& p : players) {
        for (const TrfRound& r : p.rounds) {
            if (r.date) {
                take(*r.date);
            }
        }
    }
    return last;
}

std::optional<Date> TrfFile::LastDay() const {
    const auto lastRound = LastRound();
    // The end day in the header counts only if no round has a date.
    return lastRound ? lastRound : endDay;
}

std::optional<Date> ParseDate(std::string_view text) {
    text = base::Trim(text);
    // The first separator found has to be used throughout: "2026-05/01" splits into two parts and
    // is refused.
    const std::size_t sep = text.find_first_of("/-.");
    if (sep == std::string_view::npos) {
        return std::nullopt;
    }
    const char separator = text[sep];
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    std::optional<int> values[3];
    for (int i = 0; i < 3; ++i) {
        // At most four characters, so no part can overflow an int.
        if (parts[i].empty() || parts[i].size() > 4) {
            return std::nullopt;
        }
        values[i] = base::ParseWhole(parts[i]);
        if (!values[i]) {
            return std::nullopt;
        }
    }
    // A dot or a last part of four digits means that the day comes first, as in "29.06.2026" and
    // "29/06/2026"; otherwise the year does, as in "2026/06/29". The part taken as the day may
    // have at most two digits.
    const bool dayFirst = separator == '.' || parts[2].size() == 4;
    if (dayFirst ? parts[0].size() > 2 : parts[2].size() > 2) {
        return std::nullopt;
    }
    Date d;
    d.year = dayFirst ? *values[2] : *values[0];
    d.month = *values[1];
    d.day = dayFirst ? *values[0] : *values[2];
    const std::size_t yearDigits = dayFirst ? parts[2].size() : parts[0].size();
    // Two digits mean a year from 2000 to 2099, so "26/05/01" is 1 May 2026. One or three digits
    // are refused.
    if (yearDigits == 2) {
        d.year += 2000;
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
    // matters.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
        return std::nullopt;
    }
    return d;
}

std::string GermanDate(const Date& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d.day, d.month, d.year);
    return buffer;
}

// Padded with zeros, so that equal dates give equal texts; the UUID store compares start dates in
// this form.
std::string IsoDate(const Date& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

TrfFile ReadTrf(std::string_view bytes, std::string_view fileName) {
    TrfFile file;
    file.fileName = std::string(fileName);
    Reader reader(fileName, file);
    for (const base::TextLine& line : base::SplitLines(base::DecodeText(bytes, fileName))) {
        reader.Line(line);
    }
    reader.Check();
    return file;
}

}  // namespace pavona::tournament
