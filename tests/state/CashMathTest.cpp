// The wallet's additions stop at the top of the stored 32-bit balance
// instead of wrapping to a negative one.
#include <gtest/gtest.h>

#include <climits>

#include "state/CashMath.h"

namespace cd {
namespace {

TEST(CashMath, AdditionsSaturateAndOrdinarySumsStayExact) {
    struct Case {
        int cash;
        long long amount;
        int expected;
    };
    const Case cases[] = {
        {250, 100, 350},
        {100, -100, 0},
        {2147483600, 200, INT_MAX},  // a level reward on a nearly full wallet
        {INT_MAX, 1, INT_MAX},
        {0, 4294967496LL, INT_MAX},  // an amount beyond 32 bits is not cut to 200
        {INT_MAX, LLONG_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {-5, LLONG_MIN, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddCashSaturating(c.cash, c.amount), c.expected) << c.cash << " + " << c.amount;
}

}  // namespace
}  // namespace cd
