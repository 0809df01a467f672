// Vector3: a 3D float vector (lighting normals of the land and the sprites).
#pragma once

struct Vector3 {
    float           x;
    float           y;
    float           z;

                    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
                    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float           Normalize();                        // returns the former length; callers pass non-zero vectors
    static void     Scale(Vector3& out, const Vector3& v, float s);
    static void     Add(Vector3& out, const Vector3& a, const Vector3& b);
};
