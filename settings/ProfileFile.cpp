#include "settings/ProfileFile.h"

#include <utility>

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

ini::Document Load(const std::string& path) {
    const auto bytes = file::ReadIfAny(path);
    return ini::Document::Parse(bytes ? *bytes : std::string());
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const ini::Document doc = Load(path_);
    if (const auto value = doc.Value(section, key)) {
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
                 [&](const std::string& bytes) -> std::optional<std::string> {
                     ini::Document doc = ini::Document::Parse(bytes);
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
    return Load(path_).Keys(section);
}

}  // namespace pavona::settings
