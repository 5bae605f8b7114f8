#pragma once
// Files read whole and replaced atomically, for the settings file and the programs' outputs
// alike. Plain POSIX; failures come back as the error number, and each caller words them, except
// for ReplaceFile, the one door of every output, which throws the user's message.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fd.h"

namespace pavona::base {

// ---- Reading

// The file opened for reading (without blocking on a FIFO) when it is a regular one; `status`
// receives what fstat says.
Fd OpenRegular(const std::string& path, struct stat& status);

// The regular file's bytes; nothing when it is missing, unreadable or no regular file.
std::optional<std::string> ReadIfAny(const std::string& path, struct stat* status);

// Reads the regular file in pieces, handing each with its offset to `same` until it says no.
// True when it took the file to the end.
bool ReadsAs(const std::string& path, struct stat* status,
             const std::function<bool(std::size_t offset, std::string_view piece)>& same);

// Whether the path names a regular file that can be opened for reading.
bool Readable(const std::string& path);

// Whatever the path names that reads to an end (a file, a pipe), at most `limit` bytes, into
// `out`. 0, or the error number: EISDIR for a directory, EFBIG past the limit.
int ReadWhole(const std::string& path, std::size_t limit, std::string& out);

// ---- Paths

bool SameFile(const struct stat& a, const struct stat& b);

// The directory part with its separator ("" for a bare name), the name, and the directory
// ("." for a bare name).
std::string Prefix(const std::string& path);
std::string BaseName(const std::string& path);
std::string Directory(const std::string& path);

// The file that a chain of symbolic links ends in, each link read relative to its own
// directory; the end need not exist. Nothing for a loop or an unreadable link.
std::optional<std::string> LinkTarget(const std::string& path);

// Where the programs keep their data: $XDG_DATA_HOME/pavona when XDG_DATA_HOME is an absolute
// path, else ~/.local/share/pavona.
std::filesystem::path DataDirectory();

// ---- Replacing

// Temporary files ".<name>.tmp.<pid>.<six letters or digits>" beside the target whose writer is
// gone (a killed run), or that are an hour old: a replace takes milliseconds, so by then the
// number belongs to another process. Other files stay.
void RemoveLeftovers(const std::string& target);

// Whether the user may write the existing file: a rename would replace a write-protected file,
// another user's or an immutable one all the same.
bool MayWrite(const std::string& target);

// Writes the bytes to a temporary file in the target's directory (named as above), syncs it and
// renames it over the target, then syncs the directory. The new file takes the old one's mode
// (`old`: its status; nothing for a new file, which gets 0666 less the umask); root keeps the
// owner. `target` must be no link (see LinkTarget). 0, or the error number; on failure the
// temporary file is gone and the target as it was, a missing one still missing.
int ReplaceAtomically(const std::string& target, const struct stat* old, std::string_view bytes);

// An output file written as a program's result: a link is written through and stays; an
// existing file that is not a regular one (a device, a FIFO) is written to directly, never
// replaced; a regular one the user may not write is refused with EACCES and left as it is;
// otherwise leftovers go and the target is replaced atomically. 0, or the error number.
int WriteFile(const std::string& path, std::string_view bytes);

// A file an output must never take the place of, and what it is ("die Eingabedatei").
struct KeptFile {
    std::string path;
    std::string what = "die Eingabedatei";
};

// Writes an output as WriteFile does. A target that is one of `never` (the same file by any
// name: through links, or a hard link) is refused with "…: sie ist <what>"; an empty path there
// stands for no file. Every failure, a short write on a full disk too, throws FileError
// "Die Datei „…“ kann nicht geschrieben werden: <reason>", and the target stays as it was.
void ReplaceFile(const std::string& path, std::string_view bytes,
                 const std::vector<KeptFile>& never);

}  // namespace pavona::base
