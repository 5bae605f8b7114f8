/*
 * Checks the text form in which an old rating, up to thirty opponent ratings and the birth data
 * are stored, first as plain strings and then in a file. BuildEntry writes each rating plus 1000
 * and packs the birth data into one number; ReadEntry takes that apart again, while
 * CheckedEntryName and CheckStorable refuse what would not survive the trip. The StoreFile tests
 * write such values through Profile into the test's own file, delete them with RemoveEntryLine and
 * compare the bytes left behind.
 */
#include "settings/StoreEntry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/Errors.h"
#include "settings/ProfileFile.h"
#include "tests/settings/SettingsDir.h"

namespace {

using namespace pavona::settings;
using Opponents = std::array<std::string, 30>;

// Opponent numbers count from 1, so {3, "1700"} fills fields[2] and the others stay empty. They
// must lie between 1 and 30, as the index is not checked.
Opponents Fields(std::initializer_list<std::pair<int, std::string>> filled) {
    Opponents fields;
    for (const auto& [number, text] : filled) {
        fields[number - 1] = text;
    }
    return fields;
}

// Packed as 102020110: year 1970 - 1960 = 10, month and day 10 + 10 = 20 each, index 10 + 100 =
// 110. Expected strings below spell this number out, so they change with it.
const BirthData kDefaultBirth{1970, 10, 10, 10};

TEST(StoreEntry, TheExamplesBuildAndReadBack) {
    struct Example {
        std::string oldRating;
        Opponents opponents;
        BirthData birth;
        std::string value;
        std::vector<std::pair<int, std::string>> readBack;
    };
    // In the first row 1500 becomes 2500, and the birth data become 15, 13, 25 and 110. The empty
    // opponent 2 writes nothing, so 1700 reads back as opponent 2, which is why readBack is kept
    // apart from opponents. An empty old rating is written as 9998.
    const Example examples[] = {
        {"1500",
         Fields({{1, "1600"}, {3, "1700"}}),
         {1975, 3, 15, 10},
         "2500 2600 2700 151325110",
         {{1, "1600"}, {2, "1700"}}},
        {"", Fields({{1, "1800"}}), kDefaultBirth, "9998 2800 102020110", {{1, "1800"}}},
        {"1500", {}, kDefaultBirth, "2500 102020110", {}},
        {"0", {}, {1965, 1, 2, 0}, "1000 51112100", {}},  // year before 1970: eight digits
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(e.value);
        EXPECT_EQ(BuildEntry(e.oldRating, e.opponents, e.birth), e.value);
        const EntryContents read = ReadEntry(e.value);
        EXPECT_EQ(read.oldRatingText, e.oldRating);
        EXPECT_EQ(read.opponents, e.readBack);
        EXPECT_EQ(read.birth, e.birth);
    }
}

TEST(StoreEntry, ThirtyOpponentsAndMoreAreRead) {
    Opponents all;
    for (int i = 0; i < 30; ++i) {
        all[i] = std::to_string(1000 + i);
    }
    const std::string full = BuildEntry("2000", all, kDefaultBirth);
    EXPECT_EQ(full.size(), 164u);
    EntryContents read = ReadEntry(full);
    ASSERT_EQ(read.opponents.size(), 30u);
    EXPECT_EQ(read.opponents.back(), (std::pair<int, std::string>{30, "1029"}));
    EXPECT_EQ(read.birth, kDefaultBirth);

    // A hand-made entry with 35 codes: the first 30 are taken, the birth code is still found.
    std::string more = "3000 ";
    // Codes 2000 to 2034 stand for ratings 1000 to 1034; the thirtieth is 2029, so the last
    // opponent kept is 1029.
    for (int i = 0; i < 35; ++i) {
        more += std::to_string(2000 + i) + " ";
    }
    more += "151325110";
    read = ReadEntry(more);
    ASSERT_EQ(read.opponents.size(), 30u);
    EXPECT_EQ(read.opponents.back().second, "1029");
    EXPECT_EQ(read.birth, (BirthData{1975, 3, 15, 10}));
}

TEST(StoreEntry, OddEntriesReadAsFarAsTheyGo) {
    struct Case {
        std::string value;
        std::string oldRating;
        std::vector<std::pair<int, std::string>> opponents;
        std::optional<BirthData> birth;
    };
    // 2700 as a birth code is 00 00 02 700 when filled up to nine digits, which gives 1960, 0 -
    // 10, 2 - 10 and 700 - 100. The $ marks hexadecimal: $3E8 is 1000 and thus rating 0, $3E9 is
    // 1001 and thus rating 1.
    const Case cases[] = {
        {"", "", {}, std::nullopt},
        {"abcd efgh", "", {}, std::nullopt},
        {"9998", "", {}, std::nullopt},
        // No birth code: the last opponent code is taken for one.
        {"2500 2600 2700", "1500", {{1, "1600"}}, BirthData{1960, -10, -8, 600}},
        // 9998 among the opponents ends the reading.
        {"2500 2600 9998 2700 102020110", "1500", {{1, "1600"}}, std::nullopt},
        {"$3E8 $3E9 102020110", "0", {{1, "1"}}, kDefaultBirth},
        // Fields are fixed positions; leading blanks of a field belong to its number.
        {"2500  2600 102020110", "1500", {{1, "-740"}}, DecodeGebDatCode(10202011)},
        {"2500 -9999999", "1500", {}, DecodeGebDatCode(-9999999)},
        {std::string("2500 26\0 102020110", 18), "1500", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const EntryContents read = ReadEntry(c.value);
        EXPECT_EQ(read.oldRatingText, c.oldRating);
        // With two blanks after 2500 the first opponent field still starts at offset 5 and holds "
        // 260", so the rating is 260 - 1000 = -740.
        EXPECT_EQ(read.opponents, c.opponents);
        // In that same case the birth code is taken from offset 10, nine characters long, so its
        // final 0 is lost and 10202011 is decoded.
        EXPECT_EQ(read.birth, c.birth);
    }
}

TEST(StoreEntry, AHugeValueIsReadWithoutHarm) {
    const EntryContents read = ReadEntry(std::string(1 << 20, '9'));
    EXPECT_EQ(read.oldRatingText, "8999");
    EXPECT_TRUE(read.opponents.empty());
    EXPECT_TRUE(read.birth.has_value());
}

TEST(StoreEntry, CodesFollowTheirRules) {
    EXPECT_EQ(RatingCode("0"), "1000");
    EXPECT_EQ(RatingCode(" +1650"), "2650");
    // RatingCode adds 1000 without a range check, here -1001 + 1000 = -1; CheckStorable is what
    // holds ratings to 0 through 8997.
    EXPECT_EQ(RatingCode("-1001"), "-1");
    EXPECT_THROW(RatingCode("2147483647"), pavona::IntOverflowError);
    try {
        RatingCode("16x0");
        FAIL();
    } catch (const pavona::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'16x0' ist kein gültiger Integerwert");
    }
    // An opponent's code is cut to four characters, the old rating's is not.
    EXPECT_EQ(BuildEntry("9000", Fields({{2, "9000"}}), kDefaultBirth), "10000 1000 102020110");
    EXPECT_THROW(BuildEntry("", Fields({{30, "x"}}), kDefaultBirth), pavona::ConvertError);

    for (const BirthData& b : {BirthData{1960, -10, -10, -100}, BirthData{2059, 89, 89, 899},
                               BirthData{2000, 12, 31, 5}}) {
        EXPECT_EQ(DecodeGebDatCode(GebDatCode(b)), b);
    }
    // 214, 17, 14 and 100 side by side still fit a 32-bit int, whose largest value is 2147483647.
    // The case for 2175 would give 2151111100 and must throw instead of wrapping.
    EXPECT_EQ(GebDatCode({2174, 7, 4, 0}), 2141714100);
    EXPECT_THROW(GebDatCode({2175, 1, 1, 0}), pavona::IntOverflowError);
    EXPECT_THROW(GebDatCode({INT32_MIN, 1, 1, 0}), pavona::IntOverflowError);
    // Division truncates towards zero, so the parts of a negative code are negative: -1, -23, -45
    // and -678. Adding 1960 to the first and taking 10, 10 and 100 from the others gives the
    // expected fields.
    EXPECT_EQ(DecodeGebDatCode(-12345678), (BirthData{1959, -33, -55, -778}));
}

TEST(StoreEntry, NamesAreCheckedBeforeSaving) {
    EXPECT_EQ(CheckedEntryName("  Turnier 2024\t"), "Turnier 2024");
    EXPECT_EQ(CheckedEntryName("x[;"), "x[;");
    EXPECT_EQ(CheckedEntryName(std::string(200, 'n')), std::string(127, 'n'));
    // Trimming comes before the other checks: blanks alone count as empty, and " [Daten]" is
    // caught by its bracket. A '=' or a line break would split the name=value line, and a leading
    // '[' would look like a section header.
    const std::pair<std::string, std::string> refused[] = {
        {"", "Der Name darf nicht leer sein."},
        {"   ", "Der Name darf nicht leer sein."},
        {"a=b", "Der Name darf kein '=' enthalten."},
        {"a\nb", "Der Name darf keinen Zeilenumbruch enthalten."},
        {"a\rb", "Der Name darf keinen Zeilenumbruch enthalten."},
        {" [Daten]", "Der Name darf nicht mit '[' oder ';' beginnen."},
        {";alt", "Der Name darf nicht mit '[' oder ';' beginnen."},
    };
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(name);
        try {
            CheckedEntryName(name);
            ADD_FAILURE() << "accepted";
        } catch (const StoreRefusal& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(StoreEntry, WhatTheFormatCannotHoldIsRefused) {
    // 8997 is the top because 8998 + 1000 is 9998, the code for an empty rating. Below 0 the code
    // drops under 1000 and no longer has four digits.
    EXPECT_NO_THROW(CheckStorable("8997", Fields({{1, "0"}, {30, "8997"}}), kDefaultBirth));
    EXPECT_NO_THROW(CheckStorable("", {}, {1960, -10, -10, -100}));
    EXPECT_NO_THROW(CheckStorable("", {}, {2059, 89, 89, 899}));
    struct Case {
        std::string oldRating;
        Opponents opponents;
        BirthData birth;
        std::string message;
    };
    // A part outside its digits would spill into its neighbour: month 90 gives 100, so 1970 would
    // read back as 1971 with month -10. Index 900 likewise carries into the day, and day -11
    // borrows from the month.
    const Case cases[] = {
        {"8998", {}, kDefaultBirth, "Die alte DWZ muss zwischen 0 und 8997 liegen."},
        {"-1", {}, kDefaultBirth, "Die alte DWZ muss zwischen 0 und 8997 liegen."},
        {"", Fields({{5, "9000"}}), kDefaultBirth,
         "Die DWZ von Gegner 5 muss zwischen 0 und 8997 liegen."},
        {"", {}, {1959, 10, 10, 10}, "Das Geburtsjahr muss zwischen 1960 und 2059 liegen."},
        {"", {}, {2060, 10, 10, 10}, "Das Geburtsjahr muss zwischen 1960 und 2059 liegen."},
        {"", {}, {1970, 90, 10, 10}, "Der Geburtsmonat 90 kann nicht gespeichert werden."},
        {"", {}, {1970, 10, -11, 10}, "Der Geburtstag -11 kann nicht gespeichert werden."},
        {"", {}, {1970, 10, 10, 900}, "Der Turnierindex 900 kann nicht gespeichert werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            CheckStorable(c.oldRating, c.opponents, c.birth);
            ADD_FAILURE() << "accepted";
        } catch (const StoreRefusal& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(CheckStorable("", Fields({{2, "abc"}}), kDefaultBirth), pavona::ConvertError);
}

class StoreFile : public SettingsDir {
  protected:
    void Save(const std::string& name, const std::string& value) {
        Profile().WriteString(kStoreSection, CheckedEntryName(name), value);
    }
    std::string Load(const std::string& name) {
        return Profile().ReadString(kStoreSection, name, "");
    }
};

TEST_F(StoreFile, SavesListsLoadsAndDeletesEntries) {
    const std::string entry =
        BuildEntry("1500", Fields({{1, "1600"}, {3, "1700"}}), {1975, 3, 15, 10});
    Save("Bezirksliga", entry);
    // The literal is split after \x9C because a hex escape swallows the hex digits that follow,
    // and b and e are such digits.
    Save(
        "  \xC3\x9C"
        "berlingen  ",
        "2500 102020110");
    Save("bezirksLIGA", "2600 102020110");  // same name in another case replaces
    const std::string longName = std::string(120, 'L') +
                                 "\xC3\xA4\xC3\xB6\xC3\xBC"
                                 "-Cup-2024";
    Save(longName, "2700 102020110");
    // The limit of 127 counts characters, not bytes: 120 + 3 umlauts + 4 for "-Cup", although this
    // is 130 bytes in UTF-8.
    const std::string cut = std::string(120, 'L') +
                            "\xC3\xA4\xC3\xB6\xC3\xBC"
                            "-Cup";

    EXPECT_EQ(Profile().ReadSection(kStoreSection), (std::vector<std::string>{"Bezirksliga",
                                                                              "\xC3\x9C"
                                                                              "berlingen",
                                                                              cut}));
    EXPECT_EQ(Load("BEZIRKSLIGA"), "2600 102020110");
    EXPECT_EQ(Load("\xC3\xBC"
                   "BERLINGEN"),
              "2500 102020110");
    EXPECT_EQ(Load(longName), "2700 102020110");
    EXPECT_EQ(Load("fehlt"), "");

    RemoveEntryLine(path_,
                    "\xC3\xBC"
                    "berlingen");
    EXPECT_EQ(Profile().ReadSection(kStoreSection), (std::vector<std::string>{"Bezirksliga", cut}));
    EXPECT_EQ(Profile().ReadInteger("Version 1.70", "LoeschenCount", 0), 1);
    RemoveEntryLine(path_, "Bezirksliga");
    RemoveEntryLine(path_, "Bezirksliga");  // no line any more: nothing, no error
    EXPECT_EQ(ReadFile(),
              "[Daten]\r\n" + cut + "=2700 102020110\r\n[Version 1.70]\r\nLoeschenCount=1\r\n");
}

TEST_F(StoreFile, DeletingFromAMissingOrUnwritableFileFailsWithThePath) {
    try {
        RemoveEntryLine(path_, "x");
        FAIL();
    } catch (const OpenError& e) {
        EXPECT_EQ(e.what(), "Kann Datei " + path_ + " nicht öffnen");
    }
    EXPECT_FALSE(ReadFile());
    std::filesystem::create_directory(path_);
    EXPECT_THROW(RemoveEntryLine(path_, "x"), OpenError);
    std::filesystem::remove(path_);

    // In a read-only directory the count's write fails first; when the count is there already,
    // writing the lines back fails.
    ::chmod(dir_.c_str(), 0555);
    const std::pair<std::string, std::string> cases[] = {
        {"[Daten]\r\nx=1\r\ny=2\r\n", "Kann nicht nach " + path_ + " schreiben"},
        {"[Daten]\r\nx=1\r\n[Version 1.70]\r\nLoeschenCount=1\r\n",
         "Kann Datei " + path_ + " nicht erstellen"},
    };
    for (const auto& [old, message] : cases) {
        SCOPED_TRACE(message);
        ::chmod(dir_.c_str(), 0755);
        // Creating the file needs a writable directory. Afterwards others get read access, since
        // the check may run as another user who must find and read the file.
        WriteFile(old);
        ::chmod(path_.c_str(), 0644);
        ::chmod(dir_.c_str(), 0555);
        // Under root the lambda runs in a forked child, where a failed gtest expectation would not
        // reach this process. So it returns its verdict as a bool, and false when nothing is
        // thrown.
        EXPECT_TRUE(AsOrdinaryUser([this, &message] {
            try {
                RemoveEntryLine(path_, "x");
            } catch (const pavona::Error& e) {
                return e.what() == message;
            }
            return false;
        }));
        EXPECT_EQ(ReadFile(), old);
    }
}

TEST_F(StoreFile, AHandEditedFileKeepsItsOtherEntries) {
    // Holds text before the first section, a name in Windows-1252 (\xE4 is ä), a line without '=',
    // one without a name and a second [Daten] section.
    const std::string text =
        "junk before\r\n[Daten]\r\nA=2500 102020110\r\n\xE4rger=bad\r\nno key here\r\n"
        "=empty key\r\n[Daten]\r\nA=shadowed\r\n";
    WriteFile(text);
    EXPECT_EQ(Profile().ReadSection(kStoreSection),
              (std::vector<std::string>{"A", "\xC3\xA4rger"}));
    RemoveEntryLine(path_, "A");
    // The rewrite drops just the first A, turns the \xE4 into UTF-8 and appends the counter
    // section; lines that are no entries stay, and so does the second section.
    EXPECT_EQ(ReadFile(),
              "junk before\r\n[Daten]\r\n\xC3\xA4rger=bad\r\nno key here\r\n=empty key\r\n"
              "[Daten]\r\nA=shadowed\r\n[Version 1.70]\r\nLoeschenCount=1\r\n");
    // The shadowed duplicate shows now, and can be deleted in turn.
    EXPECT_EQ(Profile().ReadSection(kStoreSection), (std::vector<std::string>{"\xC3\xA4rger"}));
}

}  // namespace
