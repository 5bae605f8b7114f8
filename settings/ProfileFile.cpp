#include "settings/ProfileFile.h"

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <utility>

#include "base/Files.h"
#include "engine/TextToInt.h"
#include "settings/FileAccess.h"
#include "settings/IniText.h"

namespace pavona::settings {

std::string SettingsPath(std::string_view startDir) {
    std::string path(startDir);
    path += '/';
    path += kFileName;
    return path;
}

namespace {

// The file as last parsed, used again as long as the file is the same version: the same file
// (device and inode), size and modification time. A change in place within the file system's
// time resolution can keep all of these, so until the file is two seconds older than the moment
// it was read, its bytes are read again and compared.
struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    explicit Version(const struct stat& s)
        : device(s.st_dev), inode(s.st_ino), size(s.st_size), modified(s.st_mtim) {}
    bool operator==(const Version& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Snapshot {
    std::string path;
    std::optional<Version> version;
    struct timespec readAt {};
    std::shared_ptr<const ini::Document> doc;

    bool Settled() const {
        constexpr time_t kResolution = 2;  // FAT's; others are finer
        const time_t settled = version->modified.tv_sec + kResolution;
        return settled < readAt.tv_sec ||
               (settled == readAt.tv_sec && version->modified.tv_nsec < readAt.tv_nsec);
    }
};

std::shared_ptr<const ini::Document> Load(const std::string& path) {
    static const auto empty = std::make_shared<const ini::Document>();
    static std::mutex mutex;
    static Snapshot last;

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return empty;
    }
    const std::lock_guard lock(mutex);
    if (last.doc && last.path == path && last.version == Version(status)) {
        if (last.Settled()) {
            return last.doc;
        }
        // Compared piece by piece, so that a large file is not held twice.
        const ini::Document& doc = *last.doc;
        std::size_t seen = 0;
        if (base::ReadsAs(path, &status,
                          [&doc, &seen](std::size_t offset, std::string_view piece) {
                              seen = offset + piece.size();
                              return doc.HoldsAt(offset, piece);
                          }) &&
            seen == doc.TextSize() && last.version == Version(status)) {
            last.readAt = now;
            return last.doc;
        }
    }
    auto bytes = base::ReadIfAny(path, &status);
    if (!bytes) {
        return empty;
    }
    last.path = path;
    last.version = Version(status);
    last.readAt = now;
    last.doc.reset();  // the old version's memory goes before the new one is parsed
    last.doc = std::make_shared<const ini::Document>(ini::Document::ParseOwned(std::move(*bytes)));
    return last.doc;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const auto doc = Load(path_);
    if (const auto value = doc->Value(section, key)) {
        return std::string(ini::CutChars(*value, ini::kMaxValueChars));
    }
    return std::string(def);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // Names the format cannot hold would turn into other lines; the store checks its names
    // before, so this only guards against misuse.
    if (!ini::CanHoldSection(section) || !ini::CanHoldKey(key)) {
        throw WriteError(path_);
    }
    file::Modify(path_, file::Mode::Profile,
                 [&](std::string&& bytes) -> std::optional<std::string> {
                     ini::Document doc = ini::Document::ParseOwned(std::move(bytes));
                     if (!doc.Set(section, key, value)) {
                         return std::nullopt;
                     }
                     return doc.Text();
                 });
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t def) const {
    const std::string value = ReadString(section, key, "");
    std::optional<std::int32_t> number;
    if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        number = TryTextToInt("$" + value.substr(2));
    } else {
        number = TryTextToInt(value);
    }
    return number.value_or(def);
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> ProfileFile::ReadSection(std::string_view section) const {
    return Load(path_)->Keys(section);
}

}  // namespace pavona::settings
