#pragma once
// Store entry names crafted against an index keyed by an unseeded hash: FNV-1a over the
// lower-cased name, mixed, the section's number mixed in, the slot taken from the upper half.
// Such names all fall into the first sixty-fourth of the slots, where linear probing strings
// them into one run, so that each insertion and look-up walks it: the square of their number.
// A seeded hash spreads them like any others. For the tests and the benchmark; not a file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::testdata {

inline std::uint64_t UnseededKeyHash(std::size_t section, std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        const auto folded = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        h = (h ^ folded) * 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= (section + 1) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 31;
    return h * 0xBF58476D1CE4E5B9ULL;
}

// The slot table's size once `count` keys are in: at most half full, at least 16.
inline std::size_t SlotsFor(std::size_t count) {
    std::size_t slots = 16;
    while (count * 2 > slots) {
        slots *= 2;
    }
    return slots;
}

// `count` distinct names "<stem><letters>", the letters of the length `letters` (at least
// enough for the count), that the unseeded hash puts into the first 1/64 of the slots of
// section number `section` (from 0, in file order).
inline std::vector<std::string> CollidingNames(std::size_t count, std::size_t section,
                                               std::string_view stem = "Turnier ",
                                               std::size_t letters = 8) {
    const std::uint64_t window = std::max<std::size_t>(1, SlotsFor(count) / 64);
    const std::uint64_t mask = SlotsFor(count) - 1;
    std::vector<std::string> names;
    names.reserve(count);
    std::string name(stem);
    name.append(letters, 'a');
    for (std::uint64_t n = 0; names.size() < count; ++n) {
        std::uint64_t rest = n;
        for (std::size_t i = 0; i < letters; ++i) {
            name[name.size() - 1 - i] = static_cast<char>('a' + rest % 26);
            rest /= 26;
        }
        if (((UnseededKeyHash(section, name) >> 32) & mask) < window) {
            names.push_back(name);
        }
    }
    return names;
}

// `count` distinct names of the same shape, scattered.
inline std::vector<std::string> RandomNames(std::size_t count, std::string_view stem = "Turnier ",
                                            std::size_t letters = 8) {
    std::vector<std::string> names;
    names.reserve(count);
    std::string name(stem);
    name.append(letters, 'a');
    for (std::uint64_t n = 0; names.size() < count; ++n) {
        // An odd multiplier prime to 13 runs through all 26^8 names before repeating one.
        std::uint64_t rest = n * 2654435761ULL;
        for (std::size_t i = 0; i < letters; ++i) {
            name[name.size() - 1 - i] = static_cast<char>('a' + rest % 26);
            rest /= 26;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace pavona::testdata
