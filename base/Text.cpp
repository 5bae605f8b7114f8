/*
 * Turns the bytes of a file into UTF-8 text, cuts it into numbered lines with addressable columns,
 * and offers the helpers that compare, measure and write such text. DecodeText comes first: it
 * settles the encoding and rejects NUL bytes, and SplitLines then works on its result. The
 * scanning functions step by Utf8Length and move on one byte where it returns 0, so broken input
 * cannot stall them. The remaining helpers keep no state and can be called in any order.
 */
#include "base/Text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/Errors.h"
#include "base/Utf8.h"

namespace pavona::base {

namespace {

using text::AppendUtf8;
using text::DecodeUtf8;
using text::FromCp1252;
using text::Utf8Length;

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Two bytes a step; an odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        char32_t c = static_cast<char32_t>(hi << 8 | lo);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const auto hi2 = static_cast<unsigned char>(bytes[bigEndian ? i + 2 : i + 3]);
            const auto lo2 = static_cast<unsigned char>(bytes[bigEndian ? i + 3 : i + 2]);
            const char32_t c2 = static_cast<char32_t>(hi2 << 8 | lo2);
            if (c2 >= 0xDC00 && c2 <= 0xDFFF) {
                // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D
                // << 10) + 0x200 = U+1F600. The extra step skips the second half.
                c = 0x10000 + ((c - 0xD800) << 10) + (c2 - 0xDC00);
                i += 2;
            } else {
                // Only the lone first half is replaced; the unit after it is decoded on its own in
                // the next round.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

void RejectNul(const std::string& text, std::string_view fileName) {
    const auto nul = text.find('\0');
    if (nul == std::string::npos) {
        return;
    }
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < nul; ++i) {
        // Counts line ends as SplitLines does: a CR before LF waits for the LF, so CRLF counts
        // once. Reading i + 1 stays inside the text because i is below the NUL's position.
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) {
            ++line;
            lineStart = i + 1;
        }
    }
    const TextLine upTo(line, text.substr(lineStart, nul - lineStart));
    throw InputError(fileName, line, upTo.length() + 1,
                     "Nullbyte gefunden; die Datei ist keine Textdatei");
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Latin-1 and Latin Extended-A letters to their plain letters, German umlauts spelled out.
std::string_view PlainLetters(char32_t c) {
    // These come before the tables, which hold one letter per character and would turn "ä" into
    // "a".
    switch (c) {
        case U'ä':
        case U'Ä':
        case U'æ':
        case U'Æ':
            return "ae";
        case U'ö':
        case U'Ö':
        case U'ø':
        case U'Ø':
        case U'œ':
        case U'Œ':
            return "oe";
        case U'ü':
        case U'Ü':
            return "ue";
        case U'ß':
            return "ss";
        default:
            break;
    }
    // Indexed by code point less 0xC0: "é" is U+00E9, position 41, an "e". The "?" marks the signs
    // × and ÷, which are no letters and give nothing.
    static constexpr std::string_view kLatin1 =  // U+00C0 .. U+00FF
        "aaaaaaaceeeeiiiidnooooo?ouuuuyts"
        "aaaaaaaceeeeiiiidnooooo?ouuuuyty";
    if (c >= 0xC0 && c <= 0xFF) {
        const std::string_view letter = kLatin1.substr(c - 0xC0, 1);
        return letter == "?" ? std::string_view() : letter;
    }
    static constexpr std::string_view kExtendedA =  // U+0100 .. U+017F
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooo"
        "rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    // A letter added or lost would shift all that follow, so the lengths are checked at compile
    // time.
    static_assert(kLatin1.size() == 64 && kExtendedA.size() == 128);
    if (c >= 0x100 && c <= 0x17F) {
        return kExtendedA.substr(c - 0x100, 1);
    }
    return {};
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = Utf8Length(bytes);
        if (n == 0) {
            return false;
        }
        bytes.remove_prefix(n);
    }
    return true;
}

std::string DecodeText(std::string_view bytes, std::string_view fileName) {
    std::string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // The result holds no surrogates and is valid UTF-8, so the Windows-1252 step below leaves
        // it alone.
        text = FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = std::string(bytes.substr(3));
    } else {
        text = std::string(bytes);
    }
    // All or nothing: one invalid byte makes the whole file Windows-1252, and valid sequences
    // elsewhere in it are then read byte by byte too.
    if (!IsValidUtf8(text)) {
        std::string converted;
        converted.reserve(text.size() + text.size() / 8);
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x80) {
                converted += ch;
            } else {
                // Windows-1252's five undefined bytes become U+FFFD.
                AppendUtf8(converted, FromCp1252(b).value_or(0xFFFD));
            }
        }
        text = std::move(converted);
    }
    // Must follow the decoding, as UTF-16 has a zero byte in every ASCII character. Such a file
    // without BOM keeps those zeros and is refused here.
    RejectNul(text, fileName);
    return text;
}

TextLine::TextLine(int number, std::string text) : number_(number), text_(std::move(text)) {
    const std::string_view view(text_);
    std::size_t i = 0;
    while (i < view.size()) {
        starts_.push_back(i);
        const std::size_t n = Utf8Length(view.substr(i));
        // An invalid byte counts as a column of its own.
        i += n == 0 ? 1 : n;
    }
}

TextLine TextLine::ByBytes() const {
    // Built from an empty text to skip the character scan, then given one start per byte.
    TextLine line(number_, {});
    line.text_ = text_;
    line.starts_.resize(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        line.starts_[i] = i;
    }
    return line;
}

std::string TextLine::Columns(int first, int last) const {
    first = std::max(first, 1);
    last = std::min(last, length());
    if (first > last) {
        return {};
    }
    const std::size_t begin = starts_[static_cast<std::size_t>(first - 1)];
    // The end is where the next character starts, or the end of the text after the last one. In
    // "Müller" the starts are 0, 1, 3, 4, 5, 6, so column 2 covers bytes 1 and 2, the whole "ü".
    const std::size_t end = static_cast<std::size_t>(last) < starts_.size()
                                ? starts_[static_cast<std::size_t>(last)]
                                : text_.size();
    return text_.substr(begin, end - begin);
}

std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Two line ends in a row give an empty line, so the numbers match those of an editor.
        lines.emplace_back(number++, text.substr(start, end - start));
        // CRLF, LF, or the old Macintosh's lone CR.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Only the space separates; a tab stays inside its word.
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > pos) {
            words.emplace_back(text.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return words;
}

int DisplayWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        std::size_t n = Utf8Length(text);
        if (n == 0) {
            n = 1;
            ++width;
        } else {
            const char32_t c = DecodeUtf8(text, n);
            // Zero width is tested first.
            width += IsZeroWidth(c) ? 0 : IsWide(c) ? 2 : 1;
        }
        text.remove_prefix(n);
    }
    return width;
}

// "Müller, Hans" gives "muellerhans". Characters outside ASCII and the two Latin tables are left
// out, so a name wholly in Cyrillic gives an empty text.
std::string NormalisedName(std::string_view name) {
    std::string out;
    while (!name.empty()) {
        std::size_t n = Utf8Length(name);
        if (n == 0) {
            n = 1;
        } else if (n == 1) {
            const char c = name[0];
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                out += c;
            } else if (c >= 'A' && c <= 'Z') {
                out += static_cast<char>(c - 'A' + 'a');
            }
        } else {
            out += PlainLetters(DecodeUtf8(name, n));
        }
        name.remove_prefix(n);
    }
    return out;
}

std::string GermanNumber(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text[dot] = ',';
    }
    // Checked after rounding, on the text: -0.04 with one decimal prints as "-0,0" and becomes
    // "0,0", while "-0,1" keeps its sign.
    if (text.starts_with("-") && text.find_first_not_of("-0,") == std::string::npos) {
        text.erase(0, 1);  // no "-0,0"
    }
    return text;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // Each quote is written twice: a"b becomes "a""b".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (c > 0) {
            text += ';';
        }
        text += CsvField(values[c]);
    }
    return text + "\r\n";
}

}  // namespace pavona::base
