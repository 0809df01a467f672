// Fuzzes the run-list form against the plain blits: a picture from the input is encoded with a key, and every
// run-list blit under a clip and a source rectangle from the input must draw exactly what the keyed plain blit
// draws; the encoded list must have the size it reports.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/Surface.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    int Byte() { return n ? (--n, *p++) : 0; }
    int Signed() { return (int8_t)Byte(); }
};

bool Same(const Surface& a, const Surface& b) {
    return memcmp(a.m_pixels, b.m_pixels, (size_t)a.Width() * a.Height() * 2) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    const int w = 1 + r.Byte() % 40, h = 1 + r.Byte() % 40;
    const uint16_t key = (uint16_t)(r.Byte() % 4);  // a small key, so pictures from bytes hold it often
    Surface plain, runs;
    plain.Create(w, h);
    for (int i = 0; i < w * h; ++i)
        plain.m_pixels[i] = (uint16_t)(r.Byte() % 6);
    runs.Copy(plain);
    if (!runs.EncodeRle(key, 0))
        return 0;
    if (runs.RunListSize() == 0 || runs.m_runList[runs.RunListSize() - 1] != 0)
        abort();
    const int sx = r.Signed(), sy = r.Signed(), sw = r.Byte() % 64, sh = r.Byte() % 64, dx = r.Signed(),
              dy = r.Signed();
    const uint8_t alpha = (uint8_t)r.Byte();
    Surface want, got;
    want.Create(48, 48);
    got.Create(48, 48);
    want.Fill(0x7777);
    got.Fill(0x7777);
    const int cx = r.Byte() % 48, cy = r.Byte() % 48;
    want.SetClip(cx, cy, cx + r.Byte() % 48, cy + r.Byte() % 48);
    got.SetClip(want.m_clipX0, want.m_clipY0, want.m_clipX1, want.m_clipY1);
    want.BlitAlphaKeyedRect(plain, sx, sy, sw, sh, dx, dy, alpha, key);
    got.BlitRunsAlphaRect(runs, sx, sy, sw, sh, dx, dy, alpha);
    if (!Same(want, got))
        abort();
    // A view of some rows draws what the same rows of the whole list draw.
    Surface view;
    const int first = r.Byte() % h;
    if (view.MakeView(runs, first, r.Byte() % h + 1)) {
        Surface a, b;
        a.Create(48, 48);
        b.Create(48, 48);
        a.Fill(0);
        b.Fill(0);
        a.BlitRunsAlphaRect(runs, 0, first, w, view.Height(), dx, dy, 255);
        b.BlitRunsAlpha(view, dx, dy, 255);
        view.Detach();
        if (!Same(a, b))
            abort();
    }
    return 0;
}
