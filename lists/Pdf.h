#pragma once
// A small PDF writer for pages of text and rules: the standard fonts Helvetica and
// Helvetica-Bold (no font embedded, WinAnsiEncoding, so German text needs nothing else), A4,
// positions in points from the page's top left. Enough for a printed table without a toolkit.

#include <string>
#include <string_view>
#include <vector>

namespace pavona::lists {

class PdfDocument {
  public:
    enum class Font { Regular, Bold };
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;

    // Starts a page; the first Text or Rule starts one too.
    void NewPage();
    // Text whose baseline starts at (x, y). Characters outside Windows-1252 print as "?".
    void Text(double x, double y, std::string_view utf8, Font font, double size);
    // Text that ends at x.
    void TextRight(double x, double y, std::string_view utf8, Font font, double size);
    void Rule(double x1, double x2, double y, double width);
    // The text's width in points by the fonts' metrics.
    static double Width(std::string_view utf8, Font font, double size);
    int Pages() const { return static_cast<int>(pages_.size()); }
    // The whole file.
    std::string Finish(std::string_view title) const;

  private:
    std::vector<std::string> pages_;
};

}  // namespace pavona::lists
