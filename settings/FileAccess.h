#pragma once
// Changing Pavona2.ini under an advisory lock with an atomic replace.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pavona::settings::file {

// How long a write waits for the lock that another writer holds: a change holds it for
// milliseconds, so this much means a writer that hangs.
inline constexpr std::chrono::milliseconds kLockPatience{10'000};
// For the tests: another patience for the writes that follow.
void SetLockPatience(std::chrono::milliseconds patience);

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
// directory. A file the user may not write is not replaced. LockedError when another writer
// holds the lock past the patience, LockFileError when the lock path holds something else than
// a regular file of the user's, LockCreateError when nothing stands there and none can be made
// for another reason than the user's permission. On failure the old file is left as it was, and a
// missing one stays missing.
void Modify(const std::string& path, Mode mode, const Edit& edit);

}  // namespace pavona::settings::file
