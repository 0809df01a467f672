// FloatingNumbers: short-lived battle annotations over the land: damage numbers that rise from a hit tank and
// fade, fixed signed numbers (a tracer's angle) and the circles that mark where a shot exploded.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"

class BitmapFont;
class Surface;

struct FloatingText {
  float x, y;                  // land pixels, top-left of the text
  int32_t value;
  float age;
  float lifetime;
  uint8_t fixed;               // 0 a rising damage number, 1 a fixed signed number
};

struct BlastCircle {
  int32_t x, y, radius;
  uint16_t colour;
  float age;
};

class FloatingNumbers {
public:
  FloatingNumbers();
  ~FloatingNumbers();

  void Setup(BitmapFont* font, float motionX, float motionY, int mode);
  void Clear();
  void AddNumber(float x, float y, int value, float left, float right, float lifetime);
  void AddSigned(int x, int y, int value, float left, float right, float lifetime);
  void AddCircle(int x, int y, int radius, uint16_t colour);
  void Update(float dt);
  void Draw(Surface& target, int viewX, int viewY, bool fadeTexts, bool filledCircles);

  static void FormatValue(const FloatingText& t, char* out, int size);  // "%d", or "+%d" for fixed values > 0

  BitmapFont* m_font;          // not owned
  GrowArray<FloatingText> m_texts;
  GrowArray<BlastCircle> m_circles;
  float m_motionX;
  float m_motionY;
  int32_t m_mode;

private:
  void DrawTexts(Surface& target, int viewX, int viewY, bool fadeTexts);
  int TextWidth(const char* text) const;
  int LineHeight() const;
  void Clamp(FloatingText& t, float left, float right) const;
};
