/*
 * Lays out text columns in two passes: the widest cell of each column is measured first, then
 * every row is filled to those widths. Measuring and filling both use DisplayWidth, so they agree
 * on characters of several bytes.
 */
#include "base/Table.h"

#include <algorithm>

#include "base/Text.h"

namespace pavona::base {

std::string Pad(std::string_view text, int width, bool right) {
    // Text wider than the column is kept whole and gets no blanks.
    const auto fill = static_cast<std::size_t>(std::max(0, width - DisplayWidth(text)));
    return right ? std::string(fill, ' ') + std::string(text)
                 : std::string(text) + std::string(fill, ' ');
}

std::vector<int> ColumnWidths(const std::vector<std::vector<std::string>>& rows) {
    std::vector<int> widths;
    for (const auto& row : rows) {
        // Rows may differ in length; the list grows to the longest and never shrinks.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }
    return widths;
}

std::string AlignedRow(const std::vector<std::string>& row, const std::vector<int>& widths,
                       const std::vector<bool>& right) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) {
            line += "  ";
        }
        // Widths and alignment are needed for every cell but the row's last.
        line += c + 1 == row.size() ? row[c] : Pad(row[c], widths[c], right[c]);
    }
    // Empty cells at the end leave their filling and gaps behind, which go here.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line + "\n";
}

}  // namespace pavona::base
