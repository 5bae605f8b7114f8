// FIDE's XML list, streamed with expat: <playerslist> of <player> elements with one child per
// value. A document type declaration (and with it every entity) is refused: the list has none,
// and so no entity can be expanded into gigabytes.
//
// The list is several hundred MB, and expat reads it at some 70 MB/s: it is cut after a
// </player> into blocks of a few MB, each parsed by a parser of its own in a thread of its own
// (the later ones inside a <playerslist> of their own), and the blocks' players are handed on
// in the file's order. Memory stays bounded by the blocks under way.
#include <expat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "base/Text.h"
#include "base/Utf8.h"
#include "base/Xml.h"
#include "lists/Readers.h"

namespace pavona::lists {

using base::InputError;
using base::Quoted;

namespace {

// Limit in bytes for one collected value, checked before each append, so an element that does not
// close cannot gather text without bound.
constexpr std::size_t kMaxValue = 4096;

// None means that no child of a player is open. Other is an element missing from the table in
// ChildOf: its text is not collected and nothing is stored for it.
enum class Child {
    None,
    FideId,
    Name,
    Country,
    Sex,
    Title,
    WomenTitle,
    Rating,
    Rapid,
    Blitz,
    K,
    Birthday,
    Flag,
    Other
};

// The comparison is exact, case included, so <Rating> would be Other. An unknown element is passed
// over, not refused, so a new column in the list does not stop the import.
Child ChildOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Child>, 12> kChildren = {{
        {"fideid", Child::FideId},
        {"name", Child::Name},
        {"country", Child::Country},
        {"sex", Child::Sex},
        {"title", Child::Title},
        {"w_title", Child::WomenTitle},
        {"rating", Child::Rating},
        {"rapid_rating", Child::Rapid},
        {"blitz_rating", Child::Blitz},
        {"k", Child::K},
        {"birthday", Child::Birthday},
        {"flag", Child::Flag},
    }};
    for (const auto& [known, child] : kChildren) {
        if (known == name) {
            return child;
        }
    }
    return Child::Other;
}

// Put around the blocks that lack them: a block after the first gets kRoot in front, a block
// before the last gets kRootEnd behind, so that each parser sees one complete document. kRoot must
// hold no line end, or the line numbers computed in Line() would shift.
constexpr std::string_view kRoot = "<playerslist>";
constexpr std::string_view kRootEnd = "</playerslist>";

// One block of the file and what its parse gave.
struct Block {
    std::string bytes;
    int firstLine = 1;  // the file's line the block starts in
    bool first = false;
    bool last = false;
    // Each record with the file's line of its </player>. Players read before an error stay here,
    // and ReadFideXml hands them on before it throws that error.
    std::vector<std::pair<Record, int>> players;
    std::exception_ptr error;
};

// Parses one block. Expat calls the static functions, which pass on to the object given as user
// data; depth_ tells where a call falls: 1 is the root, 2 a player, 3 a value. Start opens a
// value, Text gathers it, End has Store put it into record_, and at </player> Finish completes the
// record and appends it to the block. The block and the file name are held by reference and must
// outlive the object.
class XmlList {
  public:
    XmlList(Block& block, const std::string& fileName, const std::string& encoding)
        : block_(block), fileName_(fileName) {
        // A name given here takes precedence over the document's own declaration. Later blocks
        // carry no declaration, so without it they would be read as UTF-8; nullptr leaves the
        // choice to expat.
        parser_ = XML_ParserCreate(encoding.empty() ? nullptr : encoding.c_str());
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlList::OnStart, &XmlList::OnEnd);
        XML_SetStartDoctypeDeclHandler(parser_, &XmlList::OnDoctype);
        XML_SetUnknownEncodingHandler(parser_, &XmlList::OnEncoding, nullptr);
    }
    ~XmlList() { XML_ParserFree(parser_); }
    // Expat keeps the object's address as user data and the destructor frees the parser, so a copy
    // would free it a second time.
    XmlList(const XmlList&) = delete;
    XmlList& operator=(const XmlList&) = delete;

    // The root's start tag, the block and the root's end tag go to the same parser as one document
    // in up to three pieces. The last block brings the file's own </playerslist>, so there the
    // final call carries no bytes and only tells expat that the document is over.
    void Read() {
        if (!block_.first) {
            Parse(kRoot, false);
            // Set only once the root tag is parsed and cleared after the block, so that Fail
            // corrects columns just for the block's own bytes.
            prefix_ = static_cast<int>(kRoot.size());
        }
        Parse(block_.bytes, false);
        prefix_ = 0;
        Parse(block_.last ? std::string_view() : kRootEnd, true);
        if (!sawList_) {
            Fail("Die XML-Datei enthält kein Element <playerslist>");
        }
    }

  private:
    void Parse(std::string_view bytes, bool final) {
        if (XML_Parse(parser_, bytes.data(), static_cast<int>(bytes.size()), final) !=
            XML_STATUS_OK) {
            // After Stop, expat reports merely that it was aborted; the message kept in error_
            // says why and goes first.
            if (!error_.empty()) {
                Fail(error_);
            }
            Fail(std::string("Die XML-Datei ist fehlerhaft: ") + German(XML_GetErrorCode(parser_)));
        }
    }

    int Line() const {
        return block_.firstLine - 1 + static_cast<int>(XML_GetCurrentLineNumber(parser_));
    }

    [[noreturn]] void Fail(const std::string& message) const {
        // Expat counts columns from 0. Only the parser's first line has the inserted root tag
        // before it: there its column 20 becomes 21, less the 13 bytes of <playerslist> gives 8.
        int column = static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1;
        if (XML_GetCurrentLineNumber(parser_) == 1) {
            column = std::max(1, column - prefix_);
        }
        throw InputError(fileName_, Line(), column, message);
    }

    static std::string German(XML_Error code) {
        return code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH
                   ? "Entitäten würden zu viel Text ergeben"
                   : base::GermanXmlError(code);
    }

    // The callbacks report errors through here instead of throwing, because an exception must not
    // pass through expat's C code; Parse throws once XML_Parse has returned. Expat may still
    // deliver a callback after the stop, so the first message is kept.
    void Stop(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        XML_StopParser(parser_, XML_FALSE);
    }

    static void OnStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<XmlList*>(self)->Start(name);
    }
    static void OnEnd(void* self, const XML_Char* name) { static_cast<XmlList*>(self)->End(name); }
    static void OnText(void* self, const XML_Char* text, int length) {
        static_cast<XmlList*>(self)->Text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlList*>(self)->Stop(
            "Die XML-Datei enthält eine DOCTYPE-Deklaration; die FIDE-Liste hat keine");
    }
    // Windows-1252 beside the encodings expat knows itself.
    static int OnEncoding(void*, const XML_Char* name, XML_Encoding* info) {
        // Lower-cased by hand for ASCII only, so the result does not depend on the locale. With
        // any other encoding name the handler returns an error and the parse fails.
        std::string lower(name);
        for (char& c : lower) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (lower != "windows-1252" && lower != "cp1252") {
            return XML_STATUS_ERROR;
        }
        // Expat wants one code point for each of the 256 bytes. A byte without a character becomes
        // U+FFFD, so it spoils one letter and not the whole import.
        for (int b = 0; b < 256; ++b) {
            const auto c = text::FromCp1252(static_cast<unsigned char>(b));
            info->map[b] = c ? static_cast<int>(*c) : 0xFFFD;
        }
        // No byte starts a longer sequence in this encoding, so expat needs no conversion function
        // and no data for one.
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    void Start(std::string_view name) {
        // Counted for every element, known or not, and taken back in End; all the tests on depth_
        // rest on the two staying in step. Elements deeper than 3 change nothing else here.
        ++depth_;
        if (depth_ == 1) {
            if (name != "playerslist") {
                Stop("Das Wurzelelement ist <" + std::string(name) + ">, nicht <playerslist>");
            }
            sawList_ = true;
        } else if (depth_ == 2) {
            if (name == "player") {
                // Cleared for each player, or a value missing here would be taken over from the
                // player before. Surname and given name need no clearing, as Finish sets both.
                record_.player = Player{};
                record_.player.source = RatingSystem::Fide;
                inPlayer_ = true;
            }
        } else if (depth_ == 3 && inPlayer_) {
            child_ = ChildOf(name);
            value_.clear();
            if (child_ != Child::Other) {
                // Only the values wanted: the blanks between the elements cost no calls.
                XML_SetCharacterDataHandler(parser_, &XmlList::OnText);
            }
        }
    }

    // Expat may deliver one value in several pieces, for instance around &amp; or at the end of a
    // buffer, so the pieces are joined and only End treats the value as complete.
    void Text(std::string_view text) {
        if (child_ == Child::None || child_ == Child::Other) {
            return;
        }
        if (value_.size() + text.size() > kMaxValue) {
            Stop("Ein Wert ist länger als " + std::to_string(kMaxValue) + " Zeichen");
            return;
        }
        value_ += text;
    }

    void End(std::string_view name) {
        // Tested before depth_ is lowered, so the depth is still that of the element being closed,
        // the same number Start saw for it.
        if (depth_ == 3 && inPlayer_) {
            if (child_ != Child::None && child_ != Child::Other) {
                Store(name);
                XML_SetCharacterDataHandler(parser_, nullptr);
            }
            child_ = Child::None;
        } else if (depth_ == 2 && inPlayer_) {
            inPlayer_ = false;
            Finish();
        }
        --depth_;
    }

    // An empty value is no error and gives nothing. Otherwise the whole text must be a number from
    // 0 to max: "2400" passes, while "24x", "-5", "+5" and a number too large for 64 bits stop the
    // parse.
    std::optional<std::int64_t> Number(std::string_view name, std::int64_t max) {
        const std::string_view text = Trimmed();
        if (text.empty()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
            Stop(Quoted(text) + " in <" + std::string(name) + "> ist keine gültige Zahl");
            return std::nullopt;
        }
        return value;
    }
    // The limit of 9999 fits ratings, K and birth years alike and makes the narrowing to int
    // lossless.
    std::optional<int> Int(std::string_view name) {
        const auto value = Number(name, 9999);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    std::string_view Trimmed() const { return base::Trim(value_); }

    // Called at the end tag of a known child, with value_ complete. A child that occurs twice
    // overwrites its first value.
    void Store(std::string_view name) {
        Player& p = record_.player;
        switch (child_) {
            case Child::FideId:
                p.fideId = Number(name, 99999999999);
                break;
            case Child::Name:
                p.name = std::string(Trimmed());
                break;
            case Child::Country:
                p.federation = std::string(Trimmed());
                break;
            case Child::Sex:
                p.sex = std::string(Trimmed());
                break;
            case Child::Title:
                p.title = std::string(Trimmed());
                break;
            case Child::Rating:
                p.elo = Int(name);
                if (p.elo == 0) {
                    p.elo.reset();  // the XML writes 0 for no rating
                }
                break;
            case Child::WomenTitle:
                p.womenTitle = std::string(Trimmed());
                break;
            case Child::Rapid:
                p.rapid = Int(name);
                if (p.rapid == 0) {
                    p.rapid.reset();
                }
                break;
            case Child::Blitz:
                p.blitz = Int(name);
                if (p.blitz == 0) {
                    p.blitz.reset();
                }
                break;
            case Child::K:
                p.fideK = Int(name);
                if (p.fideK == 0) {
                    p.fideK.reset();
                }
                break;
            case Child::Birthday:
                p.birthYear = Int(name);
                // A birth year of 0 counts as unknown, like the zero ratings and K above.
                if (p.birthYear == 0) {
                    p.birthYear.reset();
                }
                break;
            case Child::Flag:
                p.flags = std::string(Trimmed());
                break;
            case Child::None:
            case Child::Other:
                break;
        }
    }

    // Runs at </player>, when all children are stored. The ID is required, since the entry's own
    // id is made from it; other values may be missing.
    void Finish() {
        Player& p = record_.player;
        if (!p.fideId) {
            Stop("Ein Spieler ohne <fideid>");
            return;
        }
        p.id = std::to_string(*p.fideId);
        // The flags may combine letters: "wi" is inactive, "w" and an empty flag are active.
        p.active = p.flags.find('i') == std::string::npos;
        const std::size_t comma = p.name.find(',');
        const std::string_view name = p.name;
        const auto trim = [](std::string_view t) { return std::string(base::Trim(t)); };
        // "Müller, Hans" is split at the first comma into "Müller" and "Hans". Without a comma,
        // substr takes the whole name as the surname and the given name stays empty.
        record_.surname = trim(name.substr(0, comma));
        record_.given = comma == std::string::npos ? std::string() : trim(name.substr(comma + 1));
        block_.players.emplace_back(record_, Line());
    }

    Block& block_;
    const std::string& fileName_;
    int prefix_ = 0;  // bytes put before the block's first line
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    bool sawList_ = false;
    bool inPlayer_ = false;
    Child child_ = Child::None;
    std::string value_;
    Record record_;
    std::string error_;
};

// The least number of new bytes read per round, 2 MB. A block may be larger or smaller, since it
// is cut at a player's end and takes along the rest of the round before.
constexpr std::size_t kBlockSize = 2 << 20;
// Once more than 64 MB are pending without a player's end, the file is refused, so a foreign file
// is not read into memory whole.
constexpr std::size_t kMaxBlock = 64 << 20;
// The closing bracket matters: it keeps the search from matching </playerslist>.
constexpr std::string_view kPlayerEnd = "</player>";

// The encoding the XML declaration names, for the parsers of the later blocks.
std::string DeclaredEncoding(std::string_view head) {
    if (!head.starts_with("<?xml")) {
        return "";
    }
    // Only the declaration itself is searched, so the word "encoding" further down in the file is
    // not taken for it.
    head = head.substr(0, head.find("?>"));
    const std::size_t at = head.find("encoding");
    if (at == std::string_view::npos) {
        return "";
    }
    const std::size_t open = head.find_first_of("\"'", at);
    if (open == std::string_view::npos) {
        return "";
    }
    // The value ends at the same kind of quote that opened it: encoding='windows-1252' gives
    // windows-1252. Without a closing quote no encoding is reported.
    const std::size_t close = head.find(head[open], open + 1);
    return close == std::string_view::npos ? ""
                                           : std::string(head.substr(open + 1, close - open - 1));
}

// Runs in a block's own thread. An exception is kept in the block instead of leaving through the
// future, so the players read before it are not lost.
void Parse(Block& block, const std::string& fileName, const std::string& encoding) {
    try {
        XmlList list(block, fileName, encoding);
        list.Read();
    } catch (...) {
        block.error = std::current_exception();
    }
    block.bytes = std::string();
}

}  // namespace

// The calling thread alone reads the file, cuts it and feeds the sink; only the parsing runs in
// other threads. Each round fills pending, cuts it behind the last complete player and leaves the
// rest for the next round.
void ReadFideXml(Reader& reader, Sink& sink) {
    // hardware_concurrency() may return 0 when the number is unknown, so at least one is assumed.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    // Holds the blocks in the file's order. It is declared before encoding and so destroyed after
    // it, which is why the futures' own waiting on destruction would come too late for threads
    // still reading encoding.
    std::deque<std::future<std::unique_ptr<Block>>> running;
    std::string encoding;
    std::string pending;
    constexpr std::size_t kReadSize = 256 << 10;
    const auto chunk = std::make_unique_for_overwrite<char[]>(kReadSize);
    int line = 1;
    bool first = true;
    bool end = false;
    // Takes the oldest block, waiting for it if need be. It leaves the queue before the sink is
    // called, so that a sink that throws leaves only futures that can still be waited for. Because
    // blocks come in order, the error thrown is the first one in the file.
    const auto handOn = [&] {
        auto block = running.front().get();
        running.pop_front();
        for (const auto& [record, at] : block->players) {
            sink.Add(record, at);
        }
        if (block->error) {
            std::rethrow_exception(block->error);
        }
    };
    try {
        while (!end) {
            const std::size_t before = pending.size();
            const std::size_t want = before + kBlockSize;
            while (pending.size() < want) {
                const std::size_t n = reader.ReadRaw(chunk.get(), kReadSize);
                if (n == 0) {
                    end = true;
                    break;
                }
                pending.append(chunk.get(), n);
            }
            std::size_t cut = pending.size();
            if (!end) {
                // Only the new bytes (and a tag's length before them) can hold a new end.
                const std::size_t from =
                    before > kPlayerEnd.size() ? before - kPlayerEnd.size() : 0;
                // With 2000 bytes pending before this round the search starts at 1991, so a tag
                // split between two rounds is found. The result counts from there and is shifted
                // back below.
                std::size_t at = std::string_view(pending).substr(from).rfind(kPlayerEnd);
                if (at != std::string::npos) {
                    at += from;
                }
                if (at == std::string::npos) {
                    if (pending.size() > kMaxBlock) {
                        throw InputError(reader.fileName(), line, 0,
                                         "Hier endet auf " + std::to_string(kMaxBlock >> 20) +
                                             " MB kein <player>-Element; so sieht die FIDE-Liste "
                                             "nicht aus");
                    }
                    continue;
                }
                cut = at + kPlayerEnd.size();
                // The line end goes with the block, so the next one starts at the beginning of a
                // line and its columns are right.
                if (cut < pending.size() && pending[cut] == '\n') {
                    ++cut;
                }
            }
            auto block = std::make_unique<Block>();
            // At the end of the file cut is the whole rest, including the root's end tag. If the
            // file breaks off before that tag, the last parser reports the error.
            block->bytes = pending.substr(0, cut);
            pending.erase(0, cut);
            block->firstLine = line;
            block->first = first;
            block->last = end;
            line += static_cast<int>(std::count(block->bytes.begin(), block->bytes.end(), '\n'));
            if (first) {
                // Set before the first thread starts and not changed afterwards, so the threads
                // may share it by reference without a lock.
                encoding = DeclaredEncoding(block->bytes);
                first = false;
            }
            running.push_back(std::async(std::launch::async,
                                         [&reader, &encoding, b = std::move(block)]() mutable {
                                             Parse(*b, reader.fileName(), encoding);
                                             return std::move(b);
                                         }));
            // Bounds the memory: with four workers, a fifth block makes the loop wait for the
            // oldest. Blocks at the front that are already done are handed on at once, without
            // waiting.
            while (running.size() > workers ||
                   (!running.empty() && running.front().wait_for(std::chrono::seconds(0)) ==
                                            std::future_status::ready)) {
                handOn();
            }
        }
        while (!running.empty()) {
            handOn();
        }
    } catch (...) {
        for (auto& future : running) {
            future.wait();  // the blocks' threads use the reader's name and the encoding
        }
        throw;
    }
}

}  // namespace pavona::lists
