#pragma once
// Reading an input file whole.

#include <string>

namespace pavona::tournament {

// Throws base::FileError when the file cannot be read, or is larger than the program takes.
std::string ReadFile(const std::string& path);

}  // namespace pavona::tournament
