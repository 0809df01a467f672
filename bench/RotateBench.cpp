// Rotated sprites, nearest and smooth, against pixman's affine transforms (nearest and bilinear) drawing the same
// keyed sprites at the same angles. Outputs are checked against plain inverse-mapping loops first.
#include <pixman.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/graphics/Surface.h"

namespace {

// Times 48 rotated draws of one keyed disc into a 480 x 640 picture, by Surface or by pixman,
// after checking the result. The disc is held twice, as 565 pixels and as ARGB, and one fixed list
// of placements drives the timed draws and the float reference alike. Each run first draws the
// reference with a mask of the pixels it touched, then draws once untimed and compares under that
// mask. Only a run within tolerance reaches the timing loop.
const int kFrameW = 480, kFrameH = 640, kDraws = 48;

// A disc of a smooth colour gradient, keyed outside, as a 565 sprite and as premultiplied ARGB for pixman.
struct Sprite {
  Surface surface;
  // pix reads these pixels in place, so the vector must keep its size and outlive the image.
  std::vector<uint32_t> argb;
  pixman_image_t* pix = nullptr;

  explicit Sprite(int size) {
    surface.Create(size, size);
    argb.resize((size_t)size * size);
    // The radius stops short of the edge: for size 32 the centre is 15.5 and r is 15, so the
    // outermost rows and columns are wholly keyed.
    const float c = (size - 1) / 2.0f, r = size / 2.0f - 1.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const bool in = (x - c) * (x - c) + (y - c) * (y - c) <= r * r;
        const uint16_t v = (uint16_t)(((x * 31 / size) << 11) | ((y * 63 / size) << 5) | ((x + y) * 31 / (2 * size)));
        surface.Row(y)[x] = in ? v : kColourKey;
        // Repeating the top bits widens 31 and 63 to exactly 255, and shifting back down returns
        // the 565 value, so nearest sampling can be compared for equality.
        const uint32_t R = ((v >> 11) << 3) | ((v >> 11) >> 2), G = (((v >> 5) & 63) << 2) | (((v >> 5) & 63) >> 4),
                       B = ((v & 31) << 3) | ((v & 31) >> 2);
        argb[(size_t)y * size + x] = in ? (0xFF000000u | (R << 16) | (G << 8) | B) : 0;
      }
    pix = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, argb.data(), size * 4);
  }
  ~Sprite() { pixman_image_unref(pix); }
};

struct Placement {
  int x, y;
  float angle, cosA, sinA;
};

std::vector<Placement> Placements(int size) {
  std::vector<Placement> out;
  for (int i = 0; i < kDraws; ++i) {
    Placement p;
    // Positions keep size pixels clear of the borders because ReferenceDraw writes that far around
    // them without clipping; 2 * size must stay below kFrameW. For size 64, i = 1 gives x = 161, y
    // = 237 and 37 degrees.
    p.x = size + (i * 97) % (kFrameW - 2 * size);
    p.y = size + (i * 173) % (kFrameH - 2 * size);
    p.angle = (float)((i * 37) % 360);
    p.cosA = std::cos(p.angle * 0.017453292f);
    p.sinA = std::sin(p.angle * 0.017453292f);
    out.push_back(p);
  }
  return out;
}

enum Impl { OursNearest, OursSmooth, PixmanNearest, PixmanBilinear };

void DrawAll(Impl impl, Surface& dst, pixman_image_t* dstPix, const Sprite& s, const std::vector<Placement>& list) {
  const int W = s.surface.Width(), H = s.surface.Height();
  const float pivot = W / 2.0f;
  for (const Placement& p : list) {
    if (impl == OursNearest) {
      dst.DrawTransformed(s.surface, p.x, p.y, pivot, pivot, p.cosA, p.sinA, 1.0f, 255, kColourKey);
    } else if (impl == OursSmooth) {
      dst.DrawTransformedSmooth(s.surface, p.x, p.y, pivot, pivot, p.cosA, p.sinA, 1.0f, 255, kColourKey);
    } else {
      // Destination to source: u = pivot + R^T (d - position).
      pixman_transform_t t;
      const double c = p.cosA, sn = p.sinA;
      pixman_transform_init_identity(&t);
      t.matrix[0][0] = pixman_double_to_fixed(c);
      t.matrix[0][1] = pixman_double_to_fixed(sn);
      // The translation puts the position on the pivot: size 64 at (64, 64) and angle 0 gives 32 -
      // 64 = -32, so frame column 64 reads u = 32.
      t.matrix[0][2] = pixman_double_to_fixed(pivot - (c * p.x + sn * p.y));
      t.matrix[1][0] = pixman_double_to_fixed(-sn);
      t.matrix[1][1] = pixman_double_to_fixed(c);
      t.matrix[1][2] = pixman_double_to_fixed(pivot - (-sn * p.x + c * p.y));
      pixman_image_set_transform(s.pix, &t);
      pixman_image_set_filter(s.pix, impl == PixmanNearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                              nullptr, 0);
      // Half the side of a square that holds the sprite at any angle: for 64, ceil(90.52) / 2 + 1
      // = 46 against a half diagonal of 45.3. Source and destination offsets are equal because the
      // matrix takes frame coordinates.
      const int half = (int)std::ceil((W + H) * 0.7072f / 2.0f * 2.0f) / 2 + 1;
      pixman_image_composite32(PIXMAN_OP_OVER, s.pix, nullptr, dstPix, p.x - half, p.y - half, 0, 0, p.x - half,
                               p.y - half, 2 * half, 2 * half);
    }
  }
}

// Plain reference: every destination pixel mapped back into the sprite, sampled nearest (or bilinear, then only
// where all four samples are sprite pixels), with our texture span (0..W-1 over W columns, samples at integer
// positions) or pixman's (pixel centres over 0..W).
void ReferenceDraw(bool centres, bool bilinear, Surface& dst, const Sprite& s, const std::vector<Placement>& list,
                   Surface& checked) {
  const int W = s.surface.Width(), H = s.surface.Height();
  const float pivot = W / 2.0f;
  for (const Placement& p : list) {
    for (int y = p.y - W; y < p.y + W; ++y)
      for (int x = p.x - W; x < p.x + W; ++x) {
        const float ox = x + (centres ? 0.5f : 0.0f) - p.x, oy = y + (centres ? 0.5f : 0.0f) - p.y;
        float u = pivot + p.cosA * ox + p.sinA * oy, v = pivot - p.sinA * ox + p.cosA * oy;
        if (u < 0 || v < 0 || u >= W || v >= H) continue;
        // The range test above works on the unscaled 0..W span. Our span is then squeezed to
        // 0..W-1, while bilinear at pixel centres shifts by half, so that u = 10.5 hits sample 10
        // exactly.
        if (!centres) {
          u = u * (W - 1) / W;
          v = v * (H - 1) / H;
        } else if (bilinear) {
          u -= 0.5f;
          v -= 0.5f;
        }
        uint16_t out;
        if (!bilinear) {
          out = s.surface.Row((int)v)[(int)u];
          if (out == kColourKey) continue;
        } else {
          // floor, not a cast: u = -0.3 must become -1 and be rejected, where a cast would give
          // column 0.
          const int iu = (int)std::floor(u), iv = (int)std::floor(v);
          if (iu < 0 || iv < 0 || iu + 1 >= W || iv + 1 >= H) continue;
          const uint16_t q[4] = {s.surface.Row(iv)[iu], s.surface.Row(iv)[iu + 1], s.surface.Row(iv + 1)[iu],
                                 s.surface.Row(iv + 1)[iu + 1]};
          bool keyed = false;
          // One keyed sample drops the pixel, which keeps the key colour out of the blend.
          for (uint16_t c : q) keyed |= c == kColourKey;
          if (keyed) continue;
          const float fu = u - iu, fv = v - iv;
          const int shifts[3] = {11, 5, 0}, masks[3] = {31, 63, 31};
          out = 0;
          for (int k = 0; k < 3; ++k) {
            const float a = ((q[0] >> shifts[k]) & masks[k]) * (1 - fu) + ((q[1] >> shifts[k]) & masks[k]) * fu;
            const float b = ((q[2] >> shifts[k]) & masks[k]) * (1 - fu) + ((q[3] >> shifts[k]) & masks[k]) * fu;
            // Rounded to nearest; a full 31 or 63 plus 0.5 still truncates to itself, so no
            // channel spills into its neighbour.
            out |= (uint16_t)((int)(a * (1 - fv) + b * fv + 0.5f) << shifts[k]);
          }
        }
        dst.Row(y)[x] = out;
        checked.Row(y)[x] = 1;
      }
  }
}

void RotateBenchmark(benchmark::State& state, int size, Impl impl) {
  Sprite sprite(size);
  Surface dst;
  dst.Create(kFrameW, kFrameH);
  // pixman draws straight into dst's pixels, so one comparison serves both sides. The stride of
  // 960 bytes takes the rows as packed.
  pixman_image_t* dstPix = pixman_image_create_bits(PIXMAN_r5g6b5, kFrameW, kFrameH, (uint32_t*)dst.m_pixels,
                                                    kFrameW * 2);
  const std::vector<Placement> list = Placements(size);

  Surface expected, checked;
  expected.Create(kFrameW, kFrameH);
  checked.Create(kFrameW, kFrameH);
  expected.Fill(0);
  checked.Fill(0);
  const bool bilinear = impl == OursSmooth || impl == PixmanBilinear;
  ReferenceDraw(impl == PixmanNearest || impl == PixmanBilinear, bilinear, expected, sprite, list, checked);
  dst.Fill(0);
  DrawAll(impl, dst, dstPix, sprite, list);
  // Nearest: edge pixels may round to the neighbouring sample, so up to 3% may differ. Bilinear: interior pixels
  // within 4 channel steps of the float reference (ours floors each of the four weighted samples on its own,
  // pixman interpolates with 7-bit weights), again up to 3% beyond that at the edges.
  int compared = 0, differing = 0;
  for (int i = 0; i < kFrameW * kFrameH; ++i) {
    if (!checked.m_pixels[i]) continue;
    ++compared;
    const uint16_t a = expected.m_pixels[i], b = dst.m_pixels[i];
    const int d = std::max({std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                            std::abs((a & 31) - (b & 31))});
    if (bilinear ? d > 4 : d != 0) ++differing;
  }
  // With nothing compared the share counts as 1, so an empty reference fails instead of passing.
  const double share = compared ? (double)differing / compared : 1.0;
  if (share > 0.03) {
    state.SkipWithError(("differs from the reference at " + std::to_string(share * 100) + "% of pixels").c_str());
    pixman_image_unref(dstPix);
    return;
  }
  state.counters["differ%"] = share * 100;

  for (auto _ : state) {
    // The frame is not cleared between iterations; each one repeats the same draws over the last.
    DrawAll(impl, dst, dstPix, sprite, list);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
  pixman_image_unref(dstPix);
}

void RegisterAll() {
  for (int size : {32, 64}) {
    const std::string n = "Rotate" + std::to_string(size) + "/";
    benchmark::RegisterBenchmark((n + "nearest/ours").c_str(), RotateBenchmark, size, OursNearest);
    benchmark::RegisterBenchmark((n + "nearest/pixman").c_str(), RotateBenchmark, size, PixmanNearest);
    benchmark::RegisterBenchmark((n + "smooth/ours").c_str(), RotateBenchmark, size, OursSmooth);
    benchmark::RegisterBenchmark((n + "smooth/pixman").c_str(), RotateBenchmark, size, PixmanBilinear);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunBenchmarksWithRatios(argc, argv);
}
