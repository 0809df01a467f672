// Math tables: the quarter-wave sine table, circle spans and the fast root and angle helpers (see MathTables.h).
#include "engine/core/MathTables.h"

#include <cmath>
#include <cstring>

#include "engine/core/Random.h"

// Builds a quarter-degree sine table and a set of small circle outlines once, and offers quick
// sines, roots, lengths and angles. The sine functions fold the angle into the first quarter and
// read the table without building it, so InitMathTables must run first; until then the table holds
// zeros. GetCircleSpans calls it by itself, shares the small circles and allocates larger ones,
// which ReleaseCircleSpans frees.
float g_sineTable[kSineTableSize];
GrowArray<CircleSpanPair> g_circleSpans;
static bool s_tablesBuilt = false;

// One entry for each of 2r rows, the lower half mirroring the upper; both arrays need room for 2r
// values. For r = 5 the right ends are 0, 3, 4, 4, 4, 4, 4, 4, 3, 0 and the left ends their
// negatives.
static void FillCircleSpans(int r, GrowArray<int16_t>& left, GrowArray<int16_t>& right) {
    left.m_count = right.m_count = 2 * r;
    for (int i = 0; i < r; ++i) {
        int w = (int)std::sqrt((double)(r * r - (r - i) * (r - i)));
        left[i] = left[2 * r - 1 - i] = (int16_t)-w;
        right[i] = right[2 * r - 1 - i] = (int16_t)w;
    }
}

static bool MakeCircleSpans(int r, GrowArray<int16_t>& left, GrowArray<int16_t>& right) {
    if (r <= 0) {
        left.Free();
        right.Free();
        return true;
    }
    if (!left.SetCapacity(2 * r, false) || !right.SetCapacity(2 * r, false))
        return false;
    FillCircleSpans(r, left, right);
    return true;
}

void InitMathTables() {
    if (s_tablesBuilt)
        return;
    for (int i = 0; i < kSineTableSize; ++i)
        g_sineTable[i] = (float)std::sin((double)i * 0.25 * 0.017453292);
    if (g_circleSpans.SetCapacity(kSharedCircleSpans, false)) {
        g_circleSpans.m_count = kSharedCircleSpans;
        for (int r = 0; r < kSharedCircleSpans; ++r)
            MakeCircleSpans(r, g_circleSpans[r].left, g_circleSpans[r].right);
    }
    // Set even when the span storage could not be had: there is no second try, and GetCircleSpans
    // then answers 0 from the count.
    s_tablesBuilt = true;
}

float SinDeg(int a) {
    if (a < 0)
        a = a - (a / 360) * 360 + 360;
    if (a >= 360)
        a %= 360;
    if (a == 0 || a == 180)
        return 0.0f;
    if (a < 90)
        return g_sineTable[4 * a];
    if (a == 90)
        return 1.0f;
    if (a < 180)
        return g_sineTable[4 * (180 - a)];
    if (a < 270)
        return -g_sineTable[4 * (a - 180)];
    if (a == 270)
        return -1.0f;
    return -g_sineTable[4 * (360 - a)];
}

float CosDeg(int a) { return SinDeg(a + 90); }

// ================
// SinDegF
// The table step at or below the exact angle; the clamp guards the rounding of 4a right below a quarter.
// ================
static float TableAt(float quarterDegrees) {
    int i = (int)quarterDegrees;
    if (i < 0)
        i = 0;
    if (i >= kSineTableSize)
        i = kSineTableSize - 1;
    return g_sineTable[i];
}

float SinDegF(float a) {
    // Infinity would become NaN in fmod, fail the comparisons below and end in an undefined
    // float-to-int conversion.
    if (!std::isfinite(a))
        return 0.0f;
    if (a < 0.0f || a >= 360.0f) {
        a = std::fmod(a, 360.0f);   // the same as repeated steps of 360, without looping on huge angles
        if (a < 0.0f)
            a += 360.0f;
        if (a >= 360.0f)
            a -= 360.0f;
    }
    if (a == 0.0f || a == 180.0f)
        return 0.0f;
    if (a < 90.0f)
        return TableAt(4.0f * a);
    if (a == 90.0f)
        return 1.0f;
    // Mirroring before the lookup keeps the quarters symmetric: 149.7 and 30.3 both read entry
    // 121, the sine of 30.25.
    if (a < 180.0f)
        return TableAt(4.0f * (180.0f - a));
    if (a < 270.0f)
        return -TableAt(4.0f * (a - 180.0f));
    if (a == 270.0f)
        return -1.0f;
    return -TableAt(4.0f * (360.0f - a));
}

float CosDegF(float a) { return SinDegF(a + 90.0f); }

static float Jitter() { return (float)Rand() * (1.0f / 32767.0f) * 0.02f - 0.01f; }

float JitterSinDeg(int a) { return SinDeg(a) + Jitter(); }

float JitterCosDeg(int a) { return CosDeg(a) + Jitter(); }

// Below kSharedCircleSpans the results point into the shared table and must not be changed or
// deleted; from there on the caller owns two new arrays. A negative radius counts as 0.
int GetCircleSpans(int r, GrowArray<int16_t>** left, GrowArray<int16_t>** right) {
    if (!left || !right)
        return 0;
    *left = *right = nullptr;
    if (r < 0)
        r = 0;
    if (r < kSharedCircleSpans) {
        InitMathTables();
        if (g_circleSpans.Count() != kSharedCircleSpans)
            return 0;
        *left = &g_circleSpans[r].left;
        *right = &g_circleSpans[r].right;
        return 1;
    }
    GrowArray<int16_t>* l = new (std::nothrow) GrowArray<int16_t>;
    GrowArray<int16_t>* rt = new (std::nothrow) GrowArray<int16_t>;
    if (!l || !rt || !MakeCircleSpans(r, *l, *rt)) {
        delete l;
        delete rt;
        return 0;
    }
    *left = l;
    *right = rt;
    return 1;
}

// r must be the radius given to GetCircleSpans, since it alone tells owned arrays from shared
// ones.
void ReleaseCircleSpans(int r, GrowArray<int16_t>** left, GrowArray<int16_t>** right) {
    if (r < kSharedCircleSpans)
        return;
    if (left) {
        delete *left;
        *left = nullptr;
    }
    if (right) {
        delete *right;
        *right = nullptr;
    }
}

static uint32_t FloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

static float BitsFloat(uint32_t u) {
    float f;
    memcpy(&f, &u, sizeof f);
    return f;
}

// The bit trick guesses 1 / sqrt(x), four Newton steps sharpen it, and x * y is the root. For 4
// the guess is 0.483 and the first step gives 0.499. Zero gives 0 because y stays finite; x must
// not be negative.
float FastSqrt(float x) {
    float y = BitsFloat((0xBE6F0000u - FloatBits(x)) >> 1);
    for (int i = 0; i < 4; ++i)
        y = y * (1.5f - 0.5f * x * y * y);
    return x * y;
}

float FastInvSqrt(float x) {
    float y = BitsFloat(0x5F3759DFu - (FloatBits(x) >> 1));
    return y * (1.5f - 0.5f * x * y * y);
}

float WrapDegrees(float a) {
  while (a < 0.0f)
    a += 360.0f;
  while (a >= 360.0f)
    a -= 360.0f;
  return a;
}

float ApproxLength(float x, float y) {
    float ax = std::fabs(x), ay = std::fabs(y);
    if (!(ax <= 4294967296.0f && ay <= 4294967296.0f))
        return (float)std::sqrt((double)x * x + (double)y * y);
    // Fixed point in units of 1/2048, weighing the sides by 246/256 and 102/256: (3, 4) gives 8192
    // and 6144, then 10320, or 5.039.
    uint64_t big = (uint64_t)((ax > ay ? ax : ay) * 2048.0f);
    uint64_t small = (uint64_t)((ax > ay ? ay : ax) * 2048.0f);
    return (float)((246 * big + 102 * small) / 256) / 2048.0f;
}

// Degrees from -90 to 270, not wrapped: (1, -1) gives -45 and (-1, -1) gives 225. A zero vector
// gives 90.
float VectorAngle(float x, float y) {
    if (std::fabs(x) < 0.00001f)
        return y < 0.0f ? 270.0f : 90.0f;
    if (x > 0.0f)
        return std::atan(y / x) * 57.29578f;
    return 180.0f - std::atan(-(y / x)) * 57.29578f;
}

// ================
// ApproxVectorAngle
// Inside each 45-degree sector the angle follows t = minor / major with a quadratic fit of atan.
// ================
float ApproxVectorAngle(float x, float y) {
    if (std::fabs(x) < 0.00001f)
        return y < 0.0f ? 270.0f : 90.0f;
    float ax = std::fabs(x), ay = std::fabs(y);
    bool steep = ay > ax;
    float t = steep ? ax / ay : ay / ax;
    // (3, 4) is steep with t = 0.75, so part is 36.79 and the angle 53.21, where atan gives 53.13.
    float part = t * (60.618835f - 15.421307f * t);     // 0..45 degrees from the major axis
    float inQuadrant = steep ? 90.0f - part : part;     // 0..90 from the x axis
    if (x > 0.0f)
        return y < 0.0f ? -inQuadrant : inQuadrant;
    return y < 0.0f ? 180.0f + inQuadrant : 180.0f - inQuadrant;
}
