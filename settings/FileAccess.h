#pragma once
// Reading Pavona2.ini, and changing it under an advisory lock with an atomic replace.

#include <functional>
#include <optional>
#include <string>

namespace pavona::settings::file {

// The file's bytes; nothing when it is missing, unreadable or no regular file.
std::optional<std::string> ReadIfAny(const std::string& path);

// What a change makes of the file's bytes; nothing when the file stays as it is.
using Edit = std::function<std::optional<std::string>(const std::string& bytes)>;

// How a change reports failures, with the path:
// Profile: a missing file is created; WriteError when the file cannot be read or replaced.
// Lines: OpenError when the file is missing or cannot be read, CreateError when it cannot be
// replaced.
enum class Mode { Profile, Lines };

// Holds the lock on the file while it reads, edits and replaces it: the new bytes go to a
// temporary file in the same directory, which takes the old file's permissions and then replaces
// it by rename. On failure the old file is left as it was.
void Modify(const std::string& path, Mode mode, const Edit& edit);

}  // namespace pavona::settings::file
