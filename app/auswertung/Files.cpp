/*
 * Reads a whole file into memory, and replaces a file by way of a temporary one. Both functions
 * hold their descriptors in Descriptor, so an exception on the way closes them. ReplaceFile sets
 * the mode, writes, flushes and closes before it renames, so path changes only when the new
 * contents are complete.
 */
#include "app/auswertung/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tournament/Errors.h"

namespace pavona::auswertung {

namespace {

// Tournament files are a few hundred kilobytes; this guards against reading a disk image.
constexpr std::size_t kMaxInput = 64u << 20;

// Sole owner of a descriptor; a copy would close the same number twice. A negative number means
// there is nothing to close.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor does not close the number again.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

}  // namespace

std::string ReadFile(const std::string& path) {
    constexpr std::string_view kCannotRead = "Die Datei %s kann nicht gelesen werden";
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw FileError(kCannotRead, path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError(kCannotRead, path, errno);
    }
    // Opening a directory for reading succeeds, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) {
        throw FileError(kCannotRead, path, EISDIR);
    }
    std::string data;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(kCannotRead, path, errno);
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so at most one buffer beyond the limit is held; exactly 64 MiB
        // still passes.
        if (data.size() > kMaxInput) {
            throw FileError(kCannotRead, path, EFBIG);
        }
    }
    return data;
}

void ReplaceFile(const std::string& path, std::string_view text) {
    constexpr std::string_view kCannotWrite = "Die Datei %s kann nicht geschrieben werden";
    const std::filesystem::path target(path);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    // For out/a.csv this gives out/.a.csv.XXXXXX; mkstemp writes the real name into temp. A rename
    // cannot cross file systems, hence the same directory.
    std::string temp = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        throw FileError(kCannotWrite, path, errno);
    }
    // The descriptor, where still open, closes as the error leaves.
    const auto fail = [&](int error) {
        ::unlink(temp.c_str());
        // The error number came in by value, before unlink could change errno.
        throw FileError(kCannotWrite, path, error);
    };
    // The mode a newly created file would get; an existing file keeps its own.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(EISDIR);
        }
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once; 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.get(), mode) != 0) {
        fail(errno);
    }
    while (!text.empty()) {
        const ssize_t n = ::write(fd.get(), text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        // One write may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd.get()) != 0) {
        fail(errno);
    }
    // Closing can still report a failed write, so it is checked before the rename.
    if (::close(fd.release()) != 0) {
        fail(errno);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(errno);
    }
    // The rename itself reaches the disk with the directory.
    const Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

}  // namespace pavona::auswertung
