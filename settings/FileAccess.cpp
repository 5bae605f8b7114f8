#include "settings/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/Files.h"
#include "settings/Errors.h"

namespace pavona::settings::file {

namespace {

bool LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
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
            base::Fd fd(::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (!fd || !LockExclusive(fd.Get())) {
                return;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(fd.Get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
                base::SameFile(held, named)) {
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

void Modify(const std::string& path, Mode mode, const Edit& edit) {
    const auto target = base::LinkTarget(path);
    if (!target) {
        FailReading(path, mode);
    }
    const Lock lock(*target + ".lock");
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
    } else if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
               !base::ReadAll(file.Get(), bytes, static_cast<std::size_t>(status.st_size))) {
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
