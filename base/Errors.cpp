/*
 * Words the German texts of the error classes. Place gives InputError and AtPlace the same
 * position prefix, while FileError joins a pattern, the quoted path and the text that Reason finds
 * for an errno value.
 */
#include "base/Errors.h"

#include <cerrno>

namespace pavona::base {

std::string FormatMessage(std::string_view pattern, std::string_view text) {
    std::string result(pattern);
    // The inserted text is not searched again, so a file name that itself contains "%s" stays
    // intact. A pattern without "%s" comes back unchanged.
    if (auto pos = result.find("%s"); pos != std::string::npos) {
        result.replace(pos, 2, text);
    }
    return result;
}

namespace {

std::string Place(std::string_view file, int line, int column) {
    std::string text(file);
    if (line <= 0) {
        return text + ": ";
    }
    text += ": Zeile " + std::to_string(line);
    if (column > 0) {
        text += ", Spalte " + std::to_string(column);
    }
    return text + ": ";
}

}  // namespace

// detail_ keeps the bare message for callers that show the place separately; what() has both.
InputError::InputError(std::string_view file, int line, int column, std::string_view message)
    : Error(Place(file, line, column) + std::string(message)),
      line_(line),
      column_(column),
      detail_(message) {}

FileError::FileError(std::string_view pattern, std::string_view path, int errorNumber)
    : Error(FormatMessage(pattern, Quoted(path)) + ": " + Reason(errorNumber)) {}

// The system's own texts would come in English; the common ones in German.
std::string Reason(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "nicht gefunden";
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case EISDIR:
            return "ist ein Verzeichnis";
        case ENOTDIR:
            return "ein Teil des Pfads ist kein Verzeichnis";
        case ENOSPC:
            return "kein Platz mehr auf dem Datenträger";
        case EROFS:
            return "Dateisystem ist schreibgeschützt";
        case EFBIG:
            return "Datei ist zu groß";
        case ELOOP:
            return "zu viele symbolische Verknüpfungen (eine Schleife)";
        default:
            // The number stays in the text so that a rarer cause can still be looked up.
            return "Systemfehler " + std::to_string(errorNumber);
    }
}

std::string AtPlace(std::string_view file, int line, int column, std::string_view message) {
    return Place(file, line, column) + std::string(message);
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

}  // namespace pavona::base
