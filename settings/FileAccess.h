#pragma once
// Changing Pavona2.ini under an advisory lock with an atomic replace.

#include <functional>
#include <optional>
#include <string>

namespace pavona::settings::file {

// What a change makes of the file's bytes; nothing when the file stays as it is.
using Edit = std::function<std::optional<std::string>(std::string&& bytes)>;

// How a change reports failures, with the path:
// Profile: a missing file is created; WriteError when the file cannot be read or replaced.
// Lines: OpenError when the file is missing or cannot be read, CreateError when it cannot be
// replaced.
enum class Mode { Profile, Lines };

// Holds the lock while it reads, edits and replaces the file. The lock is the file
// "<name>.lock" beside it, made for the change and removed before it is released. The new bytes
// go to a temporary file ".<name>.tmp.<pid>.<random>" in the same directory, which takes the old
// file's permissions and then replaces it by rename; temporary files whose writer is gone are
// removed first. A symbolic link is written through: the file it names, in that file's
// directory. A file the user may not write is not replaced. On failure the old file is left as
// it was, and a missing one stays missing.
void Modify(const std::string& path, Mode mode, const Edit& edit);

}  // namespace pavona::settings::file
