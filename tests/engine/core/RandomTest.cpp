// Random: the classic linear congruential sequence with results 0..32767.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

TEST(Random, KnownSequenceAndRange) {
    SRand(1);
    // x = x * 214013 + 2531011 from 1: the first results of the classic generator
    const int expected[5] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(Rand(), e);
    SRand(12345);
    int first = Rand();
    uint32_t state = GetRandState();
    int second = Rand();
    SetRandState(state);
    EXPECT_EQ(Rand(), second);
    SRand(12345);
    EXPECT_EQ(Rand(), first);
    for (int i = 0; i < 100000; ++i) {
        int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandMax);
    }
}

// Draws taken at once give the numbers and the state that as many single draws give, from any state.
TEST(Random, DrawsTakenAtOnceMatchSingleDraws) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
        SetRandState(seed);
        int single[6];
        for (int& r : single)
            r = Rand();
        const uint32_t after = GetRandState();
        SetRandState(seed);
        int many[6];
        RandDraws(many);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(many[k], single[k]) << "seed " << seed << ", draw " << k;
        EXPECT_EQ(GetRandState(), after) << "seed " << seed;
    }
}
