#pragma once
// Text as the input files bring it: UTF-8 (with or without BOM), UTF-16 with BOM or
// Windows-1252, CRLF or LF. Everything inside the program is UTF-8; columns count characters.

#include <string>
#include <string_view>
#include <vector>

namespace pavona::base {

bool IsValidUtf8(std::string_view bytes);

// The file's bytes as UTF-8 without BOM. Bytes that are no valid UTF-8 are read as
// Windows-1252. Throws InputError for a NUL byte (no text file).
std::string DecodeText(std::string_view bytes, std::string_view fileName);

// One line of a file, its columns counted in characters from 1.
class TextLine {
  public:
    TextLine(int number, std::string text);
    // The same line with its columns counted in bytes, for files whose writer padded UTF-8
    // names by bytes.
    TextLine ByBytes() const;
    bool IsAscii() const { return starts_.size() == text_.size(); }
    int number() const { return number_; }
    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(starts_.size()); }
    // Columns first..last (inclusive, from 1); whatever of them the line has.
    std::string Columns(int first, int last) const;
    // From column first to the end of the line.
    std::string From(int first) const { return Columns(first, length()); }

  private:
    int number_;
    std::string text_;
    std::vector<std::size_t> starts_;  // byte offset of each character
};

// The lines of a decoded text, ended by CRLF, LF or a lone CR; a final empty line is not counted.
std::vector<TextLine> SplitLines(const std::string& text);

// The text without blanks at either end: spaces, tabs and line ends, the one set every file
// format here counts as blanks.
std::string_view Trim(std::string_view text);

// The words between single spaces, empty ones left out: "1850  1920" gives two.
std::vector<std::string> Words(std::string_view text);

// Terminal columns a UTF-8 text takes: combining marks take none, East Asian wide characters two.
int DisplayWidth(std::string_view text);

// A name reduced for matching: letters and digits only, lower case, umlauts as "ae", "oe", "ue",
// "ß" as "ss", "ø" as "oe", other accents dropped. "Müller, Hans" and "MUELLER,Hans" give the same.
std::string NormalisedName(std::string_view name);

// A number with decimal comma and the given decimals: 24.5 -> "24,5".
std::string GermanNumber(double value, int decimals);

// One field of a ";"-separated file: in double quotes (doubled inside) where it holds a ";", a
// quote or a line break, else as it is.
std::string CsvField(const std::string& text);

// A line of such fields, ";"-separated and ended by CR LF.
std::string CsvLine(const std::vector<std::string>& values);

}  // namespace pavona::base
