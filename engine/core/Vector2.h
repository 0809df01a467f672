// Vector2: a 2D float vector of the battle world (y grows downwards; angles in degrees, 90 is down).
#pragma once

struct Vector2 {
    float           x;
    float           y;

                    Vector2() : x(0.0f), y(0.0f) {}
                    Vector2(float x_, float y_) : x(x_), y(y_) {}
                    Vector2(const Vector2& other) = default;
    Vector2&        operator=(const Vector2& other) = default;

    void            Rotate(float degrees);              // in place, through the sine table (whole degrees)
    Vector2         Rotated(float degrees) const;       // a copy, through the C library (fractions count)
    float           DistanceSquared(const Vector2& other) const;
    void            Normalize();                        // through FastInvSqrt; a zero vector stays zero
};
