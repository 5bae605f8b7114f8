// Feeds arbitrary bytes to the settings parser, the store entry reader and the integer conversion,
// and checks that a change keeps every line it does not touch.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Errors.h"
#include "engine/TextToInt.h"
#include "settings/IniText.h"
#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"

namespace {

using namespace pavona::settings;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckTextToInt(std::string_view text) {
    if (const auto value = pavona::TryTextToInt(text)) {
        Require(pavona::TryTextToInt(std::to_string(*value)) == value);
    }
}

void CheckEntry(std::string_view value) {
    const EntryContents entry = ReadEntry(value);
    int last = 0;
    for (const auto& [field, text] : entry.opponents) {
        Require(field > last && field <= 30);
        Require(pavona::TryTextToInt(text).has_value());
        last = field;
    }
}

void CheckName(std::string_view name) {
    try {
        Require(ini::CanHoldKey(CheckedEntryName(name)));
    } catch (const StoreRefusal&) {
    }
}

void CheckDocument(std::string_view bytes) {
    const ini::Document doc = ini::Document::Parse(bytes);
    const std::string text = doc.Text();
    Require(ini::IsValidUtf8(text));
    if (ini::IsValidUtf8(bytes)) {
        Require(text == bytes);
    }
    const std::vector<std::string> store = doc.Keys(kStoreSection);
    const std::vector<std::string> other = doc.Keys("Position");
    for (const auto& key : store) {
        Require(doc.Value(kStoreSection, key).has_value());
        CheckEntry(ini::CutChars(*doc.Value(kStoreSection, key), ini::kMaxValueChars));
    }

    // A new or replaced key: found afterwards, and nothing else lost.
    ini::Document changed = doc;
    const bool existed = doc.Value(kStoreSection, "Fuzz").has_value();
    changed.Set(kStoreSection, "Fuzz", " 2500 102020110");
    const ini::Document reread = ini::Document::Parse(changed.Text());
    Require(reread.Value(kStoreSection, "fuzz") == "2500 102020110");
    std::vector<std::string> expected = store;
    if (!existed) {
        expected.push_back("Fuzz");
    }
    Require(reread.Keys(kStoreSection) == expected);
    Require(reread.Keys("Position") == other);

    // Removing the first key takes exactly that one.
    if (!store.empty()) {
        ini::Document removed = doc;
        Require(removed.RemoveKey(kStoreSection, store.front()));
        const ini::Document after = ini::Document::Parse(removed.Text());
        Require(after.Keys(kStoreSection) ==
                std::vector<std::string>(store.begin() + 1, store.end()));
        Require(after.Keys("Position") == other);
    }
}

// The same through the file, for some inputs (the file system is slow).
void CheckFile(std::string_view bytes) {
    struct TempDir {
        std::string path;
        TempDir() : path((std::filesystem::temp_directory_path() / "fuzz-pavona-XXXXXX").string()) {
            Require(::mkdtemp(path.data()) != nullptr);
        }
        ~TempDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const TempDir dir;
    const std::string path = SettingsPath(dir.path);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ProfileFile profile(path);
    const auto other = profile.ReadSection("Position");
    profile.ReadInteger("Position", "Left", 120);
    profile.ReadBool("Version 1.71", "Hints", true);
    profile.WriteString(kStoreSection, "Fuzz", "2500 102020110");
    RemoveEntryLine(path, "Fuzz");
    Require(profile.ReadString(kStoreSection, "Fuzz", "none") == "none");
    Require(profile.ReadSection("Position") == other);
    Require(profile.ReadInteger("Version 1.70", "LoeschenCount", 0) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckTextToInt(bytes);
    CheckTextToInt(bytes.substr(0, 12));
    CheckEntry(bytes);
    CheckName(bytes);
    CheckDocument(bytes);
    if (size % 16 == 0) {
        CheckFile(bytes);
    }
    return 0;
}
