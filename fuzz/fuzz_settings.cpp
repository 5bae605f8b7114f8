// Feeds arbitrary bytes to the settings parser, the store entry reader and the integer conversion,
// checks the parser's indexed look-ups against a plain scan of the lines, and that a change keeps
// every line it does not touch.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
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

// Opponent fields must come in strictly ascending order from 1 to 30: since last starts at 0, a
// field 0, a repeated field (3, 3) or a step back (5, 2) traps.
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

// The profile rules read line by line, the slow and obvious way.
struct Reference {
    struct Line {
        bool section = false;
        std::string name;
        std::string value;
    };
    std::vector<Line> lines;  // sections and keys only

    explicit Reference(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        while (!text.empty()) {
            const auto nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            if (nl != std::string_view::npos && line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            const std::string_view t = pavona::base::Trim(line);
            if (t.empty() || t.front() == ';') {
                continue;
            }
            // Text after the ']' is ignored: "[A]x=1" only opens section A. A '[' line without ']'
            // is dropped and leaves the current section open, even when it holds a '='.
            if (t.front() == '[') {
                const auto close = t.find(']');
                if (close != std::string_view::npos) {
                    lines.push_back(
                        {true, std::string(ini::NormalizeName(t.substr(1, close - 1))), ""});
                }
                continue;
            }
            // The first '=' splits the line, so "a=b=c" is key a with value "b=c". A line without
            // '=', or with no name left of it, is no key.
            const auto eq = line.find('=');
            if (eq == std::string_view::npos || ini::NormalizeName(line.substr(0, eq)).empty()) {
                continue;
            }
            lines.push_back({false, std::string(ini::NormalizeName(line.substr(0, eq))),
                             std::string(pavona::base::Trim(line.substr(eq + 1)))});
        }
    }
    // The lines of the first matching section's keys.
    std::vector<const Line*> Keys(std::string_view section) const {
        // The lines come from text already turned into valid UTF-8, so the name asked for must be
        // converted too before they are compared.
        const std::string name = ini::ToValidUtf8(ini::NormalizeName(section));
        std::vector<const Line*> keys;
        std::size_t i = 0;
        while (i < lines.size() && !(lines[i].section && ini::NamesEqual(lines[i].name, name))) {
            ++i;
        }
        // Starts after the header and stops at the next one, so a second section of the same name
        // is not read. Without a match i is already at the end and the loop does not run. The
        // pointers are valid only while this Reference lives.
        for (++i; i < lines.size() && !lines[i].section; ++i) {
            keys.push_back(&lines[i]);
        }
        return keys;
    }
};

// The value of the first key of `keys` that matches.
std::optional<std::string_view> FirstValue(const std::vector<const Reference::Line*>& keys,
                                           std::string_view key) {
    // Of duplicate keys the first wins. The view returned points into the Reference that `keys`
    // came from.
    const std::string name = ini::ToValidUtf8(ini::NormalizeName(key));
    for (const auto* line : keys) {
        if (ini::NamesEqual(line->name, name)) {
            return line->value;
        }
    }
    return std::nullopt;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return out;
}

void CheckLookups(const ini::Document& doc) {
    const Reference ref(doc.Text());
    // Two sections are looked up even when the text lacks them, and at most four more are taken
    // from it, which bounds the work on inputs full of headers.
    std::vector<std::string> sections = {std::string(kStoreSection), "Position"};
    for (const auto& line : ref.lines) {
        if (line.section && sections.size() < 6) {
            sections.push_back(line.name);
        }
    }
    for (const auto& section : sections) {
        const auto keys = ref.Keys(section);
        std::vector<std::string> names;
        for (const auto* line : keys) {
            names.push_back(line->name);
        }
        Require(doc.Keys(section) == names);
        // The first and the last few keys, in other case and one that is missing.
        for (std::size_t i = 0; i < names.size();
             i = i == 3 && names.size() > 8 ? names.size() - 4 : i + 1) {
            // With 10 names the indexes run 0 to 3, then 6 to 9; with up to 8 all are tried.
            // Should a name with the added x exist after all, the plain scan finds it too, so the
            // expectation still holds.
            for (const std::string& key : {names[i], Upper(names[i]), names[i] + "x"}) {
                const auto expected = FirstValue(keys, key);
                Require(doc.Value(section, key) == expected);
                Require(doc.Value(Upper(section), key) == expected);
            }
        }
    }
}

void CheckDocument(std::string_view bytes) {
    const ini::Document doc = ini::Document::Parse(bytes);
    const std::string text = doc.Text();
    Require(ini::IsValidUtf8(text));
    Require(doc.TextSize() == text.size() && doc.HoldsAt(0, text) &&
            doc.HoldsAt(text.size() / 2, std::string_view(text).substr(text.size() / 2)));
    CheckLookups(doc);
    // Bytes that are not valid UTF-8 are changed on parsing, so only valid input must come back
    // byte for byte.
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
    // Asked before Set, as it decides whether the key list grows by one. A key such as FUZZ counts
    // as present, and the list compared below then demands that it keeps its spelling and place.
    const bool existed = doc.Value(kStoreSection, "Fuzz").has_value();
    changed.Set(kStoreSection, "Fuzz", " 2500 102020110");
    CheckLookups(changed);
    const ini::Document reread = ini::Document::Parse(changed.Text());
    // The value was set with a leading blank and the key is now asked for in lower case: the blank
    // must be gone and the case ignored.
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
        CheckLookups(removed);
        const ini::Document after = ini::Document::Parse(removed.Text());
        // When the first key occurs twice, the second one has to survive: the expected list drops
        // one element, not one name.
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
    // One directory serves the whole run and is removed at a normal exit; a trap skips the
    // destructor and leaves it behind.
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
    // The count must read 1 after the one removal, whatever the input held there.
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
    // Taken from the size, not from chance, so that an input repeats the same checks on every run;
    // the empty input is included.
    if (size % 16 == 0) {
        CheckFile(bytes);
    }
    return 0;
}
