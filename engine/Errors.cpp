/*
 * Gives each exception its fixed German message at construction, so a handler can show what() as
 * it stands; only ConvertError works the offending text in, through FormatMessage.
 */
#include "engine/Errors.h"

namespace pavona {

std::string FormatMessage(std::string_view pattern, std::string_view text) {
    std::string result(pattern);
    // A pattern without the placeholder comes back unchanged, and the text is then dropped.
    if (auto pos = result.find("%s"); pos != std::string::npos) {
        result.replace(pos, 2, text);
    }
    return result;
}

ConvertError::ConvertError(std::string_view text)
    : Error(FormatMessage("'%s' ist kein gültiger Integerwert", text)) {}

IntOverflowError::IntOverflowError() : Error("Integer-Überlauf") {}

RangeError::RangeError() : Error("Fehler bei Bereichsprüfung") {}

ZeroDivideError::ZeroDivideError() : Error("Gleitkommadivision durch Null") {}

InvalidOpError::InvalidOpError() : Error("Ungültige Gleitkommaoperation") {}

}  // namespace pavona
