#pragma once
// Numbers as the input files write them.

#include <optional>
#include <string_view>

namespace pavona::base {

// Decimal digits only, at most nine: "0042" -> 42. Nothing for a sign, a blank or anything else.
std::optional<int> ParseWhole(std::string_view text);

// A game's points: "1", "0", "0.5", "0,5", "½" or "=" (also "1.0", "0,0"). Nothing otherwise.
std::optional<double> ParseGamePoints(std::string_view text);

}  // namespace pavona::base
