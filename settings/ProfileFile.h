#pragma once
// Access to Pavona2.ini with the rules of the Windows profile functions. This is our own code:
// no Linux INI library keeps them (QSettings reorders keys, quotes values and is case-sensitive).
// Every call sees the file as it is now: the file is parsed once per version (same inode, size
// and modification time) and the keys are looked up in that. Writes are atomic and locked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Errors.h"

namespace pavona::settings {

inline constexpr std::string_view kFileName = "Pavona2.ini";

// StartDir, one path separator and the file name.
std::string SettingsPath(std::string_view startDir);

// One profile-file object bound to a path; made and dropped by each operation.
class ProfileFile {
  public:
    explicit ProfileFile(std::string path);

    const std::string& Path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The key names of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;

  private:
    std::string path_;
};

}  // namespace pavona::settings
