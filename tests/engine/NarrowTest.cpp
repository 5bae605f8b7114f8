/*
 * Checks that narrowing returns the value when the target type can hold it and throws RangeError
 * otherwise, and that FitsIn answers the same question for reals without throwing.
 */
#include "engine/Narrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using pavona::CheckedNarrow;
using pavona::FitsIn;

TEST(NarrowTest, TheEdgesOfTheFieldFitAndOneBeyondIsARangeError) {
    EXPECT_EQ(CheckedNarrow<std::int16_t>(std::int32_t{32767}), 32767);
    EXPECT_EQ(CheckedNarrow<std::int16_t>(std::int64_t{-32768}), -32768);
    EXPECT_THROW(CheckedNarrow<std::int16_t>(32768), pavona::RangeError);
    EXPECT_THROW(CheckedNarrow<std::int16_t>(-32769), pavona::RangeError);
    // A negative value is refused, not wrapped round to 65535.
    EXPECT_THROW(CheckedNarrow<std::uint16_t>(-1), pavona::RangeError);
}

TEST(NarrowTest, ARealOutsideTheFieldOrNaNDoesNotFit) {
    EXPECT_TRUE(FitsIn<std::int16_t>(32767.0L));
    EXPECT_FALSE(FitsIn<std::int16_t>(32768.0L));
    EXPECT_FALSE(FitsIn<std::int16_t>(-32769.0L));
    EXPECT_FALSE(FitsIn<std::int16_t>(std::nanl("")));
    // Infinity is refused like any real beyond the field.
    EXPECT_THROW(CheckedNarrow<std::int16_t>(HUGE_VALL), pavona::RangeError);
}
