#pragma once
// The errors the user sees. Each carries its German message; the windows catch them
// at the edge of every event handler and show the message in the error box.

#include <string>
#include <string_view>

#include "base/Errors.h"

namespace pavona {

// A text that is no integer: "'%s' ist kein gültiger Integerwert".
class ConvertError : public Error {
  public:
    explicit ConvertError(std::string_view text);
};

// "Integer-Überlauf"
class IntOverflowError : public Error {
  public:
    IntOverflowError();
};

// "Fehler bei Bereichsprüfung": a value that does not fit the field it is stored into.
class RangeError : public Error {
  public:
    RangeError();
};

// "Gleitkommadivision durch Null"
class ZeroDivideError : public Error {
  public:
    ZeroDivideError();
};

// "Ungültige Gleitkommaoperation": e.g. the logarithm of a value of 0 or less.
class InvalidOpError : public Error {
  public:
    InvalidOpError();
};

}  // namespace pavona
