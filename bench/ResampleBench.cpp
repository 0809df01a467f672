// Resampling whole pictures (the fit-to-screen work of backgrounds and textures) against pixman's fastest route to a
// 565 result: the picture kept as a8r8g8b8, scaled bilinear into an a8r8g8b8 picture (its SSE2 fast path), then
// converted to r5g6b5 (the timed work is the scaling and the conversion). Its r5g6b5 bilinear is a slow general
// path and is not a peer. The exact half (2 x 2 averages on our side) is a workload of its own. Outputs are checked
// against plain loops first.
#include <pixman.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/graphics/ResamplePath.h"
#include "engine/graphics/Surface.h"

namespace {

struct Case {
  const char* name;
  int sw, sh, dw, dh;
};
const Case kCases[] = {
    {"480x640-to-360x480", 480, 640, 360, 480},     // bilinear down
    {"240x320-to-480x640", 240, 320, 480, 640},     // bilinear up
    {"480x640-to-240x320", 480, 640, 240, 320},     // exact half: 2 x 2 averages
    {"1920x1080-to-480x640", 1920, 1080, 480, 640}, // unequal ratios
};

// A smooth picture: bilinear results then stay close whatever the sampling convention.
void Gradient(Surface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const int r = (x * 31) / s.Width(), g = (y * 63) / s.Height(), b = ((x + y) * 31) / (s.Width() + s.Height());
      s.Row(y)[x] = (uint16_t)((r << 11) | (g << 5) | b);
    }
}

// The plain loop of the documented rules: 2 x 2 averages at an exact half, else 12-bit fixed-point bilinear.
void Reference(const Surface& src, Surface& dst) {
  const int W = src.Width(), H = src.Height(), w = dst.Width(), h = dst.Height();
  const int shifts[3] = {11, 5, 0}, masks[3] = {31, 63, 31};
  auto ch = [&](uint16_t c, int k) { return (uint32_t)((c >> shifts[k]) & masks[k]); };
  if (w == W / 2 && h == H / 2) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint16_t out = 0;
        for (int k = 0; k < 3; ++k)
          out |= (uint16_t)(((ch(src.Row(2 * y)[2 * x], k) + ch(src.Row(2 * y)[2 * x + 1], k) +
                              ch(src.Row(2 * y + 1)[2 * x], k) + ch(src.Row(2 * y + 1)[2 * x + 1], k)) >> 2)
                            << shifts[k]);
        dst.Row(y)[x] = out;
      }
    return;
  }
  const uint32_t dU = (uint32_t)((float)W / w * 4096.0f), dV = (uint32_t)((float)H / h * 4096.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t U = x * dU, V = y * dV, sx = U >> 12, sy = V >> 12, fx = U & 0xFFF, fy = V & 0xFFF;
      const uint32_t sx1 = sx + 1 < (uint32_t)W ? sx + 1 : sx, sy1 = sy + 1 < (uint32_t)H ? sy + 1 : sy;
      uint16_t out = 0;
      for (int k = 0; k < 3; ++k) {
        const uint32_t top = ch(src.Row(sy)[sx], k) * (4096 - fx) + ch(src.Row(sy)[sx1], k) * fx;
        const uint32_t bot = ch(src.Row(sy1)[sx], k) * (4096 - fx) + ch(src.Row(sy1)[sx1], k) * fx;
        out |= (uint16_t)(((((top * (4096 - fy)) >> 12) + ((bot * fy) >> 12)) >> 12) << shifts[k]);
      }
      dst.Row(y)[x] = out;
    }
}

void ResampleBenchmark(benchmark::State& state, Case c, bool pixman) {
  Surface src, dst, expected;
  src.Create(c.sw, c.sh);
  Gradient(src);
  dst.Create(c.dw, c.dh);
  expected.Create(c.dw, c.dh);
  Reference(src, expected);
  // pixman's side: the source as 8888 (made once, untimed), an 8888 scaled picture, the 565 result in dst.
  std::vector<uint32_t> src8888((size_t)c.sw * c.sh), dst8888((size_t)c.dw * c.dh);
  for (int i = 0; i < c.sw * c.sh; ++i) {
    const uint16_t p = src.m_pixels[i];
    const uint32_t r = ((p >> 11) * 255) / 31, g = (((p >> 5) & 63) * 255) / 63, b = ((p & 31) * 255) / 31;
    src8888[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  pixman_image_t* srcPix = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.sw, c.sh, src8888.data(), c.sw * 4);
  pixman_image_t* midPix = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.dw, c.dh, dst8888.data(), c.dw * 4);
  pixman_image_t* dstPix = pixman_image_create_bits(PIXMAN_r5g6b5, c.dw, c.dh, (uint32_t*)dst.m_pixels, c.dw * 2);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed((double)c.sw / c.dw),
                              pixman_double_to_fixed((double)c.sh / c.dh));
  pixman_image_set_transform(srcPix, &t);
  pixman_image_set_filter(srcPix, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(srcPix, PIXMAN_REPEAT_PAD);
  auto run = [&]() {
    if (pixman) {
      pixman_image_composite32(PIXMAN_OP_SRC, srcPix, nullptr, midPix, 0, 0, 0, 0, 0, 0, c.dw, c.dh);
      pixman_image_composite32(PIXMAN_OP_SRC, midPix, nullptr, dstPix, 0, 0, 0, 0, 0, 0, c.dw, c.dh);
    } else {
      src.ResampleInto(dst, c.dw, c.dh, 0, 0);
    }
  };
  run();
  // Ours must equal the plain loop; pixman samples at pixel centres, so it only has to stay within 2 channel steps.
  int worst = 0;
  for (int i = 0; i < c.dw * c.dh; ++i) {
    const uint16_t a = expected.m_pixels[i], b = dst.m_pixels[i];
    worst = std::max({worst, std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                      std::abs((a & 31) - (b & 31))});
  }
  if (worst > (pixman ? 2 : 0)) {
    state.SkipWithError(("differs from the reference by " + std::to_string(worst)).c_str());
  } else {
    state.counters["maxdiff"] = worst;
    // Ours takes the widest vector path the processor has; the label says which one was timed.
    if (!pixman) {
      static const char* const kPaths[] = {"scalar", "sse2", "avx2", "avx512"};
      state.SetLabel(kPaths[(int)UsedResamplePath()]);
    }
    for (auto _ : state) {
      run();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)c.dw * c.dh);
  }
  pixman_image_unref(srcPix);
  pixman_image_unref(midPix);
  pixman_image_unref(dstPix);
}

void RegisterAll() {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("Resample/") + c.name + "/ours").c_str(), ResampleBenchmark, c, false);
    benchmark::RegisterBenchmark((std::string("Resample/") + c.name + "/pixman").c_str(), ResampleBenchmark, c, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunBenchmarksWithRatios(argc, argv);
}
