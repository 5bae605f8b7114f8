#pragma once
// A file descriptor that closes itself, and reading and writing through one to the end.

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pavona::base {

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

// Reads to the end into `out`; `sizeHint` is the size expected (fstat's), so that a regular file
// is read without growing the buffer. At most `limit` bytes: more fail with errno EFBIG. False
// with errno set on failure.
bool ReadAll(int fd, std::string& out, std::size_t sizeHint, std::size_t limit = std::string::npos);

// Writes all of `bytes`. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace pavona::base
