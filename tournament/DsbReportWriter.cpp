// The federation's tournament report written from the tournament as evaluated, with a small
// escaping writer: the document is flat, and every value is text.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "pavona/Version.h"
#include "tournament/DsbReport.h"

namespace pavona::tournament {

namespace {

// Makes dates comparable as whole numbers: 2024-05-03 becomes 20240503, which is greater than any
// day in April.
int DateKey(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

// Builds the text from top to bottom and checks nothing: names go in as given, and each Open needs
// its Close in the right order. Only values are escaped, and only for use between tags; quotation
// marks stay as they are, so an attribute value must not be passed through here.
class Xml {
  public:
    void Open(std::string_view name) {
        Indent();
        text_ += "<" + std::string(name) + ">\n";
        ++depth_;
    }
    void Close(std::string_view name) {
        // The depth drops before the indentation is written, so the closing tag lines up with its
        // opening one.
        --depth_;
        Indent();
        text_ += "</" + std::string(name) + ">\n";
    }
    void Element(std::string_view name, std::string_view value) {
        Indent();
        text_ += "<" + std::string(name) + ">";
        Escaped(value);
        text_ += "</" + std::string(name) + ">\n";
    }
    // Left out when empty: the schema wants no empty optional element.
    void Optional(std::string_view name, std::string_view value) {
        if (!value.empty()) {
            Element(name, value);
        }
    }
    std::string& Text() { return text_; }

  private:
    void Indent() { text_.append(static_cast<std::size_t>(depth_) * 2, ' '); }
    void Escaped(std::string_view value) {
        for (const char c : value) {
            switch (c) {
                case '&':
                    text_ += "&amp;";
                    break;
                case '<':
                    text_ += "&lt;";
                    break;
                case '>':
                    text_ += "&gt;";
                    break;
                default:
                    // XML 1.0 has no other control characters.
                    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' ||
                        c == '\r') {
                        text_ += c;
                    }
            }
        }
    }
    std::string text_;
    int depth_ = 1;  // inside the root, which is written by hand
};

// A side's points from its result code. With an opponent: the played results as they are,
// forfeits and games of less than one move as "+" or "-" (a draw of less than one move is "-":
// not rated, and the schema has no unplayed half point); without one (a bye) "1", "0.5", "0" or
// the forfeit as it is.
std::string Points(char code, bool opponent) {
    switch (code) {
        case '1':
            return "1";
        case '=':
            return "0.5";
        case '0':
            return "0";
        case '+':
        case 'W':
            return "+";
        case 'U':
        case 'F':
            return opponent ? "+" : "1";
        case 'H':
            return opponent ? "-" : "0.5";
        case 'Z':
            return opponent ? "-" : "0";
        default:
            return "-";
    }
}

// What the opponent's line shows when it does not name the game itself.
char Complement(char code) {
    switch (code) {
        case '1':
            return '0';
        case '0':
            return '1';
        case '=':
            return '=';
        case '+':
            return '-';
        case 'W':
            return 'L';
        case 'L':
            return 'W';
        default:
            return '-';
    }
}

// The players are pointers into the TrfFile the games were made from, so that file must outlive
// the list and its players must not be moved. A null pointer means nobody sat on that side.
struct WrittenGame {
    int round = 0;
    std::optional<Date> date;
    const TrfPlayer* white = nullptr;  // none: noneWhitePlayer
    const TrfPlayer* black = nullptr;
    std::string pointWhite;
    std::string pointBlack;
    bool played = false;  // a result from the board for both players present
};

// In a TrfFile a game usually stands in two lines, once for each player; here it becomes one
// entry. Every opponent number other than 0 must belong to a player of the file, or the lookup
// with at() throws.
std::vector<WrittenGame> Games(const TrfFile& file) {
    std::map<int, const TrfPlayer*> byNumber;
    for (const TrfPlayer& p : file.players) {
        byNumber.emplace(p.startNumber, &p);
    }
    const auto roundDate = [&](int round) -> std::optional<Date> {
        // For round 0 the subtraction gives -1, which as an unsigned number is huge and so falls
        // past the end of the dates: no date instead of a wrong access.
        const auto i = static_cast<std::size_t>(round - 1);
        return i < file.roundDates.size() ? std::optional<Date>(file.roundDates[i]) : std::nullopt;
    };
    std::vector<WrittenGame> games;
    std::set<std::tuple<int, int, int>> written;
    for (const TrfPlayer& p : file.players) {
        for (const TrfRound& r : p.rounds) {
            if (r.opponent == 0 && r.result == ' ') {
                continue;  // not paired
            }
            WrittenGame g;
            g.round = r.number;
            g.date = r.date ? r.date : roundDate(r.number);
            // A bye has one player, who sits on the black side only if his colour says so and
            // otherwise on the white one. The empty side gets "-", because both points must always
            // be written.
            if (r.opponent == 0) {
                (r.colour == 'b' ? g.black : g.white) = &p;
                (r.colour == 'b' ? g.pointBlack : g.pointWhite) = Points(r.result, false);
                (r.colour == 'b' ? g.pointWhite : g.pointBlack) = "-";
                games.push_back(std::move(g));
                continue;
            }
            // The two numbers are put in order so that both lines give the same key. Players 3 and
            // 7 in round 2 give (2, 3, 7) from either line, and the second one met is skipped.
            const auto key = std::tuple(r.number, std::min(p.startNumber, r.opponent),
                                        std::max(p.startNumber, r.opponent));
            if (!written.insert(key).second) {
                continue;
            }
            const TrfPlayer& o = *byNumber.at(r.opponent);
            const auto entry =
                std::find_if(o.rounds.begin(), o.rounds.end(), [&](const TrfRound& x) {
                    return x.number == r.number && x.opponent == p.startNumber;
                });
            const TrfRound* other = entry == o.rounds.end() ? nullptr : &*entry;
            // The opponent's own entry has priority, since the two results need not mirror each
            // other, for example when both sides lost by forfeit.
            const char otherCode = other != nullptr ? other->result : Complement(r.result);
            if (!g.date && other != nullptr) {
                g.date = other->date;
            }
            // The player's own colour decides if there is one. Without it he takes white unless
            // the opponent's line claims it; if neither line has a colour, the player listed first
            // in the file gets white.
            const bool pWhite =
                r.colour == 'w' || (r.colour != 'b' && (other == nullptr || other->colour != 'w'));
            g.white = pWhite ? &p : &o;
            g.black = pWhite ? &o : &p;
            std::string own = Points(r.result, true);
            std::string theirs = Points(otherCode, true);
            if (p.computer || o.computer) {
                own = theirs = "-";  // the schema's rule for a computer's games
            }
            g.pointWhite = pWhite ? own : theirs;
            g.pointBlack = pWhite ? theirs : own;
            g.played = !(p.computer || o.computer) &&
                       (IsRatedResult(r.result) || IsRatedResult(otherCode));
            games.push_back(std::move(g));
        }
    }
    // The games were gathered player by player, so they are sorted by round here; within a round
    // they keep the order of the players in the file.
    std::stable_sort(games.begin(), games.end(),
                     [](const WrittenGame& a, const WrittenGame& b) { return a.round < b.round; });
    return games;
}

// Gives surname and forename, both filled whenever the player has any name at all. The separate
// fields come first, then the display name cut at its first comma. ClosePlayer in the reader
// undoes the doubling of a single name.
std::pair<std::string, std::string> SplitName(const TrfPlayer& p) {
    if (p.computer) {
        return {std::string(kComputerName), std::string(kComputerName)};
    }
    if (!p.surname.empty() || !p.forename.empty()) {
        return {p.surname.empty() ? p.forename : p.surname,
                p.forename.empty() ? p.surname : p.forename};
    }
    const std::size_t comma = p.name.find(',');
    if (comma == std::string::npos) {
        return {p.name, p.name};  // only one name: in both, as the schema asks
    }
    const std::string surname(base::Trim(std::string_view(p.name).substr(0, comma)));
    const std::string forename(base::Trim(std::string_view(p.name).substr(comma + 1)));
    if (surname.empty() || forename.empty()) {
        // At least one of the two is empty here, so joining them simply yields the other.
        return {surname + forename, surname + forename};
    }
    return {surname, forename};
}

bool IsVkz(std::string_view text) {
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Changes ASCII letters only and leaves the bytes of umlauts alone, so words to be searched for in
// the result must be in lower case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

std::string PlayerList(const std::vector<const TrfPlayer*>& players) {
    std::string list;
    for (const TrfPlayer* p : players) {
        list +=
            (list.empty() ? "" : "; ") + ("Nr. " + std::to_string(p->startNumber)) + " " + p->name;
    }
    return " (" + list + ")";
}

std::string NowUtc() {
    // The clock's time is cut down to full seconds first, and the start of the day is then
    // subtracted from it, leaving a time of day without fractions. The system clock counts in UTC,
    // which the closing "Z" states.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss time{now - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace

// Gives the first and the last day on which a game was really played. Byes, forfeits and games
// against a computer do not widen the span, and without a played game that has a date the result
// is empty.
std::optional<std::pair<Date, Date>> PlayedDates(const TrfFile& file) {
    std::optional<std::pair<Date, Date>> span;
    for (const WrittenGame& g : Games(file)) {
        if (!g.played || !g.date) {
            continue;
        }
        if (!span) {
            // The first dated game sets both ends; each later one can only move them outwards.
            span = std::pair(*g.date, *g.date);
        }
        if (DateKey(*g.date) < DateKey(span->first)) {
            span->first = *g.date;
        }
        if (DateKey(*g.date) > DateKey(span->second)) {
            span->second = *g.date;
        }
    }
    return span;
}

// Three attempts in turn: the type is already one of the codes, its wording names a system, or the
// pairings decide. The result is therefore always one of the twelve codes, even for an empty type.
std::string TournamentType(const TrfFile& file) {
    static constexpr std::array<std::string_view, 12> kTypes = {
        "SR", "SW", "SC", "TR", "TW", "TC", "SR-H", "SW-H", "SC-H", "TR-H", "TW-H", "TC-H"};
    std::string upper(base::Trim(file.type));
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (std::find(kTypes.begin(), kTypes.end(), upper) != kTypes.end()) {
        return upper;
    }
    const std::string lower = Lower(file.type);
    const auto has = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](std::string_view w) { return lower.find(w) != std::string::npos; });
    };
    char system = 0;
    // The order settles mixed wordings. "Swiss Team Cup" contains "swiss", so it is 'W' before
    // "cup" is looked at; with "team" it becomes "TW", and with "hybrid" as well "TW-H".
    if (has({"swiss", "schweizer"})) {
        system = 'W';
    } else if (has({"round robin", "round-robin", "roundrobin", "rundenturnier",
                    "jeder gegen jeden", "vollrundig"})) {
        system = 'R';
    } else if (has({"knock", "k.o.", "pokal", "cup"})) {
        system = 'C';
    }
    if (system != 0) {
        std::string type = has({"team", "mannschaft"}) ? "T" : "S";
        type += system;
        return has({"hybrid"}) ? type + "-H" : type;
    }
    // By the pairings: everyone met everyone, or not.
    std::set<std::pair<int, int>> met;
    for (const TrfPlayer& p : file.players) {
        for (const TrfRound& r : p.rounds) {
            if (r.opponent != 0) {
                // The smaller number goes first, so a pair counts once however often it met and
                // from whichever line it comes.
                met.emplace(std::min(p.startNumber, r.opponent),
                            std::max(p.startNumber, r.opponent));
            }
        }
    }
    const std::size_t n = file.players.size();
    // With 4 players there are 4 * 3 / 2 = 6 possible pairs; six different pairings mean a round
    // robin, fewer a Swiss system. The test for more than one player comes first, because a single
    // player has 0 pairs and would match 0 pairings.
    return n > 1 && met.size() == n * (n - 1) / 2 ? "SR" : "SW";
}

std::string NewUuid() {
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Each draw supplies 32 bits, which the inner loop spreads over four bytes, so four draws
        // fill all sixteen.
        const std::uint32_t value = random();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<unsigned char>(value >> (8 * k));
        }
    }
    // The upper four bits are replaced and the lower four stay random: B7 becomes 47. In byte 8
    // only the top two bits are fixed, so F3 becomes B3.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the RFC's variant
    std::string text;
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, the form
        // IsUuid expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// First come the conditions without which no report can be made; they throw. Gaps that still allow
// one become notices, and the document is written after that. The players of the assembled
// tournament must stand in the same order as those of the file, and there must be as many, because
// both are read with the same index. The two UUIDs are taken from the options as they are.
DsbReport WriteDsbReport(const TrfFile& file, const AssembledTournament& assembled,
                         const DsbReportOptions& options) {
    const Tournament& t = assembled.tournament;
    if (file.players.size() < 2) {
        throw Error(file.fileName + ": eine Turniermeldung braucht mindestens zwei Spieler");
    }
    if (std::none_of(t.players.begin(), t.players.end(),
                     [](const TournamentPlayer& p) { return p.birthYear.has_value(); })) {
        throw Error(file.fileName +
                    ": keine Turniermeldung möglich: kein Spieler hat ein Geburtsjahr, das die "
                    "Meldung für jeden verlangt (aus der Spielerdatei oder den Wertungslisten)");
    }
    const std::vector<WrittenGame> games = Games(file);
    if (std::none_of(games.begin(), games.end(), [](const WrittenGame& g) { return g.played; })) {
        throw Error(file.fileName +
                    ": keine Turniermeldung möglich: keine gespielte Partie im Turnier");
    }
    DsbReport report;
    // The dates of the played games have priority, even if the file names other days for start and
    // end. Those serve only when no played game has a date, and then a notice says so.
    std::optional<std::pair<Date, Date>> dates = PlayedDates(file);
    if (!dates && file.startDay && file.endDay) {
        dates = std::pair(*file.startDay, *file.endDay);
        report.notices.push_back(
            "Die Partien haben kein Datum (132): Beginn und Ende der Meldung "
            "aus 042 und 052");
    }
    if (!dates) {
        throw Error(file.fileName +
                    ": keine Turniermeldung möglich: die Partien haben kein Datum (weder 132 noch "
                    "042 und 052); die Meldung verlangt das Datum der ersten und letzten Partie");
    }
    // The elements named in these notices are written all the same, only empty, since they go
    // through Element and not through Optional.
    const auto missing = [&](std::string_view what, std::string_view where) {
        report.notices.push_back("Für die Turniermeldung fehlt " + std::string(what) + " (" +
                                 std::string(where) + "); das Element bleibt leer");
    };
    if (file.name.empty()) {
        missing("der Turniername", "012");
    }
    if (file.place.empty()) {
        missing("der Ort", "022");
    }
    if (file.timeControl.empty()) {
        missing("die Bedenkzeit", "122");
    }
    // The reader stores a report's sender as the arbiter, so a report that is read and written
    // again keeps its sender unless the options name another.
    const std::string sender = !options.sender.empty() ? options.sender : file.arbiter;
    if (sender.empty()) {
        missing("der Absender", "--absender oder 102");
    }
    std::vector<const TrfPlayer*> noBirthYear;
    for (std::size_t i = 0; i < file.players.size(); ++i) {
        // The year is taken from the assembled player, which may have one that the file lacks; a
        // computer is left out of the count because nobody expects a year for it.
        if (!t.players[i].birthYear && !file.players[i].computer) {
            noBirthYear.push_back(&file.players[i]);
        }
    }
    if (!noBirthYear.empty()) {
        report.notices.push_back("Geburtsjahr fehlt für " + std::to_string(noBirthYear.size()) +
                                 " Spieler; die Turniermeldung verlangt es für jeden und ist "
                                 "ohne es ungültig" +
                                 PlayerList(noBirthYear));
    }

    Xml x;
    // The declaration and the root go in unescaped through Text(), as Xml has no way to write
    // attributes. Its depth starts at 1 to match, and the root's closing tag is added by hand at
    // the end.
    x.Text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x.Text() += "<DSB_DWZ_TournamentReport xmlns=\"" + std::string(kDsbNamespace) +
                "\" version=\"" + std::string(kDsbVersion) + "\">\n";
    x.Open("header");
    x.Element("creationDate", options.creationDate.empty() ? NowUtc() : options.creationDate);
    x.Element("sender", sender);
    x.Element("system",
              options.system.empty() ? std::string("Pavona ") + kVersion : options.system);
    x.Element("fileUUID", options.fileUuid);
    x.Close("header");
    x.Open("tournament");
    x.Element("tournamentUUID", options.tournamentUuid);
    x.Element("label", file.name);
    x.Element("tournamentType", TournamentType(file));
    x.Element("timecontrol", file.timeControl);
    // The range is the one the reader accepts for <rounds>, so 0 rounds are written as 1.
    x.Element("rounds", std::to_string(std::clamp(assembled.facts.rounds, 1, 999)));
    x.Element("startDate", IsoDate(dates->first));
    x.Element("endDate", IsoDate(dates->second));
    x.Element("location", file.place);
    if (file.report) {
        x.Optional("url", file.report->url);
        x.Optional("notes", file.report->notes);
        x.Optional("ageClass", file.report->ageClass);
    }
    x.Close("tournament");
    x.Open("players");
    for (std::size_t i = 0; i < file.players.size(); ++i) {
        const TrfPlayer& p = file.players[i];
        const TournamentPlayer& tp = t.players[i];
        std::string national;
        // There is no break, so if a player has several entries the last one counts.
        for (const TrfNationalRating& n : file.nationalRatings) {
            if (n.startNumber == p.startNumber) {
                national = n.nationalId;
            }
        }
        // The sources are asked in order: the player's own fields, then the national ID, then the
        // entry from the lists. A later one fills only what is still empty, so it never overrides
        // an earlier one.
        std::string dsbId = p.dsbId;
        std::string vkz = p.vkz;
        std::optional<int> clubNumber = p.clubNumber;
        if (dsbId.empty() && national.starts_with("NU")) {
            dsbId = national;
        }
        // TRF26's club code and membership number, "C0327-1044".
        if (const std::size_t dash = national.find('-');
            vkz.empty() && dash == 5 && IsVkz(national.substr(0, 5))) {
            const auto number = base::ParseWhole(national.substr(6));
            if (number && *number >= 1 && *number <= 99999) {
                vkz = national.substr(0, 5);
                clubNumber = number;
            }
        }
        // The list of identities may be shorter than that of the players, or empty; entry i
        // belongs to player i.
        if (i < options.identities.size()) {
            const ListIdentity& listed = options.identities[i];
            if (dsbId.empty()) {
                dsbId = listed.dsbId;
            }
            if (vkz.empty() && IsVkz(listed.vkz)) {
                vkz = listed.vkz;
                clubNumber = listed.clubNumber;
            }
        }
        std::string club = p.club;
        if (club.empty() && i < options.identities.size() && vkz == options.identities[i].vkz) {
            club = options.identities[i].club;  // the club of that club code only
        }
        // For a computer both parts are the computer's name, by which ClosePlayer recognises it
        // when the report is read again.
        const auto [surname, forename] = SplitName(p);
        x.Open("player");
        x.Element("tournamentPlayerNumber", std::to_string(p.startNumber));
        x.Optional("dsbId", dsbId);
        x.Element("surname", surname);
        x.Element("forename", forename);
        if (tp.birthYear) {
            char year[8];
            std::snprintf(year, sizeof year, "%04d", *tp.birthYear);
            x.Element("dobYear", year);
        }
        if (file.report) {  // a TRF birth date is often a stand-in such as 1.1.
            x.Optional("dobDate", p.birthDate);
        }
        x.Optional("vkz", vkz);
        if (clubNumber) {
            x.Element("numberClubMember", std::to_string(*clubNumber));
        }
        x.Optional("club", club);
        // An ID made only of zeros means there is none and is left out, as is one longer than 14
        // characters. Leading zeros are cut, so "0012345" is written as "12345".
        if (!tp.fideId.empty() && tp.fideId.find_first_not_of('0') != std::string::npos &&
            tp.fideId.size() <= 14) {
            x.Element("fideId", std::string(tp.fideId.substr(tp.fideId.find_first_not_of('0'))));
        }
        if (tp.fideRating && *tp.fideRating >= 1 && *tp.fideRating <= 5000) {
            x.Element("fideRating", std::to_string(*tp.fideRating));
        }
        const std::string sex = Lower(p.sex);
        // 'f' is written as "w". Anything else unknown becomes empty text, which Optional then
        // leaves out.
        x.Optional("sex", sex == "m" ? "m" : sex == "w" || sex == "f" ? "w" : "");
        x.Close("player");
    }
    x.Close("players");
    x.Open("games");
    // The games are already in the order of their rounds. In every entry at least one side has a
    // player and both points are filled, so exactly one of the two elements can be written for
    // each side.
    for (const WrittenGame& g : games) {
        x.Open("game");
        x.Element("round", std::to_string(g.round));
        // An unplayed game's date outside the played ones would put it outside the tournament.
        if (g.date && DateKey(*g.date) >= DateKey(dates->first) &&
            DateKey(*g.date) <= DateKey(dates->second)) {
            x.Element("date", IsoDate(*g.date));
        }
        if (g.white != nullptr) {
            x.Element("tournamentPlayerNumberWhite", std::to_string(g.white->startNumber));
        } else {
            x.Element("noneWhitePlayer", "true");
        }
        if (g.black != nullptr) {
            x.Element("tournamentPlayerNumberBlack", std::to_string(g.black->startNumber));
        } else {
            x.Element("noneBlackPlayer", "true");
        }
        x.Element("pointWhite", g.pointWhite);
        x.Element("pointBlack", g.pointBlack);
        x.Close("game");
    }
    x.Close("games");
    x.Text() += "</DSB_DWZ_TournamentReport>\n";
    // The text is moved out rather than copied, so the writer must not be used after this.
    report.xml = std::move(x.Text());
    return report;
}

}  // namespace pavona::tournament
