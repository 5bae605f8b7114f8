/*
 * Gives each calculation error its fixed German message and hands it to the common Error base;
 * only ConvertError builds its text, quoting the rejected input.
 */
#include "engine/Errors.h"

namespace pavona {

ConvertError::ConvertError(std::string_view text)
    : Error(FormatMessage("'%s' ist kein gültiger Integerwert", text)) {}

IntOverflowError::IntOverflowError() : Error("Integer-Überlauf") {}

RangeError::RangeError() : Error("Fehler bei Bereichsprüfung") {}

ZeroDivideError::ZeroDivideError() : Error("Gleitkommadivision durch Null") {}

InvalidOpError::InvalidOpError() : Error("Ungültige Gleitkommaoperation") {}

}  // namespace pavona
