#pragma once
// Root ignores permission bits, so tests of refused writes drop to the user "nobody" in a
// forked child.

#include <grp.h>
#include <unistd.h>

inline constexpr uid_t kNobody = 65534;

// In a child process only: true once the process runs as nobody, groups dropped.
inline bool BecomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}
