// Fills, copies and the keyed, constant-alpha and additive blits on 565 frames and sprites, against SDL2's surface
// blitters, pixman and memset/memcpy. Every implementation's output is checked against a plain loop first.
// Keyed sprites come as noise (a third of the pixels keyed at random) and shaped like the game's (a disc, a tank:
// solid inside, keyed outside); SDL draws them from its run-length encoded surface (SDL_SetSurfaceRLE), its fastest
// form; ours draws them with the plain keyed blit (Surface::BlitKeyed, as the game draws its tanks) and shapes also
// from the surface's run list (Surface::EncodeRle, Surface::BlitRunsAlpha: "ours-runs"), the faster form of a whole
// sparse frame, which need not read its holes. Whole keyed frames also meet a memcpy of each visible row span, the
// least any keyed blit of them must move. SDL's 565 additive blend is a
// generic per-pixel fallback, so pixman is the main peer of the additive blits.
#include <SDL.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "engine/graphics/Surface.h"

namespace {

struct FrameSize {
  int w, h;
};
const FrameSize kFrames[] = {{480, 640}, {1920, 1080}};
const int kSpriteSizes[] = {8, 32, 64};

// A Surface with SDL and pixman views of the same pixels.
struct Canvas {
  Surface surface;
  SDL_Surface* sdl = nullptr;
  pixman_image_t* pix = nullptr;

  void Create(int w, int h) {
    surface.Create(w, h);
    sdl = SDL_CreateRGBSurfaceWithFormatFrom(surface.m_pixels, w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
    pix = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, (uint32_t*)surface.m_pixels, w * 2);
  }
  ~Canvas() {
    if (sdl) SDL_FreeSurface(sdl);
    if (pix) pixman_image_unref(pix);
  }
};

// What a keyed source looks like: noise, or a game shape with the key all around it.
enum Shape { ShapeNoise, ShapeDisc, ShapeTank };
const char* const kShapeNames[] = {"noise", "disc", "tank"};

// Inside a tank-like outline of a w x h box: treads, a hull wider at the top, a domed turret and a barrel.
bool InTank(int x, int y, int w, int h) {
  const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
  if (v >= 0.80f) return u >= 0.08f + (v - 0.80f) && u <= 0.92f - (v - 0.80f);  // treads
  if (v >= 0.55f) return u >= 0.02f + (0.80f - v) * 0.2f && u <= 0.98f - (0.80f - v) * 0.2f;  // hull
  const float du = u - 0.5f, dv = (v - 0.55f) / 0.3f;
  if (v >= 0.25f && du * du / 0.0625f + dv * dv <= 1.0f) return true;  // turret
  // The barrel: a band from the turret towards the top right.
  const float along = (u - 0.5f) + (0.45f - v);
  const float across = (u - 0.5f) - (0.45f - v);
  return along >= 0.0f && along <= 0.75f && across > -0.06f && across < 0.06f;
}

bool InShape(Shape shape, int x, int y, int w, int h) {
  switch (shape) {
    case ShapeNoise: return true;
    case ShapeDisc: {
      const float cx = x + 0.5f - w * 0.5f, cy = y + 0.5f - h * 0.5f, r = std::min(w, h) * 0.5f;
      return cx * cx + cy * cy <= r * r;
    }
    case ShapeTank: return InTank(x, y, w, h);
  }
  return true;
}

// Deterministic contents; keyed noise gets about a third of its pixels set to the key, shapes the key outside.
void Randomise(Surface& s, uint32_t seed, bool withKey, Shape shape = ShapeNoise) {
  uint32_t x = seed;
  for (int i = 0; i < s.Width() * s.Height(); ++i) {
    x = x * 214013u + 2531011u;
    uint16_t v = (uint16_t)(x >> 12);
    if (v == kColourKey) v ^= 1;
    if (withKey && shape == ShapeNoise && ((x >> 8) % 3) == 0) v = kColourKey;
    if (withKey && !InShape(shape, i % s.Width(), i / s.Width(), s.Width(), s.Height())) v = kColourKey;
    s.m_pixels[i] = v;
  }
}

enum Op { OpCopy, OpKeyed, OpAlpha128, OpAlpha96, OpAdd };
const char* const kOpNames[] = {"Copy", "Keyed", "Alpha128", "Alpha96", "Add"};
const int kAlpha[] = {255, 255, 128, 96, 255};

// The plain per-channel reference of each operation, written from the pixel rules.
uint16_t Reference(Op op, uint16_t s, uint16_t d) {
  const int sc[3] = {s >> 11, (s >> 5) & 63, s & 31}, dc[3] = {d >> 11, (d >> 5) & 63, d & 31};
  const int maxc[3] = {31, 63, 31};
  int out[3] = {0, 0, 0};
  switch (op) {
    case OpCopy: return s;
    case OpKeyed: return s == kColourKey ? d : s;
    case OpAlpha128:
    case OpAlpha96: {
      const int a = kAlpha[op] >> 2;
      for (int i = 0; i < 3; ++i) out[i] = dc[i] + (int)std::floor((sc[i] - dc[i]) * a / 64.0);
      break;
    }
    case OpAdd:
      for (int i = 0; i < 3; ++i) out[i] = std::min(sc[i] + dc[i], maxc[i]);
      break;
  }
  return (uint16_t)((out[0] << 11) | (out[1] << 5) | out[2]);
}

void Ours(Op op, Surface& dst, const Surface& src, int x, int y) {
  switch (op) {
    case OpCopy: dst.Blit(src, x, y); break;
    case OpKeyed: dst.BlitKeyed(src, x, y, kColourKey); break;
    case OpAlpha128:
    case OpAlpha96: dst.BlitAlpha(src, x, y, (uint8_t)kAlpha[op]); break;
    case OpAdd: dst.BlitBlend(src, x, y, BlendAdd); break;
  }
}

void SdlPrepare(Op op, SDL_Surface* src) {
  SDL_SetColorKey(src, op == OpKeyed ? SDL_TRUE : SDL_FALSE, kColourKey);
  SDL_SetSurfaceAlphaMod(src, (Uint8)kAlpha[op]);
  SDL_SetSurfaceBlendMode(src, op == OpAdd                           ? SDL_BLENDMODE_ADD
                               : (op == OpAlpha128 || op == OpAlpha96) ? SDL_BLENDMODE_BLEND
                                                                       : SDL_BLENDMODE_NONE);
}

// Largest per-channel difference between two pictures.
int MaxChannelDiff(const Surface& a, const Surface& b) {
  int worst = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i) {
    const uint16_t p = a.m_pixels[i], q = b.m_pixels[i];
    worst = std::max(worst, std::abs((p >> 11) - (q >> 11)));
    worst = std::max(worst, std::abs(((p >> 5) & 63) - ((q >> 5) & 63)));
    worst = std::max(worst, std::abs((p & 31) - (q & 31)));
  }
  return worst;
}

// One workload: a source drawn at a list of positions into a frame.
struct Workload {
  Op op;
  FrameSize frame;
  int sprite;  // 0: a frame-sized source at (0, 0)
  Shape shape;
  std::vector<SDL_Point> positions;
};

Workload MakeWorkload(Op op, FrameSize frame, int sprite, Shape shape) {
  Workload w{op, frame, sprite, shape, {}};
  if (sprite == 0) {
    w.positions.push_back({0, 0});
    return w;
  }
  // A grid covering the frame, every x odd so no row starts on an aligned pixel pair.
  for (int y = 0; y + sprite <= frame.h; y += sprite)
    for (int x = 1; x + sprite <= frame.w; x += sprite) w.positions.push_back({x, y});
  return w;
}

enum Impl { ImplOurs, ImplOursRuns, ImplSdl, ImplPixman, ImplLibc };
const char* const kImplNames[] = {"ours", "ours-runs", "sdl", "pixman", "memcpy"};

struct Run {
  Canvas dst, src;
  Surface runs;  // a shaped keyed source as a run list
  pixman_image_t* mask = nullptr;
  std::vector<uint16_t> initial;
  ~Run() {
    if (mask) pixman_image_unref(mask);
  }
};

void Draw(Impl impl, const Workload& w, Run& r) {
  switch (impl) {
    case ImplOurs:
      for (const SDL_Point& p : w.positions) Ours(w.op, r.dst.surface, r.src.surface, p.x, p.y);
      break;
    case ImplOursRuns:
      for (const SDL_Point& p : w.positions) r.dst.surface.BlitRunsAlpha(r.runs, p.x, p.y, 255);
      break;
    case ImplSdl:
      for (const SDL_Point& p : w.positions) {
        SDL_Rect d = {p.x, p.y, 0, 0};
        SDL_BlitSurface(r.src.sdl, nullptr, r.dst.sdl, &d);
      }
      break;
    case ImplPixman: {
      const int sw = r.src.surface.Width(), sh = r.src.surface.Height();
      for (const SDL_Point& p : w.positions) {
        if (w.op == OpCopy)
          pixman_blt((uint32_t*)r.src.surface.m_pixels, (uint32_t*)r.dst.surface.m_pixels, sw / 2,
                     w.frame.w / 2, 16, 16, 0, 0, p.x, p.y, sw, sh);
        else
          pixman_image_composite32(w.op == OpAdd ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, r.src.pix, r.mask, r.dst.pix, 0,
                                   0, 0, 0, p.x, p.y, sw, sh);
      }
      break;
    }
    case ImplLibc:
      if (w.op == OpKeyed) {
        // A memcpy of every visible row span of the shape, straight from its runs: what any keyed blit of the
        // frame must at least move.
        const uint16_t* run = r.runs.m_runList;
        for (; run[0] != 0; run += 3 + run[0]) memcpy(r.dst.surface.Row(run[2]) + run[1], run + 3, run[0] * 2u);
        break;
      }
      memcpy(r.dst.surface.m_pixels, r.src.surface.m_pixels, (size_t)w.frame.w * w.frame.h * 2);
      break;
  }
}

void BlitBenchmark(benchmark::State& state, Op op, FrameSize frame, int sprite, Shape shape, Impl impl) {
  const Workload w = MakeWorkload(op, frame, sprite, shape);
  Run r;
  r.dst.Create(frame.w, frame.h);
  r.src.Create(sprite ? sprite : frame.w, sprite ? sprite : frame.h);
  Randomise(r.dst.surface, 7, false);
  Randomise(r.src.surface, 11, op == OpKeyed, shape);
  r.initial.assign(r.dst.surface.m_pixels, r.dst.surface.m_pixels + frame.w * frame.h);
  SdlPrepare(op, r.src.sdl);
  if (op == OpKeyed) {
    SDL_SetSurfaceRLE(r.src.sdl, 1);  // encoded at the first blit, before the timing
  }
  if (op == OpKeyed && shape != ShapeNoise) {
    r.runs.Copy(r.src.surface);
    if (!r.runs.EncodeRle(kColourKey, 0)) {
      state.SkipWithError("no memory for the run list");
      return;
    }
  }
  if (op == OpAlpha128 || op == OpAlpha96) {
    const pixman_color_t c = {0, 0, 0, (uint16_t)(kAlpha[op] * 257)};
    r.mask = pixman_image_create_solid_fill(&c);
  }

  // The expected frame from the plain loop.
  Surface expected;
  expected.CreateFrom(r.initial.data(), frame.w, frame.h);
  const Surface& s = r.src.surface;
  for (const SDL_Point& p : w.positions)
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        const int dx = p.x + x, dy = p.y + y;
        if (dx >= frame.w || dy >= frame.h) continue;
        uint16_t& d = expected.Row(dy)[dx];
        d = Reference(op, s.Row(y)[x], d);
      }
  Draw(impl, w, r);
  // Ours must match exactly; peers round blends their own way (SDL's general alpha path keeps 5 bits of alpha,
  // pixman rounds 8-bit products), so they get a tolerance of 2 channel steps there and must match elsewhere.
  const int diff = MaxChannelDiff(expected, r.dst.surface);
  const int allowed = (impl != ImplOurs && (op == OpAlpha128 || op == OpAlpha96)) ? 2 : 0;
  if (diff > allowed) {
    state.SkipWithError(("output differs from the reference by " + std::to_string(diff)).c_str());
    return;
  }
  state.counters["maxdiff"] = diff;

  for (auto _ : state) {
    Draw(impl, w, r);
    benchmark::ClobberMemory();
  }
  const int64_t pixels = (int64_t)w.positions.size() * s.Width() * s.Height();
  state.SetBytesProcessed(state.iterations() * pixels * 2);
}

// Fills of a whole frame with one colour whose two bytes are equal, so memset does exactly the same work.
void FillBenchmark(benchmark::State& state, FrameSize frame, Impl impl) {
  Canvas dst;
  dst.Create(frame.w, frame.h);
  const uint16_t colour = 0x5A5A;
  auto fill = [&]() {
    switch (impl) {
      case ImplOurs: dst.surface.Fill(colour); break;
      case ImplSdl: SDL_FillRect(dst.sdl, nullptr, colour); break;
      case ImplPixman:
        pixman_fill((uint32_t*)dst.surface.m_pixels, frame.w / 2, 16, 0, 0, frame.w, frame.h, colour);
        break;
      case ImplOursRuns: break;  // a fill has one form
      case ImplLibc: memset(dst.surface.m_pixels, 0x5A, (size_t)frame.w * frame.h * 2); break;
    }
  };
  Randomise(dst.surface, 3, false);
  fill();
  for (int i = 0; i < frame.w * frame.h; ++i)
    if (dst.surface.m_pixels[i] != colour) {
      state.SkipWithError("fill left a pixel of another colour");
      return;
    }
  for (auto _ : state) {
    fill();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)frame.w * frame.h * 2);
}

// A fill through the clip rectangle path: a frame with a one-pixel border clip.
void FillRectBenchmark(benchmark::State& state, FrameSize frame, Impl impl) {
  Canvas dst;
  dst.Create(frame.w, frame.h);
  const uint16_t colour = 0x1234;
  SDL_Rect rect = {1, 1, frame.w - 2, frame.h - 2};
  auto fill = [&]() {
    switch (impl) {
      case ImplOurs: dst.surface.FillRect(1, 1, frame.w - 1, frame.h - 1, colour, 255); break;
      case ImplSdl: SDL_FillRect(dst.sdl, &rect, colour); break;
      case ImplPixman:
        pixman_fill((uint32_t*)dst.surface.m_pixels, frame.w / 2, 16, 1, 1, frame.w - 2, frame.h - 2, colour);
        break;
      default: break;
    }
  };
  dst.surface.Fill(0);
  fill();
  for (int y = 0; y < frame.h; ++y)
    for (int x = 0; x < frame.w; ++x) {
      const bool inside = x >= 1 && y >= 1 && x < frame.w - 1 && y < frame.h - 1;
      if (dst.surface.Row(y)[x] != (inside ? colour : 0)) {
        state.SkipWithError("fill differs from the reference");
        return;
      }
    }
  for (auto _ : state) {
    fill();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)(frame.w - 2) * (frame.h - 2) * 2);
}

std::string FrameName(FrameSize f) { return std::to_string(f.w) + "x" + std::to_string(f.h); }

void RegisterAll() {
  for (FrameSize f : kFrames) {
    for (Impl impl : {ImplOurs, ImplSdl, ImplPixman}) {
      benchmark::RegisterBenchmark(("Fill/" + FrameName(f) + "/" + kImplNames[impl]).c_str(), FillBenchmark, f,
                                   impl);
    }
    benchmark::RegisterBenchmark(("Fill/" + FrameName(f) + "/memset").c_str(), FillBenchmark, f, ImplLibc);
    for (Impl impl : {ImplOurs, ImplSdl, ImplPixman})
      benchmark::RegisterBenchmark(("FillRect/" + FrameName(f) + "/" + kImplNames[impl]).c_str(), FillRectBenchmark,
                                   f, impl);
  }
  for (Op op : {OpCopy, OpKeyed, OpAlpha128, OpAlpha96, OpAdd}) {
    for (Shape shape : {ShapeNoise, ShapeDisc, ShapeTank}) {
      if (shape != ShapeNoise && op != OpKeyed) continue;  // only keyed sources have a shape
      for (FrameSize f : kFrames) {
        for (int sprite : {0, kSpriteSizes[0], kSpriteSizes[1], kSpriteSizes[2]}) {
          const std::string opName = op == OpKeyed ? std::string(kOpNames[op]) + "-" + kShapeNames[shape]
                                                   : std::string(kOpNames[op]);
          const std::string base = opName + "/" + FrameName(f) + "/" +
                                   (sprite ? "sprite" + std::to_string(sprite) + "-oddx" : std::string("frame"));
          std::vector<Impl> impls = {ImplOurs, ImplSdl};
          if (op == OpKeyed && shape != ShapeNoise) impls.insert(impls.begin() + 1, ImplOursRuns);
          if (op != OpKeyed) impls.push_back(ImplPixman);  // pixman has no colour key
          if (sprite == 0 && (op == OpCopy || (op == OpKeyed && shape != ShapeNoise))) impls.push_back(ImplLibc);
          for (Impl impl : impls)
            benchmark::RegisterBenchmark((base + "/" + kImplNames[impl]).c_str(), BlitBenchmark, op, f, sprite,
                                         shape, impl);
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunBenchmarksWithRatios(argc, argv, {{"Add/", "pixman"}, {"Keyed-", "sdl"}});
}
