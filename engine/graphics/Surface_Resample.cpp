// Resampling a surface to a new size: exact halves average 2 x 2 blocks (optionally treating the key as a hole),
// other sizes are bilinear in 12-bit fixed point (or floats), or nearest neighbour through the scaled blit.
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/graphics/Surface.h"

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

void Halve(const Surface& src, Surface& dst, bool keyAware, uint16_t key) {
  const int w = dst.m_width, h = dst.m_height;
  for (int y = 0; y < h; ++y) {
    const uint16_t* a = src.Row(2 * y);
    const uint16_t* b = src.Row(2 * y + 1);
    uint16_t* __restrict d = dst.Row(y);
    if (!keyAware) {
      // Channel sums in two lanes: red and blue never reach green's bits when four are added.
      for (int x = 0; x < w; ++x) {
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
// The same bilinear, eight target pixels at a time, exact to the pixel. It is split the way the arithmetic allows:
// the horizontal sums t = c0 * (4096 - fx) + c1 * fx of a source row are the same for every target row that reads
// that row, so they are made once per source row (kept as t >> 12 and t & 4095, which fit 16-bit lanes), and
// (t * gy) >> 12 is then t_hi * gy + ((t_lo * gy) >> 12), with no product wider than the lanes hold.
struct HorizontalSums {
  int row = -1;
  std::vector<uint16_t> high[3], low[3];  // per channel (red, green, blue), per target column
};

const int kShifts[3] = {11, 5, 0};
const int kMasks[3] = {31, 63, 31};

inline uint32_t LoadPair(const uint16_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

void SumRowSse2(const uint16_t* row, const std::vector<int32_t>& pairAt, const std::vector<uint16_t>& weights,
            HorizontalSums& out) {
  const int n = (int)pairAt.size();  // a multiple of 8
  const int32_t* at = pairAt.data();
  for (int x = 0; x < n; x += 8) {
    // Each 32-bit lane holds a column's two samples, c0 low and c1 high, as the weights hold (4096 - fx, fx).
    const __m128i v0 = _mm_set_epi32((int)LoadPair(row + at[x + 3]), (int)LoadPair(row + at[x + 2]),
                                     (int)LoadPair(row + at[x + 1]), (int)LoadPair(row + at[x]));
    const __m128i v1 = _mm_set_epi32((int)LoadPair(row + at[x + 7]), (int)LoadPair(row + at[x + 6]),
                                     (int)LoadPair(row + at[x + 5]), (int)LoadPair(row + at[x + 4]));
    const __m128i w0 = _mm_loadu_si128((const __m128i*)(weights.data() + 2 * x));
    const __m128i w1 = _mm_loadu_si128((const __m128i*)(weights.data() + 2 * x + 8));
    for (int ch = 0; ch < 3; ++ch) {
      const __m128i mask = _mm_set1_epi16((short)kMasks[ch]);
      const __m128i t0 = _mm_madd_epi16(_mm_and_si128(_mm_srli_epi16(v0, kShifts[ch]), mask), w0);
      const __m128i t1 = _mm_madd_epi16(_mm_and_si128(_mm_srli_epi16(v1, kShifts[ch]), mask), w1);
      const __m128i low = _mm_set1_epi32(4095);
      // Both halves stay below 2^15, so the signed pack keeps them.
      _mm_storeu_si128((__m128i*)(out.high[ch].data() + x),
                       _mm_packs_epi32(_mm_srli_epi32(t0, 12), _mm_srli_epi32(t1, 12)));
      _mm_storeu_si128((__m128i*)(out.low[ch].data() + x),
                       _mm_packs_epi32(_mm_and_si128(t0, low), _mm_and_si128(t1, low)));
    }
  }
}

// One target row from the sums of its two source rows and the row weights, eight pixels a step.
void BlendRowsSse2(const HorizontalSums& top, const HorizontalSums& bot, uint32_t gy, uint32_t fy, uint16_t* d,
                   int w) {
  const __m128i gyv = _mm_set1_epi16((short)gy), fyv = _mm_set1_epi16((short)fy);
  const __m128i weightsV = _mm_unpacklo_epi16(gyv, fyv);
  for (int x = 0; x < w; x += 8) {
    __m128i out = _mm_setzero_si128();
    for (int ch = 0; ch < 3; ++ch) {
      const __m128i th = _mm_loadu_si128((const __m128i*)(top.high[ch].data() + x));
      const __m128i tl = _mm_loadu_si128((const __m128i*)(top.low[ch].data() + x));
      const __m128i bh = _mm_loadu_si128((const __m128i*)(bot.high[ch].data() + x));
      const __m128i bl = _mm_loadu_si128((const __m128i*)(bot.low[ch].data() + x));
      // (t_lo * gy) >> 12 from the 32-bit product's halves; below 2^12 each, their sum fits too.
      const __m128i qt = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(tl, gyv), 4),
                                      _mm_srli_epi16(_mm_mullo_epi16(tl, gyv), 12));
      const __m128i qb = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(bl, fyv), 4),
                                      _mm_srli_epi16(_mm_mullo_epi16(bl, fyv), 12));
      const __m128i q = _mm_add_epi16(qt, qb);
      const __m128i zero = _mm_setzero_si128();
      const __m128i sLo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(th, bh), weightsV),
                                        _mm_unpacklo_epi16(q, zero));
      const __m128i sHi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(th, bh), weightsV),
                                        _mm_unpackhi_epi16(q, zero));
      const __m128i value = _mm_packs_epi32(_mm_srli_epi32(sLo, 12), _mm_srli_epi32(sHi, 12));
      out = _mm_or_si128(out, _mm_slli_epi16(value, kShifts[ch]));
    }
    if (x + 8 <= w) {
      _mm_storeu_si128((__m128i*)(d + x), out);
    } else {
      uint16_t tail[8];
      _mm_storeu_si128((__m128i*)tail, out);
      memcpy(d + x, tail, (size_t)(w - x) * sizeof(uint16_t));
    }
  }
}

// The same two steps sixteen columns at a time where the processor has AVX2 (chosen at run time; the arithmetic
// and so every pixel are the same). Packs work within 128-bit halves, so the sums are put back in column order.
__attribute__((target("avx2"))) void SumRowAvx2(const uint16_t* row, const std::vector<int32_t>& pairAt,
                                                const std::vector<uint16_t>& weights, HorizontalSums& out) {
  const int n = (int)pairAt.size();  // a multiple of 16
  for (int x = 0; x < n; x += 16) {
    const __m256i at0 = _mm256_loadu_si256((const __m256i*)(pairAt.data() + x));
    const __m256i at1 = _mm256_loadu_si256((const __m256i*)(pairAt.data() + x + 8));
    const __m256i v0 = _mm256_i32gather_epi32((const int*)row, at0, 2);
    const __m256i v1 = _mm256_i32gather_epi32((const int*)row, at1, 2);
    const __m256i w0 = _mm256_loadu_si256((const __m256i*)(weights.data() + 2 * x));
    const __m256i w1 = _mm256_loadu_si256((const __m256i*)(weights.data() + 2 * x + 16));
    const __m256i low = _mm256_set1_epi32(4095);
    for (int ch = 0; ch < 3; ++ch) {
      const __m256i mask = _mm256_set1_epi16((short)kMasks[ch]);
      const __m256i t0 = _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi16(v0, kShifts[ch]), mask), w0);
      const __m256i t1 = _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi16(v1, kShifts[ch]), mask), w1);
      const __m256i hi = _mm256_packs_epi32(_mm256_srli_epi32(t0, 12), _mm256_srli_epi32(t1, 12));
      const __m256i lo = _mm256_packs_epi32(_mm256_and_si256(t0, low), _mm256_and_si256(t1, low));
      _mm256_storeu_si256((__m256i*)(out.high[ch].data() + x), _mm256_permute4x64_epi64(hi, 0xD8));
      _mm256_storeu_si256((__m256i*)(out.low[ch].data() + x), _mm256_permute4x64_epi64(lo, 0xD8));
    }
  }
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const HorizontalSums& top, const HorizontalSums& bot, uint32_t gy,
                                                   uint32_t fy, uint16_t* d, int w) {
  const __m256i gyv = _mm256_set1_epi16((short)gy), fyv = _mm256_set1_epi16((short)fy);
  const __m256i weightsV = _mm256_unpacklo_epi16(gyv, fyv);
  const __m256i zero = _mm256_setzero_si256();
  for (int x = 0; x < w; x += 16) {
    __m256i out = zero;
    for (int ch = 0; ch < 3; ++ch) {
      const __m256i th = _mm256_loadu_si256((const __m256i*)(top.high[ch].data() + x));
      const __m256i tl = _mm256_loadu_si256((const __m256i*)(top.low[ch].data() + x));
      const __m256i bh = _mm256_loadu_si256((const __m256i*)(bot.high[ch].data() + x));
      const __m256i bl = _mm256_loadu_si256((const __m256i*)(bot.low[ch].data() + x));
      const __m256i qt = _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epu16(tl, gyv), 4),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(tl, gyv), 12));
      const __m256i qb = _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epu16(bl, fyv), 4),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(bl, fyv), 12));
      const __m256i q = _mm256_add_epi16(qt, qb);
      // Unpacking and packing within the same halves keeps the columns in order.
      const __m256i sLo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(th, bh), weightsV),
                                           _mm256_unpacklo_epi16(q, zero));
      const __m256i sHi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(th, bh), weightsV),
                                           _mm256_unpackhi_epi16(q, zero));
      const __m256i value = _mm256_packs_epi32(_mm256_srli_epi32(sLo, 12), _mm256_srli_epi32(sHi, 12));
      out = _mm256_or_si256(out, _mm256_slli_epi16(value, kShifts[ch]));
    }
    if (x + 16 <= w) {
      _mm256_storeu_si256((__m256i*)(d + x), out);
    } else {
      uint16_t tail[16];
      _mm256_storeu_si256((__m256i*)tail, out);
      memcpy(d + x, tail, (size_t)(w - x) * sizeof(uint16_t));
    }
  }
}

void BilinearFixedRows(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  const uint32_t dU = (uint32_t)(rx * 4096.0f), dV = (uint32_t)(ry * 4096.0f);
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const int padded = (w + 15) & ~15;  // whole steps of either width
  std::vector<int32_t> pairAt(padded, 0);
  std::vector<uint16_t> weights(2 * padded, 0);
  uint32_t U = 0;
  for (int x = 0; x < w; ++x, U += dU) {
    uint32_t sx = U >> 12;
    if (sx >= (uint32_t)W) sx = W - 1;
    uint32_t fx = U & 0xFFF;
    // The last column has no right neighbour: c * (4096 - fx) + c * fx is c * 4096, taken from the pair before.
    if (sx + 1 >= (uint32_t)W) {
      sx = W - 2;
      fx = 4096;
    }
    pairAt[x] = (int32_t)sx;
    weights[2 * x] = (uint16_t)(4096 - fx);
    weights[2 * x + 1] = (uint16_t)fx;
  }
  HorizontalSums sums[2];
  for (HorizontalSums& hs : sums)
    for (int ch = 0; ch < 3; ++ch) {
      hs.high[ch].assign(padded, 0);
      hs.low[ch].assign(padded, 0);
    }
  auto sumsOf = [&](int row, int keep) -> const HorizontalSums& {
    for (HorizontalSums& hs : sums)
      if (hs.row == row) return hs;
    HorizontalSums& slot = sums[0].row == keep ? sums[1] : sums[0];
    if (avx2)
      SumRowAvx2(src.Row(row), pairAt, weights, slot);
    else
      SumRowSse2(src.Row(row), pairAt, weights, slot);
    slot.row = row;
    return slot;
  };
  uint32_t V = 0;
  for (int y = 0; y < h; ++y, V += dV) {
    uint32_t sy = V >> 12;
    if (sy >= (uint32_t)H) sy = H - 1;
    const uint32_t fy = V & 0xFFF, gy = 4096 - fy;
    const int syBottom = sy + 1 < (uint32_t)H ? (int)sy + 1 : (int)sy;
    const HorizontalSums& top = sumsOf((int)sy, syBottom);
    const HorizontalSums& bot = sumsOf(syBottom, (int)sy);
    uint16_t* d = dst.Row(y);
    if (avx2)
      BlendRowsAvx2(top, bot, gy, fy, d, w);
    else
      BlendRowsSse2(top, bot, gy, fy, d, w);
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
  if (W >= 2) {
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
