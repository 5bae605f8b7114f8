#pragma once
// Reading an input file whole, and replacing an output file so that a reader sees either the
// old contents or the new ones, never a part.

#include <string>
#include <string_view>

namespace pavona::auswertung {

// Throws FileError when the file cannot be read, or is larger than the program takes.
std::string ReadFile(const std::string& path);

// Writes the text to a new file beside path, flushes it to the disk and renames it over path.
// On any error the temporary file is removed, path stays as it was and FileError is thrown.
void ReplaceFile(const std::string& path, std::string_view text);

}  // namespace pavona::auswertung
