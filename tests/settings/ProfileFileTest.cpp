/*
 * Runs reads, writes and line removals on a real settings file and compares what comes back, byte
 * for byte where the file's text matters. Most tests put down a starting text with WriteFile, act
 * through Profile() or a new ProfileFile, then look at the result with ReadFile. The path and the
 * directory are shared state from SettingsDir, so a test that reuses them for several cases has to
 * reset the file itself. Later tests cover failed writes, permissions, links and concurrent
 * writers, and the last one checks the name rules in memory without a file.
 */
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "settings/IniText.h"
#include "settings/StoreEntry.h"
#include "tests/settings/SettingsDir.h"

namespace {

using pavona::settings::OpenError;
using pavona::settings::ProfileFile;
using pavona::settings::RemoveEntryLine;
using pavona::settings::WriteError;

using namespace std::string_literals;

using Operation = std::function<void(const std::string& path)>;

// The lambda copies its strings because the operation sits in a table and runs long after this
// call has returned. It opens a new ProfileFile each time, so nothing but the file carries over.
Operation Write(std::string section, std::string key, std::string value) {
    return [=](const std::string& path) { ProfileFile(path).WriteString(section, key, value); };
}

// The name is handed on as given, blanks included, so the trimming seen in the " \xC3\xA9LO " case
// is done by RemoveEntryLine.
Operation Remove(std::string name) {
    return [=](const std::string& path) { RemoveEntryLine(path, name); };
}

// A missing `before` and an empty one are different starts: the first leaves no file at all, the
// second an empty one.
struct FormatCase {
    const char* what;
    std::optional<std::string> before;  // nothing: no file yet
    Operation operation;
    std::string after;
};

class ProfileFileTest : public SettingsDir {};

TEST_F(ProfileFileTest, WritesChangeOnlyWhatTheyMustByteForByte) {
    const std::string longKey(130, 'k');
    // Non-ASCII text is spelt as bytes so that the encoding on disk is what gets compared. The
    // case with a NUL needs the `s` suffix on both texts, since a plain literal would end at the
    // NUL when turned into a string.
    const FormatCase cases[] = {
        {"the first write creates the file", std::nullopt, Write("Version 1.71", "Lifes", "1"),
         "[Version 1.71]\r\nLifes=1\r\n"},
        {"replaced in place, key keeps its spelling", "[Position]\r\nLEFT = 5\r\nTop=7\r\n",
         Write("position", "left", "9"), "[Position]\r\nLEFT=9\r\nTop=7\r\n"},
        {"same value: nothing written", "[Position]\nLeft = 120 \n",
         Write("Position", "Left", "120"), "[Position]\nLeft = 120 \n"},
        {"new key at the end of its section, before the blank line",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", Write("A", "z", "3"),
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key in an empty last section", "[A]\r\n", Write("A", "k", "v"), "[A]\r\nk=v\r\n"},
        {"new section at the end, no blank line", "[A]\r\nx=1\r\n", Write("B", "k", "v"),
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"unterminated last line ended before a new section", "[A]\r\nx=1", Write("B", "k", "v"),
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"unterminated last line ended before a new key", "[A]\r\nx=1", Write("A", "y", "2"),
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"LF lines keep their ends", "[A]\nx=1\n; c\n", Write("A", "x", "2"), "[A]\nx=2\n; c\n"},
        {"new lines end in CR LF", "[A]\nx=1\n", Write("A", "y", "3"), "[A]\nx=1\ny=3\r\n"},
        {"comments, junk and keys before the first section stay",
         "; top\r\norphan=1\r\njunk line\r\n[A]\r\n  ; note\r\nx=1\r\n", Write("A", "x", "2"),
         "; top\r\norphan=1\r\njunk line\r\n[A]\r\n  ; note\r\nx=2\r\n"},
        {"blanks in the brackets, other case", "[ gebdat ]\r\nJahr=1970\r\n",
         Write("GebDat", "Jahr", "1980"), "[ gebdat ]\r\nJahr=1980\r\n"},
        {"first section and first key win", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n",
         Write("A", "K", "9"), "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        {"umlauts without regard to case", "[Daten]\r\n\xC3\x84rger=1\r\n",
         Write("Daten", "\xC3\xA4rger", "2"), "[Daten]\r\n\xC3\x84rger=2\r\n"},
        {"Windows-1252 lines written back as UTF-8", "[Daten]\r\n\xC4rger=1\r\nM\xFCller=2\r\n",
         Write("Daten", "m\xC3\xBCller", "3"), "[Daten]\r\n\xC3\x84rger=1\r\nM\xC3\xBCller=3\r\n"},
        {"binary bytes and NUL stay", "[A]\r\n\0\x01\x7F junk\r\nx=1\r\n"s, Write("A", "x", "2"),
         "[A]\r\n\0\x01\x7F junk\r\nx=2\r\n"s},
        {"a line break in a value becomes blanks", "", Write("A", "k", "a\r\nb"),
         "[A]\r\nk=a  b\r\n"},
        {"names cut to 127 characters", "", Write("A", longKey, "1"),
         "[A]\r\n" + std::string(127, 'k') + "=1\r\n"},
        {"a BOM stays in front", "\xEF\xBB\xBF[A]\r\nx=1\r\n", Write("a", "x", "2"),
         "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        {"removal takes the line and writes the count", "[Daten]\r\nA=1\r\nb=2\r\n", Remove("B"),
         "[Daten]\r\nA=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n"},
        {"removal with the count already there",
         "[Version 1.70]\r\nLoeschenCount=1\r\n[Daten]\r\nx=1\r\n", Remove("X"),
         "[Version 1.70]\r\nLoeschenCount=1\r\n[Daten]\r\n"},
        {"removal of an unknown name changes nothing",
         "[Daten]\r\nx=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n", Remove("y"),
         "[Daten]\r\nx=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n"},
        {"removal looks in \"Daten\" only", "[Other]\r\nx=1\r\n[Daten]\r\ny=1\r\n", Remove("x"),
         "[Other]\r\nx=1\r\n[Daten]\r\ny=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n"},
        {"removal of a trimmed, accented name", "[Daten]\r\n  \xC3\x89lo  = 2500\r\nz=1",
         Remove(" \xC3\xA9LO "), "[Daten]\r\nz=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case that expects no file would start from the result of the case before
        // it.
        std::filesystem::remove(path_);
        if (c.before) {
            WriteFile(*c.before);
        }
        c.operation(path_);
        EXPECT_EQ(ReadFile(), c.after);
        EXPECT_TRUE(Strays().empty());
    }
}

// With 120 as the integer default and true as the boolean one, an expected 120 marks text that did
// not parse, and only a value that reads as 0 can give false.
struct ReadCase {
    const char* value;  // the line after "Left="
    std::int32_t integer;
    bool boolean;
};

TEST_F(ProfileFileTest, ReadsIntegersAndBooleansLikeTheProfileFunctions) {
    // Both "0x" and "$" introduce hexadecimal: 0x7C is 7 * 16 + 12 = 124 and $10 is 16. A sign
    // before "0x", a blank between digits or a number beyond 32 bits gives the default, not a
    // partly read or clamped value.
    const ReadCase cases[] = {
        {"0x7C", 124, true},  {"0X10", 16, true},
        {"0x", 120, true},    {"-0x10", 120, true},
        {"abc", 120, true},   {"$10", 16, true},
        {"  42  ", 42, true}, {"", 120, true},
        {"-5", -5, true},     {"99999999999", 120, true},
        {"0", 0, false},      {"2", 2, true},
        {"12 3", 120, true},  {"0x7FFFFFFF", INT32_MAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(std::string("[Position]\r\nLeft=") + c.value + "\r\n");
        EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), c.integer);
        EXPECT_EQ(Profile().ReadBool("Position", "Left", true), c.boolean);
    }
}

TEST_F(ProfileFileTest, MissingOrOddFilesReadAsDefaults) {
    EXPECT_EQ(Profile().ReadInteger("Position", "Top", 124), 124);
    EXPECT_TRUE(Profile().ReadBool("Version 1.71", "Hints", true));
    EXPECT_TRUE(Profile().ReadSection("Daten").empty());

    WriteFile("");
    EXPECT_EQ(Profile().ReadString("Daten", "x", "def"), "def");

    // Keys before the first section, lines without "=", comments and "[" without "]" give
    // nothing; a key with an empty value reads as empty.
    WriteFile("Top=1\r\n[Position]\r\nLeft\r\n;Top=2\r\n[Position\r\nTop=\r\n");
    EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), 120);
    // The line "[Position" has no closing bracket and so does not end the section above it; "Top="
    // still belongs to [Position]. Its empty value counts as found, which is why "def" is not
    // returned.
    EXPECT_EQ(Profile().ReadString("Position", "Top", "def"), "");
    EXPECT_EQ(Profile().ReadSection("Position"), std::vector<std::string>{"Top"});

    std::filesystem::remove(path_);
    // Reading from a directory falls back to the defaults without an exception, whereas writing to
    // one throws WriteError.
    std::filesystem::create_directory(path_);
    EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), 120);
    EXPECT_TRUE(Profile().ReadSection("Daten").empty());
}

TEST_F(ProfileFileTest, ValuesAreReadUpTo255Characters) {
    std::string umlauts;
    for (int i = 0; i < 300; ++i) {
        umlauts += "\xC3\xBC";
    }
    WriteFile("[A]\r\nk=" + umlauts + "\r\n");
    // The limit counts characters, not bytes: 255 characters of two bytes each make 510 bytes, and
    // no character is split.
    EXPECT_EQ(Profile().ReadString("A", "k", ""), umlauts.substr(0, 510));
}

TEST_F(ProfileFileTest, AMegabyteLineIsKeptAndDoesNotHideTheKeysAfterIt) {
    const std::string big =
        "[A]\r\n" + std::string(1 << 20, 'x') + "=" + std::string(1000, 'y') + "\r\nk=1\r\n";
    WriteFile(big);
    EXPECT_EQ(Profile().ReadString("A", "k", ""), "1");
    // The value on disk has 1000 characters but is returned cut to 255. The cut applies to reading
    // only, as the comparison after the write shows.
    EXPECT_EQ(Profile().ReadString("A", std::string(1 << 20, 'x'), ""), std::string(255, 'y'));
    Profile().WriteString("A", "k", "2");
    // The text ends in "1\r\n", so dropping 3 bytes and adding "2\r\n" changes just that one
    // digit. The long line must survive the rewrite at full length, name and value both.
    EXPECT_EQ(ReadFile(), big.substr(0, big.size() - 3) + "2\r\n");
}

TEST_F(ProfileFileTest, ListsEveryKeyInFileOrderWithoutASizeLimit) {
    std::string text = "[Daten]\r\n";
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        // The numbers run down from 2000 to 1, so a list sorted by name would not match the file
        // order.
        names.push_back("Turnier Nummer " + std::to_string(2000 - i));
        text += names.back() + "=2500 102020110\r\n";
    }
    // A second section of the same name, compared without regard to case, is ignored: "hidden"
    // must not show up in the list.
    text += "[daten]\r\nhidden=1\r\n";
    WriteFile(text);
    EXPECT_EQ(Profile().ReadSection("DATEN"), names);
}

TEST_F(ProfileFileTest, AnUnchangedValueLeavesTheFileUntouched) {
    Profile().WriteInteger("Position", "Left", 120);
    struct stat before {};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    // The section and key differ in case from those in the file, and even so the write must count
    // as unchanged. An equal inode number shows that the file was not replaced.
    Profile().WriteInteger("position", "LEFT", 120);
    struct stat after {};
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    Profile().WriteInteger("Position", "Left", 121);
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // replaced by rename
}

TEST_F(ProfileFileTest, IntegersAndBooleansAreWrittenAsDecimalText) {
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit in a
    // 32-bit int before the minus sign is applied.
    Profile().WriteInteger("Version 1.71", "Calcs", -2147483647 - 1);
    Profile().WriteBool("Version 1.71", "Hints", true);
    Profile().WriteBool("Version 1.71", "Other", false);
    EXPECT_EQ(ReadFile(), "[Version 1.71]\r\nCalcs=-2147483648\r\nHints=1\r\nOther=0\r\n");
}

TEST_F(ProfileFileTest, TheFirstCloseLaysOutTheFileInTheOrderOfItsWrites) {
    ProfileFile ini = Profile();
    ini.WriteInteger("Version 1.71", "Lifes", 1);
    ini.WriteInteger("Version 1.71", "Calcs", 0);
    ini.WriteString("Version 1.71", "LastDate", "22.12.2026");
    ini.WriteString("Version 1.71", "Dir", dir_);
    ini.WriteInteger("Position", "Left", 120);
    ini.WriteInteger("Position", "Top", 124);
    // This comes after the writes to [Position], yet the line must land at the end of the existing
    // [Version 1.71] section, not in a second section of that name.
    ini.WriteBool("Version 1.71", "Hints", true);
    ini.WriteInteger("GebDat", "Jahr", 1970);
    ini.WriteInteger("GebDat", "Monat", 10);
    ini.WriteInteger("GebDat", "Tag", 10);
    ini.WriteInteger("GebDat", "TIndex", 10);
    EXPECT_EQ(ReadFile(),
              "[Version 1.71]\r\nLifes=1\r\nCalcs=0\r\nLastDate=22.12.2026\r\nDir=" + dir_ +
                  "\r\nHints=1\r\n[Position]\r\nLeft=120\r\nTop=124\r\n[GebDat]\r\n"
                  "Jahr=1970\r\nMonat=10\r\nTag=10\r\nTIndex=10\r\n");
    // The same object must see its own earlier writes, not a state it read before them.
    EXPECT_EQ(ini.ReadInteger("Version 1.71", "Lifes", 0), 1);
    EXPECT_TRUE(ini.ReadBool("Version 1.71", "Hints", false));
}

TEST_F(ProfileFileTest, KeysTheFormatCannotHoldAreRefused) {
    // Written out, these names would read back as something else: "a=b" would split at the first
    // "=", "[x" looks like a section and ";x" like a comment. Blank names are refused too. A line
    // break is refused in a key, while in a value it is turned into blanks.
    for (const char* key : {"", "  ", "a=b", "[x", ";x", "a\nb"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(Profile().WriteString("A", key, "1"), WriteError);
    }
    EXPECT_THROW(Profile().WriteString("A]", "k", "1"), WriteError);
    // The refusal has to come before anything is created, so no file may exist afterwards.
    EXPECT_FALSE(ReadFile());
}

TEST_F(ProfileFileTest, AWriteKeepsThePermissions) {
    WriteFile("[A]\r\nx=1\r\n");
    ::chmod(path_.c_str(), 0640);
    Profile().WriteString("A", "x", "2");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // Since a changed file is replaced by a new one, the old mode has to be carried over. The mask
    // drops the file type and keeps the permission bits along with the set-user-ID, set-group-ID
    // and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileFileTest, AWriteThroughASymbolicLinkKeepsTheLink) {
    const std::string real = dir_ + "/real.ini";
    { std::ofstream(real) << "[A]\r\nx=1\r\n"; }
    std::filesystem::create_symlink(real, path_);
    Profile().WriteString("A", "x", "2");
    // A rename onto the link's own path would put a regular file in its place, so the write has to
    // replace the file the link points to.
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadFile(), "[A]\r\nx=2\r\n");
}

TEST_F(ProfileFileTest, ADirectoryInTheFilesPlaceFailsWithThePath) {
    std::filesystem::create_directory(path_);
    try {
        Profile().WriteString("A", "x", "1");
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Kann nicht nach " + path_ + " schreiben");
    }
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ProfileFileTest, AFailedWriteInAReadOnlyDirectoryLeavesTheOldFile) {
    const std::string old = "[A]\r\nx=1\r\n; mine\r\n";
    WriteFile(old);
    ::chmod(path_.c_str(), 0644);
    ::chmod(dir_.c_str(), 0555);
    // Root is not held back by permission bits, so the write runs as an ordinary user. The
    // directory takes no new entries, which rules out replacing the file by rename; the write must
    // then fail and leave the old text whole.
    EXPECT_TRUE(AsOrdinaryUser([this] {
        try {
            Profile().WriteString("A", "x", "2");
        } catch (const WriteError& e) {
            return std::string(e.what()) == "Kann nicht nach " + path_ + " schreiben";
        }
        return false;
    }));
    EXPECT_EQ(ReadFile(), old);
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ProfileFileTest, AnUnreadableFileIsNotOverwritten) {
    const std::string old = "[Daten]\r\nx=1\r\n";
    WriteFile(old);
    ::chmod(path_.c_str(), 0);
    ::chmod(dir_.c_str(), 0777);
    // The directory is open to everyone, so a new file could well be put in place of the old one.
    // Reading gives the default, but a write that took the unreadable file for an empty one would
    // lose "x=1", hence the WriteError.
    EXPECT_TRUE(AsOrdinaryUser([this] {
        if (Profile().ReadString("Daten", "x", "def") != "def") {
            return false;
        }
        try {
            Profile().WriteString("Daten", "y", "2");
        } catch (const WriteError&) {
            return true;
        }
        return false;
    }));
    ::chmod(path_.c_str(), 0600);  // to look at it, also when the test does not run as root
    EXPECT_EQ(ReadFile(), old);
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ProfileFileTest, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kKeys = 40;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([this, w] {
            for (int i = 0; i < kKeys; ++i) {
                // Each step opens its own ProfileFile, so the threads share nothing but the file.
                // The writer's number in the key keeps the names apart, and an update overwritten
                // by another thread shows up as a missing key.
                ProfileFile(path_).WriteInteger("Daten",
                                                std::to_string(w) + "-" + std::to_string(i), i);
                if (i % 4 == 3) {
                    // At i = 3, 7, 11 and so on this removes the key written one step earlier,
                    // that is 2, 6, 10 and so on.
                    RemoveEntryLine(path_, std::to_string(w) + "-" + std::to_string(i - 1));
                }
            }
        });
    }
    for (auto& t : writers) {
        t.join();
    }
    const auto keys = Profile().ReadSection("Daten");
    // Each writer adds 40 keys and removes 10, so 4 * 30 = 120 remain.
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kWriters * kKeys * 3 / 4));
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = std::to_string(w) + "-" + std::to_string(i);
            // The values run from 0 to 39, so -1 can only be the default and stands for a removed
            // key.
            EXPECT_EQ(Profile().ReadInteger("Daten", key, -1), i % 4 == 2 ? -1 : i) << key;
        }
    }
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ProfileFileTest, TheFileLiesInStartDirOfAnyLength) {
    EXPECT_EQ(pavona::settings::SettingsPath("/home/spieler"), "/home/spieler/Pavona2.ini");
    // The directory and the file name are joined with a slash even when the directory already ends
    // in one.
    EXPECT_EQ(pavona::settings::SettingsPath("/"), "//Pavona2.ini");
    std::string deep = dir_;
    for (int i = 0; i < 10; ++i) {
        deep += "/" + std::string(30, 'd');
    }
    std::filesystem::create_directories(deep);
    // The ten levels add 310 characters to the path. The file is written through SettingsPath and
    // read back under a path put together by hand, so both must name the same place.
    ProfileFile(pavona::settings::SettingsPath(deep)).WriteInteger("Position", "Left", 7);
    EXPECT_EQ(ProfileFile(deep + "/Pavona2.ini").ReadInteger("Position", "Left", 120), 7);
}

TEST(IniText, ComparesAndCutsNamesByCharacter) {
    using namespace pavona::settings::ini;
    EXPECT_TRUE(NamesEqual("\xC3\x84\xC3\x96\xC3\x9C Elo", "\xC3\xA4\xC3\xB6\xC3\xBC eLO"));
    // The literals are split because a hexadecimal escape takes in as many hex digits as follow:
    // the "d" after \xB3 would become part of it.
    EXPECT_TRUE(
        NamesEqual("\xC5\x81\xC3\xB3"
                   "d\xC5\xBA",
                   "\xC5\x82\xC3\x93"
                   "D\xC5\xB9"));
    EXPECT_TRUE(NamesEqual("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
    EXPECT_FALSE(NamesEqual("\xC3\xA9", "e"));
    EXPECT_FALSE(NamesEqual("ab", "abc"));
    // These two signs lie 0x20 apart, just like the upper and lower case letters around them, so
    // folding case by a plain offset would wrongly make them equal.
    EXPECT_FALSE(NamesEqual("\xC3\x97", "\xC3\xB7"));  // the signs for times and divide

    std::string umlauts;
    for (int i = 0; i < 200; ++i) {
        umlauts += "\xC3\xA4";
    }
    // Names are cut to 127 characters, here of two bytes each: 254 bytes.
    EXPECT_EQ(NormalizeName(umlauts).size(), 254u);
    // The three-byte character is the 127th and stays whole, giving 126 + 3 = 129 bytes; the "b"
    // is cut off.
    EXPECT_EQ(NormalizeName(std::string(126, 'a') + "\xE2\x82\xAC" + "b").size(), 129u);
    // The cut leaves 126 letters and a blank at the end, so blanks must be trimmed after cutting
    // as well.
    EXPECT_EQ(NormalizeName(std::string(126, 'a') + " b"), std::string(126, 'a'));
}

}  // namespace
