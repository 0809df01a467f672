// The blits a game draws every frame beyond plain copies: mirrored sprites (a tank facing the other way), tinted
// coverage (text and icons in a colour) and nine-patch boxes (panels and buttons), on a 480 x 640 frame, against
// pixman and SDL2's surface blitters set up once in their fastest form: pixman with a nearest-filter mirror
// transform, a solid source over an a8 mask, and repeating sub-images per patch; SDL with run-length encoded keyed
// pieces. Each peer's output is checked against ours first (tints within one step of rounding).
#include <SDL.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

namespace {

const int kFrameW = 480, kFrameH = 640;
const int kSprites[] = {32, 64};

void Randomise(Surface& s, uint32_t seed) {
  uint32_t x = seed;
  for (int i = 0; i < s.Width() * s.Height(); ++i) {
    x = x * 214013u + 2531011u;
    uint16_t v = (uint16_t)(x >> 12);
    s.m_pixels[i] = v == kColourKey ? (uint16_t)(v ^ 1) : v;
  }
}

pixman_image_t* PixmanView(Surface& s) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, s.Width(), s.Height(), (uint32_t*)s.m_pixels, s.Width() * 2);
}

SDL_Surface* SdlView(Surface& s) {
  return SDL_CreateRGBSurfaceWithFormatFrom(s.m_pixels, s.Width(), s.Height(), 16, s.Width() * 2,
                                            SDL_PIXELFORMAT_RGB565);
}

// Positions that walk over the frame, odd x included, the same for every implementation.
struct Walk {
  int i = 0;
  void Next(int w, int h, int* x, int* y) {
    i = (i + 1) % 97;
    *x = 1 + (i * 37) % (kFrameW - w - 1);
    *y = (i * 53) % (kFrameH - h);
  }
};

bool SameAs(const Surface& a, const Surface& b, int tolerance) {
  for (int i = 0; i < a.Width() * a.Height(); ++i) {
    const uint16_t p = a.m_pixels[i], q = b.m_pixels[i];
    if (abs((p >> 11) - (q >> 11)) > tolerance || abs(((p >> 5) & 63) - ((q >> 5) & 63)) > tolerance ||
        abs((p & 31) - (q & 31)) > tolerance)
      return false;
  }
  return true;
}

void Check(benchmark::State& state, bool ok) {
  if (!ok) state.SkipWithError("output differs from ours");
}

// ---- mirrored sprites

enum Impl { ImplOurs, ImplPixman, ImplSdl };
const char* const kImplNames[] = {"ours", "pixman", "sdl"};

void MirrorOnce(Impl impl, Surface& dst, Surface& src, pixman_image_t* pd, pixman_image_t* ps, int x, int y) {
  if (impl == ImplOurs) {
    dst.BlitMirroredRect(src, 0, 0, src.Width(), src.Height(), x, y);
  } else {
    pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pd, 0, 0, 0, 0, x, y, src.Width(), src.Height());
  }
}

void MirroredBenchmark(benchmark::State& state, int size, Impl impl) {
  Surface dst, src, check;
  dst.Create(kFrameW, kFrameH);
  src.Create(size, size);
  Randomise(dst, 1);
  Randomise(src, 2);
  pixman_image_t* pd = PixmanView(dst);
  pixman_image_t* ps = PixmanView(src);
  // Destination column c reads source column size - 1 - c: x -> -x + size - 1/2 sampled at pixel centres.
  pixman_transform_t mirror;
  pixman_transform_init_identity(&mirror);
  pixman_transform_init_scale(&mirror, pixman_int_to_fixed(-1), pixman_int_to_fixed(1));
  pixman_transform_translate(&mirror, nullptr, pixman_int_to_fixed(size), 0);
  pixman_image_set_transform(ps, &mirror);
  pixman_image_set_filter(ps, PIXMAN_FILTER_NEAREST, nullptr, 0);
  check.Copy(dst);
  MirrorOnce(ImplOurs, check, src, nullptr, nullptr, 3, 5);
  MirrorOnce(impl, dst, src, pd, ps, 3, 5);
  Check(state, SameAs(check, dst, 0));
  Walk walk;
  for (auto _ : state) {
    int x, y;
    walk.Next(size, size, &x, &y);
    MirrorOnce(impl, dst, src, pd, ps, x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  pixman_image_unref(pd);
  pixman_image_unref(ps);
}

// ---- tinted coverage

void TintedBenchmark(benchmark::State& state, int size, Impl impl) {
  const uint16_t colour = 0xFD20;  // orange text
  Surface dst, coverage, check;
  dst.Create(kFrameW, kFrameH);
  coverage.Create(size, size);
  Randomise(dst, 3);
  // Glyph-like coverage: solid strokes, soft edges and empty space.
  std::vector<uint8_t> a8((size_t)((size + 3) & ~3) * size, 0);
  const int stride = (size + 3) & ~3;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int d = abs((x + y) % 12 - 6);
      const int c = d < 2 ? 31 : d < 4 ? 31 - (d - 1) * 10 : 0;
      coverage.Row(y)[x] = (uint16_t)c;
      a8[(size_t)y * stride + x] = (uint8_t)(c * 2 * 255 / 64);  // the same weight, (c * 2) / 64
    }
  pixman_image_t* pd = PixmanView(dst);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, size, size, (uint32_t*)a8.data(), stride);
  const pixman_color_t solid = {(uint16_t)(Expand5(colour >> 11) * 257), (uint16_t)(Expand6((colour >> 5) & 63) * 257),
                                (uint16_t)(Expand5(colour & 31) * 257), 0xFFFF};
  pixman_image_t* fill = pixman_image_create_solid_fill(&solid);
  auto once = [&](int x, int y) {
    if (impl == ImplOurs)
      dst.BlitTintedRect(coverage, colour, 0, 0, size, size, x, y);
    else
      pixman_image_composite32(PIXMAN_OP_OVER, fill, mask, pd, 0, 0, 0, 0, x, y, size, size);
  };
  check.Copy(dst);
  check.BlitTintedRect(coverage, colour, 0, 0, size, size, 3, 5);
  once(3, 5);
  Check(state, SameAs(check, dst, 1));
  Walk walk;
  for (auto _ : state) {
    int x, y;
    walk.Next(size, size, &x, &y);
    once(x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  pixman_image_unref(pd);
  pixman_image_unref(mask);
  pixman_image_unref(fill);
}

// ---- nine-patch boxes

// A 24 x 24 skin: 8-pixel corners and edges; keyed, its corners are rounded off with the key.
void MakeSkin(Surface& skin, bool keyed) {
  skin.Create(24, 24);
  Randomise(skin, 4);
  if (!keyed) return;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int cx = x < 8 ? 8 - x : x >= 16 ? x - 15 : 0, cy = y < 8 ? 8 - y : y >= 16 ? y - 15 : 0;
      if (cx * cx + cy * cy > 64) skin.Row(y)[x] = kColourKey;
    }
}

// The nine pieces of a box: source rectangle and destination rectangle, edges and centre covering their span.
struct Piece {
  int sx, sy, sw, sh, dx, dy, dw, dh;
};
std::vector<Piece> Pieces(int x, int y, int w, int h) {
  const int cols[3][4] = {{0, 8, x, 8}, {8, 8, x + 8, w - 16}, {16, 8, x + w - 8, 8}};
  const int rows[3][4] = {{0, 8, y, 8}, {8, 8, y + 8, h - 16}, {16, 8, y + h - 8, 8}};
  std::vector<Piece> out;
  for (const auto& r : rows)
    for (const auto& c : cols) out.push_back(Piece{c[0], r[0], c[1], r[1], c[2], r[2], c[3], r[3]});
  return out;
}

void NinePatchBenchmark(benchmark::State& state, bool keyed, Impl impl) {
  const int boxW = 200, boxH = 120;  // a pop-up panel
  Surface dst, skin, check;
  dst.Create(kFrameW, kFrameH);
  Randomise(dst, 5);
  MakeSkin(skin, keyed);
  pixman_image_t* pd = PixmanView(dst);
  SDL_Surface* sd = SdlView(dst);
  SDL_Surface* ss = SdlView(skin);
  SDL_SetColorKey(ss, keyed ? SDL_TRUE : SDL_FALSE, kColourKey);
  SDL_SetSurfaceBlendMode(ss, SDL_BLENDMODE_NONE);
  if (keyed) SDL_SetSurfaceRLE(ss, 1);
  // pixman: one repeating image per piece, so each piece is a single composite however often it repeats.
  std::vector<pixman_image_t*> parts;
  for (const Piece& p : Pieces(0, 0, 24, 24)) {
    pixman_image_t* part = pixman_image_create_bits(PIXMAN_r5g6b5, p.sw, p.sh,
                                                    (uint32_t*)(skin.m_pixels + p.sy * 24 + p.sx), 24 * 2);
    pixman_image_set_repeat(part, PIXMAN_REPEAT_NORMAL);
    parts.push_back(part);
  }
  auto once = [&](int x, int y) {
    const std::vector<Piece> pieces = Pieces(x, y, boxW, boxH);
    if (impl == ImplOurs) {
      dst.DrawNinePatch(skin, x, y, boxW, boxH, 255, kColourKey, keyed ? 1 : 0);
    } else if (impl == ImplPixman) {
      for (size_t i = 0; i < pieces.size(); ++i)
        pixman_image_composite32(PIXMAN_OP_SRC, parts[i], nullptr, pd, 0, 0, 0, 0, pieces[i].dx, pieces[i].dy,
                                 pieces[i].dw, pieces[i].dh);
    } else {
      for (const Piece& p : pieces)
        for (int ty = 0; ty < p.dh; ty += p.sh)
          for (int tx = 0; tx < p.dw; tx += p.sw) {
            SDL_Rect from = {p.sx, p.sy, std::min(p.sw, p.dw - tx), std::min(p.sh, p.dh - ty)};
            SDL_Rect to = {p.dx + tx, p.dy + ty, 0, 0};
            SDL_BlitSurface(ss, &from, sd, &to);
          }
    }
  };
  check.Copy(dst);
  check.DrawNinePatch(skin, 3, 5, boxW, boxH, 255, kColourKey, keyed ? 1 : 0);
  once(3, 5);
  Check(state, SameAs(check, dst, 0));
  Walk walk;
  for (auto _ : state) {
    int x, y;
    walk.Next(boxW, boxH, &x, &y);
    once(x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * boxW * boxH);
  for (pixman_image_t* part : parts) pixman_image_unref(part);
  pixman_image_unref(pd);
  SDL_FreeSurface(sd);
  SDL_FreeSurface(ss);
}

void RegisterAll() {
  for (int size : kSprites) {
    const std::string s = std::to_string(size);
    for (Impl impl : {ImplOurs, ImplPixman}) {
      benchmark::RegisterBenchmark(("Mirrored/" + s + "/" + kImplNames[impl]).c_str(), MirroredBenchmark, size, impl);
      benchmark::RegisterBenchmark(("Tinted/" + s + "/" + kImplNames[impl]).c_str(), TintedBenchmark, size, impl);
    }
  }
  // Opaque boxes: pixman's repeating sources are the main peer; keyed boxes: only SDL keys.
  for (Impl impl : {ImplOurs, ImplPixman, ImplSdl})
    benchmark::RegisterBenchmark((std::string("NinePatch/opaque/") + kImplNames[impl]).c_str(), NinePatchBenchmark,
                                 false, impl);
  for (Impl impl : {ImplOurs, ImplSdl})
    benchmark::RegisterBenchmark((std::string("NinePatch/keyed/") + kImplNames[impl]).c_str(), NinePatchBenchmark,
                                 true, impl);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunBenchmarksWithRatios(argc, argv, {{"NinePatch/opaque/", "pixman"}});
}
