// FloatingNumbers: measuring and printing the number texts through the number font. Fading texts and negative
// damage numbers (with their red rim) go through one scratch surface kept for the whole run.
#include <cstdio>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/world/FloatingNumbers.h"

int FloatingNumbers::TextWidth(const char* text) const { return m_font ? m_font->TextWidth(text) : 0; }

int FloatingNumbers::LineHeight() const { return m_font ? m_font->LineHeight() : 0; }

// The alpha of a text: opaque for its first 10 game seconds, then down to 0 at the end of its life.
static int TextAlpha(const FloatingText& t) {
  if (t.age <= 10.0f)
    return 255;
  if (!(t.lifetime > 10.0f))
    return 0;
  const int a = 255 - (int)((t.age - 10.0f) * 255.0f / (t.lifetime - 10.0f));
  return a < 0 ? 0 : (a > 255 ? 255 : a);
}

void FloatingNumbers::DrawTexts(Surface& target, int viewX, int viewY, bool fadeTexts) {
  static Surface scratch;
  if (!m_font)
    return;
  for (int i = 0; i < m_texts.Count(); ++i) {
    const FloatingText& t = m_texts[i];
    char text[24];
    FormatValue(t, text, sizeof(text));
    const int sx = (int)t.x - viewX, sy = (int)t.y - viewY;
    const int alpha = fadeTexts ? TextAlpha(t) : 255;
    if (alpha == 255 && t.value >= 0) {
      m_font->DrawText(&target, sx, sy, 0, text);
      continue;
    }
    const int w = m_font->TextWidth(text) + 3, h = m_font->LineHeight() + 3;
    if (scratch.m_width < w || scratch.m_height < h) {
      if (!scratch.Create(w > scratch.m_width ? w : scratch.m_width, h > scratch.m_height ? h : scratch.m_height))
        continue;
    }
    scratch.SetClip(0, 0, w, h);
    scratch.Fill(kColourKey);
    m_font->DrawText(&scratch, 1, 1, 0, text);
    if (!t.fixed && t.value < 0) {
      // A red rim round the dark text pixels of a negative damage number.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint16_t& p = scratch.m_pixels[y * scratch.m_width + x];
          if (p != kColourKey)
            continue;
          bool nextToText = false;
          for (int dy = -1; dy <= 1 && !nextToText; ++dy)
            for (int dx = -1; dx <= 1 && !nextToText; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h)
                nextToText = scratch.m_pixels[ny * scratch.m_width + nx] == 0x0000;
            }
          if (nextToText)
            p = 0xF800;
        }
    }
    scratch.SetClip(0, 0, scratch.m_width, scratch.m_height);
    target.BlitAlphaKeyedRect(scratch, 0, 0, w, h, sx - 1, sy - 1, (uint8_t)alpha, kColourKey);
  }
}
