/*
 * Reads a text as a 32-bit integer in one pass, collecting the digits in 64 bits so that a value
 * out of range is noticed before it is narrowed. TextToInt only turns the empty result into an
 * exception.
 */
#include "engine/TextToInt.h"

#include "engine/Errors.h"

namespace pavona {

namespace {

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    // The base is tested last: 'A' gives 10, refused in decimal but valid in hexadecimal.
    return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> TryTextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Hex texts are 32-bit patterns ("$FFFFFFFF" is -1); decimal ones must fit the signed range.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * base + d;
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // overflow 64 bits.
        if (value > limit) {
            return std::nullopt;
        }
    }
    if (base == 16) {
        auto bits = static_cast<std::uint32_t>(value);
        if (negative) {
            // Unsigned negation wraps modulo 2^32, so "-$1" becomes $FFFFFFFF, which is -1.
            bits = 0u - bits;
        }
        return static_cast<std::int32_t>(bits);
    }
    // Negating in 64 bits lets -2147483648 through.
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t TextToInt(std::string_view text) {
    if (auto v = TryTextToInt(text)) {
        return *v;
    }
    throw ConvertError(text);
}

}  // namespace pavona
