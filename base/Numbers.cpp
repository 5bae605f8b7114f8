/*
 * Reads short numeric fields strictly: the whole text must match, and anything else gives nothing
 * instead of a guess.
 */
#include "base/Numbers.h"

namespace pavona::base {

std::optional<int> ParseWhole(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop needs no overflow
    // check. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<double> ParseGamePoints(std::string_view text) {
    if (text == "½" || text == "=") {
        return 0.5;
    }
    // Compared as whole spellings, so "0.50" or " 1" gives nothing. The first entry's std::pair
    // sets the type for the bare braces after it.
    for (const auto& [spelling, value] : {std::pair{"1", 1.0},
                                          {"1.0", 1.0},
                                          {"1,0", 1.0},
                                          {"0", 0.0},
                                          {"0.0", 0.0},
                                          {"0,0", 0.0},
                                          {"0.5", 0.5},
                                          {"0,5", 0.5},
                                          {".5", 0.5},
                                          {",5", 0.5}}) {
        if (text == spelling) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace pavona::base
