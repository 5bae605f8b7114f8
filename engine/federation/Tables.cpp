#include "engine/federation/Tables.h"

#include <array>
#include <cmath>

#include "engine/Errors.h"

namespace pavona::dwz {

namespace {

// P reaches 1.000 (rounded) at |D| = 931; the table ends a little beyond.
constexpr int kScoreEnd = 1000;

// sigma = 200 * sqrt(2), so Phi(D / sigma) = erfc(-D / 400) / 2.
double Phi(double d) {
    return 0.5 * std::erfc(-d / 400.0);
}

struct Tables {
    std::array<short, kScoreEnd + 1> score{};  // P(|D|) in thousandths
    std::array<short, 1001> difference{};      // D(p) for p = 0 ... 1000 thousandths

    Tables() {
        for (int d = 0; d <= kScoreEnd; ++d) {
            score[d] = static_cast<short>(std::floor(Phi(d) * 1000.0 + 0.5));
        }
        // sigma * PhiInverse(p) by bisection; the lower half mirrors the upper one.
        for (int p = 500; p <= 995; ++p) {
            const double target = p / 1000.0;
            double lo = 0;
            double hi = 1000;
            for (int i = 0; i < 80; ++i) {
                const double mid = (lo + hi) / 2;
                (Phi(mid) < target ? lo : hi) = mid;
            }
            const auto d = static_cast<short>(std::floor((lo + hi) / 2 + 0.5));
            difference[p] = d;
            difference[1000 - p] = static_cast<short>(-d);
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

int TableScore(int d) {
    const Tables& t = TheTables();
    const int a = d < 0 ? -d : d;
    const int p = a > kScoreEnd ? 1000 : t.score[a];
    return d < 0 ? 1000 - p : p;
}

int TableDifference(int pThousandths) {
    const int p = pThousandths < 5 ? 5 : (pThousandths > 995 ? 995 : pThousandths);
    return TheTables().difference[p];
}

long long RoundHalfUpDiv(long long x, long long d) {
    // floor((2x + d) / 2d)
    const long long n = 2 * x + d;
    const long long q = n / (2 * d);
    return (n % (2 * d) != 0 && n < 0) ? q - 1 : q;
}

int ToInt(long long v) {
    if (v < -2147483647LL || v > 2147483647LL) {
        throw RangeError();
    }
    return static_cast<int>(v);
}

}  // namespace pavona::dwz
