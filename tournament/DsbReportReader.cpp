// The federation's tournament report, streamed with expat. Elements are told apart by namespace
// and local name; the schema's rules are checked as the values come, its key and key references
// (which no validator enforces, the schema writes them without the namespace) once all is read.
#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "base/Errors.h"
#include "base/Text.h"
#include "base/Xml.h"
#include "tournament/DsbReport.h"

namespace pavona::tournament {

namespace {

using base::Quoted;

// This character goes to expat as the namespace separator, so an element arrives as
// "namespace|name" and Start splits it there. An element without a namespace arrives as the bare
// name.
constexpr char kSeparator = '|';
// The limit counts the bytes gathered for one value before trimming: 4096 still pass, one more
// stops the reading.
constexpr std::size_t kMaxValue = 4096;

// A position in the input, carried along with values so that a check made much later can still
// point at the element that broke the rule.
struct Place {
    int line = 0;
    int column = 0;
};

// What each element may hold: its children, which of them are required and which may repeat.
struct Content {
    std::string_view name;
    std::vector<std::string_view> children;
    std::vector<std::string_view> required;
    std::string_view repeated;  // the one child that may stand more than once
};

// The table also tells containers from values. An element listed here by name may hold only
// elements; one that appears merely as a child, such as "label", holds only text. Start, Text and
// End all depend on this distinction, so a new container needs its own entry as well as its place
// among its parent's children. The order of children is not checked.
const std::vector<Content>& Contents() {
    // Built on the first call and kept for the whole run, so the pointers that ContentOf hands out
    // stay valid.
    static const std::vector<Content> kContents = {
        {"DSB_DWZ_TournamentReport",
         {"header", "tournament", "players", "games"},
         {"tournament", "players", "games"},
         {}},
        {"header",
         {"creationDate", "sender", "system", "fileUUID"},
         {"creationDate", "sender", "system", "fileUUID"},
         {}},
        {"tournament",
         {"tournamentUUID", "label", "tournamentType", "timecontrol", "rounds", "startDate",
          "endDate", "location", "url", "notes", "ageClass"},
         {"tournamentUUID", "label", "tournamentType", "timecontrol", "rounds", "startDate",
          "endDate", "location"},
         {}},
        {"players", {"player"}, {"player"}, "player"},
        {"player",
         {"tournamentPlayerNumber", "dsbId", "surname", "forename", "dobYear", "dobDate", "vkz",
          "numberClubMember", "club", "fideId", "fideRating", "sex"},
         {"tournamentPlayerNumber", "surname", "forename"},  // dobYear: a notice, see below
         {}},
        {"games", {"game"}, {"game"}, "game"},
        {"game",
         {"round", "date", "tournamentPlayerNumberWhite", "noneWhitePlayer",
          "tournamentPlayerNumberBlack", "noneBlackPlayer", "pointWhite", "pointBlack"},
         {"round", "pointWhite", "pointBlack"},
         {}},
    };
    return kContents;
}

// A null result means the element is a value and not a container; callers use it in that sense and
// not as an error.
const Content* ContentOf(std::string_view name) {
    for (const Content& c : Contents()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

// An empty report is the likely cause here, so the words say so.
std::string German(XML_Error code) {
    return code == XML_ERROR_NO_ELEMENTS ? "kein Element (die Datei ist leer oder bricht ab)"
                                         : base::GermanXmlError(code);
}

// Empty text gives false, which all_of alone would call true. The plain comparison keeps the test
// to ASCII digits, whatever the locale.
bool Digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// xs:integer in a range: an optional "+", digits (leading zeros allowed).
std::optional<std::int64_t> Integer(std::string_view text, std::int64_t min, std::int64_t max) {
    text = base::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // One digit is always left, so "000" becomes "0" and still reads as zero. Stripping before the
    // length test keeps a long run of leading zeros from counting as too large a number.
    while (text.size() > 1 && text.front() == '0') {
        text.remove_prefix(1);
    }
    // Fifteen digits stay far below the limit of a 64-bit integer, so the loop below cannot
    // overflow. A maximum passed by a caller must therefore have at most 15 digits to be
    // reachable.
    if (!Digits(text) || text.size() > 15) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// An xs:date or xs:gYear may end in a time zone: "Z", "+01:00".
std::string_view WithoutZone(std::string_view text) {
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    } else if (text.size() > 6 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-') &&
               text[text.size() - 3] == ':') {
        text.remove_suffix(6);
    }
    return text;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
    text = WithoutZone(base::Trim(text));
    // The length is tested first, so the fixed positions that follow are always inside the text.
    // Exactly four, two and two digits are accepted; "2024-5-3" is not.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4)) ||
        !Digits(text.substr(5, 2)) || !Digits(text.substr(8, 2))) {
        return std::nullopt;
    }
    return ParseDate(text);  // checks month and day
}

// Turns a date into a number that sorts like the calendar: 2024-05-03 becomes 20240503. Month and
// day each have two decimal places to themselves, so comparing two keys compares year, then month,
// then day.
int DateKey(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

// A game as read, before the players are known.
struct Game {
    Place place;
    int round = 0;
    Place roundPlace;
    std::optional<Date> date;
    Place datePlace;
    std::optional<int> white;  // none: noneWhitePlayer
    std::optional<int> black;
    Place whitePlace;
    Place blackPlace;
    bool noneWhite = false;
    bool noneBlack = false;
    // Kept as the report's own text, one of "0", "0.5", "1", "+" or "-", because the result code
    // depends on whether there is an opponent and whether one side is a computer.
    std::string pointWhite;
    std::string pointBlack;
    Place pointBlackPlace;
};

// One open element on the stack. The names in "seen" serve twice: Start finds a repeated child
// with them, and End finds a missing one.
struct Frame {
    std::string name;  // local name
    Place place;
    std::set<std::string> seen;
};

// Read feeds the bytes to expat, which calls back into Start, Text and End. Start checks an
// element against its parent and opens a frame, Text gathers the value, and End hands a finished
// value to Value or a finished container to Close. Players and games wait in players_ and games_
// until Finish can compare them with each other; only then do the players reach the TrfFile. One
// object reads one report, since neither the parser nor the lists are ever reset.
class Reader {
  public:
    // The file name is held as a view and the TrfFile by reference, so both must outlive the
    // Reader. Handing "this" to expat is what lets the static callbacks find their object; it is
    // also why copying is forbidden, as a copy would share the parser and its pointer to the first
    // object.
    Reader(std::string_view fileName, TrfFile& file) : fileName_(fileName), file_(file) {
        parser_ = XML_ParserCreateNS(nullptr, kSeparator);
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Reader::OnStart, &Reader::OnEnd);
        XML_SetCharacterDataHandler(parser_, &Reader::OnText);
        // Entities can be declared only inside a DOCTYPE, so stopping there ends the parse before
        // an entity could be expanded. The handler for entity declarations stops the parse in the
        // same way.
        XML_SetStartDoctypeDeclHandler(parser_, &Reader::OnDoctype);
        XML_SetEntityDeclHandler(parser_, &Reader::OnEntity);
    }
    ~Reader() { XML_ParserFree(parser_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Returns only if the whole report passed; every flaw leaves as a base::InputError. The
    // players are added to the TrfFile in Finish, but header and tournament values are written
    // while parsing, so after an exception the file is partly filled and must not be used.
    void Read(std::string_view bytes) {
        // In pieces, so that a file beyond int's range is no problem and the position stays right.
        constexpr std::size_t kPiece = 1 << 20;
        std::size_t offset = 0;
        // The body runs once even for empty input: expat then gets zero bytes marked as final and
        // reports that there is no element, which German words as an empty or truncated file.
        do {
            const std::size_t size = std::min(kPiece, bytes.size() - offset);
            // Expat has to be told which piece is the last, or it could not report a document that
            // breaks off. With 2.5 MiB the pieces are 1, 1 and 0.5 MiB, and only the third is
            // final.
            const bool final = offset + size == bytes.size();
            if (XML_Parse(parser_, bytes.data() + offset, static_cast<int>(size), final) !=
                XML_STATUS_OK) {
                // A stop from our own checks also comes back as a failed parse, with expat's code
                // merely saying "aborted". So error_ is looked at first; expat's own code is used
                // only when no check has spoken.
                if (!error_.empty()) {
                    throw base::InputError(fileName_, errorPlace_.line, errorPlace_.column, error_);
                }
                Fail(Here(), "Die XML-Datei ist fehlerhaft: " + German(XML_GetErrorCode(parser_)));
            }
            offset += size;
        } while (offset < bytes.size());
        if (!sawRoot_) {
            Fail(Here(), "Die XML-Datei enthält kein Element <DSB_DWZ_TournamentReport>");
        }
        Finish();
    }

  private:
    // Expat counts lines from 1 but columns from 0, hence the one added to the column. Called from
    // a callback, this is the position of the event being reported.
    Place Here() const {
        return {static_cast<int>(XML_GetCurrentLineNumber(parser_)),
                static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1};
    }

    // Throws, so it may be used only outside expat's callbacks: in Read after XML_Parse has
    // returned, and in Finish. Inside a callback Stop takes its place.
    [[noreturn]] void Fail(const Place& place, const std::string& message) const {
        throw base::InputError(fileName_, place.line, place.column, message);
    }

    // Inside expat's callbacks no exception may pass: the first flaw stops the parser.
    void Stop(const Place& place, std::string message) {
        // The first message wins. Expat may still deliver an event after the stop, for instance
        // the end of an empty element, and a later complaint must not replace the real cause.
        if (error_.empty()) {
            error_ = std::move(message);
            errorPlace_ = place;
        }
        // XML_FALSE makes the stop final and not a pause, so XML_Parse returns an error and Read
        // turns the stored message into the exception. Stop itself returns normally, and its
        // callers must leave on their own.
        XML_StopParser(parser_, XML_FALSE);
    }

    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Reader*>(self)->Start(name, attributes);
    }
    static void OnEnd(void* self, const XML_Char* name) { static_cast<Reader*>(self)->End(name); }
    static void OnText(void* self, const XML_Char* text, int length) {
        static_cast<Reader*>(self)->Text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* r = static_cast<Reader*>(self);
        r->Stop(r->Here(),
                "Die XML-Datei enthält eine DOCTYPE-Deklaration; eine Turniermeldung hat keine");
    }
    static void OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
        auto* r = static_cast<Reader*>(self);
        r->Stop(r->Here(), "Die XML-Datei deklariert eine Entität; eine Turniermeldung hat keine");
    }

    // Tested at the head of Start, Text and End, so that an event delivered after the stop works
    // on no half-checked state. End relies on it most: it assumes that the values read so far were
    // valid.
    bool Failed() const { return !error_.empty(); }

    void Start(std::string_view qualified, const XML_Char** attributes) {
        if (Failed()) {
            return;
        }
        const Place place = Here();
        // The search runs from the right, since an element's local name cannot contain "|" while a
        // namespace might. What stands before the last bar is the namespace.
        const std::size_t bar = qualified.rfind(kSeparator);
        const std::string_view space =
            bar == std::string_view::npos ? std::string_view() : qualified.substr(0, bar);
        const std::string name(bar == std::string_view::npos ? qualified
                                                             : qualified.substr(bar + 1));
        if (stack_.empty()) {
            if (sawRoot_ || name != "DSB_DWZ_TournamentReport") {
                Stop(place, "Das Wurzelelement ist <" + name +
                                ">, nicht <DSB_DWZ_TournamentReport>: keine Turniermeldung");
                return;
            }
            if (space != kDsbNamespace) {
                Stop(place, "Die Turniermeldung hat den Namensraum " +
                                Quoted(space.empty() ? "(keinen)" : space) + ", erwartet " +
                                Quoted(kDsbNamespace));
                return;
            }
            // Expat passes attributes as name and value in turn, ending with a null pointer, hence
            // the step of two. An attribute without a prefix keeps its bare name, so "version"
            // matches directly. Attributes are looked at on the root alone; others are passed
            // over.
            for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
                if (std::string_view(a[0]) == "version" && std::string_view(a[1]) != kDsbVersion) {
                    Stop(place, "Die Turniermeldung hat die Version " + Quoted(a[1]) +
                                    "; gelesen wird Version " + std::string(kDsbVersion));
                    return;
                }
            }
            sawRoot_ = true;
            stack_.push_back({name, place, {}});
            return;
        }
        Frame& parent = stack_.back();
        // A null content means the parent is a value such as <label>, in which no element may
        // stand. That keeps text_ to a single value, because nothing can open while one is being
        // gathered.
        const Content* content = ContentOf(parent.name);
        const bool known = content != nullptr && space == kDsbNamespace &&
                           std::find(content->children.begin(), content->children.end(), name) !=
                               content->children.end();
        if (!known) {
            // The namespace is shown only when it is a foreign one, as "{namespace}name";
            // otherwise a correctly named element from elsewhere would be called unknown with no
            // visible reason.
            const std::string shown = space.empty() || space == kDsbNamespace
                                          ? name
                                          : "{" + std::string(space) + "}" + name;
            Stop(place,
                 content == nullptr
                     ? "<" + parent.name + "> enthält kein Element, hier steht <" + shown + ">"
                     : "Unbekanntes Element <" + shown + "> in <" + parent.name + ">");
            return;
        }
        // The insertion comes first and must happen for a repeatable child too, because End looks
        // in the same set for required ones. A second <player> in <players> passes, a second
        // <label> in <tournament> does not.
        if (!parent.seen.insert(name).second && content->repeated != name) {
            Stop(place, "<" + name + "> steht zweimal in <" + parent.name + ">");
            return;
        }
        // The working player and game are cleared at the opening tag, so an optional element
        // missing here cannot leave the previous player's or game's value behind.
        if (name == "player") {
            player_ = TrfPlayer{};
            player_.line = place.line;
            playerPlace_ = place;
            surname_.reset();
            forename_.reset();
        } else if (name == "game") {
            game_ = Game{};
            game_.place = place;
        }
        // Each value starts from empty text. Expat can deliver one value in several calls, so the
        // text is reset here and not in Text.
        text_.clear();
        stack_.push_back({name, place, {}});
    }

    void Text(std::string_view text) {
        if (Failed() || stack_.empty()) {
            return;
        }
        // Inside a container, line breaks and indentation between the elements are normal and
        // ignored; any other text is an error.
        if (ContentOf(stack_.back().name) != nullptr) {
            if (!base::Trim(text).empty()) {
                Stop(Here(), "Text in <" + stack_.back().name + ">, wo nur Elemente stehen");
            }
            return;
        }
        if (text_.size() + text.size() > kMaxValue) {
            Stop(stack_.back().place, "Der Wert in <" + stack_.back().name + "> ist länger als " +
                                          std::to_string(kMaxValue) + " Zeichen");
            return;
        }
        text_ += text;
    }

    // The name passed by expat is not needed: it has already matched the tags, so the ending
    // element is the top of the stack.
    void End(std::string_view) {
        if (Failed()) {
            return;
        }
        const Frame frame = std::move(stack_.back());
        // The frame is taken off before its value is handled, so the top of the stack is now its
        // parent. A value always has one, since the root is itself a container.
        stack_.pop_back();
        if (const Content* content = ContentOf(frame.name)) {
            // Only presence is checked here. An empty <label></label> counts as present; whether
            // an empty value is allowed is decided when the value is read.
            for (const std::string_view required : content->required) {
                if (!frame.seen.contains(std::string(required))) {
                    Stop(Here(), "In <" + frame.name + "> fehlt <" + std::string(required) + ">");
                    return;
                }
            }
            Close(frame);
            return;
        }
        Value(frame, stack_.back().name);
    }

    // A container closed: what it held is complete.
    void Close(const Frame& frame) {
        if (frame.name == "player") {
            ClosePlayer(frame);
        } else if (frame.name == "game") {
            CloseGame(frame);
        } else if (frame.name == "tournament") {
            // Both dates can be dereferenced without a test: they are required elements, whose
            // presence End has just checked, and an invalid date would have set the error that
            // makes End return early. Equal dates are allowed, for a tournament of one day.
            if (DateKey(*file_.startDay) > DateKey(*file_.endDay)) {
                Stop(endDatePlace_, "Das Turnierende " + GermanDate(*file_.endDay) +
                                        " liegt vor dem Beginn " + GermanDate(*file_.startDay));
            }
        } else if (frame.name == "players" && players_.size() < 2) {
            Stop(frame.place, "Eine Turniermeldung nennt mindestens zwei Spieler");
        }
    }

    void ClosePlayer(const Frame& frame) {
        TrfPlayer& p = player_;
        p.surname = surname_.value_or("");
        p.forename = forename_.value_or("");
        p.computer = p.surname == kComputerName || p.forename == kComputerName;
        if (p.computer) {
            p.name = std::string(kComputerName);
        } else if (p.surname.empty() || p.forename.empty() || p.surname == p.forename) {
            // A player with only one name is either left with an empty part or has the same name
            // in both, as SplitName in the writer puts it. Either way the name appears once,
            // without a comma.
            p.name = p.surname.empty() ? p.forename : p.surname;
        } else {
            p.name = p.surname + ", " + p.forename;
        }
        if (p.name.empty()) {
            Stop(frame.place, "Der Spieler " + std::to_string(p.startNumber) + " hat keinen Namen");
            return;
        }
        // A missing year of birth is only a notice, which is why the table does not list it as
        // required; a report without it can still be read. A computer needs none.
        if (!frame.seen.contains("dobYear") && !p.computer) {
            file_.notices.push_back(base::AtPlace(
                fileName_, frame.place.line, frame.place.column,
                "Spieler " + std::to_string(p.startNumber) + " " + p.name +
                    ": das Geburtsjahr (dobYear) fehlt, das die Turniermeldung verlangt"));
        }
        // players_ and numberPlaces_ grow together, so the same index means the same player in
        // both. Finish relies on that to point at a duplicate number.
        players_.emplace_back(std::move(p), playerPlace_);
        numberPlaces_.push_back(numberPlace_);
    }

    void CloseGame(const Frame& frame) {
        Game& g = game_;
        const bool hasWhite = frame.seen.contains("tournamentPlayerNumberWhite");
        const bool hasBlack = frame.seen.contains("tournamentPlayerNumberBlack");
        // Equality means both or neither. With a number and no flag the two values differ and the
        // side is fine; with both elements, or with none, they are equal and the game is refused.
        if (hasWhite == g.noneWhite || hasBlack == g.noneBlack) {
            Stop(Here(), std::string("In <game> muss genau eins von ") +
                             (hasWhite == g.noneWhite
                                  ? "<tournamentPlayerNumberWhite> und <noneWhitePlayer>"
                                  : "<tournamentPlayerNumberBlack> und <noneBlackPlayer>") +
                             " stehen");
            return;
        }
        if (g.noneWhite && g.noneBlack) {
            Stop(g.place, "Eine Partie ohne Spieler (noneWhitePlayer und noneBlackPlayer)");
            return;
        }
        // Both numbers are present only when neither side is empty, so a bye never reaches the
        // comparison.
        if (g.white && g.black && *g.white == *g.black) {
            Stop(g.blackPlace,
                 "Der Spieler " + std::to_string(*g.white) + " spielt gegen sich selbst");
            return;
        }
        // Half points keep the sum in whole numbers. "0.5" and "0.5" give 1 + 1 = 2 and pass, "1"
        // and "0.5" give 3 and are refused. "+" and "-" count 0 because they are not played
        // points.
        const auto played = [](const std::string& p) {
            return p == "1" ? 2 : p == "0.5" ? 1 : 0;  // in half points
        };
        if (played(g.pointWhite) + played(g.pointBlack) > 2) {
            Stop(g.pointBlackPlace, "Die gespielten Punkte " + g.pointWhite + " und " +
                                        g.pointBlack + " ergeben zusammen mehr als 1");
            return;
        }
        games_.push_back(std::move(g));
    }

    // The parent's name picks the group, because the value's name alone does not say where it
    // belongs. The lambdas share the trimmed text and the element's place, so each reader of a
    // value reports an error in the same form. They do not throw: after a bad value something is
    // still stored, which does no harm since the parse is already stopped and Read will throw.
    void Value(const Frame& frame, const std::string& parent) {
        const std::string& name = frame.name;
        const std::string_view text = base::Trim(text_);
        const Place& at = frame.place;
        const auto bad = [&](const std::string& expected) {
            Stop(at, "Ungültiger Wert " + Quoted(text) + " in <" + name + "> (erwartet " +
                         expected + ")");
        };
        const auto number = [&](std::int64_t min, std::int64_t max) -> std::optional<int> {
            const auto v = Integer(text, min, max);
            if (!v) {
                bad("eine ganze Zahl von " + std::to_string(min) + " bis " + std::to_string(max));
                return std::nullopt;
            }
            return static_cast<int>(*v);
        };
        const auto date = [&]() -> std::optional<Date> {
            const auto d = ParseIsoDate(text);
            if (!d) {
                bad("ein Datum JJJJ-MM-TT");
            }
            return d;
        };
        const auto uuid = [&]() {
            if (!IsUuid(text)) {
                bad("eine UUID wie 01234567-89ab-cdef-0123-456789abcdef");
            }
            return std::string(text);
        };
        if (parent == "header") {
            ReportFields& r = Report();
            if (name == "creationDate") {
                r.creationDate = text;
            } else if (name == "sender") {
                r.sender = text;
                file_.arbiter = text;  // written again as the sender, as TRF's 102 is
            } else if (name == "system") {
                r.system = text;
            } else {
                // Only fileUUID is left at this point, as Start admits no other child of <header>.
                // The closing branches of TournamentValue and GameValue rest on the same rule, so
                // a child added to the table also needs its own branch there.
                r.fileUuid = uuid();
            }
        } else if (parent == "tournament") {
            TournamentValue(name, text, at, number, date, uuid, bad);
        } else if (parent == "player") {
            PlayerValue(name, text, at, number, bad);
        } else if (parent == "game") {
            GameValue(name, text, at, number, date, bad);
        }
    }

    ReportFields& Report() {
        if (!file_.report) {
            file_.report.emplace();
        }
        return *file_.report;
    }

    template <typename Number, typename DateOf, typename Uuid, typename Bad>
    void TournamentValue(const std::string& name, std::string_view text, const Place& at,
                         Number number, DateOf date, Uuid uuid, Bad bad) {
        ReportFields& r = Report();
        if (name == "tournamentUUID") {
            r.tournamentUuid = uuid();
        } else if (name == "label") {
            file_.name = text;
        } else if (name == "tournamentType") {
            static constexpr std::array<std::string_view, 12> kTypes = {
                "SR", "SW", "SC", "TR", "TW", "TC", "SR-H", "SW-H", "SC-H", "TR-H", "TW-H", "TC-H"};
            if (std::find(kTypes.begin(), kTypes.end(), text) == kTypes.end()) {
                bad("SR, SW, SC, TR, TW, TC, jeweils auch mit -H");
            }
            file_.type = text;
        } else if (name == "timecontrol") {
            file_.timeControl = text;
        } else if (name == "rounds") {
            // The 0 stands in only after an error. In a report that passes, the value lies between
            // 1 and 999, and Finish compares every game's round with it.
            file_.rounds = number(1, 999).value_or(0);
        } else if (name == "startDate") {
            file_.startDay = date();
        } else if (name == "endDate") {
            file_.endDay = date();
            endDatePlace_ = at;
        } else if (name == "location") {
            file_.place = text;
        } else if (name == "url") {
            r.url = text;
        } else if (name == "notes") {
            r.notes = text;
        } else {
            r.ageClass = text;
        }
    }

    template <typename Number, typename Bad>
    void PlayerValue(const std::string& name, std::string_view text, const Place& at, Number number,
                     Bad bad) {
        TrfPlayer& p = player_;
        if (name == "tournamentPlayerNumber") {
            p.startNumber = number(1, 999999).value_or(0);
            numberPlace_ = at;
        } else if (name == "dsbId") {
            if (text.empty()) {
                bad("die Kennung der Person; ohne sie fehlt das Element");
            }
            p.dsbId = text;
        } else if (name == "surname") {
            // Names are kept aside until the player closes, since the display name and the mark
            // for a computer depend on both and the two may come in either order.
            surname_ = std::string(text);
        } else if (name == "forename") {
            forename_ = std::string(text);
        } else if (name == "dobYear") {
            // A year may carry a zone like a date, so "1998Z" is read as 1998. Exactly four digits
            // must remain, which also keeps std::stoi from failing.
            const std::string_view year = WithoutZone(text);
            if (year.size() != 4 || !Digits(year)) {
                bad("ein Jahr JJJJ");
                return;
            }
            p.birthYear = std::stoi(std::string(year));
        } else if (name == "dobDate") {
            const auto d = ParseIsoDate(text);
            if (!d) {
                bad("ein Datum JJJJ-MM-TT");
                return;
            }
            p.birthDate = IsoDate(*d);
        } else if (name == "vkz") {
            if (text.size() != 5 || !std::all_of(text.begin(), text.end(), [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z');
                })) {
                bad("fünf Buchstaben oder Ziffern");
            }
            p.vkz = text;
        } else if (name == "numberClubMember") {
            p.clubNumber = number(1, 99999);
        } else if (name == "club") {
            p.club = text;
        } else if (name == "fideId") {
            // The upper limit has 14 digits, so it stays within what Integer can read; the writer
            // leaves out longer IDs by the same measure.
            const auto id = Integer(text, 1, 99999999999999);
            if (!id) {
                // The second call accepts only zero in whatever spelling, "0" or "000". That gives
                // an empty or zero ID its own message, apart from one that is no number at all.
                Stop(at, text.empty() || Integer(text, 0, 0)
                             ? "Leere FIDE-ID oder 0 in <fideId>: ohne FIDE-ID fehlt das Element"
                             : "Ungültige FIDE-ID " + Quoted(text) + " in <fideId>");
                return;
            }
            // Written back from the number, so leading zeros and a plus sign disappear: "0012345"
            // becomes "12345".
            p.fideId = std::to_string(*id);
        } else if (name == "fideRating") {
            p.fideRating = number(1, 5000);
        } else if (name == "sex") {
            if (text != "m" && text != "w") {
                bad("m oder w");
            }
            p.sex = text;
        }
    }

    template <typename Number, typename DateOf, typename Bad>
    void GameValue(const std::string& name, std::string_view text, const Place& at, Number number,
                   DateOf date, Bad bad) {
        Game& g = game_;
        const auto flag = [&]() {
            // An element saying "false" is refused: the flag is given by the element being there,
            // and a side with a player leaves it out.
            if (text != "true" && text != "1") {
                bad("true");
            }
            return true;
        };
        const auto points = [&]() {
            if (text != "0" && text != "0.5" && text != "1" && text != "+" && text != "-") {
                bad("0, 0.5, 1, + oder -");
            }
            return std::string(text);
        };
        if (name == "round") {
            g.round = number(1, 999).value_or(0);
            g.roundPlace = at;
        } else if (name == "date") {
            g.date = date();
            g.datePlace = at;
        } else if (name == "tournamentPlayerNumberWhite") {
            g.white = number(1, 999999);
            g.whitePlace = at;
        } else if (name == "tournamentPlayerNumberBlack") {
            g.black = number(1, 999999);
            g.blackPlace = at;
        } else if (name == "noneWhitePlayer") {
            g.noneWhite = flag();
        } else if (name == "noneBlackPlayer") {
            g.noneBlack = flag();
        } else if (name == "pointWhite") {
            g.pointWhite = points();
        } else {
            g.pointBlack = points();
            g.pointBlackPlace = at;
        }
    }

    // The player's result code of a game: his own points, and whether there is a rated game.
    static char Code(const std::string& points, bool opponent, bool computer) {
        if (!opponent) {
            return points == "1" ? 'U' : points == "0.5" ? 'H' : points == "0" ? 'Z' : points[0];
        }
        if (computer) {
            return points == "1" || points == "+" ? '+' : '-';
        }
        return points == "1" ? '1' : points == "0.5" ? '=' : points[0];
    }

    // The checks that need every player: numbers once, games naming players, rounds, dates.
    void Finish() {
        std::map<int, std::size_t> byNumber;
        for (std::size_t i = 0; i < players_.size(); ++i) {
            const int number = players_[i].first.startNumber;
            // emplace leaves an existing entry alone, so on a duplicate "it" points at the first
            // player with that number, whose line the message names.
            const auto [it, added] = byNumber.emplace(number, i);
            if (!added) {
                Fail(numberPlaces_[i], "Die Teilnehmernummer " + std::to_string(number) +
                                           " steht schon in Zeile " +
                                           std::to_string(players_[it->second].second.line));
            }
        }
        for (const Game& g : games_) {
            for (const auto& [number, place] :
                 {std::pair{g.white, g.whitePlace}, std::pair{g.black, g.blackPlace}}) {
                if (number && !byNumber.contains(*number)) {
                    Fail(place, "Die Partie nennt die Teilnehmernummer " + std::to_string(*number) +
                                    ", die kein Spieler hat");
                }
            }
            if (g.round > file_.rounds) {
                Fail(g.roundPlace, "Runde " + std::to_string(g.round) + " liegt über den " +
                                       std::to_string(file_.rounds) + " Runden des Turniers");
            }
            // Both ends of the tournament count as inside. A game without a date passes.
            if (g.date && (DateKey(*g.date) < DateKey(*file_.startDay) ||
                           DateKey(*g.date) > DateKey(*file_.endDay))) {
                Fail(g.datePlace,
                     "Das Spieldatum " + GermanDate(*g.date) + " liegt außerhalb des Turniers (" +
                         GermanDate(*file_.startDay) + " bis " + GermanDate(*file_.endDay) + ")");
            }
        }
        // The order is kept and the file starts without players, so the indices in byNumber now
        // hold for file_.players as well.
        for (auto& [p, place] : players_) {
            file_.players.push_back(std::move(p));
        }
        for (const Game& g : games_) {
            // Each game is entered once per side, with the opponent and the points seen from that
            // side. A bye makes one entry, with opponent 0, since the empty side returns at once.
            const auto side = [&](const std::optional<int>& self, const std::optional<int>& other,
                                  const std::string& points, char colour) {
                if (!self) {
                    return;
                }
                TrfPlayer& p = file_.players[byNumber.at(*self)];
                const bool computer =
                    p.computer || (other && file_.players[byNumber.at(*other)].computer);
                TrfRound r;
                r.number = g.round;
                r.opponent = other.value_or(0);
                r.colour = colour;
                r.result = Code(points, other.has_value(), computer);
                r.date = g.date;
                p.rounds.push_back(r);
            };
            side(g.white, g.black, g.pointWhite, 'w');
            side(g.black, g.white, g.pointBlack, 'b');
        }
        for (TrfPlayer& p : file_.players) {
            // Games may stand in any order in the report, but the filling below needs ascending
            // rounds. The stable sort keeps entries of the same round as they were read.
            std::stable_sort(
                p.rounds.begin(), p.rounds.end(),
                [](const TrfRound& a, const TrfRound& b) { return a.number < b.number; });
            // Blank entries for the rounds without a game, as a TRF line has them.
            std::vector<TrfRound> rounds;
            const auto blank = [&] {
                TrfRound r;
                r.number = static_cast<int>(rounds.size()) + 1;
                return r;
            };
            for (const TrfRound& r : p.rounds) {
                // With games in rounds 2 and 4 of 5, a blank 1 goes before round 2 and a blank 3
                // before round 4; the loop after this one then adds 5.
                while (static_cast<int>(rounds.size()) + 1 < r.number) {
                    rounds.push_back(blank());
                }
                rounds.push_back(r);
            }
            while (static_cast<int>(rounds.size()) < file_.rounds) {
                rounds.push_back(blank());
            }
            p.rounds = std::move(rounds);
            // The federation's ID (else club code and number) is the national ID the lists know.
            std::string id = p.dsbId;
            // Club code and membership number are useful only together, for example "C0327-1044",
            // the form the writer takes apart again.
            if (id.empty() && !p.vkz.empty() && p.clubNumber) {
                id = p.vkz + "-" + std::to_string(*p.clubNumber);
            }
            if (!id.empty()) {
                file_.nationalRatings.push_back({p.line, "GER", p.startNumber, std::nullopt, id});
            }
        }
    }

    XML_Parser parser_;
    std::string_view fileName_;
    TrfFile& file_;
    std::string error_;
    Place errorPlace_;
    bool sawRoot_ = false;
    std::vector<Frame> stack_;
    // The text of the value now open. A container's end leaves it as it is, which is harmless
    // because the next opening tag clears it.
    std::string text_;
    TrfPlayer player_;
    Place playerPlace_;
    Place numberPlace_;
    std::optional<std::string> surname_;
    std::optional<std::string> forename_;
    std::vector<std::pair<TrfPlayer, Place>> players_;
    std::vector<Place> numberPlaces_;
    Game game_;
    std::vector<Game> games_;
    Place endDatePlace_;
};

}  // namespace

// Only a glance at the first characters, not a check of the document. A UTF-8 byte order mark is
// skipped, and white space before the first "<" is allowed.
bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // After the two bytes of the mark, "<" is the pair 3C 00 in little-endian order and 00 3C
        // in big-endian order, so it shows up at index 2 or at index 3.
        return bytes.size() >= 4 && (bytes[2] == '<' || bytes[3] == '<');  // UTF-16
    }
    bytes = base::Trim(bytes);
    return !bytes.empty() && bytes.front() == '<';
}

bool IsUuid(std::string_view text) {
    // 32 hexadecimal digits and four hyphens make 36 characters. Upper and lower case are
    // accepted; version and variant bits are not looked at.
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

TrfFile ReadDsbReport(std::string_view bytes, std::string_view fileName) {
    TrfFile file;
    file.fileName = std::string(fileName);
    // Marks the file as coming from a report even if the header is missing. The writer tests this
    // to decide whether to pass on the url, the notes, the age class and the full dates of birth.
    file.report.emplace();
    Reader reader(fileName, file);
    reader.Read(bytes);
    return file;
}

}  // namespace pavona::tournament
