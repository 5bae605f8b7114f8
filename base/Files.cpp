/*
 * Reads files whole or piece by piece and replaces them through a temporary file and a rename.
 * WriteFile resolves symbolic links first and then picks the way: devices and FIFOs are written
 * directly, regular and new files go through ReplaceAtomically. RemoveLeftovers and
 * ReplaceAtomically share the naming of temporary files, so a later write to the same target can
 * clear what an interrupted one left behind. The write functions hand errno values upwards, 0 for
 * success, and ReplaceFile turns them into exceptions.
 */
#include "base/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>

#include "base/Errors.h"

namespace pavona::base {

namespace {

// "out/a.pdf" gives ".a.pdf.tmp."; the leading dot hides the file from ordinary listings.
std::string TempPrefix(const std::string& target) {
    return "." + BaseName(target) + ".tmp.";
}

// ".<name>.tmp.<pid>.<six letters or digits>": the writer's process number, or nothing.
std::optional<pid_t> TempWriter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    const auto dot = name.find('.');
    // At most nine digits, so the number built below can't overflow a 32-bit pid_t. For
    // "4711.x7Kq2Z" dot is 4 and 11 - 4 - 1 leaves the six characters of the suffix.
    if (dot == 0 || dot == std::string_view::npos || dot > 9 || name.size() - dot - 1 != 6) {
        return std::nullopt;
    }
    pid_t pid = 0;
    for (const char c : name.substr(0, dot)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    for (const char c : name.substr(dot + 1)) {
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) {
            return std::nullopt;
        }
    }
    // kill takes 0 as the caller's process group, not as a process, so such a name must not reach
    // RemoveLeftovers.
    if (pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

std::string RandomSuffix() {
    static constexpr char kChars[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                        static_cast<std::uint64_t>(::getpid()));
    std::string suffix(6, '0');
    for (char& c : suffix) {
        // sizeof counts the terminating zero; without the - 1 it could end up in a file name.
        c = kChars[random() % (sizeof kChars - 1)];
    }
    return suffix;
}

}  // namespace

Fd OpenRegular(const std::string& path, struct stat& status) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is then
    // checked on the descriptor, so it belongs to the very file that is read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd && (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        fd.Reset();
    }
    return fd;
}

std::optional<std::string> ReadIfAny(const std::string& path, struct stat* status) {
    const Fd fd = OpenRegular(path, *status);
    std::string bytes;
    if (!fd || !ReadAll(fd.Get(), bytes, static_cast<std::size_t>(status->st_size))) {
        return std::nullopt;
    }
    return bytes;
}

// Passes the file to `same` in pieces of up to 64 KiB and stops at the first refusal. The end of
// the file returns true whatever its length, and an empty file does so without a call; a caller
// that expects a certain length has to compare status->st_size.
bool ReadsAs(const std::string& path, struct stat* status,
             const std::function<bool(std::size_t offset, std::string_view piece)>& same) {
    const Fd fd = OpenRegular(path, *status);
    if (!fd) {
        return false;
    }
    std::string buffer(1 << 16, '\0');
    for (std::size_t offset = 0;;) {
        const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        const auto size = static_cast<std::size_t>(n);
        if (!same(offset, std::string_view(buffer).substr(0, size))) {
            return false;
        }
        offset += size;
    }
}

bool Readable(const std::string& path) {
    struct stat status {};
    return static_cast<bool>(OpenRegular(path, status));
}

// Returns 0 or an errno value. Unlike OpenRegular it accepts pipes and devices, and so opens them
// in blocking mode.
int ReadWhole(const std::string& path, std::size_t limit, std::string& out) {
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.Get(), &status) != 0) {
        return errno;
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    // st_size says nothing useful about a pipe or device, so the buffer grows as needed there.
    const auto hint = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    return ReadAll(fd.Get(), out, hint, limit) ? 0 : errno;
}

// Device and inode together identify a file, so hard links and different spellings of a path count
// as the same.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Keeps the slash, so that prefix plus name is a path again: "a/b.trf" gives "a/", "b.trf" gives
// "".
std::string Prefix(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseName(const std::string& path) {
    return path.substr(Prefix(path).size());
}

std::string Directory(const std::string& path) {
    const std::string prefix = Prefix(path);
    return prefix.empty() ? "." : prefix;
}

std::filesystem::path DataDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A relative or empty XDG_DATA_HOME is passed over, and the default below HOME applies.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
    }
    return base / "pavona";
}

// Follows links by hand because a rename onto a link would replace the link, not the file it
// names. A path that doesn't exist is returned as it is, so a dangling link yields the name to
// create.
std::optional<std::string> LinkTarget(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    std::string target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;
        }
        // Some file systems report a link size of 0, hence the spare 256 bytes. A result that
        // fills the buffer may be cut off and counts as a failure.
        std::string named(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t n = ::readlink(target.c_str(), named.data(), named.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= named.size()) {
            return std::nullopt;
        }
        named.resize(static_cast<std::size_t>(n));
        // A relative link counts from its own directory: "d/l" pointing to "x" becomes "d/x".
        target = named.front() == '/' ? named : Prefix(target) + named;
    }
    return std::nullopt;
}

void RemoveLeftovers(const std::string& target) {
    constexpr std::time_t kStaleSeconds = 3600;
    DIR* dir = ::opendir(Directory(target).c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = TempPrefix(target);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const auto pid = TempWriter(entry->d_name, prefix);
        struct stat status {};
        if (!pid || ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        // Signal 0 just asks whether the process exists. EPERM means it does, under another user,
        // so ESRCH alone counts as gone.
        const bool gone = ::kill(*pid, 0) != 0 && errno == ESRCH;
        // The age limit also clears files whose process number has since been given to another
        // process.
        if (gone || status.st_mtime < now - kStaleSeconds) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

bool MayWrite(const std::string& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The temporary file lies in the target's directory because a rename can't cross file systems.
int ReplaceAtomically(const std::string& target, const struct stat* old, std::string_view bytes) {
    const std::string stem = Prefix(target) + TempPrefix(target) + std::to_string(::getpid()) + ".";
    std::string tempName;
    Fd temp;
    for (int attempt = 0; attempt < 100 && !temp; ++attempt) {
        tempName = stem + RandomSuffix();
        // 0666 and the umask, as a file the program creates gets them.
        temp = Fd(::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        // A name already taken gets another suffix; other errors, such as a missing directory,
        // would just repeat.
        if (!temp && errno != EEXIST) {
            break;
        }
    }
    if (!temp) {
        return errno;
    }
    int error = 0;
    if (old != nullptr && ::fchmod(temp.Get(), old->st_mode & 07777) != 0) {
        error = errno;
    } else if (old != nullptr && ::geteuid() == 0) {
        // Root keeps the file's owner; failing that is no reason to give up the write.
        [[maybe_unused]] const int ignored = ::fchown(temp.Get(), old->st_uid, old->st_gid);
    }
    // The bytes must be on disk before the rename, or a crash could leave the new name with
    // incomplete contents.
    if (error == 0 && (!WriteAll(temp.Get(), bytes) || ::fsync(temp.Get()) != 0)) {
        error = errno;
    }
    // close reports late write errors of some file systems.
    if (::close(temp.Release()) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(tempName.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    // Up to here the target is untouched, so removing the temporary file restores the state before
    // the call.
    if (error != 0) {
        ::unlink(tempName.c_str());
        return error;
    }
    // The rename itself reaches the disk only with the directory. The file is in place by now,
    // so a directory that cannot be synced is no failure of the write.
    const Fd dir(::open(Directory(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) {
        ::fsync(dir.Get());
    }
    return 0;
}

int WriteFile(const std::string& path, std::string_view bytes) {
    const auto target = LinkTarget(path);
    if (!target) {
        return ELOOP;
    }
    struct stat status {};
    if (::stat(target->c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return errno;
        }
        RemoveLeftovers(*target);
        return ReplaceAtomically(*target, nullptr, bytes);
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(status.st_mode)) {
        // A device or a FIFO is written to as it is; a rename would put a file in its place.
        Fd out(::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!out || !WriteAll(out.Get(), bytes)) {
            return errno;
        }
        return ::close(out.Release()) == 0 ? 0 : errno;
    }
    // A rename needs write permission for the directory, not for the file; without this check a
    // write-protected file would be replaced.
    if (!MayWrite(*target)) {
        return EACCES;
    }
    RemoveLeftovers(*target);
    return ReplaceAtomically(*target, &status, bytes);
}

void ReplaceFile(const std::string& path, std::string_view bytes,
                 const std::vector<KeptFile>& never) {
    static constexpr std::string_view kCannotWrite = "Die Datei %s kann nicht geschrieben werden";
    struct stat target {};
    // stat follows links, so a link to a kept file is caught as well. A path that doesn't exist
    // yet can't be one of them.
    if (::stat(path.c_str(), &target) == 0) {
        for (const KeptFile& kept : never) {
            struct stat other {};
            if (!kept.path.empty() && ::stat(kept.path.c_str(), &other) == 0 &&
                SameFile(target, other)) {
                throw Error(FormatMessage(kCannotWrite, Quoted(path)) + ": sie ist " + kept.what);
            }
        }
    }
    if (const int error = WriteFile(path, bytes); error != 0) {
        throw FileError(kCannotWrite, path, error);
    }
}

}  // namespace pavona::base
