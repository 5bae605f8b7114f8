/*
 * Reads and writes a descriptor in loops, since one system call may move fewer bytes than asked,
 * and repeats a call that a signal interrupted.
 */
#include "base/Fd.h"

#include <algorithm>
#include <cerrno>

namespace pavona::base {

bool ReadAll(int fd, std::string& out, std::size_t sizeHint, std::size_t limit) {
    // A byte over the limit shows that it is exceeded; one read more than the size shows the
    // end without growing the buffer.
    const std::size_t cap = limit < std::string::npos ? limit + 1 : limit;
    out.clear();
    // With a hint of 10 and no limit the buffer has 11 bytes: the first read can bring 10, the
    // next finds the end, and the string is cut to 10.
    out.resize(std::min(sizeHint + 1, cap));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // With a limit of 5, cap is 6: five bytes pass, a sixth fails.
            if (done >= cap) {
                errno = EFBIG;
                return false;
            }
            out.resize(std::min(std::max<std::size_t>(out.size() * 2, 1 << 16), cap));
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

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace pavona::base
