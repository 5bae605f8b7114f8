#include "settings/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>

#include "settings/Errors.h"

namespace pavona::settings::file {

namespace {

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Fd() { Reset(); }
    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

bool ReadAll(int fd, std::string& out, std::size_t sizeHint) {
    out.clear();
    // One read more than the size, to see the end without growing the buffer.
    out.resize(sizeHint + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            out.resize(out.size() * 2);
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n == 0) {
            out.resize(done);
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
}

// The file opened for reading when it is a regular one; `status` receives what fstat says.
Fd OpenRegular(const std::string& path, struct stat& status) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd && (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        fd.Reset();
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The directory part with its separator ("" for a bare name), and the name.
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

// The file that a chain of symbolic links ends in, each link read relative to its own
// directory; the end need not exist. Nothing for a loop or an unreadable link.
std::optional<std::string> Target(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    std::string target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;
        }
        std::string named(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t n = ::readlink(target.c_str(), named.data(), named.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= named.size()) {
            return std::nullopt;
        }
        named.resize(static_cast<std::size_t>(n));
        target = named.front() == '/' ? named : Prefix(target) + named;
    }
    return std::nullopt;
}

// The lock file beside the settings file, so that taking the lock creates no settings file.
// Whoever holds the lock removes the lock file before releasing it; a writer that locked a
// lock file which is no longer the one the path names tries again. A writer killed while
// holding it leaves it behind, and the next one takes it over. Where no lock file can be made
// (a directory the user may not write) or the file system has no locks, the write goes ahead
// unlocked: it stays atomic, and the replace reports what fails.
class Lock {
  public:
    explicit Lock(std::string path) : path_(std::move(path)) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            Fd fd(::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (!fd || !LockExclusive(fd.Get())) {
                return;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(fd.Get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
                SameFile(held, named)) {
                fd_ = std::move(fd);
                return;
            }
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() {
        if (fd_) {
            ::unlink(path_.c_str());
        }
    }

  private:
    std::string path_;
    Fd fd_;
};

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
    if (pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Temporary files left by writers that were killed during a replace. A file goes when its
// writer's process is gone, or when it is an hour old: a replace takes milliseconds, so by then
// the number belongs to another process.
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
        const bool gone = ::kill(*pid, 0) != 0 && errno == ESRCH;
        if (gone || status.st_mtime < now - kStaleSeconds) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

std::string RandomSuffix() {
    static constexpr char kChars[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                        static_cast<std::uint64_t>(::getpid()));
    std::string suffix(6, '0');
    for (char& c : suffix) {
        c = kChars[random() % (sizeof kChars - 1)];
    }
    return suffix;
}

[[noreturn]] void FailReading(const std::string& path, Mode mode) {
    if (mode == Mode::Lines) {
        throw OpenError(path);
    }
    throw WriteError(path);
}

[[noreturn]] void FailWriting(const std::string& path, Mode mode) {
    if (mode == Mode::Lines) {
        throw CreateError(path);
    }
    throw WriteError(path);
}

// `old`: the file replaced, or nothing when there is none yet.
void ReplaceAtomically(const std::string& path, Mode mode, const std::string& target,
                       const struct stat* old, const std::string& bytes) {
    const std::string stem = Prefix(target) + TempPrefix(target) + std::to_string(::getpid()) + ".";
    std::string tempName;
    Fd temp;
    for (int attempt = 0; attempt < 100 && !temp; ++attempt) {
        tempName = stem + RandomSuffix();
        // 0666 and the umask, as a file the program creates gets them.
        temp = Fd(::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!temp && errno != EEXIST) {
            break;
        }
    }
    if (!temp) {
        FailWriting(path, mode);
    }
    bool ok = old == nullptr || ::fchmod(temp.Get(), old->st_mode & 07777) == 0;
    if (ok && old != nullptr && ::geteuid() == 0) {
        // Root keeps the file's owner; failing that is no reason to give up the write.
        [[maybe_unused]] const int ignored = ::fchown(temp.Get(), old->st_uid, old->st_gid);
    }
    ok = ok && WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
    // close reports late write errors of some file systems.
    ok = ::close(temp.Release()) == 0 && ok;
    if (!ok || ::rename(tempName.c_str(), target.c_str()) != 0) {
        ::unlink(tempName.c_str());
        FailWriting(path, mode);
    }
    // The rename itself reaches the disk only with the directory. The file is in place by now,
    // so a directory that cannot be synced is no failure of the write.
    const Fd dir(::open(Directory(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) {
        ::fsync(dir.Get());
    }
}

}  // namespace

std::optional<std::string> ReadIfAny(const std::string& path, struct stat* status) {
    const Fd fd = OpenRegular(path, *status);
    std::string bytes;
    if (!fd || !ReadAll(fd.Get(), bytes, static_cast<std::size_t>(status->st_size))) {
        return std::nullopt;
    }
    return bytes;
}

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

void Modify(const std::string& path, Mode mode, const Edit& edit) {
    const auto target = Target(path);
    if (!target) {
        FailReading(path, mode);
    }
    const Lock lock(*target + ".lock");
    RemoveLeftovers(*target);

    std::string bytes;
    struct stat status {};
    bool exists = true;
    const Fd file(::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) {
        if (errno != ENOENT || mode == Mode::Lines) {
            FailReading(path, mode);
        }
        exists = false;
    } else if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
               !ReadAll(file.Get(), bytes, static_cast<std::size_t>(status.st_size))) {
        FailReading(path, mode);
    }
    auto changed = edit(std::move(bytes));
    if (!changed) {
        return;
    }
    // The rename would replace a file that the user write-protected, or another user's.
    if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        FailWriting(path, mode);
    }
    ReplaceAtomically(path, mode, *target, exists ? &status : nullptr, *changed);
}

}  // namespace pavona::settings::file
