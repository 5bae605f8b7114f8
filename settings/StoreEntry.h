#pragma once
// The game store's entries: one key of section "Daten" per entry, a line of fixed-width rating
// codes followed by the packed birth date and tournament index.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Errors.h"

namespace pavona::settings {

inline constexpr std::string_view kStoreSection = "Daten";

struct BirthData {
    std::int32_t GebJahr = 0;
    std::int32_t GebMonat = 0;
    std::int32_t GebTag = 0;
    std::int32_t TIndex = 0;
    friend bool operator==(const BirthData&, const BirthData&) = default;
};

// What the store refuses to save because the entry format cannot hold it faithfully.
class StoreRefusal : public Error {
  public:
    using Error::Error;
};

// The field text as an integer plus 1000, in decimal; ConvertError for a text that is no integer.
std::string RatingCode(std::string_view fieldText);
// Birth date and tournament index packed into one number; IntOverflowError outside 32 bits.
std::int32_t GebDatCode(const BirthData& birth);
BirthData DecodeGebDatCode(std::int32_t code);

// The entry value for the old-rating text, the 30 opponent texts (index 0 = field 1) and birth
// data.
std::string BuildEntry(std::string_view oldRatingText,
                       const std::array<std::string, 30>& opponentTexts, const BirthData& birth);

struct EntryContents {
    std::string oldRatingText;                           // empty: the old-rating field is emptied
    std::vector<std::pair<int, std::string>> opponents;  // (field number 1..30, text) in order
    std::optional<BirthData> birth;                      // the last code decoded, if any
};
// Codes past the 30th opponent are passed over; the birth code after them is still read.
EntryContents ReadEntry(std::string_view value);

// Removes the entry's line from section "Daten", with the "LoeschenCount" writes.
// A name without a line removes nothing and is no error. OpenError when the file is missing or
// cannot be read; WriteError when the count cannot be written, CreateError when the lines
// cannot be written back; the entry then stays in the file.
void RemoveEntryLine(const std::string& path, std::string_view name);

// The name as it will be used as a key: blanks at both ends removed, cut to 127 characters.
// StoreRefusal when the format cannot hold it (empty, "=", line break, leading "[" or ";").
std::string CheckedEntryName(std::string_view name);
// StoreRefusal for ratings outside 0..8997 or birth data GebDatCode cannot hold exactly;
// ConvertError for a field text that is no integer.
void CheckStorable(std::string_view oldRatingText, const std::array<std::string, 30>& opponentTexts,
                   const BirthData& birth);

}  // namespace pavona::settings
