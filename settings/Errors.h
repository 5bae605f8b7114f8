#pragma once
// The errors of the settings file's access, each with its German message.

#include <string_view>

#include "engine/Errors.h"

namespace pavona::settings {

// "Kann nicht nach %s schreiben"
class WriteError : public Error {
  public:
    explicit WriteError(std::string_view path)
        : Error(FormatMessage("Kann nicht nach %s schreiben", path)) {}
};

// "Kann Datei %s nicht öffnen"
class OpenError : public Error {
  public:
    explicit OpenError(std::string_view path)
        : Error(FormatMessage("Kann Datei %s nicht öffnen", path)) {}
};

// "Kann Datei %s nicht erstellen"
class CreateError : public Error {
  public:
    explicit CreateError(std::string_view path)
        : Error(FormatMessage("Kann Datei %s nicht erstellen", path)) {}
};

}  // namespace pavona::settings
