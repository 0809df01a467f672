// Resampling a surface to a new size: exact halves average 2 x 2 blocks (optionally treating the key as a hole),
// other sizes are bilinear in 12-bit fixed point (or floats), or nearest neighbour through the scaled blit.
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/graphics/CpuLevel.h"
#include "engine/graphics/ResamplePath.h"
#include "engine/graphics/Surface.h"

// GCC 12 takes the undefined source of its unmasked AVX-512 shifts for an uninitialised variable; clang has no
// such warning.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

inline int R5(uint16_t c) { return c >> 11; }
inline int G6(uint16_t c) { return (c >> 5) & 63; }
inline int B5(uint16_t c) { return c & 31; }

// One target pixel of the exact-half path from p00, p01, p11, p10 (that order).
uint16_t HalvePixel(uint16_t p[4], bool keyAware, uint16_t key) {
  if (keyAware) {
    int keys = 0, lastKey = -1, lastOther = -1;
    for (int i = 0; i < 4; ++i) {
      if (p[i] == key) {
        ++keys;
        lastKey = i;
      } else {
        lastOther = i;
      }
    }
    if (keys > 2) return key;
    if (keys > 0) p[lastKey] = p[lastOther];  // one replacement only, even when two are key
  }
  const int r = (R5(p[0]) + R5(p[1]) + R5(p[2]) + R5(p[3])) >> 2;
  const int g = (G6(p[0]) + G6(p[1]) + G6(p[2]) + G6(p[3])) >> 2;
  const int b = (B5(p[0]) + B5(p[1]) + B5(p[2]) + B5(p[3])) >> 2;
  return (uint16_t)((r << 11) | (g << 5) | b);
}

#if defined(__SSE2__)
// Exact halves eight or sixteen target pixels a step: each 32-bit lane holds a target pixel's two source
// pixels of a row, summed as the scalar loop sums them (red and blue in one lane, green in another).
inline __m128i HalveStepSse2(__m128i a, __m128i b) {
  const __m128i rbMask = _mm_set1_epi32(0xF81F), gMask = _mm_set1_epi32(0x07E0);
  const __m128i a1 = _mm_srli_epi32(a, 16), b1 = _mm_srli_epi32(b, 16);
  const __m128i rb = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(a, rbMask), _mm_and_si128(a1, rbMask)),
                                   _mm_add_epi32(_mm_and_si128(b, rbMask), _mm_and_si128(b1, rbMask)));
  const __m128i g = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(a, gMask), _mm_and_si128(a1, gMask)),
                                  _mm_add_epi32(_mm_and_si128(b, gMask), _mm_and_si128(b1, gMask)));
  return _mm_or_si128(_mm_and_si128(_mm_srli_epi32(rb, 2), rbMask), _mm_and_si128(_mm_srli_epi32(g, 2), gMask));
}

int HalveRowSse2(const uint16_t* a, const uint16_t* b, uint16_t* d, int w) {
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m128i lo = HalveStepSse2(_mm_loadu_si128((const __m128i*)(a + 2 * x)),
                                     _mm_loadu_si128((const __m128i*)(b + 2 * x)));
    const __m128i hi = HalveStepSse2(_mm_loadu_si128((const __m128i*)(a + 2 * x + 8)),
                                     _mm_loadu_si128((const __m128i*)(b + 2 * x + 8)));
    // Sign-extended, the signed pack keeps all 16 bits.
    _mm_storeu_si128((__m128i*)(d + x), _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16),
                                                        _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16)));
  }
  return x;
}

__attribute__((target("avx2"))) inline __m256i HalveStepAvx2(__m256i a, __m256i b) {
  const __m256i rbMask = _mm256_set1_epi32(0xF81F), gMask = _mm256_set1_epi32(0x07E0);
  const __m256i a1 = _mm256_srli_epi32(a, 16), b1 = _mm256_srli_epi32(b, 16);
  const __m256i rb =
      _mm256_add_epi32(_mm256_add_epi32(_mm256_and_si256(a, rbMask), _mm256_and_si256(a1, rbMask)),
                       _mm256_add_epi32(_mm256_and_si256(b, rbMask), _mm256_and_si256(b1, rbMask)));
  const __m256i g = _mm256_add_epi32(_mm256_add_epi32(_mm256_and_si256(a, gMask), _mm256_and_si256(a1, gMask)),
                                     _mm256_add_epi32(_mm256_and_si256(b, gMask), _mm256_and_si256(b1, gMask)));
  return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(rb, 2), rbMask),
                         _mm256_and_si256(_mm256_srli_epi32(g, 2), gMask));
}

__attribute__((target("avx2"))) int HalveRowAvx2(const uint16_t* a, const uint16_t* b, uint16_t* d, int w) {
  int x = 0;
  for (; x + 16 <= w; x += 16) {
    const __m256i lo = HalveStepAvx2(_mm256_loadu_si256((const __m256i*)(a + 2 * x)),
                                     _mm256_loadu_si256((const __m256i*)(b + 2 * x)));
    const __m256i hi = HalveStepAvx2(_mm256_loadu_si256((const __m256i*)(a + 2 * x + 16)),
                                     _mm256_loadu_si256((const __m256i*)(b + 2 * x + 16)));
    _mm256_storeu_si256((__m256i*)(d + x), _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8));
  }
  return x;
}

__attribute__((target("avx512f,avx512bw"))) int HalveRowAvx512(const uint16_t* a, const uint16_t* b, uint16_t* d,
                                                                 int w) {
  const __m512i rbMask = _mm512_set1_epi32(0xF81F), gMask = _mm512_set1_epi32(0x07E0);
  int x = 0;
  for (; x + 16 <= w; x += 16) {
    const __m512i p = _mm512_loadu_si512(a + 2 * x), q = _mm512_loadu_si512(b + 2 * x);
    const __m512i p1 = _mm512_srli_epi32(p, 16), q1 = _mm512_srli_epi32(q, 16);
    const __m512i rb =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_and_si512(p, rbMask), _mm512_and_si512(p1, rbMask)),
                         _mm512_add_epi32(_mm512_and_si512(q, rbMask), _mm512_and_si512(q1, rbMask)));
    const __m512i g = _mm512_add_epi32(_mm512_add_epi32(_mm512_and_si512(p, gMask), _mm512_and_si512(p1, gMask)),
                                       _mm512_add_epi32(_mm512_and_si512(q, gMask), _mm512_and_si512(q1, gMask)));
    const __m512i out = _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(rb, 2), rbMask),
                                        _mm512_and_si512(_mm512_srli_epi32(g, 2), gMask));
    _mm256_storeu_si256((__m256i*)(d + x), _mm512_cvtepi32_epi16(out));
  }
  return x;
}
#endif

void Halve(const Surface& src, Surface& dst, bool keyAware, uint16_t key) {
  const int w = dst.m_width, h = dst.m_height;
  const ResamplePath path = UsedResamplePath();
  for (int y = 0; y < h; ++y) {
    const uint16_t* a = src.Row(2 * y);
    const uint16_t* b = src.Row(2 * y + 1);
    uint16_t* __restrict d = dst.Row(y);
    if (!keyAware) {
      int x = 0;
#if defined(__SSE2__)
      if (path == ResamplePath::Avx512)
        x = HalveRowAvx512(a, b, d, w);
      else if (path == ResamplePath::Avx2)
        x = HalveRowAvx2(a, b, d, w);
      else if (path == ResamplePath::Sse2)
        x = HalveRowSse2(a, b, d, w);
#endif
      // Channel sums in two lanes: red and blue never reach green's bits when four are added.
      for (; x < w; ++x) {
        const uint32_t p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x + 1], p3 = b[2 * x];
        const uint32_t rb = (p0 & 0xF81F) + (p1 & 0xF81F) + (p2 & 0xF81F) + (p3 & 0xF81F);
        const uint32_t g = (p0 & 0x07E0) + (p1 & 0x07E0) + (p2 & 0x07E0) + (p3 & 0x07E0);
        d[x] = (uint16_t)(((rb >> 2) & 0xF81F) | ((g >> 2) & 0x07E0));
      }
      continue;
    }
    for (int x = 0; x < w; ++x) {
      uint16_t p[4] = {a[2 * x], a[2 * x + 1], b[2 * x + 1], b[2 * x]};
      d[x] = HalvePixel(p, true, key);
    }
  }
}

// Bilinear in 12-bit fixed point; each channel's weights are applied in the documented order of shifts.
void BilinearFixed(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  const uint32_t dU = (uint32_t)(rx * 4096.0f), dV = (uint32_t)(ry * 4096.0f);
  // The column positions are the same on every row.
  std::vector<uint32_t> col(w), colRight(w), colFrac(w);
  uint32_t U = 0;
  for (int x = 0; x < w; ++x, U += dU) {
    uint32_t sx = U >> 12;
    if (sx >= (uint32_t)W) sx = W - 1;
    col[x] = sx;
    colRight[x] = sx + 1 < (uint32_t)W ? sx + 1 : sx;
    colFrac[x] = U & 0xFFF;
  }
  uint32_t V = 0;
  for (int y = 0; y < h; ++y, V += dV) {
    uint32_t sy = V >> 12;
    if (sy >= (uint32_t)H) sy = H - 1;
    const uint32_t fy = V & 0xFFF, gy = 4096 - fy;
    const uint16_t* top = src.Row(sy);
    const uint16_t* bot = src.Row(sy + 1 < (uint32_t)H ? sy + 1 : sy);
    uint16_t* __restrict d = dst.Row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t fx = colFrac[x], gx = 4096 - fx;
      const uint16_t c00 = top[col[x]], c01 = top[colRight[x]], c10 = bot[col[x]], c11 = bot[colRight[x]];
      uint32_t out = 0;
      const int shifts[3] = {11, 5, 0};
      const uint32_t masks[3] = {31, 63, 31};
      for (int k = 0; k < 3; ++k) {
        const uint32_t m = masks[k], s = shifts[k];
        const uint32_t t = ((c00 >> s) & m) * gx + ((c01 >> s) & m) * fx;
        const uint32_t b = ((c10 >> s) & m) * gx + ((c11 >> s) & m) * fx;
        out |= ((((t * gy) >> 12) + ((b * fy) >> 12)) >> 12) << s;
      }
      d[x] = (uint16_t)out;
    }
  }
}

#if defined(__SSE2__)
// The same bilinear, many target pixels at a time, exact to the pixel, in two passes. The horizontal sums
// t = c0 * (4096 - fx) + c1 * fx of a source row are the same for every target row that reads that row, so they
// are made once per source row (one 32-bit lane per channel and column; t < 2^18) and blended per target row as
// ((t * gy) >> 12) + ((b * fy) >> 12), whose products stay below 2^31. The widest path the processor has is chosen
// at run time; the arithmetic, and so every pixel, is the same on each.
const int kShifts[3] = {11, 5, 0};
const int kStep = 16;  // columns per step of the widest path; the sums are padded to whole steps

inline uint32_t LoadPair(const uint16_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

// Where each target column reads its two source samples, made once per call: the pair's first source column and
// its weights (4096 - fx, fx), and for the wide paths the shuffles that pick the pairs out of plain row loads
// wherever the columns of a step lie close enough together (else the pairs are loaded one by one).
struct ColumnPlan {
  int padded = 0;
  std::vector<int32_t> pairAt;    // per column; the padding repeats the last column with zero weights
  std::vector<uint16_t> weights;  // per column, two
  // AVX-512, per step of 16 columns: the first pair, the words loadable from it in two masked loads of 32, and
  // the word indices of the 32 samples into those 64 (whole steps whose samples lie within 64 words).
  struct Step {
    int32_t base;
    uint32_t maskLow, maskHigh;
    int32_t near;
  };
  std::vector<Step> steps;
  std::vector<uint16_t> stepIndex;
  // AVX2, per four columns (a 128-bit half): the first pair and the byte shuffle of one 16-byte load from it.
  std::vector<int32_t> quadBase;
  std::vector<uint8_t> quadShuffle;
  std::vector<uint8_t> quadNear;  // per eight columns: both halves can be loaded that way
};

// The sums of one source row: channel k's sums of column x at [k * padded + x].
struct HorizontalSums {
  int row = -1;
  std::vector<uint32_t> t;
};

// Kept from call to call: after the first picture of a size, resampling allocates nothing.
struct ResampleScratch {
  ColumnPlan plan;
  HorizontalSums sums[2];
};

void PlanColumns(ColumnPlan& p, ResamplePath path, int W, int w, uint32_t dU) {
  const int padded = (w + kStep - 1) / kStep * kStep;
  p.padded = padded;
  p.pairAt.resize(padded);
  p.weights.resize(2 * padded);
  uint32_t U = 0;
  for (int x = 0; x < padded; ++x, U += dU) {
    if (x >= w) {
      p.pairAt[x] = p.pairAt[w - 1];
      p.weights[2 * x] = p.weights[2 * x + 1] = 0;
      continue;
    }
    uint32_t sx = U >> 12;
    if (sx >= (uint32_t)W) sx = W - 1;
    uint32_t fx = U & 0xFFF;
    // The last column has no right neighbour: c * (4096 - fx) + c * fx is c * 4096, taken from the pair before.
    if (sx + 1 >= (uint32_t)W) {
      sx = W - 2;
      fx = 4096;
    }
    p.pairAt[x] = (int32_t)sx;
    p.weights[2 * x] = (uint16_t)(4096 - fx);
    p.weights[2 * x + 1] = (uint16_t)fx;
  }
  if (path == ResamplePath::Avx512) {
    const int steps = padded / 16;
    p.steps.resize(steps);
    p.stepIndex.resize(32 * steps);
    for (int s = 0; s < steps; ++s) {
      const int base = p.pairAt[16 * s], words = W - base;  // at least 2
      ColumnPlan::Step& step = p.steps[s];
      step.base = base;
      step.maskLow = words >= 32 ? 0xFFFFFFFFu : (1u << words) - 1;
      step.maskHigh = words >= 64 ? 0xFFFFFFFFu : words > 32 ? (1u << (words - 32)) - 1 : 0;
      step.near = p.pairAt[16 * s + 15] + 1 - base < 64;
      for (int i = 0; i < 16; ++i) {
        const int at = p.pairAt[16 * s + i] - base;
        p.stepIndex[32 * s + 2 * i] = (uint16_t)(at & 63);
        p.stepIndex[32 * s + 2 * i + 1] = (uint16_t)((at + 1) & 63);
      }
    }
  } else if (path == ResamplePath::Avx2) {
    const int quads = padded / 4;
    p.quadBase.resize(quads);
    p.quadShuffle.resize(16 * quads);
    p.quadNear.assign(padded / 8, 1);
    for (int q = 0; q < quads; ++q) {
      const int base = p.pairAt[4 * q];
      p.quadBase[q] = base;
      // One 16-byte load must stay within the row.
      if (p.pairAt[4 * q + 3] + 1 - base >= 8 || base + 8 > W) p.quadNear[q / 2] = 0;
      for (int i = 0; i < 4; ++i) {
        const int at = (p.pairAt[4 * q + i] - base) & 7;
        for (int b = 0; b < 4; ++b) p.quadShuffle[16 * q + 4 * i + b] = (uint8_t)(2 * at + b < 16 ? 2 * at + b : 15);
      }
    }
  }
}

// The sums of four, eight or sixteen columns at a time from their pairs as 32-bit lanes (c0 low, c1 high): each
// channel taken out of the pairs' 16-bit halves and multiplied by its weights in one madd.
void SumRowSse2(const uint16_t* row, const ColumnPlan& p, uint32_t* __restrict out) {
  const int32_t* at = p.pairAt.data();
  const uint16_t* weights = p.weights.data();
  const int padded = p.padded;
  for (int x = 0; x < padded; x += 4) {
    const __m128i v = _mm_set_epi32((int)LoadPair(row + at[x + 3]), (int)LoadPair(row + at[x + 2]),
                                    (int)LoadPair(row + at[x + 1]), (int)LoadPair(row + at[x]));
    const __m128i w = _mm_loadu_si128((const __m128i*)(weights + 2 * x));
    const __m128i r = _mm_srli_epi16(v, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(v, 5), _mm_set1_epi16(63));
    const __m128i b = _mm_and_si128(v, _mm_set1_epi16(31));
    _mm_storeu_si128((__m128i*)(out + x), _mm_madd_epi16(r, w));
    _mm_storeu_si128((__m128i*)(out + padded + x), _mm_madd_epi16(g, w));
    _mm_storeu_si128((__m128i*)(out + 2 * padded + x), _mm_madd_epi16(b, w));
  }
}

// (t * g) >> 12 without a 32-bit multiply: t = th * 4096 + tl, so it is th * g + ((tl * g) >> 12), both products
// of 16-bit halves (the lanes' upper halves are zero, so madd multiplies exactly).
inline __m128i ScaleSse2(__m128i t, __m128i g) {
  const __m128i high = _mm_madd_epi16(_mm_srli_epi32(t, 12), g);
  const __m128i low = _mm_madd_epi16(_mm_and_si128(t, _mm_set1_epi32(4095)), g);
  return _mm_add_epi32(high, _mm_srli_epi32(low, 12));
}

void BlendRowsSse2(const uint32_t* top, const uint32_t* bot, int padded, uint32_t gy, uint32_t fy, uint16_t* d,
                   int w) {
  const __m128i gyv = _mm_set1_epi32((int)gy), fyv = _mm_set1_epi32((int)fy);
  for (int x = 0; x < w; x += 8) {
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      __m128i out = _mm_setzero_si128();
      for (int ch = 0; ch < 3; ++ch) {
        const int at = ch * padded + x + 4 * h;
        const __m128i t = ScaleSse2(_mm_loadu_si128((const __m128i*)(top + at)), gyv);
        const __m128i b = ScaleSse2(_mm_loadu_si128((const __m128i*)(bot + at)), fyv);
        out = _mm_or_si128(out, _mm_slli_epi32(_mm_srli_epi32(_mm_add_epi32(t, b), 12), kShifts[ch]));
      }
      half[h] = _mm_srai_epi32(_mm_slli_epi32(out, 16), 16);  // the signed pack then keeps all 16 bits
    }
    const __m128i out = _mm_packs_epi32(half[0], half[1]);
    if (x + 8 <= w) {
      _mm_storeu_si128((__m128i*)(d + x), out);
    } else {
      uint16_t tail[8];
      _mm_storeu_si128((__m128i*)tail, out);
      memcpy(d + x, tail, (size_t)(w - x) * sizeof(uint16_t));
    }
  }
}

__attribute__((target("avx2"))) void SumRowAvx2(const uint16_t* row, const ColumnPlan& p,
                                                uint32_t* __restrict out) {
  const int32_t* at = p.pairAt.data();
  const int32_t* quadBase = p.quadBase.data();
  const uint8_t* quadShuffle = p.quadShuffle.data();
  const uint8_t* quadNear = p.quadNear.data();
  const uint16_t* weights = p.weights.data();
  const int padded = p.padded;
  for (int x = 0; x < padded; x += 8) {
    __m256i v;
    if (quadNear[x / 8]) {
      const __m128i a = _mm_loadu_si128((const __m128i*)(row + quadBase[x / 4]));
      const __m128i b = _mm_loadu_si128((const __m128i*)(row + quadBase[x / 4 + 1]));
      v = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1),
                              _mm256_loadu_si256((const __m256i*)(quadShuffle + 4 * x)));
    } else {
      v = _mm256_set_epi32((int)LoadPair(row + at[x + 7]), (int)LoadPair(row + at[x + 6]),
                           (int)LoadPair(row + at[x + 5]), (int)LoadPair(row + at[x + 4]),
                           (int)LoadPair(row + at[x + 3]), (int)LoadPair(row + at[x + 2]),
                           (int)LoadPair(row + at[x + 1]), (int)LoadPair(row + at[x]));
    }
    const __m256i w = _mm256_loadu_si256((const __m256i*)(weights + 2 * x));
    const __m256i r = _mm256_srli_epi16(v, 11);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi16(v, 5), _mm256_set1_epi16(63));
    const __m256i b = _mm256_and_si256(v, _mm256_set1_epi16(31));
    _mm256_storeu_si256((__m256i*)(out + x), _mm256_madd_epi16(r, w));
    _mm256_storeu_si256((__m256i*)(out + padded + x), _mm256_madd_epi16(g, w));
    _mm256_storeu_si256((__m256i*)(out + 2 * padded + x), _mm256_madd_epi16(b, w));
  }
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* top, const uint32_t* bot, int padded, uint32_t gy,
                                                   uint32_t fy, uint16_t* d, int w) {
  const __m256i gyv = _mm256_set1_epi32((int)gy), fyv = _mm256_set1_epi32((int)fy);
  for (int x = 0; x < w; x += 16) {
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
      __m256i out = _mm256_setzero_si256();
      for (int ch = 0; ch < 3; ++ch) {
        const int at = ch * padded + x + 8 * h;
        const __m256i t = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_loadu_si256((const __m256i*)(top + at)), gyv), 12);
        const __m256i b = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_loadu_si256((const __m256i*)(bot + at)), fyv), 12);
        out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_srli_epi32(_mm256_add_epi32(t, b), 12), kShifts[ch]));
      }
      half[h] = out;
    }
    // The pack works within 128-bit halves; the permute puts the columns back in order.
    const __m256i out = _mm256_permute4x64_epi64(_mm256_packus_epi32(half[0], half[1]), 0xD8);
    if (x + 16 <= w) {
      _mm256_storeu_si256((__m256i*)(d + x), out);
    } else {
      uint16_t tail[16];
      _mm256_storeu_si256((__m256i*)tail, out);
      memcpy(d + x, tail, (size_t)(w - x) * sizeof(uint16_t));
    }
  }
}

__attribute__((target("avx512f,avx512bw"))) void SumRowAvx512(const uint16_t* row, const ColumnPlan& p,
                                                                uint32_t* __restrict out) {
  const int32_t* at = p.pairAt.data();
  const ColumnPlan::Step* steps = p.steps.data();
  const uint16_t* stepIndex = p.stepIndex.data();
  const uint16_t* weights = p.weights.data();
  const int padded = p.padded;
  for (int x = 0, s = 0; x < padded; x += 16, ++s) {
    const ColumnPlan::Step step = steps[s];
    __m512i v;
    if (step.near) {
      // Masked loads read nothing past the row's end.
      const uint16_t* from = row + step.base;
      const __m512i a = _mm512_maskz_loadu_epi16((__mmask32)step.maskLow, from);
      const __m512i b = _mm512_maskz_loadu_epi16((__mmask32)step.maskHigh, from + 32);
      v = _mm512_permutex2var_epi16(a, _mm512_loadu_si512(stepIndex + 32 * s), b);
    } else {
      alignas(64) uint32_t pairs[16];
      for (int i = 0; i < 16; ++i) pairs[i] = LoadPair(row + at[x + i]);
      v = _mm512_load_si512(pairs);
    }
    const __m512i w = _mm512_loadu_si512(weights + 2 * x);
    const __m512i r = _mm512_srli_epi16(v, 11);
    const __m512i g = _mm512_and_si512(_mm512_srli_epi16(v, 5), _mm512_set1_epi16(63));
    const __m512i b = _mm512_and_si512(v, _mm512_set1_epi16(31));
    _mm512_storeu_si512(out + x, _mm512_madd_epi16(r, w));
    _mm512_storeu_si512(out + padded + x, _mm512_madd_epi16(g, w));
    _mm512_storeu_si512(out + 2 * padded + x, _mm512_madd_epi16(b, w));
  }
}

__attribute__((target("avx512f,avx512bw"))) void BlendRowsAvx512(const uint32_t* top, const uint32_t* bot, int padded,
                                                                   uint32_t gy, uint32_t fy, uint16_t* d, int w) {
  const __m512i gyv = _mm512_set1_epi32((int)gy), fyv = _mm512_set1_epi32((int)fy);
  for (int x = 0; x < w; x += 16) {
    __m512i out = _mm512_setzero_si512();
    for (int ch = 0; ch < 3; ++ch) {
      const int at = ch * padded + x;
      const __m512i t = _mm512_srli_epi32(_mm512_mullo_epi32(_mm512_loadu_si512(top + at), gyv), 12);
      const __m512i b = _mm512_srli_epi32(_mm512_mullo_epi32(_mm512_loadu_si512(bot + at), fyv), 12);
      out = _mm512_or_si512(out, _mm512_slli_epi32(_mm512_srli_epi32(_mm512_add_epi32(t, b), 12), kShifts[ch]));
    }
    const __mmask16 keep = x + 16 <= w ? (__mmask16)0xFFFF : (__mmask16)((1u << (w - x)) - 1);
    _mm512_mask_cvtepi32_storeu_epi16(d + x, keep, out);
  }
}

void BilinearFixedRows(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  const uint32_t dU = (uint32_t)(rx * 4096.0f), dV = (uint32_t)(ry * 4096.0f);
  const ResamplePath path = UsedResamplePath();
  static thread_local ResampleScratch scratch;
  ColumnPlan& plan = scratch.plan;
  PlanColumns(plan, path, W, w, dU);
  HorizontalSums* sums = scratch.sums;
  for (int i = 0; i < 2; ++i) {
    sums[i].row = -1;
    sums[i].t.resize((size_t)3 * plan.padded);
  }
  auto sumsOf = [&](int row, int keep) -> const uint32_t* {
    for (int i = 0; i < 2; ++i)
      if (sums[i].row == row) return sums[i].t.data();
    HorizontalSums& slot = sums[0].row == keep ? sums[1] : sums[0];
    if (path == ResamplePath::Avx512)
      SumRowAvx512(src.Row(row), plan, slot.t.data());
    else if (path == ResamplePath::Avx2)
      SumRowAvx2(src.Row(row), plan, slot.t.data());
    else
      SumRowSse2(src.Row(row), plan, slot.t.data());
    slot.row = row;
    return slot.t.data();
  };
  uint32_t V = 0;
  for (int y = 0; y < h; ++y, V += dV) {
    uint32_t sy = V >> 12;
    if (sy >= (uint32_t)H) sy = H - 1;
    const uint32_t fy = V & 0xFFF, gy = 4096 - fy;
    const int syBottom = sy + 1 < (uint32_t)H ? (int)sy + 1 : (int)sy;
    const uint32_t* top = sumsOf((int)sy, syBottom);
    const uint32_t* bot = sumsOf(syBottom, (int)sy);
    uint16_t* d = dst.Row(y);
    if (path == ResamplePath::Avx512)
      BlendRowsAvx512(top, bot, plan.padded, gy, fy, d, w);
    else if (path == ResamplePath::Avx2)
      BlendRowsAvx2(top, bot, plan.padded, gy, fy, d, w);
    else
      BlendRowsSse2(top, bot, plan.padded, gy, fy, d, w);
  }
}
#endif

void BilinearFloat(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  float v = 0.0f;
  for (int y = 0; y < h; ++y, v += ry) {
    int sy = (int)std::floor(v);
    if (sy >= H) sy = H - 1;
    const float fy = v - (float)sy;
    const int sy1 = sy + 1 < H ? sy + 1 : sy;
    uint16_t* d = dst.Row(y);
    float u = 0.0f;
    for (int x = 0; x < w; ++x, u += rx) {
      int sx = (int)std::floor(u);
      if (sx >= W) sx = W - 1;
      const float fx = u - (float)sx;
      const int sx1 = sx + 1 < W ? sx + 1 : sx;
      const uint16_t c00 = src.Row(sy)[sx], c01 = src.Row(sy)[sx1], c10 = src.Row(sy1)[sx], c11 = src.Row(sy1)[sx1];
      uint32_t out = 0;
      const int shifts[3] = {11, 5, 0};
      const int masks[3] = {31, 63, 31};
      for (int k = 0; k < 3; ++k) {
        const float a00 = (float)((c00 >> shifts[k]) & masks[k]), a01 = (float)((c01 >> shifts[k]) & masks[k]);
        const float a10 = (float)((c10 >> shifts[k]) & masks[k]), a11 = (float)((c11 >> shifts[k]) & masks[k]);
        const float value = (a10 * (1.0f - fx) + a11 * fx) * fy + (a00 * (1.0f - fx) + a01 * fx) * (1.0f - fy);
        out |= (uint32_t)((int)value & masks[k]) << shifts[k];
      }
      d[x] = (uint16_t)out;
    }
  }
}

}  // namespace

#pragma GCC diagnostic pop

ResamplePath BestResamplePath() {
#if defined(__SSE2__)
  const CpuLevel level = ProcessorLevel();
  if (level >= CpuLevel::Avx512) return ResamplePath::Avx512;
  if (level >= CpuLevel::Avx2) return ResamplePath::Avx2;
  return ResamplePath::Sse2;
#else
  return ResamplePath::Scalar;
#endif
}

namespace {
ResamplePath& ChosenPath() {
  static ResamplePath path = BestResamplePath();
  return path;
}
}  // namespace

ResamplePath UsedResamplePath() { return ChosenPath(); }

void UseResamplePath(ResamplePath path) {
  const ResamplePath best = BestResamplePath();
  ChosenPath() = (int)path > (int)best ? best : path;
}

int Surface::ResampleInto(Surface& target, int width, int height, uint32_t flags, uint16_t key) const {
  if (&target == this) return 0;
  // Sizes that would divide by zero, or a source with nothing to sample, produce nothing.
  if (width <= 0 || height <= 0 || m_width == 0 || m_height == 0 || !m_pixels) return 0;
  const int W = m_width, H = m_height;
  if (W == width && H == height) {
    // Reporting success with a target that was never written would hand back stale pixels: copy instead.
    return target.Copy(*this);
  }
  if (target.m_width != width || target.m_height != height || !target.m_pixels) {
    if (!target.Create(width, height)) return 0;
  }
  if (flags & ResampleNearest) {
    target.BlitScaled(*this, 0, 0, width, height, 255);
    return 1;
  }
  const float rx = (float)W / (float)width, ry = (float)H / (float)height;
  if (width == W / 2 && height == H / 2) {
    Halve(*this, target, (flags & ResampleKeyHalve) != 0, key);
    return 1;
  }
  if (flags & ResampleFloat) {
    BilinearFloat(*this, target, rx, ry);
    return 1;
  }
#if defined(__SSE2__)
  if (W >= 2 && UsedResamplePath() != ResamplePath::Scalar) {
    BilinearFixedRows(*this, target, rx, ry);
    return 1;
  }
#endif
  BilinearFixed(*this, target, rx, ry);
  return 1;
}

int Surface::Resize(int width, int height, uint32_t flags, uint16_t key) {
  if (width == m_width && height == m_height) return 1;
  if (width <= 0 || height <= 0) return 0;
  Surface temp;
  if (!temp.Copy(*this)) return 0;
  return temp.ResampleInto(*this, width, height, flags, key);
}
