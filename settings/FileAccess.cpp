#include "settings/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "base/Files.h"
#include "settings/Errors.h"

namespace pavona::settings::file {

namespace {

std::chrono::milliseconds& Patience() {
    static std::chrono::milliseconds patience(kLockPatience);
    return patience;
}

// The lock file beside the settings file, so that taking the lock creates no settings file.
// Whoever holds the lock removes the lock file before releasing it; a writer that locked a
// lock file which is no longer the one the path names tries again. A writer killed while
// holding it leaves it behind, and the next one takes it over. A write never goes ahead
// unlocked: a lock held past the patience, or something at the lock path that is no regular
// file of the user's (a directory, a link, a FIFO, another user's file), refuses the write, and so
// does a lock file that cannot be made for another reason (named in the message). Only
// where nothing can be written anyway (no lock file can be made in the directory) or the file
// system has no locks at all does the write go on without one.
class Lock {
  public:
    Lock(std::string path, const std::string& settingsPath) : path_(std::move(path)) {
        const auto deadline = std::chrono::steady_clock::now() + Patience();
        std::minstd_rand jitter(static_cast<unsigned>(::getpid()));
        auto pause = std::chrono::microseconds(50);
        for (;;) {
            // A device is not even opened: opening some has effects of its own.
            struct stat there {};
            if (::lstat(path_.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
                throw LockFileError(path_);
            }
            // O_NONBLOCK: a FIFO put there meanwhile must not hang the open; O_NOFOLLOW: nor
            // may a link be followed.
            base::Fd fd(::open(path_.c_str(),
                               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
            if (!fd) {
                const int error = errno;
                if (::lstat(path_.c_str(), &there) == 0) {
                    throw LockFileError(path_);  // something stands there
                }
                if ((error == EACCES || error == EROFS || error == ENOENT) && errno == ENOENT) {
                    return;  // the directory takes no file: the replace will report it
                }
                // Nothing there, and yet none can be made: say why.
                throw LockCreateError(path_, error);
            }
            struct stat held {};
            if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) ||
                (held.st_uid != ::geteuid() && ::geteuid() != 0)) {
                throw LockFileError(path_);
            }
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
                struct stat named {};
                if (::lstat(path_.c_str(), &named) == 0 && base::SameFile(held, named)) {
                    fd_ = std::move(fd);
                    return;
                }
                continue;  // removed by its holder meanwhile: take the new one
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;  // a file system without locks
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                throw LockedError(settingsPath);
            }
            // Waiters poll with a growing, jittered pause, so that none keeps losing to the
            // others.
            std::this_thread::sleep_for(pause / 2 + pause * (jitter() % 1024) / 1024);
            pause = std::min(pause * 2, std::chrono::microseconds(4000));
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
    base::Fd fd_;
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

}  // namespace

void SetLockPatience(std::chrono::milliseconds patience) {
    Patience() = patience;
}

void Modify(const std::string& path, Mode mode, const Edit& edit) {
    const auto target = base::LinkTarget(path);
    if (!target) {
        FailReading(path, mode);
    }
    const Lock lock(*target + ".lock", path);
    base::RemoveLeftovers(*target);

    std::string bytes;
    struct stat status {};
    bool exists = true;
    const base::Fd file(::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) {
        if (errno != ENOENT || mode == Mode::Lines) {
            FailReading(path, mode);
        }
        exists = false;
    } else if (::fstat(file.Get(), &status) != 0) {
        FailReading(path, mode);
    } else if (!S_ISREG(status.st_mode)) {
        if (mode == Mode::Profile) {
            throw NotAFileError(path);
        }
        FailReading(path, mode);
    } else if (!base::ReadAll(file.Get(), bytes, static_cast<std::size_t>(status.st_size))) {
        FailReading(path, mode);
    }
    auto changed = edit(std::move(bytes));
    if (!changed) {
        return;
    }
    if ((exists && !base::MayWrite(*target)) ||
        base::ReplaceAtomically(*target, exists ? &status : nullptr, *changed) != 0) {
        FailWriting(path, mode);
    }
}

}  // namespace pavona::settings::file
