// Floating numbers: the signed format, the limits, motion and lifetimes of texts and blast circles.
#include <gtest/gtest.h>

#include <cstring>

#include "game/world/FloatingNumbers.h"

namespace {

TEST(FloatingNumbersTest, FixedNumbersCarryAPlusOnlyAboveZero) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{15, "+15"}, {0, "0"}, {-7, "-7"}};
  for (const auto& c : cases) {
    FloatingText t = {0, 0, c.value, 0, 100, 1};
    char out[24];
    FloatingNumbers::FormatValue(t, out, sizeof(out));
    EXPECT_STREQ(out, c.text);
  }
  FloatingText rising = {0, 0, 15, 0, 20, 0};
  char out[24];
  FloatingNumbers::FormatValue(rising, out, sizeof(out));
  EXPECT_STREQ(out, "15");
}

TEST(FloatingNumbersTest, LimitsMotionAndLifetimes) {
  FloatingNumbers f;
  f.Setup(nullptr, 0.0f, -0.6f, 0);
  f.AddNumber(0.0f, 50.0f, 30, 1.0f, 399.0f, 20.0f);
  EXPECT_FLOAT_EQ(f.m_texts[0].x, 1.0f);            // moved to the left limit
  f.AddSigned(200, 80, 45, 1.0f, 399.0f, 100.0f);
  f.Update(1.0f);
  EXPECT_FLOAT_EQ(f.m_texts[0].y, 49.4f);           // rising, once per call
  EXPECT_FLOAT_EQ(f.m_texts[1].y, 80.0f);           // fixed numbers stay
  f.Update(19.5f);
  ASSERT_EQ(f.m_texts.Count(), 1);                  // the damage number is gone after 20 game seconds
  EXPECT_EQ(f.m_texts[0].fixed, 1);
  f.AddCircle(10, 10, 5, 0xF800);
  f.Update(10.0f);
  EXPECT_EQ(f.m_circles.Count(), 1);                // at age 10 it is still there, fully transparent
  f.Update(0.01f);
  EXPECT_EQ(f.m_circles.Count(), 0);
  f.Clear();
  EXPECT_EQ(f.m_texts.Count(), 0);
}

}  // namespace
