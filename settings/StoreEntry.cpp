#include "settings/StoreEntry.h"

#include <cstdint>
#include <limits>

#include "base/Files.h"
#include "engine/TextToInt.h"
#include "settings/FileAccess.h"
#include "settings/IniText.h"
#include "settings/ProfileFile.h"

namespace pavona::settings {

namespace {

constexpr std::int32_t kEmptyCode = 9998;
constexpr std::int32_t kMinRating = 0;
constexpr std::int32_t kMaxRating = 8997;
constexpr std::size_t kOpponentFields = 30;

std::int32_t Checked(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw IntOverflowError();
    }
    return static_cast<std::int32_t>(value);
}

// The field at 0-based position `pos`, at most `count` characters, as an integer.
std::optional<std::int32_t> FieldAt(std::string_view value, std::size_t pos, std::size_t count) {
    if (pos >= value.size()) {
        return std::nullopt;
    }
    return TryTextToInt(value.substr(pos, count));
}

std::string MinusThousand(std::int32_t code) {
    return std::to_string(static_cast<std::int64_t>(code) - 1000);
}

void CheckRating(std::string_view text, const std::string& refusal) {
    const std::int32_t rating = TextToInt(text);
    if (rating < kMinRating || rating > kMaxRating) {
        throw StoreRefusal(refusal);
    }
}

void CheckPart(std::int32_t value, std::int32_t min, std::int32_t max, const char* what) {
    if (value < min || value > max) {
        throw StoreRefusal(std::string(what) + " " + std::to_string(value) +
                           " kann nicht gespeichert werden.");
    }
}

}  // namespace

std::string RatingCode(std::string_view fieldText) {
    return std::to_string(Checked(static_cast<std::int64_t>(TextToInt(fieldText)) + 1000));
}

std::int32_t GebDatCode(const BirthData& birth) {
    // Each step in 32 bits, as the stored number is one.
    std::int32_t code = Checked(static_cast<std::int64_t>(birth.GebJahr) - 1960);
    code = Checked(static_cast<std::int64_t>(code) * 10'000'000);
    const std::int32_t month = Checked(static_cast<std::int64_t>(birth.GebMonat) + 10);
    code = Checked(code + static_cast<std::int64_t>(month) * 100'000);
    const std::int32_t day = Checked(static_cast<std::int64_t>(birth.GebTag) + 10);
    code = Checked(code + static_cast<std::int64_t>(day) * 1'000);
    return Checked(code + (static_cast<std::int64_t>(birth.TIndex) + 100));
}

BirthData DecodeGebDatCode(std::int32_t code) {
    // Division and remainder truncate towards zero, as the decoding is defined.
    return {code / 10'000'000 + 1960, (code / 100'000) % 100 - 10, (code / 1'000) % 100 - 10,
            code % 1'000 - 100};
}

std::string BuildEntry(std::string_view oldRatingText,
                       const std::array<std::string, 30>& opponentTexts, const BirthData& birth) {
    std::string entry =
        oldRatingText.empty() ? std::to_string(kEmptyCode) : RatingCode(oldRatingText);
    entry += ' ';
    for (const std::string& text : opponentTexts) {
        if (!text.empty()) {
            entry += RatingCode(text).substr(0, 4);
            entry += ' ';
        }
    }
    entry += std::to_string(GebDatCode(birth));
    return entry;
}

EntryContents ReadEntry(std::string_view value) {
    EntryContents contents;
    if (const auto old = FieldAt(value, 0, 4); old && *old != kEmptyCode) {
        contents.oldRatingText = MinusThousand(*old);
    }
    // The birth code is tried first at every position; it is the one field longer than four
    // characters. Codes past the 30th opponent are passed over, so the birth code after them is
    // still found.
    for (std::size_t k = 1; 5 * k < value.size();) {
        if (const auto code = FieldAt(value, 5 * k, 9)) {
            contents.birth = DecodeGebDatCode(*code);
            k += 6;
            continue;
        }
        const auto rating = FieldAt(value, 5 * k, 4);
        if (!rating || *rating == kEmptyCode) {
            break;
        }
        if (k <= kOpponentFields) {
            contents.opponents.emplace_back(static_cast<int>(k), MinusThousand(*rating));
        }
        ++k;
    }
    return contents;
}

void RemoveEntryLine(const std::string& path, std::string_view name) {
    constexpr std::string_view kCountSection = "Version 1.70";
    constexpr std::string_view kCountKey = "LoeschenCount";
    // The count is never read back; every deletion writes 1.
    constexpr std::int32_t kCount = 1;
    if (!base::Readable(path)) {
        throw OpenError(path);
    }
    // The count and the removal go into one replacement under one lock, so that a write of
    // another instance is kept and the disk is written once. A failure is reported as the
    // separate writes would have: the count's write first, when the count is not there yet.
    bool counted = false;
    try {
        file::Modify(path, file::Mode::Lines,
                     [&](std::string&& bytes) -> std::optional<std::string> {
                         ini::Document doc = ini::Document::ParseOwned(std::move(bytes));
                         // The count first: it is mostly there already, so nothing changed yet
                         // and the look-up finds the lines as parsed; the text comes out the
                         // same in either order.
                         counted = doc.Set(kCountSection, kCountKey, std::to_string(kCount));
                         const bool removed = doc.RemoveKey(kStoreSection, name);
                         if (!removed && !counted) {
                             return std::nullopt;
                         }
                         return doc.Text();
                     });
    } catch (const CreateError&) {
        if (counted) {
            throw WriteError(path);
        }
        throw;
    }
}

std::string CheckedEntryName(std::string_view name) {
    const std::string key = ini::ToValidUtf8(ini::NormalizeName(name));
    if (key.empty()) {
        throw StoreRefusal("Der Name darf nicht leer sein.");
    }
    if (key.find('=') != std::string::npos) {
        throw StoreRefusal("Der Name darf kein '=' enthalten.");
    }
    if (key.find_first_of("\r\n") != std::string::npos) {
        throw StoreRefusal("Der Name darf keinen Zeilenumbruch enthalten.");
    }
    if (key.front() == '[' || key.front() == ';') {
        throw StoreRefusal("Der Name darf nicht mit '[' oder ';' beginnen.");
    }
    return key;
}

void CheckStorable(std::string_view oldRatingText, const std::array<std::string, 30>& opponentTexts,
                   const BirthData& birth) {
    if (!oldRatingText.empty()) {
        CheckRating(oldRatingText, "Die alte DWZ muss zwischen 0 und 8997 liegen.");
    }
    for (std::size_t i = 0; i < opponentTexts.size(); ++i) {
        if (!opponentTexts[i].empty()) {
            CheckRating(opponentTexts[i], "Die DWZ von Gegner " + std::to_string(i + 1) +
                                              " muss zwischen 0 und 8997 liegen.");
        }
    }
    if (birth.GebJahr < 1960 || birth.GebJahr > 2059) {
        throw StoreRefusal("Das Geburtsjahr muss zwischen 1960 und 2059 liegen.");
    }
    CheckPart(birth.GebMonat, -10, 89, "Der Geburtsmonat");
    CheckPart(birth.GebTag, -10, 89, "Der Geburtstag");
    CheckPart(birth.TIndex, -100, 899, "Der Turnierindex");
}

}  // namespace pavona::settings
