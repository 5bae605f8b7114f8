#pragma once
// The federation's two tables: the expected score P(D) of a rating difference and its inverse
// D(p). Both are held in whole numbers (P in thousandths), so an expected score is an exact sum
// of table values.

namespace pavona::dwz {

// P(D) in thousandths for D = own rating minus the opponent's, a whole number. P(-D) is
// 1000 - P(D); beyond the table's end it is 1000 (or 0).
int TableScore(int d);

// D(p) for p in thousandths; p is kept within 5 ... 995 (D within -729 ... 729).
int TableDifference(int pThousandths);

// x / d rounded half up (towards plus infinity at exactly a half), d > 0.
long long RoundHalfUpDiv(long long x, long long d);

// A rating or sum that must fit an int; RangeError otherwise.
int ToInt(long long v);

}  // namespace pavona::dwz
