// Landscape: construction and sizing, the generated profile and its layered ground picture, surface queries,
// settling of steep columns, the stamped block of the land-shape item and taking over heights from a peer.
#include "game/world/Landscape.h"

#include <cstring>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/ResourceCache.h"

static float Uniform() { return (float)Rand() * (1.0f / 32767.0f); }

static int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

Landscape::Landscape()
    : m_settlePending(1), m_walkStep(35), m_smoothRadius(10), m_landType(LandRandom), m_minSurface(0),
      m_maxSurface(0), m_topLimit(0), m_backgroundNumber(0), m_texture(nullptr) {
  m_debris.SetGrowStep(256);
  m_chunks.SetGrowStep(16);
  m_fallout.SetGrowStep(1024);
}

Landscape::~Landscape() {
  ClearMovingLists();
}

void Landscape::ClearMovingLists() {
  for (int i = 0; i < m_chunks.Count(); ++i)
    delete m_chunks[i];
  m_chunks.Free();
  m_debris.Free();
  m_fallout.Free();
}

// ================
// Landscape::Resize
// Heights that a smaller land can no longer hold are brought into it, so no reader ever leaves the picture.
// ================
bool Landscape::Resize(int width, int height, Surface* background) {
  ClearMovingLists();
  m_solidTops.Free();
  if (width <= 0 || height <= 0 || width > 65535 || height > 32767 || !Create(width, height))
    return false;
  m_texture = background;
  if (background && !background->Resize(width, height, 0, 0))
    m_texture = nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      m_pixels[y * width + x] = SkyPixel(x, y);
  for (int x = 0; x < m_heights.Count(); ++x)
    m_heights[x] = (int16_t)ClampInt(m_heights[x], 0, height);
  return true;
}

bool Landscape::AddLayer(Surface* texture, uint8_t depth) {
  if (!m_layers.Append(texture))
    return false;
  if (!m_layerOffsets.Append(depth)) {
    m_layers.m_count--;
    return false;
  }
  return true;
}

// The textures are only needed while the land is painted; the cache frees them (a texture listed twice is given
// back once).
void Landscape::ReleaseLayers(ResourceCache& cache) {
  for (Surface* layer : m_layers)
    cache.Release(nullptr, layer);
  m_layers.Free();
  m_layerOffsets.Free();
}

// Stamps are counted across all lands, so no two contents ever share one; heights found unchanged keep theirs.
void Landscape::BeginSteadyHeights() {
  static uint32_t s_lastStamp = 0;
  const int n = m_heights.Count();
  const bool same = m_stamp != 0 && m_stampedHeights.Count() == n &&
                    (n == 0 || memcmp(m_stampedHeights.Data(), m_heights.Data(), sizeof(int16_t) * (size_t)n) == 0);
  if (!same) {
    m_stamp = 0;
    if (!m_stampedHeights.Copy(m_heights) || m_stampedHeights.Count() != n) {
      m_steadyStamp = 0;
      return;
    }
    if (++s_lastStamp == 0)
      ++s_lastStamp;
    m_stamp = s_lastStamp;
  }
  m_steadyStamp = m_stamp;
}

void Landscape::SetHeight(int x, int h) {
  if (x >= 0 && x < m_heights.Count())
    m_heights[x] = (int16_t)ClampInt(h, 0, m_height);
}

uint16_t Landscape::SkyPixel(int x, int y) const {
  if (!m_texture || !m_texture->m_pixels || x < 0 || y < 0 || x >= m_texture->m_width || y >= m_texture->m_height)
    return 0;
  return m_texture->m_pixels[y * m_texture->m_width + x];
}

void Landscape::PaintDirtRows(int x, int y0, int y1) {
  if (x < 0 || x >= m_width)
    return;
  for (int y = y0; y < y1; ++y) {
    uint16_t c = DirtColour(Rand() % 90 + 70);    // drawn for every row, on the land or not
    if (y >= 0 && y < m_height)
      m_pixels[y * m_width + x] = c;
  }
}

void Landscape::PaintSkyRows(int x, int y0, int y1) {
  if (x < 0 || x >= m_width)
    return;
  if (y0 < 0)
    y0 = 0;
  if (y1 > m_height)
    y1 = m_height;
  for (int y = y0; y < y1; ++y)
    m_pixels[y * m_width + x] = SkyPixel(x, y);
}

// ================
// Landscape::BuildProfile
// The slope is computed in floats: in integers it is 0 on any land wider than its height range, and the slope
// land would be a plain walk.
// ================
void Landscape::BuildProfile(GrowArray<int16_t>& out) {
  const int W = m_width;
  const int Q = W / 4;
  const int lo = m_minSurface, hi = m_maxSurface;
  out.Free();
  if (W <= 0 || !out.SetCapacity(W, false))
    return;
  out.m_count = W;
  if (m_landType == LandFlat) {
    const int base = (int)((float)lo + (float)(hi - lo) * Uniform());
    for (int x = 0; x < W; ++x)
      out[x] = (int16_t)ClampInt(base + Rand() % 30 - 15, lo, hi - 1 < lo ? lo : hi - 1);
    return;
  }
  float v = 0.0f;
  bool startLow = false;
  switch (m_landType) {
    case LandHill: v = (float)hi; break;
    case LandGulley: v = (float)lo; startLow = true; break;
    case LandPlateau:
    case LandSlope: startLow = (Rand() % 2) == 0; v = startLow ? (float)lo : (float)hi; break;
    default: v = (float)lo + (float)(hi - lo) * Uniform(); break;
  }
  float slope = 0.0f, jitter = 0.0f;
  if (m_landType == LandSlope) {
    slope = (float)(hi - lo) / (float)W;
    if (!startLow)
      slope = -slope;
    jitter = 1.0f + 3.0f * Uniform();
  }
  out[0] = (int16_t)v;
  for (int x = 1; x < W; ++x) {
    const int quarter = x < Q ? 0 : (x < W / 2 ? 1 : (x < 3 * Q ? 2 : 3));
    float a = -7.0f, b = 7.0f;
    switch (m_landType) {
      case LandHill:
        if (quarter == 1) { a = -3; b = 1; } else if (quarter == 2) { a = 0; b = 4; }
        break;
      case LandGulley:
        if (quarter == 1) { a = -1; b = 6; } else if (quarter == 2) { a = -5; b = 2; }
        break;
      case LandPlateau:
        if (quarter == 2) { a = startLow ? 0.0f : -10.0f; b = startLow ? 10.0f : 0.0f; }
        break;
      case LandSlope: a = slope - jitter; b = slope + jitter; break;
      default: a = (float)-m_walkStep; b = (float)m_walkStep; break;
    }
    v = v + a + Uniform() * (b - a);
    if (v < (float)lo)
      v = (float)lo;
    if (v > (float)hi)
      v = (float)hi;
    out[x] = (int16_t)v;
  }
}

// ================
// Landscape::Generate
// Each layer boundary is a wider moving average of the one above, pushed down by the layer's depth; the ground
// between two boundaries is tiled with that layer's texture.
// ================
void Landscape::Generate(int minSurface, int maxSurface, int topLimit) {
  const int L = m_layers.Count();
  if (L == 0 || m_width == 0)
    return;
  m_minSurface = minSurface;
  m_maxSurface = maxSurface;
  m_topLimit = topLimit;
  const int W = m_width, H = m_height;

  GrowArray<int16_t>* p = new GrowArray<int16_t>[L + 1];
  BuildProfile(p[0]);
  for (int i = 1; i <= L; ++i) {
    const int k = m_smoothRadius + 3 * (i - 1);
    p[i].SetCapacity(W, false);
    p[i].m_count = W;
    for (int x = 0; x < W; ++x) {
      int sum = 0;
      for (int j = x - k; j <= x + k; ++j)
        sum += p[i - 1][ClampInt(j, 0, W - 1)];
      int v = sum / (2 * k + 1);
      if (i >= 2) {
        v += m_layerOffsets[i - 2];
        if (v < p[i - 1][x])
          v = p[i - 1][x];
      }
      p[i][x] = (int16_t)ClampInt(v, 0, H);
    }
  }
  m_heights = p[1];
  m_sentHeights = p[1];
  m_solidTops.Free();

  for (int x = 0; x < W; ++x) {
    for (int j = 0; j < L; ++j) {
      const Surface* t = m_layers[j];
      const int y0 = p[j + 1][x];
      const int y1 = (j + 1 < L) ? p[j + 2][x] : H;
      if (!t || !t->m_pixels || t->m_width == 0 || t->m_height == 0)
        continue;
      for (int y = y0; y < y1 && y < H; ++y)
        m_pixels[y * W + x] = t->m_pixels[(y % t->m_height) * t->m_width + (x % t->m_width)];
    }
  }
  delete[] p;
  m_settlePending = 1;
}

Vector2 Landscape::Normal(int x) const {
  Vector2 a((float)(HeightAt(x) - HeightAt(x - 1)), -1.0f);
  Vector2 b((float)(HeightAt(x + 1) - HeightAt(x)), -1.0f);
  a.Normalize();
  b.Normalize();
  return Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void Landscape::ChangedColumns(uint16_t* first, uint16_t* last) {
  const int W = m_heights.Count();
  *first = (uint16_t)m_width;
  *last = 0;
  if (m_sentHeights.Count() != W) {
    m_sentHeights.SetCapacity(W, false);
    m_sentHeights.m_count = W;
    for (int x = 0; x < W; ++x)
      m_sentHeights[x] = -1;
  }
  bool any = false;
  for (int x = 0; x < W; ++x) {
    if (m_sentHeights[x] != m_heights[x]) {
      m_sentHeights[x] = m_heights[x];
      if (!any)
        *first = (uint16_t)x;
      any = true;
      *last = (uint16_t)x;
    }
  }
}

void Landscape::Update(float dt) {
  MoveFallout(dt);
  MoveDebris(dt);
  MoveChunks(dt);
  if (dt > 0.0f && m_settlePending)
    Settle();
}

// ================
// Landscape::Settle
// A column standing 8 or more rows above a neighbour hands its top pixel over, one pixel per column per pass.
// ================
void Landscape::Settle() {
  m_settlePending = 0;
  const int W = m_heights.Count() < m_width ? m_heights.Count() : m_width;
  const bool solids = m_solidTops.Count() == W;
  for (int x = 1; x < W - 1; ++x) {
    // A stamped block stands as built; only what lies on top of it slides off.
    if (solids && m_heights[x] >= m_solidTops[x])
      continue;
    int t;
    if (m_heights[x - 1] - m_heights[x] >= 8)
      t = x - 1;
    else if (m_heights[x + 1] - m_heights[x] >= 8)
      t = x + 1;
    else
      continue;
    m_settlePending = 1;
    m_heights[t]--;
    const int hx = m_heights[x];
    if (hx < m_height) {
      m_pixels[m_heights[t] * m_width + t] = m_pixels[hx * m_width + x];
      m_pixels[hx * m_width + x] = SkyPixel(x, hx);
    }
    m_heights[x]++;
  }
}

// ================
// Landscape::StampBitmap
// The block stays inside the land even when it is wider than the land, and no height goes above the top row.
// ================
void Landscape::StampBitmap(const Surface& bitmap, float scale, int x) {
  const int W = m_width;
  if (W <= 0 || m_heights.Count() < W || !bitmap.m_pixels)
    return;
  Surface block;
  if (!block.Copy(bitmap))
    return;
  const int bw = (int)((float)bitmap.m_width * scale), bh = (int)((float)bitmap.m_height * scale);
  if (bw <= 0 || bh <= 0 || !block.Resize(bw, bh, 0, 0))
    return;
  const int half = bw / 2;
  const int minX = half + 1, maxX = W - half - 1;
  x = minX <= maxX ? ClampInt(x, minX, maxX) : W / 2;
  const int base = HeightAt(x);
  if (m_solidTops.Count() != W) {
    if (!m_solidTops.SetCapacity(W, false))
      return;
    m_solidTops.m_count = W;
    for (int c = 0; c < W; ++c)
      m_solidTops[c] = (int16_t)(m_height + 1);
  }
  for (int c = x - half - 1; c <= x + half; ++c) {
    if (c < 0 || c >= W)
      continue;
    const int old = m_heights[c];
    if (base < old)
      PaintDirtRows(c, base, old);
    else if (base > old)
      PaintSkyRows(c, old, base);
    SetHeight(c, base - bh);
    m_solidTops[c] = m_heights[c];
  }
  const int left = x - half - 1, top = base - bh;
  for (int by = 0; by < block.m_height; ++by) {
    const int y = top + by;
    if (y < 0 || y >= m_height)
      continue;
    for (int bx = 0; bx < block.m_width; ++bx) {
      const int lx = left + bx;
      if (lx >= 0 && lx < W)
        m_pixels[y * W + lx] = block.m_pixels[by * block.m_width + bx];
    }
  }
  m_settlePending = 1;
}

// ================
// Landscape::ApplyHeights
// A source without rows (a land message whose size is not known yet) is refused: it would divide by zero.
// ================
bool Landscape::ApplyHeights(const int16_t* heights, int count, int sourceHeight, float factor) {
  const int W = m_width;
  if (!heights || count <= 0 || sourceHeight <= 0 || W <= 0)
    return false;
  if (m_heights.Count() != W) {
    if (!m_heights.SetCapacity(W, false))
      return false;
    m_heights.m_count = W;
  }
  const float scale = (float)m_height / (float)sourceHeight * factor;
  for (int x = 0; x < W; ++x) {
    int64_t i = (int64_t)x * count / W;
    if (i > count - 1)
      i = count - 1;
    const int v = (int)((float)heights[i] * scale);
    m_heights[x] = (int16_t)ClampInt(v, m_topLimit < m_height ? m_topLimit : m_height, m_height);
  }
  m_sentHeights = m_heights;
  m_solidTops.Free();
  return true;
}

// ================
// Landscape::ApplyHeightRange
// Source columns first..last map onto the land columns they cover at the horizontal factor; every column that
// then differs is repainted: dirt where the surface rose, sky where it fell.
// ================
bool Landscape::ApplyHeightRange(const int16_t* heights, int first, int last, int sourceWidth, int sourceHeight,
                                 float hFactor, float vFactor) {
  const int W = m_width;
  if (!heights || first < 0 || last < first || sourceWidth <= 0 || sourceHeight <= 0 || hFactor <= 0.0f ||
      W <= 0 || m_heights.Count() != W)
    return false;
  if (m_sentHeights.Count() != W)
    m_sentHeights = m_heights;
  const float scale = (float)m_height / (float)sourceHeight * vFactor;
  const int x0 = ClampInt((int)((float)first * hFactor), 0, W - 1);
  const int x1 = ClampInt((int)((float)(last + 1) * hFactor) - 1, x0, W - 1);
  for (int x = x0; x <= x1; ++x) {
    const int i = ClampInt((int)((float)x / hFactor) - first, 0, last - first);
    const int v = (int)((float)heights[i] * scale);
    m_sentHeights[x] = (int16_t)ClampInt(v, m_topLimit < m_height ? m_topLimit : m_height, m_height);
  }
  for (int x = 0; x < W; ++x) {
    const int now = m_heights[x], want = m_sentHeights[x];
    if (want < now)
      PaintDirtRows(x, want, now);
    else if (want > now)
      PaintSkyRows(x, now, want);
    m_heights[x] = (int16_t)want;
  }
  return true;
}
