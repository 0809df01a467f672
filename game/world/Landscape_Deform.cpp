// Landscape: everything that changes the land after generation: craters, crackle, falling chunks, debris, dirt
// heaps, beam cuts and fallout, and the per-frame motion of those moving lists. Every write is clipped to the
// picture and every height kept within 0..land height.
#include "game/world/Landscape.h"

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"

static float Uniform() { return (float)Rand() * (1.0f / 32767.0f); }

static int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A random direction of a thrown particle: an angle in whole degrees, its jittered cosine and sine.
static Vector2 RandomDirection() {
  const int a = Rand() % 360;
  const float x = JitterCosDeg(a);
  const float y = JitterSinDeg(a);
  return Vector2(x, y);
}

// Places a thrown particle at a random distance within r of the centre, moving outward at 2..10 units.
static void Throw(int cx, int cy, int r, const Vector2& dir, float* x, float* y, float* vx, float* vy) {
  const float d = Uniform() * (float)r;
  const float s = 2.0f + 8.0f * Uniform();
  *x = (float)cx + d * dir.x;
  *y = (float)cy + d * dir.y;
  *vx = s * dir.x;
  *vy = s * dir.y;
}

// The half heights of a disc's columns from the shared circle spans: column i of the disc (0..2r-1) covers the
// rows centre - w .. centre + w - 1 with w = HalfWidth(i). Released when it goes out of scope.
class DiscSpans {
public:
  explicit DiscSpans(int r) : m_r(r), m_left(nullptr), m_right(nullptr) {
    m_ok = r >= 0 && GetCircleSpans(r, &m_left, &m_right) && m_left && m_left->Count() >= 2 * r;
  }
  ~DiscSpans() { ReleaseCircleSpans(m_r, &m_left, &m_right); }
  bool Ok() const { return m_ok; }
  int HalfWidth(int i) const { return -(*m_left)[i]; }

private:
  int m_r;
  GrowArray<int16_t>* m_left;
  GrowArray<int16_t>* m_right;
  bool m_ok;
};

// ================
// Landscape::Carve
// removed counts the ground really destroyed (the surface's drop minus what falls back as chunks) plus the
// particles caught in the disc; the debris thrown out is that count times the fraction.
// ================
void Landscape::Carve(int cx, int cy, int r, float debrisFraction) {
  const int W = m_width, H = m_height;
  if (W == 0 || m_heights.Count() < W || r < 0)
    return;
  DiscSpans spans(r);
  if (!spans.Ok())
    return;
  const int x0 = cx - r > 0 ? cx - r : 0;
  const int x1 = (cx + r < W ? cx + r : W) - 1;
  int top = H;
  for (int x = x0; x <= x1; ++x)
    if (m_heights[x] < top)
      top = m_heights[x];

  int removed = 0;
  for (int x = x0; x <= x1; ++x) {
    const int w = spans.HalfWidth(x - cx + r);
    CutChunks(x, cy + w, cy - w);
    removed -= DetachColumn(x, cy - w, m_heights[x]);
    if (cy + w > m_heights[x]) {
      const int now = cy + w < H ? cy + w : H;
      removed += now - m_heights[x];
      m_heights[x] = (int16_t)now;
    }
  }

  // Sky back over everything above the centre, then over the lower half of the disc.
  for (int x = x0; x <= x1; ++x)
    PaintSkyRows(x, top, cy);
  for (int i = r; i < 2 * r; ++i) {
    const int y = cy - r + i;
    if (y < 0 || y >= H)
      continue;
    const int w = spans.HalfWidth(i);
    const int a = cx - w < 0 ? 0 : cx - w, b = cx + w > W ? W : cx + w;
    for (int x = a; x < b; ++x)
      m_pixels[y * W + x] = SkyPixel(x, y);
  }

  const float r2 = (float)r * (float)r;
  for (int i = 0; i < m_debris.Count(); ++i) {
    const float dx = m_debris[i].x - (float)cx, dy = m_debris[i].y - (float)cy;
    if (dx * dx + dy * dy < r2) {
      m_debris.RemoveAtSwap(i);
      ++removed;
    }
  }
  for (int i = 0; i < m_fallout.Count(); ++i) {
    const float dx = m_fallout[i].x - (float)cx, dy = m_fallout[i].y - (float)cy;
    if (dx * dx + dy * dy < r2) {
      m_fallout.RemoveAtSwap(i);
      ++removed;
    }
  }

  if (debrisFraction > 0.0f) {
    const int n = (int)((float)removed * debrisFraction);
    for (int k = 0; k < n; ++k) {
      const Vector2 dir = RandomDirection();
      const int g = Rand() % 100 + 30;
      Debris p;
      Throw(cx, cy, r, dir, &p.x, &p.y, &p.vx, &p.vy);
      p.colour = DirtColour(g);
      if (!m_debris.Append(p))
        break;
    }
  }
  m_settlePending = 1;
}

// ================
// Landscape::DetachColumn
// The ground of column x between rows y1 (top) and y0 (exclusive) becomes a falling chunk; the land itself is
// left for the caller to repaint.
// ================
int Landscape::DetachColumn(int x, int y0, int y1) {
  if (!(y1 < y0) || y0 < 0 || y1 > m_height || x < 0 || x >= m_width)
    return 0;
  const int bottom = y0 < m_height ? y0 : m_height;
  const int upper = y1 > 0 ? y1 : 0;
  if (bottom <= upper)
    return 0;
  FallingChunk* c = new FallingChunk;
  c->x = (float)x;
  c->y = (float)bottom;
  c->vx = c->vy = 0.0f;
  if (!c->pixels.SetCapacity(bottom - upper, false)) {
    delete c;
    return 0;
  }
  for (int y = bottom - 1; y >= upper; --y)
    c->pixels.Append(m_pixels[y * m_width + x]);
  if (!m_chunks.Append(c)) {
    delete c;
    return 0;
  }
  return bottom - upper;
}

// ================
// Landscape::CutChunks
// Removes the carved rows [top, bottom) from the falling chunks of column x. Each chunk present at the start is
// examined once; the upper part of a split chunk is appended and not examined again.
// ================
void Landscape::CutChunks(int x, int bottom, int top) {
  if (!(top < bottom) || bottom < 0 || top > m_height)
    return;
  int n = m_chunks.Count();
  for (int i = 0; i < n; ++i) {
    FallingChunk* c = m_chunks[i];
    if ((int)c->x != x)
      continue;
    const int cb = (int)c->y;
    const int count = c->pixels.Count();
    const int ct = cb - count;
    if (top > cb || bottom < ct)
      continue;
    if (top <= ct && bottom >= cb) {
      delete c;
      m_chunks.RemoveRange(i, 1);
      --i;
      --n;
    } else if (top <= ct) {
      c->pixels.m_count = cb - bottom;             // loses its top bottom - ct pixels
    } else if (bottom >= cb) {
      const int cut = cb - top;                    // loses its lowest pixels
      c->pixels.RemoveRange(0, cut);
      c->y -= (float)cut;
    } else {
      FallingChunk* upper = new FallingChunk;
      upper->x = c->x;
      upper->y = c->y - (float)(cb - top);
      upper->vx = c->vx;
      upper->vy = c->vy;
      for (int k = cb - top; k < count; ++k)
        upper->pixels.Append(c->pixels[k]);
      c->pixels.m_count = cb - bottom;
      if (!m_chunks.Append(upper))
        delete upper;
    }
  }
}

void Landscape::SaveColumns(int x, int r) {
  const int a = ClampInt(x - r, 0, m_width), b = (x + r < m_width ? x + r : m_width);
  for (int c = a; c < b; ++c)
    m_savedHeights.Append((int16_t)HeightAt(c));
}

void Landscape::ChangedRange(int x, int r, int* first, int* last) {
  *first = -1;
  *last = -1;
  const int a = ClampInt(x - r, 0, m_width), b = (x + r < m_width ? x + r : m_width);
  for (int c = a; c < b && c - a < m_savedHeights.Count(); ++c) {
    if (m_savedHeights[c - a] != HeightAt(c)) {
      if (*first < 0)
        *first = c;
      *last = c;
    }
  }
  m_savedHeights.m_count = 0;
}

// ================
// Landscape::AddDirt
// A heap is a row of falling chunks, one per column of the disc, that land on the surface below.
// ================
void Landscape::AddDirt(int x, int y, int r) {
  const int base = 70 + Rand() % 40;
  DiscSpans spans(r);
  if (!spans.Ok())
    return;
  const int a = x - r > 0 ? x - r : 0;
  const int b = x + r < m_width ? x + r : m_width;
  for (int c = a; c < b; ++c) {
    const int w = spans.HalfWidth(c - x + r);
    if (2 * w < 1)
      continue;
    FallingChunk* chunk = new FallingChunk;
    chunk->x = (float)c;
    chunk->y = (float)(y + w);
    chunk->vx = chunk->vy = 0.0f;
    for (int k = 0; k < 2 * w; ++k)
      chunk->pixels.Append(DirtColour(base + Rand() % 50));
    if (!m_chunks.Append(chunk))
      delete chunk;
  }
}

// ================
// Landscape::Crackle
// Equal radii leave no range to fade over: the single ring is drawn at full strength.
// ================
void Landscape::Crackle(int cx, int cy, int inner, int outer, int percent) {
  for (int q = inner; q <= outer; ++q) {
    const int a = outer > inner ? 255 - (q - inner) * 255 / (outer - inner) : 255;
    CrackleRing(cx, cy, q, a, percent);
  }
}

void Landscape::CrackleRing(int cx, int cy, int q, int strength, int percent) {
  if (q <= 0)
    return;
  int i = 0, j = q, e = 0, s = 1, m = 2 * q - 1;
  do {
    if (Rand() % 100 < percent) {
      BlendBelowSurface(cx + i, cy + j, strength);
      BlendBelowSurface(cx + j, cy - i, strength);
      BlendBelowSurface(cx - i, cy - j, strength);
      BlendBelowSurface(cx - j, cy + i, strength);
    }
    e += s;
    i += 1;
    s += 2;
    if (2 * e > m) {
      e -= m;
      m -= 2;
      j -= 1;
    }
    if (i > j)
      break;
    if (Rand() % 100 < percent) {
      BlendBelowSurface(cx + j, cy + i, strength);
      BlendBelowSurface(cx + i, cy - j, strength);
      BlendBelowSurface(cx - j, cy - i, strength);
      BlendBelowSurface(cx - i, cy + j, strength);
    }
  } while (i < j);
}

void Landscape::BlendBelowSurface(int x, int y, int strength) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || y < HeightAt(x))
    return;
  uint16_t& d = m_pixels[y * m_width + x];
  const int a = strength >> 2;
  const int rb = (d & 0xF81F) + ((((int)(kCrackleColour & 0xF81F) - (int)(d & 0xF81F)) * a) >> 6);
  const int g = (d & 0x07E0) + ((((int)(kCrackleColour & 0x07E0) - (int)(d & 0x07E0)) * a) >> 6);
  d = (uint16_t)((rb & 0xF81F) | (g & 0x07E0));
}

// ================
// Landscape::SpawnFallout
// Specks without a life span would fade at an infinite rate: no fallout then.
// ================
void Landscape::SpawnFallout(int x, int y, int r, float density, float damageRate, float life, int red, int green,
                             int blue, Tank* owner) {
  if (!(life > 0.0f))
    return;
  const int n = (int)((float)r * (float)r * 3.14f * density);
  for (int k = 0; k < n; ++k) {
    const Vector2 dir = RandomDirection();
    FalloutParticle p;
    Throw(x, y, r, dir, &p.x, &p.y, &p.vx, &p.vy);
    p.age = 0.0f;
    p.life = life;
    p.fadeRate = 255.0f / life;
    p.damageRate = damageRate;
    p.red = (uint8_t)red;
    p.green = (uint8_t)green;
    p.blue = (uint8_t)blue;
    p.landed = 0;
    p.owner = owner;
    if (!m_fallout.Append(p))
      break;
  }
}

void MarkShadowedPixels(Surface& mask) {
  for (int x = 0; x < mask.m_width; ++x) {
    bool zeroBelow = false;
    for (int y = mask.m_height - 1; y >= 0; --y) {
      uint16_t& p = mask.m_pixels[y * mask.m_width + x];
      if (p == 0)
        zeroBelow = true;
      else
        p = zeroBelow ? (uint16_t)(p | 1) : (uint16_t)(p & ~1);
    }
  }
}

// ================
// Landscape::CarveBeam
// Without a background the sky restored is black.
// ================
void Landscape::CarveBeam(const Surface& mask, int mx, int my) {
  const int W = m_width, H = m_height;
  if (!mask.m_pixels || m_heights.Count() < W)
    return;
  const int xa = mx > 0 ? mx : 0, xb = mx + mask.m_width < W ? mx + mask.m_width : W;
  const int ya = my > 0 ? my : 0, yb = my + mask.m_height < H ? my + mask.m_height : H;
  if (xa >= xb || ya >= yb)
    return;
  int top = H;
  for (int x = xa; x < xb; ++x) {
    if (m_heights[x] < top)
      top = m_heights[x];
    DetachColumn(x, ya, m_heights[x]);
  }
  for (int x = xa; x < xb; ++x)
    PaintSkyRows(x, top, ya);
  for (int y = ya; y < yb; ++y) {
    for (int x = xa; x < xb; ++x) {
      if (y < m_heights[x])
        continue;
      const uint16_t m = mask.m_pixels[(y - my) * mask.m_width + (x - mx)];
      if (m != 0 && !(m & 1))
        continue;
      if (m & 1) {
        Debris d;
        d.x = (float)x;
        d.y = (float)y;
        d.vx = d.vy = 0.0f;
        d.colour = m_pixels[y * W + x];
        m_debris.Append(d);
      }
      m_pixels[y * W + x] = SkyPixel(x, y);
      m_heights[x] = (int16_t)(y + 1);
    }
  }
  for (int x = xa; x < xb; ++x)
    if (m_heights[x] < ya)
      m_heights[x] = (int16_t)ya;
  m_settlePending = 1;
}

// ================
// Landscape::MoveFallout
// ================
void Landscape::MoveFallout(float dt) {
  const int W = m_width;
  for (int i = 0; i < m_fallout.Count(); ++i) {
    FalloutParticle& p = m_fallout[i];
    if (!p.landed) {
      p.vy += 4.9f * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
    }
    p.age += dt;
    const int ix = (int)p.x;
    if (ix < 0 || ix >= W || p.age >= p.life) {
      m_fallout.RemoveAtSwap(i);
      continue;
    }
    const int y = (int)p.y, h = HeightAt(ix);
    if (y > h && !p.landed) {
      p.landed = 1;
      const int dx = Rand() % 4 - 2;
      const int dy = Rand() % 12 - 2;
      float nx = p.x + (float)dx;
      if (nx < 0.0f)
        nx = 0.0f;
      if (nx > (float)(W - 1))
        nx = (float)(W - 1);
      p.x = nx;
      p.y = (float)(y + dy);
    } else if (p.landed && y < h) {
      m_fallout.RemoveAtSwap(i);
    }
  }
}

// ================
// Landscape::MoveDebris
// A landing pixel piles on a neighbouring column unless that column already reaches above the pile limit.
// ================
// ================
// Landscape::DebrisRestingColumn
// A landing grain rolls down into a lower neighbouring column, left first, as long as there is one, so thrown dirt
// fills hollows and steps instead of stacking into one-pixel towers.
// ================
int Landscape::DebrisRestingColumn(int n) const {
  const int W = m_width;
  for (int step = 0; step < 16; ++step) {
    const int h = m_heights[n];
    const int left = n > 0 ? m_heights[n - 1] : -1;
    const int right = n + 1 < W ? m_heights[n + 1] : -1;
    if (left > h && left >= right)
      --n;
    else if (right > h)
      ++n;
    else
      break;
  }
  return n;
}

void Landscape::MoveDebris(float dt) {
  const int W = m_width;
  for (int i = 0; i < m_debris.Count(); ++i) {
    Debris& d = m_debris[i];
    d.vy += 4.9f * dt;
    d.x += d.vx * dt;
    d.y += d.vy * dt;
    const int ix = (int)d.x;
    if (ix < 0 || ix >= W) {
      m_debris.RemoveAtSwap(i);
      continue;
    }
    if (d.y > (float)HeightAt(ix)) {
      const int n = DebrisRestingColumn(ClampInt(ix + Rand() % 4 - 2, 0, W - 1));
      if (m_heights[n] >= m_topLimit) {
        // A grain with no higher neighbour to lean on would stand alone: it is pressed into the surface instead.
        const bool leans = (n > 0 && m_heights[n - 1] < m_heights[n]) || (n + 1 < W && m_heights[n + 1] < m_heights[n]);
        if (leans && m_heights[n] > 0)
          m_heights[n]--;
        if (m_heights[n] < m_height)
          m_pixels[m_heights[n] * W + n] = d.colour;
      }
      m_debris.RemoveAtSwap(i);
      m_settlePending = 1;
    }
  }
}

// ================
// Landscape::MoveChunks
// The first pixel lands on the column's top ground row; in an empty column that row lies below the picture and
// the pixel is dropped.
// ================
void Landscape::MoveChunks(float dt) {
  for (int i = 0; i < m_chunks.Count(); ++i) {
    FallingChunk* c = m_chunks[i];
    c->vy += 4.9f * dt;
    c->y += c->vy * dt;
    const int x = (int)c->x;
    const int h = HeightAt(x);
    if ((int)c->y <= h)
      continue;
    int row = h;
    for (int k = 0; k < c->pixels.Count() && row >= m_topLimit; ++k) {
      if (row >= 0 && row < m_height && x >= 0 && x < m_width)
        m_pixels[row * m_width + x] = c->pixels[k];
      --row;
    }
    SetHeight(x, row + 1);
    delete c;
    m_chunks.RemoveAtSwap(i);
    m_settlePending = 1;
  }
}
