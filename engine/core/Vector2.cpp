// Vector2: rotation, distance and normalisation of 2D float vectors.
#include "engine/core/Vector2.h"

#include <cmath>

#include "engine/core/MathTables.h"

// Rotates, measures and normalises 2D vectors; both rotations use the same formula, which takes
// (1, 0) to (0, 1) at 90 degrees.
void Vector2::Rotate(float degrees) {
    // The cast cuts towards zero: 45.9 turns by 45, -0.5 by 0.
    int a = (int)degrees;
    float c = CosDeg(a), s = SinDeg(a);
    // Kept apart from x because ny still needs the old x.
    float nx = x * c - y * s;
    float ny = y * c + x * s;
    x = nx;
    y = ny;
}

Vector2 Vector2::Rotated(float degrees) const {
    float c = (float)std::cos((double)degrees * 0.017453292);
    float s = (float)std::sin((double)degrees * 0.017453292);
    return Vector2(x * c - y * s, y * c + x * s);
}

float Vector2::DistanceSquared(const Vector2& o) const {
    float dx = x - o.x, dy = y - o.y;
    return dx * dx + dy * dy;
}

void Vector2::Normalize() {
    float sq = x * x + y * y;
    if (sq == 0.0f)
        return;
    float k = FastInvSqrt(sq);
    x *= k;
    y *= k;
}
