/*
 * Checks how the coefficient J follows from a player's age and how E follows from the old rating,
 * J and the tournament index. Both calculations work on one CalcState: CalcJKoeff writes the
 * JKoeff that CalcEKoeff reads, though the tests set it directly for E. Besides worked values they
 * check the 16-bit and 32-bit limits, and which fields have already changed when a calculation
 * throws.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Classic.h"
#include "engine/Errors.h"

namespace {

using pavona::CalcState;

CalcState Today(int year, int month, int day) {
    CalcState s;
    s.HeuteJahr = static_cast<std::uint16_t>(year);
    s.HeuteMonat = static_cast<std::uint16_t>(month);
    s.HeuteTag = static_cast<std::uint16_t>(day);
    // No age gives 99, so a J that was never written is recognised.
    s.JKoeff = 99;
    return s;
}

struct BirthCase {
    int year, month, day;
    int j;
};

// J is 5 up to age 20, 10 from 21 to 25 and 15 from 26. The age counts completed years: born on 16
// June 2000, a player is still 25 on 15 June 2026 and gets 10.
TEST(CalcJKoeff, FollowsTheAgeAroundTheBirthdays) {
    // Today is 15 June 2026.
    const BirthCase cases[] = {
        {2000, 6, 15, 15},                      // 26 today
        {2000, 6, 16, 10},                      // 26 tomorrow
        {2000, 5, 31, 15},  {2000, 7, 1, 10},   // 26: birthday passed / a month ahead
        {2005, 6, 15, 10},                      // 21 today
        {2005, 6, 20, 5},                       // 21 later this month
        {2005, 1, 1, 10},   {2005, 12, 31, 5},  // 21: passed / ahead
        {2001, 1, 1, 10},   {2001, 12, 31, 10}, {2001, 6, 15, 10},  // year difference 25
        {2004, 1, 1, 10},   {2006, 1, 1, 5},    {2006, 12, 31, 5},  // 22; 20
        {1999, 12, 31, 15}, {1970, 10, 10, 15},                     // 27 and older
        {2030, 1, 1, 5},    {2026, 6, 15, 5},                       // future; born today
    };
    for (const auto& c : cases) {
        CalcState s = Today(2026, 6, 15);
        s.GebJahr = c.year;
        s.GebMonat = c.month;
        s.GebTag = c.day;
        pavona::CalcJKoeff(s);
        EXPECT_EQ(s.JKoeff, c.j) << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(CalcJKoeff, DatesOutsideTheRangeFailAndKeepJ) {
    CalcState s = Today(2026, 6, 15);
    s.GebMonat = 1;
    s.GebTag = 1;

    s.GebJahr = -40000;  // difference 42026 does not fit 16 bits
    EXPECT_THROW(pavona::CalcJKoeff(s), pavona::RangeError);
    EXPECT_EQ(s.JKoeff, 99);

    s.GebJahr = INT_MIN;  // the 32-bit difference itself overflows
    EXPECT_THROW(pavona::CalcJKoeff(s), pavona::IntOverflowError);
    EXPECT_EQ(s.JKoeff, 99);

    s.GebJahr = 2000;
    // The year is valid again, so it is the day that fails here, being too large for 16 bits.
    s.GebTag = 70000;
    EXPECT_THROW(pavona::CalcJKoeff(s), pavona::RangeError);
    EXPECT_EQ(s.JKoeff, 99);
}

struct ECase {
    double dwzAlt;
    int j;
    int tIndex;
    double x;  // to the digits printed
    int e;
};

TEST(CalcEKoeff, WorkedValues) {
    // x is the fourth power of a thousandth of the rating, plus J: 1800 with J 15 gives 10.4976 +
    // 15 = 25.4976. E is at least 10 and at most 30 or five times the index, so index 4 turns
    // 23.0321 into 20.
    const ECase cases[] = {
        {1800, 15, 10, 25.4976, 25}, {2000, 15, 10, 31.0, 30},   {2400, 15, 10, 48.1776, 30},
        {1000, 5, 10, 6.0, 10},      {0, 15, 10, 15.0, 15},      {0, 5, 10, 5.0, 10},
        {1500, 10, 3, 15.0625, 15},  {1900, 10, 4, 23.0321, 20}, {1700, 15, 2, 23.3521, 10},
        {0, 10, 10, 10.0, 10},       {2200, 5, 5, 28.4256, 25},  {9999, 15, 10, 10011.0006, 30},
    };
    for (const auto& c : cases) {
        CalcState s;
        s.DwzAlt = c.dwzAlt;
        s.JKoeff = static_cast<std::int16_t>(c.j);
        s.TIndex = c.tIndex;
        // The tolerance is half a unit of the fourth decimal, as the table gives x rounded to four
        // places.
        EXPECT_NEAR(static_cast<double>(pavona::EKoeffValue(s.DwzAlt, s.JKoeff)), c.x, 5e-5)
            << c.dwzAlt;
        pavona::CalcEKoeff(s);
        EXPECT_EQ(s.EKoeff, c.e) << c.dwzAlt << " J " << c.j << " T " << c.tIndex;
        EXPECT_EQ(s.TIndexCalc, c.tIndex);
    }
}

TEST(CalcEKoeff, TournamentIndexBelowOneCountsAsOne) {
    for (int tIndex : {0, -5}) {
        for (double dwzAlt : {0.0, 1800.0, 2400.0}) {
            CalcState s;
            s.DwzAlt = dwzAlt;
            s.JKoeff = 15;
            s.TIndex = tIndex;
            s.EKoeff = 40;  // stepped by hand: overwritten
            pavona::CalcEKoeff(s);
            EXPECT_EQ(s.TIndexCalc, 1);
            // Index 1 caps E at 5, but the lower bound of 10 prevails, whatever the rating.
            EXPECT_EQ(s.EKoeff, 10);
        }
    }
}

TEST(CalcEKoeff, FailuresKeepWhatWasNotYetWritten) {
    // One state runs through all the steps, so each expected value also depends on what the step
    // before left behind.
    CalcState s;
    s.DwzAlt = 1800;
    s.JKoeff = 15;
    s.TIndexCalc = 7;
    s.EKoeff = 22;

    s.TIndex = 40000;  // does not fit TIndexCalc
    EXPECT_THROW(pavona::CalcEKoeff(s), pavona::RangeError);
    EXPECT_EQ(s.TIndexCalc, 7);
    EXPECT_EQ(s.EKoeff, 22);

    s.TIndex = 7000;  // 5 × 7000 overflows 16 bits; the copy is already made
    EXPECT_THROW(pavona::CalcEKoeff(s), pavona::IntOverflowError);
    EXPECT_EQ(s.TIndexCalc, 7000);
    EXPECT_EQ(s.EKoeff, 22);

    s.TIndex = 10;
    s.DwzAlt = 14000;  // x = 38431: E does not fit 16 bits
    EXPECT_THROW(pavona::CalcEKoeff(s), pavona::RangeError);
    EXPECT_EQ(s.TIndexCalc, 10);
    EXPECT_EQ(s.EKoeff, 22);

    // 5 × 6553 = 32765 just fits below 32767. The cap is then far above x = 25.4976, so E is 25.
    s.TIndex = 6553;  // the largest index whose cap still fits
    s.DwzAlt = 1800;
    pavona::CalcEKoeff(s);
    EXPECT_EQ(s.EKoeff, 25);
}

}  // namespace
