// The main window's number formats, without a window; the tests run with German settings.
#include "ui/NumberFormats.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace formats;

TEST(NumberFormats, OfTheResultDisplay) {
    struct Case {
        // Holds plain functions and lambdas alike: Decimal needs its second argument bound, and
        // InParentheses takes finished text, so those rows wrap their calls.
        std::function<QString(double)> format;
        double value;
        const char* text;
    };
    // Zero after rounding is told apart by format: 0.4 gives an empty text, 0.2 gives "0" without
    // a sign, 0.0004 keeps its places as "0,000". Decimal's 3 is an upper limit, so 28 stays "28",
    // where ThreeDecimals pads 4.25 to "4,250".
    const Case cases[] = {
        {General, 1.5, "1,5"},
        {General, 3, "3"},
        {General, 12345.25, "12345,25"},  // no group separator
        {WholeNumber, 1826.5, "1827"},    // half away from zero
        {WholeNumber, -0.5, "-1"},
        {WholeNumberOrEmpty, 0.4, ""},
        {WholeNumberOrEmpty, 1599.5, "1600"},
        {SignedNumber, 26.67, "+27"},
        {SignedNumber, -8, "-8"},
        {SignedNumber, 0.2, "0"},
        {ThreeDecimals, 1.308, "1,308"},
        {ThreeDecimals, 2.0005, "2,001"},
        {ThreeDecimals, -0.0005, "-0,001"},
        {ThreeDecimals, 0.0004, "0,000"},
        {[](double v) { return Decimal(v, 3); }, 0.875, "0,875"},
        {[](double v) { return Decimal(v, 3); }, 50.0 / 30, "1,667"},
        {[](double v) { return Decimal(v, 3); }, 28, "28"},
        {[](double v) { return Decimal(v, 3); }, 2.5, "2,5"},
        {[](double v) { return InParentheses(ThreeDecimals(v)); }, 4.25, "(4,250)"},
    };
    for (const Case& c : cases) {
        // The value in the message identifies the failing row, and the loop still checks the rest.
        EXPECT_EQ(c.format(c.value), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(NumberFormats, CoefficientWithTheSetsDecimals) {
    using pavona::Info;
    using pavona::RuleSetId;
    EXPECT_EQ(CoefficientText(Info(RuleSetId::Wo2026), 24.5), "24,5");
    // A whole coefficient keeps its decimal place under this set; the two sets below add none to
    // 18 and 20.
    EXPECT_EQ(CoefficientText(Info(RuleSetId::Wo2026), 32), "32,0");
    EXPECT_EQ(CoefficientText(Info(RuleSetId::WoBis2026), 18), "18");
    EXPECT_EQ(CoefficientText(Info(RuleSetId::FideElo), 20), "20");
}

}  // namespace
