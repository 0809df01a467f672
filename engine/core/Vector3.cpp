// Vector3: normalisation, scaling and sums of 3D float vectors.
#include "engine/core/Vector3.h"

#include "engine/core/MathTables.h"

// Normalises, scales and adds 3D vectors component by component; out may be the same object as an
// input, since each component is read before it is overwritten.
float Vector3::Normalize() {
    float len = FastSqrt(x * x + y * y + z * z);
    float k = 1.0f / len;
    x *= k;
    y *= k;
    z *= k;
    return len;
}

void Vector3::Scale(Vector3& out, const Vector3& v, float s) {
    out.x = v.x * s;
    out.y = v.y * s;
    out.z = v.z * s;
}

void Vector3::Add(Vector3& out, const Vector3& a, const Vector3& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}
