#include "settings/IniText.h"

#include <algorithm>

namespace pavona::settings::ini {

namespace {

// Marks a byte that starts no valid UTF-8 sequence; lies above every real character.
constexpr char32_t kInvalidBase = 0x110000;

// The character at i (advancing i), or kInvalidBase + byte for a byte that starts no valid
// sequence (overlong forms and surrogates included).
char32_t NextChar(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1Fu, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0Fu, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07u, min = 0x10000;
    }
    bool ok = len != 0 && i + len <= s.size();
    for (std::size_t j = 1; ok && j < len; ++j) {
        const auto b = static_cast<unsigned char>(s[i + j]);
        ok = (b & 0xC0) == 0x80;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
        i += len;
        return cp;
    }
    ++i;
    return kInvalidBase + c;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined map to the C1 controls.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t FromCp1252(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
}

// Lower case for ASCII and the Latin letters with accents and umlauts (Latin-1, Latin
// Extended-A, the Romanian comma letters, capital sharp s).
char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c == 0x1E9E) {
        return 0xDF;
    }
    const bool even = c % 2 == 0;
    if ((c >= 0x100 && c <= 0x12F && even) || (c >= 0x132 && c <= 0x137 && even) ||
        (c >= 0x139 && c <= 0x148 && !even) || (c >= 0x14A && c <= 0x177 && even) ||
        (c >= 0x179 && c <= 0x17E && !even) || (c >= 0x218 && c <= 0x21B && even)) {
        return c + 1;
    }
    return c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

enum class Kind { Section, Key, Other };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;   // normalized
    std::string_view value;  // trimmed, keys only
};

Parsed Classify(std::string_view text) {
    const std::string_view t = TrimBlanks(text);
    if (t.empty() || t.front() == ';') {
        return {};
    }
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {Kind::Section, NormalizeName(t.substr(1, close - 1)), {}};
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    const std::string_view key = NormalizeName(text.substr(0, eq));
    if (key.empty()) {
        return {};
    }
    return {Kind::Key, key, TrimBlanks(text.substr(eq + 1))};
}

// A value stays on its one line and in UTF-8, whatever the caller hands over.
std::string OneLine(std::string_view text) {
    std::string s = ToValidUtf8(text);
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (NextChar(text, i) >= kInvalidBase) {
            return false;
        }
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextChar(text, i);
        if (c >= kInvalidBase) {
            AppendUtf8(out, FromCp1252(static_cast<unsigned char>(c - kInvalidBase)));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

std::string_view CutChars(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        NextChar(text, i);
    }
    return text.substr(0, i);
}

std::string_view NormalizeName(std::string_view name) {
    return TrimBlanks(CutChars(TrimBlanks(name), kMaxNameChars));
}

bool CanHoldSection(std::string_view section) {
    const std::string_view name = NormalizeName(section);
    return !name.empty() && name.find_first_of("]\r\n") == std::string_view::npos;
}

bool CanHoldKey(std::string_view key) {
    const std::string_view name = NormalizeName(key);
    return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos &&
           name.front() != '[' && name.front() != ';';
}

bool NamesEqual(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextChar(a, i)) != FoldCase(NextChar(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

Document Document::Parse(std::string_view bytes) {
    Document doc;
    if (bytes.starts_with(kBom)) {
        doc.bom_ = kBom;
        bytes.remove_prefix(kBom.size());
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto nl = bytes.find('\n', start);
        std::string_view content;
        std::string_view eol;
        if (nl == std::string_view::npos) {
            content = bytes.substr(start);
            start = bytes.size();
        } else {
            content = bytes.substr(start, nl - start);
            eol = kLf;
            if (content.ends_with('\r')) {
                content.remove_suffix(1);
                eol = kCrLf;
            }
            start = nl + 1;
        }
        doc.lines_.push_back(
            {IsValidUtf8(content) ? std::string(content) : ToValidUtf8(content), eol});
    }
    return doc;
}

std::string Document::Text() const {
    std::size_t size = bom_.size();
    for (const auto& line : lines_) {
        size += line.text.size() + line.eol.size();
    }
    std::string out;
    out.reserve(size);
    out += bom_;
    for (const auto& line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

std::optional<std::size_t> Document::FindSection(std::string_view section) const {
    const std::string name = ToValidUtf8(NormalizeName(section));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind == Kind::Section && NamesEqual(p.name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t Document::SectionEnd(std::size_t header) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (Classify(lines_[i].text).kind == Kind::Section) {
            return i;
        }
    }
    return lines_.size();
}

std::optional<std::size_t> Document::FindKey(std::size_t header, std::string_view key) const {
    const std::string name = ToValidUtf8(NormalizeName(key));
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind == Kind::Section) {
            break;
        }
        if (p.kind == Kind::Key && NamesEqual(p.name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> Document::Value(std::string_view section,
                                                std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) {
        return std::nullopt;
    }
    const auto line = FindKey(*header, key);
    if (!line) {
        return std::nullopt;
    }
    return Classify(lines_[*line].text).value;
}

std::vector<std::string> Document::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const auto header = FindSection(section);
    if (!header) {
        return keys;
    }
    for (std::size_t i = *header + 1; i < lines_.size(); ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind == Kind::Section) {
            break;
        }
        if (p.kind == Kind::Key) {
            keys.emplace_back(p.name);
        }
    }
    return keys;
}

bool Document::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = OneLine(NormalizeName(section));
    const std::string keyName = OneLine(NormalizeName(key));
    const std::string text = OneLine(value);

    const auto header = FindSection(sectionName);
    if (!header) {
        if (!lines_.empty() && lines_.back().eol.empty()) {
            lines_.back().eol = kCrLf;
        }
        lines_.push_back({"[" + sectionName + "]", kCrLf});
        lines_.push_back({keyName + "=" + text, kCrLf});
        return true;
    }
    if (const auto found = FindKey(*header, keyName)) {
        std::string& line = lines_[*found].text;
        if (Classify(line).value == TrimBlanks(text)) {
            return false;
        }
        // The key keeps its spelling as the file has it.
        const std::string spelling(TrimBlanks(std::string_view(line).substr(0, line.find('='))));
        line = spelling + "=" + text;
        return true;
    }
    // At the end of the section's content, before the blank lines that part it from the next.
    std::size_t at = SectionEnd(*header);
    while (at > *header + 1 && TrimBlanks(lines_[at - 1].text).empty()) {
        --at;
    }
    if (lines_[at - 1].eol.empty()) {
        lines_[at - 1].eol = kCrLf;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {keyName + "=" + text, kCrLf});
    return true;
}

bool Document::RemoveKey(std::string_view section, std::string_view key) {
    const auto header = FindSection(section);
    if (!header) {
        return false;
    }
    const auto found = FindKey(*header, key);
    if (!found) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*found));
    return true;
}

}  // namespace pavona::settings::ini
