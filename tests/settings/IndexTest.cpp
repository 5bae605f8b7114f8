// The key index under names crafted to collide: the work grows with their number, not with its
// square.
#include <gtest/gtest.h>

#include <string>

#include "settings/IniText.h"
#include "tests/settings/CollidingStore.h"

namespace {

using pavona::settings::ini::Document;

std::size_t ProbesPerName(const std::vector<std::string>& names) {
    std::string text = "[Daten]\r\n";
    for (const auto& name : names) {
        text += name + "=1\r\n";
    }
    const Document doc = Document::Parse(text);
    for (const auto& name : names) {
        EXPECT_EQ(doc.Value("daten", name), "1") << name;
    }
    return doc.IndexProbes() / names.size();
}

TEST(Index, CraftedNamesCostNoMoreProbesThanAnyOthers) {
    constexpr std::size_t kNames = 4000;
    const std::size_t crafted = ProbesPerName(pavona::testdata::CollidingNames(kNames, 0));
    const std::size_t random = ProbesPerName(pavona::testdata::RandomNames(kNames));
    // Under the unseeded hash the crafted names cost thousands of probes each.
    EXPECT_LE(crafted, 8u);
    EXPECT_LE(crafted, 2 * random + 2);
}

}  // namespace
