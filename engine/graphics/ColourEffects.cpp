// Offset maps for the shock-wave distortion and HSL recolouring of team pictures.
#include "engine/graphics/ColourEffects.h"

#include <cmath>

#include "engine/core/Vector3.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

namespace {

// A signed unit value coded in a byte.
inline float ByteToUnit(int b) { return ((float)b - 127.5f) / 127.5f; }

// Red 15, green 31, blue 31. BuildOffsetMap matches this exact word, so a colour one step away
// goes through the full calculation.
const uint16_t kNeutralNormal = 0x7BFF;

// One wrap is enough because HslToRgb passes its hue shifted by 120 at most: 300 + 120 = 420
// becomes 60, which falls in the flat m2 part. The result climbs from m1 to m2 over 60 degrees,
// holds to 180, falls back by 240 and then rests at m1.
float HslHue(float m1, float m2, float h) {
  if (h > 360.0f)
    h -= 360.0f;
  else if (h < 0.0f)
    h += 360.0f;
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

}  // namespace

void BuildOffsetMap(const Surface& reference, const Surface& normalMap, Surface& output, float a, float k) {
  // The sizes must match because one running index walks both pictures.
  if (output.m_width != normalMap.m_width || output.m_height != normalMap.m_height || !output.m_pixels ||
      !normalMap.m_pixels)
    return;
  const int stride = reference.m_width;
  // At a = 1 this is zero and the map's normal alone sets the direction; a smaller a pulls the
  // vector towards the z axis, so x and y shrink after normalizing.
  const Vector3 base(0.0f, 0.0f, -1.0f * (1.0f - a));
  const int n = normalMap.m_width * normalMap.m_height;
  for (int i = 0; i < n; ++i) {
    const uint16_t c = normalMap.m_pixels[i];
    if (c == kNeutralNormal) {
      output.m_pixels[i] = 0;
      continue;
    }
    const float nx = ByteToUnit(Expand5(c >> 11)), ny = ByteToUnit(Expand6((c >> 5) & 63));
    const float nz = ByteToUnit(Expand5(c & 31));
    Vector3 v;
    Vector3::Scale(v, Vector3(nx, ny, -nz), a);
    Vector3::Add(v, v, base);
    v.Normalize();  // never zero: a byte never codes exactly 0, so x stays nonzero
    // Each axis is truncated to whole pixels before the row part is multiplied, otherwise a
    // fraction of a row would turn into a sideways shift. With k = 16, v.y = 0.5, v.x = -0.25 and
    // a stride of 640 this gives 4 * 640 - 2 = 2558.
    const int offset = (int)(v.y * k / 2.0f) * stride + (int)(v.x * k / 2.0f);
    // The pixel holds a signed 16-bit number, which OffsetMapBlit reads back as int16_t; offsets
    // must lie within -32768..32767 to keep their value.
    output.m_pixels[i] = (uint16_t)(int16_t)offset;
  }
}

void OffsetMapBlit(const Surface& src, Surface& dst, const Surface& map, int x, int y, int width, int height) {
  // A rectangle without area would divide by zero below; it draws nothing, as does an empty map.
  if (width <= 0 || height <= 0 || map.m_width == 0 || map.m_height == 0 || !map.m_pixels || !src.m_pixels) return;
  // Map cells per destination pixel: a map 64 wide over a width of 128 steps by 0.5.
  const float sx = (float)map.m_width / (float)width, sy = (float)map.m_height / (float)height;
  float mapX0 = 0.0f, mapY = 0.0f;
  int x0 = x, y0 = y;
  // Cutting the left side must also advance the map, or the distortion would slide: x = -10 with a
  // step of 0.5 starts at map column 5.
  if (x0 < 0) {
    mapX0 = (float)(-x0) * sx;
    x0 = 0;
  }
  if (y0 < 0) {
    mapY = (float)(-y0) * sy;
    y0 = 0;
  }
  // 64-bit sums keep a far corner from overflowing. The limits here are the whole surface, not its
  // clip rectangle.
  const int64_t xe64 = (int64_t)x + width, ye64 = (int64_t)y + height;
  const int x1 = (int)(xe64 < dst.m_width ? xe64 : dst.m_width), y1 = (int)(ye64 < dst.m_height ? ye64 : dst.m_height);
  const int64_t srcCount = (int64_t)src.m_width * src.m_height;
  for (int yy = y0; yy < y1; ++yy, mapY += sy) {
    // Repeated float additions can creep up to the map's height, so the last row is held.
    int my = (int)mapY;
    if (my >= map.m_height) my = map.m_height - 1;
    const int16_t* offsets = (const int16_t*)map.Row(my);
    uint16_t* d = dst.Row(yy);
    float mapX = mapX0;
    for (int xx = x0; xx < x1; ++xx, mapX += sx) {
      int mx = (int)mapX;
      if (mx >= map.m_width) mx = map.m_width - 1;
      const int o = offsets[mx];
      if (o == 0) continue;
      // The offset is linear, so it only means the intended rows and columns when the source is as
      // wide as the reference given to BuildOffsetMap.
      const int64_t p = (int64_t)yy * src.m_width + xx + o;
      if (p >= 0 && p < srcCount) d[xx] = src.m_pixels[p];
    }
  }
}

void RgbToHsl(int r, int g, int b, float* hue, float* saturation, float* lightness) {
  const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  // Half the sum of the extremes, rounded: 200 and 100 give 301 * 255 / 510 = 150.
  const int L = ((mx + mn + 1) * 255) / 510;
  int S, H;
  if (mx == mn) {
    S = 0;
    // Grey has no hue; this fixed value comes out as 240 degrees with saturation 0.
    H = 170;
  } else {
    const int d = mx - mn;
    // Neither divisor can be zero, since the extremes differ and lie within 0..255.
    if (L <= 127)
      S = (d * 255 + (mx + mn) / 2) / (mx + mn);
    else
      S = (d * 255 + (510 - mx - mn) / 2) / (510 - mx - mn);
    // Rounded distances of each channel from the largest, where 42 is about a sixth of the circle.
    const int rd = ((mx - r) * 42 + d / 2) / d, gd = ((mx - g) * 42 + d / 2) / d, bd = ((mx - b) * 42 + d / 2) / d;
    if (r == mx)
      H = bd - gd;
    else if (g == mx)
      H = 85 + rd - bd;
    else
      H = 170 + gd - rd;
    // The red case can go negative: magenta gives 0 - 42 = -42, which wraps to 214.
    H = ((H % 256) + 256) % 256;
  }
  *hue = (float)H * 360.0f / 255.0f;
  *saturation = (float)S / 255.0f;
  *lightness = (float)L / 255.0f;
}

void HslToRgb(float hue, float saturation, float lightness, int* r, int* g, int* b) {
  if (saturation == 0.0f) {
    *r = *g = *b = (int)(lightness * 255.0f) & 0xFF;
    return;
  }
  // m1 and m2 are the lowest and highest channel levels, with the lightness midway: lightness 0.5
  // at full saturation gives 0 and 1.
  const float m2 = lightness <= 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
  const float m1 = 2.0f * lightness - m2;
  *r = (int)(HslHue(m1, m2, hue + 120.0f) * 255.0f) & 0xFF;
  *g = (int)(HslHue(m1, m2, hue) * 255.0f) & 0xFF;
  *b = (int)(HslHue(m1, m2, hue - 120.0f) * 255.0f) & 0xFF;
}

uint16_t RecolourPixel(uint16_t pixel, float hue, float saturation) {
  if (pixel == 0) return 0;
  float h, s, l;
  // Only the lightness is used afterwards; the pixel's own hue and saturation are dropped.
  RgbToHsl(Expand5(pixel >> 11), Expand6((pixel >> 5) & 63), Expand5(pixel & 31), &h, &s, &l);
  int r, g, b;
  HslToRgb(hue, saturation, l, &r, &g, &b);
  return Pack565(r, g, b);
}

void RecolourPixelInPlace(uint16_t* pixel, float hue, float saturation) {
  *pixel = RecolourPixel(*pixel, hue, saturation);
}

// Truncates without clamping: -1 gives 0, 0 gives 127 and 1 gives 255.
int UnitToByte(float x) { return (int)((x + 1.0f) * 127.5f); }

void DisplaceByColourMap(const Surface& src, Surface& dst, const Surface& map, int x, int y, int width, int height) {
  if (!src.m_pixels || !dst.m_pixels || !map.m_pixels) return;
  // The rectangle cut to the map (its pixel (0, 0) belongs to the rectangle's corner) and the clip rectangle.
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + (width < map.m_width ? width : map.m_width);
  int64_t y1 = (int64_t)y + (height < map.m_height ? height : map.m_height);
  // Raising only the start keeps py - y and px - x from going negative as map indices.
  if (x0 < dst.m_clipX0) x0 = dst.m_clipX0;
  if (y0 < dst.m_clipY0) y0 = dst.m_clipY0;
  if (x1 > dst.m_clipX1) x1 = dst.m_clipX1;
  if (y1 > dst.m_clipY1) y1 = dst.m_clipY1;
  for (int64_t py = y0; py < y1; ++py) {
    const uint16_t* m = map.Row((int)(py - y));
    uint16_t* d = dst.Row((int)py);
    for (int64_t px = x0; px < x1; ++px) {
      const uint16_t c = m[px - x];
      // Red 15, green 31, blue 15: a different neutral word from the one BuildOffsetMap skips.
      if (c == 0x7BEF) continue;
      const int64_t sx = px + Expand5(c >> 11) - 127, sy = py + Expand6((c >> 5) & 63) - 127;
      // Each axis is tested separately, so a sideways shift cannot run into a neighbouring row.
      if (sx < 0 || sy < 0 || sx >= src.m_width || sy >= src.m_height) continue;
      d[px] = src.Row((int)sy)[sx];
    }
  }
}

void RgbToHsv(int r, int g, int b, float* hue, float* saturation, float* value) {
  const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  const float d = (float)(mx - mn);
  float h = 0.0f;
  if (mx != mn) {
    if (mx == r)
      h = 60.0f * (float)(g - b) / d;
    else if (mx == g)
      h = 60.0f * (2.0f + (float)(b - r) / d);
    else
      h = 60.0f * (4.0f + (float)(r - g) / d);
    // Red as the largest with more blue than green lands below zero: magenta gives -60, stored as
    // 300.
    if (h < 0.0f) h += 360.0f;
  }
  // Each output may be null when the caller does not need it.
  if (hue) *hue = h;
  if (saturation) *saturation = mx == 0 ? 0.0f : d / (float)mx;
  if (value) *value = (float)mx / 255.0f;
}

void HsvToRgb(float hue, float saturation, float value, int* r, int* g, int* b) {
  // Hues outside one turn are brought into it; saturation and value are held in 0..1.
  float h = std::fmod(std::isfinite(hue) ? hue : 0.0f, 360.0f);
  // fmod keeps the sign, so -30 becomes 330 here.
  if (h < 0.0f) h += 360.0f;
  const float s = saturation < 0.0f ? 0.0f : saturation > 1.0f ? 1.0f : saturation;
  const float v = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
  // The remainder covers a tiny negative hue that rounds to exactly 360 after the addition, which
  // would otherwise index a seventh row.
  const int sector = (int)(h / 60.0f) % 6;
  const float f = h / 60.0f - (float)(int)(h / 60.0f);
  // p is the lowest channel, q falls and t rises across the sector. Hue 90 at full saturation and
  // value has f = 0.5 in sector 1, giving 127, 255, 0.
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  if (r) *r = (int)(rgb[sector][0] * 255.0f);
  if (g) *g = (int)(rgb[sector][1] * 255.0f);
  if (b) *b = (int)(rgb[sector][2] * 255.0f);
}
