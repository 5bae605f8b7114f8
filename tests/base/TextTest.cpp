// The text helpers every reader shares: the one trim and the one folded name.
#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using pavona::base::NormalisedName;
using pavona::base::Trim;
using pavona::base::Words;

TEST(Text, TrimTakesSpacesTabsAndLineEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"  Müller, Hans \t", "Müller, Hans"},
        {"\r\n 1850\r\n", "1850"},
        {" \t\r\n", ""},
        {"", ""},
        // A no-break space is part of the text, not a blank.
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"a \t b", "a \t b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
    }
}

// Only spaces part the words: a tab stays inside one, and runs of spaces give no empty words.
TEST(Text, WordsAreWhatStandsBetweenSpaces) {
    EXPECT_EQ(Words("  1850  1920 "), (std::vector<std::string>{"1850", "1920"}));
    EXPECT_EQ(Words("1850\t1920"), (std::vector<std::string>{"1850\t1920"}));
    EXPECT_TRUE(Words("   ").empty());
    EXPECT_TRUE(Words("").empty());
}

// The rating lists' database stores these folded names; a change here would make an existing
// user's database miss every player whose name it touches.
TEST(Text, TheFoldedNameStaysWhatTheDatabaseStores) {
    struct Case {
        std::string_view name;
        std::string_view folded;
    };
    const Case cases[] = {
        {"Müller, Hans", "muellerhans"},
        {"MUELLER,Hans", "muellerhans"},
        {"Straße", "strasse"},
        {"Ødegaard", "oedegaard"},
        {"José María", "josemaria"},
        {"Dvořák", "dvorak"},
        {"Łukasz", "lukasz"},
        {"Ærø", "aeroe"},
        {"Jäger-Öhm 2.", "jaegeroehm2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalisedName(c.name), c.folded) << c.name;
    }
}

}  // namespace
