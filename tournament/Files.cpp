#include "tournament/Files.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/Errors.h"
#include "base/Files.h"

namespace pavona::tournament {

namespace {

// Tournament files are a few hundred kilobytes; this guards against reading a disk image.
constexpr std::size_t kMaxInput = 64u << 20;

constexpr std::string_view kCannotWrite = "Die Datei %s kann nicht geschrieben werden";

}  // namespace

std::string ReadFile(const std::string& path) {
    std::string data;
    if (const int error = base::ReadWhole(path, kMaxInput, data); error != 0) {
        throw base::FileError("Die Datei %s kann nicht gelesen werden", path, error);
    }
    return data;
}

void ReplaceFile(const std::string& path, std::string_view text,
                 const std::vector<std::string>& inputs) {
    // Also under another name or through a link: the result would take the input's place.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        for (const std::string& input : inputs) {
            struct stat read {};
            if (!input.empty() && ::stat(input.c_str(), &read) == 0 &&
                base::SameFile(target, read)) {
                throw Error(FormatMessage(kCannotWrite, base::Quoted(path)) +
                            ": sie ist die Eingabedatei");
            }
        }
    }
    if (const int error = base::WriteFile(path, text); error != 0) {
        throw base::FileError(kCannotWrite, path, error);
    }
}

}  // namespace pavona::tournament
