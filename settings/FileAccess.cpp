#include "settings/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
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

// A symbolic link is followed, so that the file it names is replaced, not the link.
std::string Target(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// The lock is held as long as the object lives.
struct Locked {
    Fd file;
    Fd lockFile;  // the fallback beside the file, where the file system refuses flock
    struct stat status {};
};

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

Locked OpenLocked(const std::string& path, const std::string& target, Mode mode) {
    const bool create = mode == Mode::Profile;
    // A writer replaces the file by rename, so the file we locked may no longer be the one the
    // path names; then we lock the new one.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        Locked locked;
        const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
        locked.file = Fd(::open(target.c_str(), flags, 0666));
        if (!locked.file || ::fstat(locked.file.Get(), &locked.status) != 0 ||
            !S_ISREG(locked.status.st_mode)) {
            FailReading(path, mode);
        }
        if (!LockExclusive(locked.file.Get())) {
            locked.lockFile =
                Fd(::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
            // Without any lock the write still goes ahead: it stays atomic.
            if (locked.lockFile) {
                LockExclusive(locked.lockFile.Get());
            }
        }
        struct stat now {};
        if (::stat(target.c_str(), &now) == 0 && now.st_dev == locked.status.st_dev &&
            now.st_ino == locked.status.st_ino) {
            return locked;
        }
    }
    FailReading(path, mode);
}

void ReplaceAtomically(const std::string& path, Mode mode, const std::string& target,
                       const struct stat& old, const std::string& bytes) {
    std::string tempName = target + ".XXXXXX";
    Fd temp(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!temp) {
        FailWriting(path, mode);
    }
    bool ok = ::fchmod(temp.Get(), old.st_mode & 07777) == 0;
    if (ok && ::geteuid() == 0) {
        // Root keeps the file's owner; failing that is no reason to give up the write.
        [[maybe_unused]] const int ignored = ::fchown(temp.Get(), old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
    // close reports late write errors of some file systems.
    ok = ::close(temp.Release()) == 0 && ok;
    if (!ok || ::rename(tempName.c_str(), target.c_str()) != 0) {
        ::unlink(tempName.c_str());
        FailWriting(path, mode);
    }
}

}  // namespace

std::optional<std::string> ReadIfAny(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    if (!ReadAll(fd.Get(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

void Modify(const std::string& path, Mode mode, const Edit& edit) {
    const std::string target = Target(path);
    const Locked locked = OpenLocked(path, target, mode);
    std::string bytes;
    if (!ReadAll(locked.file.Get(), bytes)) {
        FailReading(path, mode);
    }
    if (const auto changed = edit(bytes)) {
        ReplaceAtomically(path, mode, target, locked.status, *changed);
    }
}

}  // namespace pavona::settings::file
