#pragma once
// The integer conversion used for every number typed into a field and for the settings file:
// leading blanks, one optional sign, then decimal digits or "$" and hexadecimal digits up to the
// end of the text, within 32 bits. Anything else (empty text, lone sign, trailing blank) is
// invalid.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pavona {

std::optional<std::int32_t> TryTextToInt(std::string_view text);

// Throws ConvertError with the text when it is no integer.
std::int32_t TextToInt(std::string_view text);

}  // namespace pavona
