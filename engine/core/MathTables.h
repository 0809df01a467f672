// Math tables: degree trigonometry from a quarter-wave sine table, the circle spans with which discs are carved
// and filled, fast square roots and vector helpers. Angles are degrees in the screen's sense: 0 right, 90 down.
// InitMathTables must run before the first lookup (the game calls it in its deferred start-up).
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

const int kSineTableSize = 360;     // quarter-degree steps over 0 .. 89.75 degrees
const int kSharedCircleSpans = 64;  // radii 0..63 have shared span tables

extern float g_sineTable[kSineTableSize];

// The left and right edges of the 2r rows of a disc of radius r (relative to its centre column).
struct CircleSpanPair {
    GrowArray<int16_t> left;
    GrowArray<int16_t> right;
};
extern GrowArray<CircleSpanPair> g_circleSpans;

void    InitMathTables();                       // once; further calls do nothing

float   SinDeg(int degrees);
float   CosDeg(int degrees);
float   SinDegF(float degrees);                 // the table value at or below, no interpolation
float   CosDegF(float degrees);
float   JitterSinDeg(int degrees);              // SinDeg plus a uniform offset in [-0.01, 0.01] (draws one Rand)
float   JitterCosDeg(int degrees);

// Radii below 64 give the shared arrays (never freed by the caller); larger radii new ones that
// ReleaseCircleSpans frees. 1, or 0 when memory cannot be had.
int     GetCircleSpans(int radius, GrowArray<int16_t>** left, GrowArray<int16_t>** right);
void    ReleaseCircleSpans(int radius, GrowArray<int16_t>** left, GrowArray<int16_t>** right);

float   FastSqrt(float x);
float   FastInvSqrt(float x);
float   ApproxLength(float x, float y);         // about 0.961 of the larger plus 0.398 of the smaller component
float   VectorAngle(float x, float y);          // degrees in -90..270
float   ApproxVectorAngle(float x, float y);    // an octant approximation of VectorAngle
float   WrapDegrees(float a);                   // brought into 0..360 by adding or subtracting 360
