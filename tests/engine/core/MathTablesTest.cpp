// Math tables and vectors: table lookups by quadrant, circle spans, fast roots, lengths and angles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"

// The lookups read global tables, so the fixture fills them before each test. The sine table has
// four entries per degree for the first quadrant: entry 120 is 30 degrees and entry 360 is 90.
class MathTables : public testing::Test {
protected:
    void SetUp() override { InitMathTables(); }
};

TEST_F(MathTables, SinDegByQuadrant) {
    // Other quadrants are folded onto the first with a sign. 210 is 30 past 180, giving minus
    // entry 120; -725 is -5 after two full turns, giving minus entry 20.
    struct Case { int degrees; float expected; } cases[] = {
        {-90, -1.0f}, {450, 1.0f}, {0, 0.0f}, {180, 0.0f}, {270, -1.0f}, {-360, 0.0f}, {-725, -g_sineTable[20]},
        {30, g_sineTable[120]}, {150, g_sineTable[120]}, {210, -g_sineTable[120]}, {330, -g_sineTable[120]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SinDeg(c.degrees), c.expected) << c.degrees;
    EXPECT_NEAR(SinDeg(30), 0.5f, 1e-6f);
    EXPECT_EQ(CosDeg(0), 1.0f);
    EXPECT_EQ(CosDeg(90), 0.0f);
}

TEST_F(MathTables, SinDegFTakesTheStepBelow) {
    // 90.1 mirrors to 89.9, which is 359.6 quarter degrees and is cut to entry 359. Likewise 10.3
    // gives 41.2, so entry 41.
    EXPECT_EQ(SinDegF(90.1f), g_sineTable[359]);
    EXPECT_EQ(SinDegF(-0.1f), SinDegF(359.9f));
    EXPECT_EQ(SinDegF(10.3f), g_sineTable[41]);
    EXPECT_EQ(SinDegF(90.0f), 1.0f);
    EXPECT_EQ(SinDegF(720.0f + 45.0f), g_sineTable[180]);
    EXPECT_EQ(CosDegF(-90.0f), 0.0f);
    EXPECT_EQ(SinDegF(1e30f), SinDegF(std::fmod(1e30f, 360.0f)));   // huge angles do not loop forever
}

TEST_F(MathTables, JitterStaysWithinOneHundredthAndDrawsOneNumber) {
    // The state after exactly one draw from seed 5 is noted, then the seed is set again, so the
    // first jitter call must end in that same state. An extra draw would shift every later random
    // number.
    SRand(5);
    Rand();
    uint32_t after = GetRandState();
    SRand(5);
    for (int a = 0; a < 360; a += 7) {
        float j = JitterSinDeg(a);
        EXPECT_LE(std::fabs(j - SinDeg(a)), 0.0100001f) << a;
        if (a == 0) {
            EXPECT_EQ(GetRandState(), after);
        }
    }
}

TEST_F(MathTables, CircleSpans) {
    GrowArray<int16_t>* left = nullptr;
    GrowArray<int16_t>* right = nullptr;
    // Radius 0 is a success with empty arrays, not a failure.
    ASSERT_EQ(GetCircleSpans(0, &left, &right), 1);
    EXPECT_EQ(left->Count(), 0);
    ASSERT_EQ(GetCircleSpans(3, &left, &right), 1);
    ASSERT_EQ(right->Count(), 6);
    // A radius of 3 has 6 rows at distances 3 2 1 1 2 3 from the centre, each trunc(sqrt(9 - d^2))
    // wide to either side: 0 2 2 2 2 0. The left array holds the same widths negated.
    const int16_t widths[6] = {0, 2, 2, 2, 2, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ((*right)[i], widths[i]) << i;
        EXPECT_EQ((*left)[i], -widths[i]) << i;
    }
    GrowArray<int16_t>* shared = left;
    ReleaseCircleSpans(3, &left, &right);
    EXPECT_EQ(left, shared);    // shared arrays are never freed
    ASSERT_EQ(GetCircleSpans(100, &left, &right), 1);
    EXPECT_EQ(left->Count(), 200);
    EXPECT_EQ((*right)[99], (*right)[100]);
    EXPECT_EQ((*right)[99], 99);    // trunc(sqrt(100^2 - 1))
    // Spans of this radius belong to the caller, so the release frees them and clears both
    // pointers. Callers pair each get with a release of the same radius and need not know which
    // kind they hold.
    ReleaseCircleSpans(100, &left, &right);
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(right, nullptr);
}

TEST_F(MathTables, RootsLengthsAndAngles) {
    EXPECT_NEAR(FastInvSqrt(4.0f), 0.5f, 0.5f * 0.002f);
    EXPECT_NEAR(FastSqrt(2.0f), std::sqrt(2.0f), 1e-4f);
    // The result matches longer side x 123/128 + shorter side x 51/128: 3.84375 + 1.1953125 =
    // 5.0390625. Along an axis it therefore falls about 4 percent short, as the next line shows.
    EXPECT_EQ(ApproxLength(3, 4), 5.0390625f);
    EXPECT_EQ(ApproxLength(10000, 0), 9609.375f);
    EXPECT_EQ(ApproxLength(-3, -4), ApproxLength(3, 4));
    EXPECT_NEAR(ApproxLength(1e10f, 0), 1e10f, 1e4f);    // past 2^32 the exact length
    // Angles run from -90 to 270, not from 0 to 360: the left half gives 90 to 270 and the right
    // half -90 to 90, yet straight along negative y is 270.
    EXPECT_EQ(VectorAngle(0, -5), 270.0f);
    EXPECT_EQ(VectorAngle(0, 5), 90.0f);
    EXPECT_NEAR(VectorAngle(-1, 0), 180.0f, 1e-4f);
    EXPECT_NEAR(VectorAngle(1, -1), -45.0f, 1e-4f);
    // The samples lie in all four quadrants; an approximation using another range would be off by
    // 360 and fail.
    for (float a : {-80.0f, -30.0f, 10.0f, 60.0f, 100.0f, 170.0f, 200.0f, 260.0f}) {
        float x = std::cos(a * 0.017453292f), y = std::sin(a * 0.017453292f);
        EXPECT_NEAR(ApproxVectorAngle(x, y), VectorAngle(x, y), 0.3f) << a;
    }
}

TEST_F(MathTables, Vectors) {
    Vector2 v(1, 0);
    // 90.7 is cut to 90, whose table values are exactly 0 and 1, so the results can be compared
    // without a tolerance.
    v.Rotate(90.7f);    // whole degrees through the table
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 1.0f);
    Vector2 r = Vector2(1, 0).Rotated(45.0f);
    EXPECT_NEAR(r.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(r.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(Vector2(1, 2).DistanceSquared(Vector2(4, 6)), 25.0f);
    Vector2 zero;
    // A zero vector has no direction; it must stay zero rather than be divided by its length.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    Vector2 n(3, 4);
    n.Normalize();
    EXPECT_NEAR(n.x, 0.6f, 0.002f);
    Vector3 w(0, 3, 4);
    // The Vector3 form also returns the length the vector had before.
    EXPECT_NEAR(w.Normalize(), 5.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.8f, 1e-4f);
    Vector3 s, sum;
    // The result goes into the first argument: s becomes 2 4 6 and sum 3 5 7.
    Vector3::Scale(s, Vector3(1, 2, 3), 2.0f);
    Vector3::Add(sum, s, Vector3(1, 1, 1));
    EXPECT_EQ(sum.z, 7.0f);
}
