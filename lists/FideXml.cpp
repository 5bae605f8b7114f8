// FIDE's XML list, streamed with expat: <playerslist> of <player> elements with one child per
// value. A document type declaration (and with it every entity) is refused: the list has none,
// and so no entity can be expanded into gigabytes.
#include <expat.h>

#include <array>
#include <charconv>
#include <cstring>
#include <exception>

#include "engine/Utf8.h"
#include "lists/Readers.h"
#include "tournament/Errors.h"

namespace pavona::lists {

using auswertung::InputError;
using auswertung::Quoted;

namespace {

constexpr std::size_t kMaxValue = 4096;

enum class Child { None, FideId, Name, Country, Sex, Title, Rating, K, Birthday, Flag, Other };

Child ChildOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Child>, 9> kChildren = {{
        {"fideid", Child::FideId},
        {"name", Child::Name},
        {"country", Child::Country},
        {"sex", Child::Sex},
        {"title", Child::Title},
        {"rating", Child::Rating},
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

class XmlList {
  public:
    XmlList(Reader& reader, Sink& sink) : reader_(reader), sink_(sink) {
        parser_ = XML_ParserCreate(nullptr);
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlList::OnStart, &XmlList::OnEnd);
        XML_SetCharacterDataHandler(parser_, &XmlList::OnText);
        XML_SetStartDoctypeDeclHandler(parser_, &XmlList::OnDoctype);
        XML_SetUnknownEncodingHandler(parser_, &XmlList::OnEncoding, nullptr);
    }
    ~XmlList() { XML_ParserFree(parser_); }
    XmlList(const XmlList&) = delete;
    XmlList& operator=(const XmlList&) = delete;

    void Read() {
        for (;;) {
            void* buffer = XML_GetBuffer(parser_, kChunk);
            if (buffer == nullptr) {
                Fail("Nicht genug Speicher für die XML-Datei");
            }
            const std::size_t n = reader_.ReadRaw(static_cast<char*>(buffer), kChunk);
            if (XML_ParseBuffer(parser_, static_cast<int>(n), n == 0) != XML_STATUS_OK) {
                if (pending_) {
                    std::rethrow_exception(pending_);
                }
                if (!error_.empty()) {
                    Fail(error_);
                }
                Fail(std::string("Die XML-Datei ist fehlerhaft: ") +
                     German(XML_GetErrorCode(parser_)));
            }
            if (n == 0) {
                break;
            }
        }
        if (!sawList_) {
            Fail("Die XML-Datei enthält kein Element <playerslist>");
        }
    }

  private:
    static constexpr int kChunk = 1 << 20;

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputError(reader_.fileName(), static_cast<int>(XML_GetCurrentLineNumber(parser_)),
                         static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1, message);
    }

    static std::string German(XML_Error code) {
        switch (code) {
            case XML_ERROR_NO_MEMORY:
                return "nicht genug Speicher";
            case XML_ERROR_SYNTAX:
                return "Syntaxfehler";
            case XML_ERROR_NO_ELEMENTS:
                return "kein Element";
            case XML_ERROR_INVALID_TOKEN:
                return "ungültiges Zeichen";
            case XML_ERROR_UNCLOSED_TOKEN:
                return "unvollständiges Element (die Datei endet mitten darin)";
            case XML_ERROR_PARTIAL_CHAR:
                return "unvollständiges Zeichen";
            case XML_ERROR_TAG_MISMATCH:
                return "schließendes Element passt nicht zum öffnenden";
            case XML_ERROR_DUPLICATE_ATTRIBUTE:
                return "doppeltes Attribut";
            case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
                return "Text nach dem Ende des Dokuments";
            case XML_ERROR_UNDEFINED_ENTITY:
                return "unbekannte Entität";
            case XML_ERROR_UNKNOWN_ENCODING:
            case XML_ERROR_INCORRECT_ENCODING:
                return "unbekannte oder falsche Zeichenkodierung";
            case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
                return "Entitäten würden zu viel Text ergeben";
            default:
                return std::string("Fehler ") + std::to_string(static_cast<int>(code)) + " (" +
                       XML_ErrorString(code) + ")";
        }
    }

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
        std::string lower(name);
        for (char& c : lower) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (lower != "windows-1252" && lower != "cp1252") {
            return XML_STATUS_ERROR;
        }
        for (int b = 0; b < 256; ++b) {
            const auto c = text::FromCp1252(static_cast<unsigned char>(b));
            info->map[b] = c ? static_cast<int>(*c) : 0xFFFD;
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    void Start(std::string_view name) {
        ++depth_;
        if (depth_ == 1) {
            if (name != "playerslist") {
                Stop("Das Wurzelelement ist <" + std::string(name) + ">, nicht <playerslist>");
            }
            sawList_ = true;
        } else if (depth_ == 2) {
            if (name == "player") {
                record_.player = Player{};
                record_.player.source = Source::Fide;
                inPlayer_ = true;
            }
        } else if (depth_ == 3 && inPlayer_) {
            child_ = ChildOf(name);
            value_.clear();
        }
    }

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
        if (depth_ == 3 && inPlayer_) {
            if (child_ != Child::None && child_ != Child::Other) {
                Store(name);
            }
            child_ = Child::None;
        } else if (depth_ == 2 && inPlayer_) {
            inPlayer_ = false;
            Finish();
        }
        --depth_;
    }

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
    std::optional<int> Int(std::string_view name) {
        const auto value = Number(name, 9999);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    std::string_view Trimmed() const {
        std::string_view text = value_;
        while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) {
            text.remove_prefix(1);
        }
        while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) {
            text.remove_suffix(1);
        }
        return text;
    }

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
            case Child::K:
                p.fideK = Int(name);
                if (p.fideK == 0) {
                    p.fideK.reset();
                }
                break;
            case Child::Birthday:
                p.birthYear = Int(name);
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

    void Finish() {
        Player& p = record_.player;
        if (!p.fideId) {
            Stop("Ein Spieler ohne <fideid>");
            return;
        }
        p.id = std::to_string(*p.fideId);
        p.active = p.flags.find('i') == std::string::npos;
        const std::size_t comma = p.name.find(',');
        const std::string_view name = p.name;
        const auto trim = [](std::string_view t) {
            while (!t.empty() && t.front() == ' ') {
                t.remove_prefix(1);
            }
            while (!t.empty() && t.back() == ' ') {
                t.remove_suffix(1);
            }
            return std::string(t);
        };
        record_.surname = trim(name.substr(0, comma));
        record_.given = comma == std::string::npos ? std::string() : trim(name.substr(comma + 1));
        try {
            sink_.Add(record_, static_cast<int>(XML_GetCurrentLineNumber(parser_)));
        } catch (...) {
            // Not through the C parser: kept and thrown again once expat has returned.
            pending_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    Reader& reader_;
    Sink& sink_;
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    bool sawList_ = false;
    bool inPlayer_ = false;
    Child child_ = Child::None;
    std::string value_;
    Record record_;
    std::string error_;
    std::exception_ptr pending_;
};

}  // namespace

void ReadFideXml(Reader& reader, Sink& sink) {
    XmlList list(reader, sink);
    list.Read();
}

}  // namespace pavona::lists
