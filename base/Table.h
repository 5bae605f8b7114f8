#pragma once
// Plain-text tables for the terminal: columns aligned by the width the terminal gives each
// character (base::DisplayWidth), so that names with umlauts keep the columns straight.

#include <string>
#include <string_view>
#include <vector>

namespace pavona::base {

// The text filled with blanks to width columns, on the left where right is set.
std::string Pad(std::string_view text, int width, bool right);

// The rows as lines, each ending in "\n": the columns two blanks apart, each as wide as its
// widest cell, right-aligned where right(column) says so; the last column is not filled, and no
// line ends in blanks.
template <typename Right>
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows, Right right);

// The widest cell of each column.
std::vector<int> ColumnWidths(const std::vector<std::vector<std::string>>& rows);

// One row, as AlignedRows writes it, with the columns' widths given.
std::string AlignedRow(const std::vector<std::string>& row, const std::vector<int>& widths,
                       const std::vector<bool>& right);

template <typename Right>
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows, Right right) {
    const std::vector<int> widths = ColumnWidths(rows);
    std::vector<bool> alignment(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        alignment[c] = right(c);
    }
    std::string text;
    for (const auto& row : rows) {
        text += AlignedRow(row, widths, alignment);
    }
    return text;
}

}  // namespace pavona::base
