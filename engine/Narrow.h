#pragma once
// Storing a value into a narrower integer field. A value that does not fit is a range error,
// as the old range checks made it; NaN fits nowhere.

#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/Errors.h"

namespace pavona {

template <std::integral To, class From>
constexpr bool FitsIn(From value) {
    if constexpr (std::is_floating_point_v<From>) {
        return value >= static_cast<From>(std::numeric_limits<To>::min()) &&
               value <= static_cast<From>(std::numeric_limits<To>::max());
    } else {
        return std::in_range<To>(value);
    }
}

template <std::integral To, class From>
To CheckedNarrow(From value) {
    if (!FitsIn<To>(value)) {
        throw RangeError();
    }
    return static_cast<To>(value);
}

}  // namespace pavona
