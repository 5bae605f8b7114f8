/*
 * Pins down how text becomes a 32-bit integer in two forms: TryTextToInt answers unusable text
 * with an empty optional, TextToInt with a ConvertError that quotes it. A table drives the first
 * form. The second is tried on one failure and one success.
 */
#include "engine/TextToInt.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/Errors.h"

namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(TextToInt, AcceptsAndRejectsLikeTheFieldsNeed) {
    // A $ starts hexadecimal, after the sign if there is one, and eight digits may fill the 32
    // bits: $FFFFFFFF is -1, while decimal 2147483648 is out of range.
    const Case cases[] = {
        {"1650", 1650},
        {"  42", 42},
        {"+7", 7},
        {"-999", -999},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0", 0},
        {"007", 7},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"x", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5", std::nullopt},
        {"\t1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pavona::TryTextToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TextToInt, NamesTheTextInItsError) {
    try {
        pavona::TextToInt("abc");
        FAIL() << "no error";
    } catch (const pavona::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' ist kein gültiger Integerwert");
    }
    EXPECT_EQ(pavona::TextToInt(" -5"), -5);
}

}  // namespace
