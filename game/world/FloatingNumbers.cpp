// FloatingNumbers: adding, ageing and drawing the damage numbers, signed numbers and blast circles.
#include "game/world/FloatingNumbers.h"

#include <cstdio>

#include "engine/graphics/Surface.h"

// Until Setup gives a font, texts measure 0 wide and are not drawn, though circles still are.
FloatingNumbers::FloatingNumbers() : m_font(nullptr), m_motionX(0.0f), m_motionY(0.0f), m_mode(0) {}

FloatingNumbers::~FloatingNumbers() {}

// Existing texts are dropped too, as they were placed using the old font's measurements.
void FloatingNumbers::Setup(BitmapFont* font, float motionX, float motionY, int mode) {
  m_font = font;
  m_motionX = motionX;
  m_motionY = motionY;
  m_mode = mode;
  Clear();
}

void FloatingNumbers::Clear() {
  m_texts.Free();
  m_circles.Free();
}

// A fixed 7 prints as "+7", while a fixed 0 and a rising 7 get no sign.
void FloatingNumbers::FormatValue(const FloatingText& t, char* out, int size) {
  snprintf(out, (size_t)size, (t.fixed && t.value > 0) ? "+%d" : "%d", t.value);
}

// Keeps a text inside [left, right - 1].
void FloatingNumbers::Clamp(FloatingText& t, float left, float right) const {
  char text[24];
  FormatValue(t, text, sizeof(text));
  const float w = (float)TextWidth(text);
  // The right edge is checked last and so wins: a text wider than the range ends up left of the
  // left limit. With right = 799 and a width of 30, x is at most 768.
  if (t.x < left)
    t.x = left;
  if (t.x + w > right - 1.0f)
    t.x = right - 1.0f - w;
}

void FloatingNumbers::AddNumber(float x, float y, int value, float left, float right, float lifetime) {
  FloatingText t = {x, y, value, 0.0f, lifetime, 0};
  Clamp(t, left, right);
  m_texts.Append(t);
}

void FloatingNumbers::AddSigned(int x, int y, int value, float left, float right, float lifetime) {
  // The point given is the text's centre. x starts at 0 because the value and the fixed flag must
  // be set before the text can be formatted and measured.
  FloatingText t = {0.0f, (float)(y - LineHeight() / 2), value, 0.0f, lifetime, 1};
  char text[24];
  FormatValue(t, text, sizeof(text));
  t.x = (float)(x - TextWidth(text) / 2);
  Clamp(t, left, right);
  m_texts.Append(t);
}

void FloatingNumbers::AddCircle(int x, int y, int radius, uint16_t colour) {
  BlastCircle c = {x, y, radius, colour, 0.0f};
  m_circles.Append(c);
}

// Rising numbers move by the motion once per call, not scaled by dt.
void FloatingNumbers::Update(float dt) {
  for (int i = 0; i < m_texts.Count(); ++i) {
    FloatingText& t = m_texts[i];
    t.age += dt;
    if (t.age > t.lifetime) {
      m_texts.RemoveAtSwap(i);
      continue;
    }
    // Fixed texts age like the others but keep their place.
    if (!t.fixed) {
      t.x += m_motionX;
      t.y += m_motionY;
    }
  }
  for (int i = 0; i < m_circles.Count(); ++i) {
    m_circles[i].age += dt;
    // The limit matches the fade in Draw, where alpha reaches 0 at age 10.
    if (m_circles[i].age > 10.0f)
      m_circles.RemoveAtSwap(i);
  }
}

// ================
// FloatingNumbers::Draw
// ================
void FloatingNumbers::Draw(Surface& target, int viewX, int viewY, bool fadeTexts, bool filledCircles) {
  // Circles go first so that the texts lie over them.
  for (int i = 0; i < m_circles.Count(); ++i) {
    const BlastCircle& c = m_circles[i];
    // Alpha falls by 25.5 per unit of age: age 4 gives 255 - 102 = 153.
    const uint8_t alpha = (uint8_t)((255 - (int)(c.age * 25.5f)) & 255);
    // Filled circles are white; only outlines use the stored colour.
    if (filledCircles)
      target.FillCircle(c.x - viewX, c.y - viewY, c.radius, 0xFFFF, alpha);
    else
      target.CircleAlpha(c.x - viewX, c.y - viewY, c.radius, c.colour, alpha);
  }
  DrawTexts(target, viewX, viewY, fadeTexts);
}
