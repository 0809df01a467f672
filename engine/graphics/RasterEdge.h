// The edge scan of the rotated-sprite rasterizer: transformed corners, the edges between them, and the span
// samplers that the scan calls per row.
#pragma once
#include <cstdint>

// One transformed corner of a source picture.
struct RasterVertex {
  float x, y;  // destination position
  float u, v;  // source position
  int row;     // ceil(y)
};

// One edge being scanned row by row.
class RasterEdge {
public:
  void Init(const RasterVertex& a, const RasterVertex& b); // a upper, b lower; positioned on a's row
  void Step();                                             // one row down
  void Advance(float n);                                   // n rows down

  float u, du, v, dv, x, dx;
};

// Key-aware bilinear span: destination pixels first..end-1 sampled from (u, v) in steps (du, dv).
void BilinearKeyedSpan(const uint16_t* src, int width, int height, uint16_t* first, uint16_t* end, float u, float v,
                       float du, float dv, uint16_t key);

// log2(n) for n = 2, 4, ..., 4096; 0 for anything else.
int Log2OfPowerOfTwo(int n);
