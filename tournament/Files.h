#pragma once
// Reading an input file whole, and replacing an output file so that a reader sees either the
// old contents or the new ones, never a part.

#include <string>
#include <string_view>
#include <vector>

namespace pavona::tournament {

// Throws base::FileError when the file cannot be read, or is larger than the program takes.
std::string ReadFile(const std::string& path);

// Replaces path atomically with the text (base::WriteFile: links written through, devices and
// FIFOs written to, write-protected files refused). A target that is one of the inputs (the same
// file, by any name) is refused. On any error path stays as it was and the error is thrown.
void ReplaceFile(const std::string& path, std::string_view text,
                 const std::vector<std::string>& inputs);

}  // namespace pavona::tournament
