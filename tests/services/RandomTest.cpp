// Pseudo-random numbers: reproducible per seed, ranges honoured at their ends, values
// spread over the whole range.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/services/Random.h"

namespace cd {
namespace {

// A mixed draw of all three kinds, as game code would make them.
std::vector<double> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 300; ++i) {
        out.push_back(Random::Range(0, 14));
        out.push_back(Random::Range(0.0f, 100.0f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    const auto first = Draws(42);
    EXPECT_EQ(Draws(42), first);
    EXPECT_NE(Draws(43), first);
    EXPECT_NE(Draws(0), first);
    // Reseeding midway restarts the sequence.
    Random::Seed(42);
    (void)Random::Value();
    EXPECT_EQ(Draws(42), first);
}

TEST(Random, IntegerRangesStayInsideAndReachEveryValue) {
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random::Range(0, 1), 0);
    // Empty and reversed ranges give their lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);

    std::map<int, int> counts;
    for (int i = 0; i < 7000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 7u);
    for (const auto& [value, count] : counts) {
        EXPECT_GT(count, 800) << value;
        EXPECT_LT(count, 1200) << value;
    }

    // The widest range: no overflow, both halves reached, the top excluded.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, RealRangesIncludeBothEndsAndSpreadEvenly) {
    Random::Seed(11);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    double sum = 0;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
        float r = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        float reversed = Random::Range(100.0f, 0.0f);
        ASSERT_GE(reversed, 0.0f);
        ASSERT_LE(reversed, 100.0f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

}  // namespace
}  // namespace cd
