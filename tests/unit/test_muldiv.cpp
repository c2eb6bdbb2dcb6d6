// The scaling arithmetic: rounding as the classic desktop rounds, and no
// overflow or division by zero whatever a description asks for.
#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndStaysWithinInt) {
    struct Row {
        int a, b, c, expected;
    };
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const Row rows[] = {
        {11, 120, 96, 14},    // 13.75
        {11, 144, 96, 17},    // 16.5 goes up
        {-21, 72, 120, -13},  // -12.6
        {-33, 1, 2, -17},     // -16.5 goes down
        {8, 96, 72, 11},      // 10.67
        {593, 16, 13, 730},   // 729.85
        {401, 16, 13, 494},   // 493.54
        {7, 3, -2, -11},      // -10.5 goes away from zero
        {5, 7, 0, 0},         // nothing to divide by
        {Max, Max, 1, Max},   // held at the ends
        {Min, Max, 1, Min},
        {Min, -1, 1, Max},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Graphics::MulDiv(r.a, r.b, r.c), r.expected) << r.a << " * " << r.b << " / " << r.c;
}

} // namespace
