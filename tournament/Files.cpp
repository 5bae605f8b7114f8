#include "tournament/Files.h"

#include "base/Errors.h"
#include "base/Files.h"

namespace pavona::tournament {

namespace {

// Tournament files are a few hundred kilobytes; this guards against reading a disk image.
constexpr std::size_t kMaxInput = 64u << 20;

}  // namespace

std::string ReadFile(const std::string& path) {
    std::string data;
    if (const int error = base::ReadWhole(path, kMaxInput, data); error != 0) {
        throw base::FileError("Die Datei %s kann nicht gelesen werden", path, error);
    }
    return data;
}

}  // namespace pavona::tournament
