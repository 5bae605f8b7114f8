/*
 * Builds a PDF in memory from positioned text and horizontal lines. Text and Rule append drawing
 * operators to the current page's string, and Finish wraps those strings in numbered objects with
 * a cross-reference table. Text is turned into Windows-1252 bytes by Encode for drawing and for
 * measuring alike, so Width matches what is printed. Callers count y downwards from the top, and
 * it is flipped as each operator is written.
 */
#include "lists/Pdf.h"

#include <array>
#include <cstdio>

#include "base/Utf8.h"

namespace pavona::lists {

namespace {

// Windows-1252 byte of a character, '?' where it has none.
unsigned char Cp1252(char32_t c) {
    // The reverse table is built once, on first use. Bytes without a character are stored as 0,
    // which the search below cannot hit, since it runs only for characters from 0x80 up.
    static const auto table = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[static_cast<std::size_t>(b)] =
                text::FromCp1252(static_cast<unsigned char>(b)).value_or(0);
        }
        return t;
    }();
    if (c < 0x80) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t b = 0x80; b < 256; ++b) {
        if (table[b] == c) {
            return static_cast<unsigned char>(b);
        }
    }
    // Latin Extended-A (Polish, Czech, Turkish names …) without its accents rather than "?".
    static constexpr std::string_view kLatinA =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRr"
        "RrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    // One letter for each of the 128 code points from U+0100 to U+017F, found by offset: U+0141
    // (Ł) is at 65 and gives "L". Characters that Windows-1252 does have, such as Š, were already
    // found by the search above.
    if (c >= 0x100 && c < 0x180) {
        return static_cast<unsigned char>(kLatinA[c - 0x100]);
    }
    return '?';
}

std::string Encode(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = text::Utf8Length(utf8.substr(i));
        // A length of 0 marks a byte that starts no valid character. It becomes "?" and only that
        // byte is skipped, so the loop moves on and picks up the next good character.
        if (n == 0) {
            bytes += '?';
            ++i;
            continue;
        }
        bytes += static_cast<char>(Cp1252(text::DecodeUtf8(utf8.substr(i), n)));
        i += n;
    }
    return bytes;
}

// Helvetica's and Helvetica-Bold's advance widths (1/1000 em) of the printable ASCII characters,
// from the fonts' published metrics.
constexpr std::array<short, 95> kRegular = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
// Same order as kRegular: the index is the byte minus 32, so "A" (65) is at 33, with 722 here and
// 667 there.
constexpr std::array<short, 95> kBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// The letter an accented Latin-1 letter is drawn on, for its width.
char BaseLetter(unsigned char b) {
    static constexpr std::string_view kUpper = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs";  // 0xC0…0xDF
    static constexpr std::string_view kLower = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // 0xE0…0xFF
    if (b >= 0xC0 && b < 0xE0) {
        return kUpper[b - 0xC0];
    }
    if (b >= 0xE0) {
        return kLower[b - 0xE0];
    }
    return 0;
}

// Byte 0xFC (ü) has the offset 28 in kLower, which gives "u", and so takes that letter's 556 in
// the regular font.
int Units(unsigned char b, PdfDocument::Font font) {
    const auto& widths = font == PdfDocument::Font::Bold ? kBold : kRegular;
    if (b >= 32 && b < 127) {
        return widths[b - 32];
    }
    // Must come before BaseLetter, which would give ß the width of "s".
    if (b == 0xDF) {
        return 611;  // ß
    }
    if (const char base = BaseLetter(b); base != 0) {
        return widths[static_cast<unsigned char>(base) - 32];
    }
    return 556;  // dashes, signs and the rest: about a digit's width
}

// Parentheses and the backslash have a meaning inside a PDF string and need escaping. Other bytes
// outside printable ASCII are written in octal, with all three digits so that a digit following in
// the text is not read as part of the code: "ü1" becomes \3741.
std::string PdfString(const std::string& bytes) {
    std::string out = "(";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 32 || b >= 127) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", b);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

// Fixed notation, because PDF numbers have no exponent form.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

void PdfDocument::NewPage() {
    pages_.emplace_back();
}

void PdfDocument::Text(double x, double y, std::string_view utf8, Font font, double size) {
    if (pages_.empty()) {
        NewPage();
    }
    // PDF measures y from the bottom of the page, so y = 100 is written as 841.89 - 100 = 741.89.
    // F1 and F2 must agree with the resource names that Finish gives each page.
    pages_.back() += "BT /" + std::string(font == Font::Bold ? "F2 " : "F1 ") + Number(size) +
                     " Tf " + Number(x) + " " + Number(kPageHeight - y) + " Td " +
                     PdfString(Encode(utf8)) + " Tj ET\n";
}

void PdfDocument::TextRight(double x, double y, std::string_view utf8, Font font, double size) {
    Text(x - Width(utf8, font, size), y, utf8, font, size);
}

void PdfDocument::Rule(double x1, double x2, double y, double width) {
    if (pages_.empty()) {
        NewPage();
    }
    pages_.back() += Number(width) + " w " + Number(x1) + " " + Number(kPageHeight - y) + " m " +
                     Number(x2) + " " + Number(kPageHeight - y) + " l S\n";
}

// "Elo" in the regular font at size 10 is 667 + 222 + 556 = 1445 units, so 14.45 points.
double PdfDocument::Width(std::string_view utf8, Font font, double size) {
    int units = 0;
    for (const char c : Encode(utf8)) {
        units += Units(static_cast<unsigned char>(c), font);
    }
    return units * size / 1000.0;
}

std::string PdfDocument::Finish(std::string_view title) const {
    // Works on a copy, so the document itself is unchanged and can be added to and finished again.
    // A document without pages gets one blank page.
    std::vector<std::string> pages = pages_;
    if (pages.empty()) {
        pages.emplace_back();
    }
    // 1 catalog, 2 page tree, 3 and 4 the fonts, 5 the information, then page and content.
    std::vector<std::string> objects;
    // An object's number is its place in this vector plus one, and the references are written as
    // fixed numbers. A new object put before the pages would shift them all.
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Each page takes two numbers: page i is object 6 + 2i and its content 7 + 2i, so two
        // pages use 6 to 9.
        kids += (i == 0 ? "" : " ") + std::to_string(6 + 2 * i) + " 0 R";
    }
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(pages.size()) + " >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    // The title as UTF-16 with BOM, so that every character survives.
    std::string title16 = "<FEFF";
    for (std::size_t i = 0; i < title.size();) {
        const std::size_t n = text::Utf8Length(title.substr(i));
        const char32_t c = n == 0 ? U'?' : text::DecodeUtf8(title.substr(i), n);
        i += n == 0 ? 1 : n;
        const auto unit = [&](unsigned u) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", u);
            title16 += hex;
        };
        if (c >= 0x10000) {
            // Characters above U+FFFF need a surrogate pair: U+1D11E leaves 0xD11E after the
            // subtraction and becomes D834 DD1E.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(static_cast<unsigned>(c));
        }
    }
    title16 += ">";
    objects.push_back("<< /Title " + title16 + " /Producer (Pavona) >>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) +
                          " " + Number(kPageHeight) +
                          "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(7 + 2 * i) + " 0 R >>");
        // Length counts the content's bytes only, without the line break after "stream".
        objects.push_back("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" +
                          pages[i] + "endstream");
    }
    // The comment line with four bytes above 127 tells programs that the file is binary.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is written, since the table must point at the
        // first byte of its number.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // The count includes entry 0, the head of the free list, which has no object. Each entry must
    // be exactly 20 bytes, hence the space before the line break.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace pavona::lists
