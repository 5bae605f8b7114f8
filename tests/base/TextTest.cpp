// The text helpers every reader shares: the one trim and the one folded name.
#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using pavona::base::NormalisedName;
using pavona::base::Trim;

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
