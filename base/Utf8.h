#pragma once
// UTF-8 and Windows-1252, for the readers of outside files (the settings file, tournament
// files): which bytes form valid UTF-8, and what a Windows-1252 byte stands for.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pavona::text {

// Length of the valid UTF-8 sequence that starts bytes, 0 when none does (overlong forms,
// surrogates and values above U+10FFFF are not valid).
inline std::size_t Utf8Length(std::string_view bytes) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < n) {
        return 0;
    }
    char32_t c = b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return n;
}

// The character of a valid sequence of n bytes (as Utf8Length measured it).
inline char32_t DecodeUtf8(std::string_view bytes, std::size_t n) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (n == 1) {
        return b0;
    }
    char32_t c = b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return c;
}

inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character a Windows-1252 byte stands for; nothing for the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D), which each reader treats in its own way.
inline std::optional<char32_t> FromCp1252(unsigned char b) {
    constexpr char32_t kUndefined = 0;
    constexpr std::array<char32_t, 32> kHigh = {
        0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
        0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
        kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
        0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
    };
    if (b < 0x80 || b >= 0xA0) {
        return b;
    }
    const char32_t c = kHigh[b - 0x80];
    if (c == kUndefined) {
        return std::nullopt;
    }
    return c;
}

}  // namespace pavona::text
