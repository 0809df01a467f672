// Weather: the refill of rain and snow, and the drawing limits of drops and streaks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/Surface.h"
#include "game/world/Weather.h"

TEST(WeatherTest, EmptySkyFillsItsWholeHeightThenRainStartsAtTheTop) {
  SRand(77);
  Weather w;
  w.SetBounds(2, 2, 200, 100);
  w.Set(WeatherRain, 300);
  w.Update(0.0f, 0.0f, false);
  ASSERT_EQ(w.Count(), 300);
  float lowest = 0;
  for (int i = 0; i < w.Count(); ++i)
    lowest = w.At(i).y > lowest ? w.At(i).y : lowest;
  EXPECT_GT(lowest, 50.0f);
  for (int i = 0; i < 100; ++i) {
    int k = 0;
    w.RemoveAt(k);
  }
  w.Update(0.5f, 0.0f, false);
  ASSERT_EQ(w.Count(), 300);
  for (int i = 200; i < 300; ++i) {
    EXPECT_EQ(w.At(i).y, 2.0f);
    EXPECT_EQ(w.At(i).life, 1000.0f);
    EXPECT_GE(w.At(i).vy, 30.0f);
    EXPECT_GE(w.At(i).vx, 0.5f);      // wind x 5 - 2 at least
  }
}

TEST(WeatherTest, SnowIsReseededAnywhereAndKindZeroAddsNothing) {
  SRand(5);
  Weather none;
  none.SetBounds(2, 2, 200, 100);
  none.Update(0.0f, 0.0f, true);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.m_amount, 100);

  Weather snow;
  snow.SetBounds(2, 2, 200, 100);
  snow.Set(WeatherSnow, 50);
  snow.AddParticle(10, 10, 0, 0, 0, 1000, 0);   // the sky is not empty
  snow.Update(0.0f, 0.0f, false);
  ASSERT_EQ(snow.Count(), 50);
  int below = 0;
  for (int i = 1; i < 50; ++i)
    below += snow.At(i).y > 20.0f;
  EXPECT_GT(below, 20);
}

TEST(WeatherTest, DropsNearTheEdgeAreNotDrawnAndStreaksStayOnTheTarget) {
  // The target views the middle rows of a larger block, so a write past its rows would show in the guard rows.
  const int w = 8, h = 8;
  std::vector<uint16_t> block(w * (h + 4), 0x1111);
  Surface target;
  target.Attach(block.data() + 2 * w, w, h);
  for (int i = 0; i < w * h; ++i)
    block[2 * w + i] = 0;
  Weather rain;
  rain.SetBounds(0, 0, 100, 100);
  rain.Set(WeatherRain, 0);
  rain.AddParticle(3, 1, 0, 0, 0x0841, 1000, 0);      // top drawable row: the streak reaches row -1
  rain.AddParticle(5, h - 2, 0, 0, 0x0841, 1000, 0);  // bottom drawable row: the streak reaches row h
  rain.AddParticle(0, 4, 0, 0, 0x0841, 1000, 0);      // column 0: not drawn
  rain.AddParticle(w - 1, 4, 0, 0, 0x0841, 1000, 0);  // last column: not drawn
  rain.Draw(target, 0, 0);
  for (int i = 0; i < 2 * w; ++i) {
    EXPECT_EQ(block[i], 0x1111) << "above " << i;
    EXPECT_EQ(block[(h + 2) * w + i], 0x1111) << "below " << i;
  }
  EXPECT_EQ(target.GetPixel(3, 0), 0x0841);
  EXPECT_EQ(target.GetPixel(3, 3), 0x0841 * 2);        // the head gets the colour twice
  EXPECT_EQ(target.GetPixel(5, h - 1), 0x0841);
  EXPECT_EQ(target.GetPixel(5, h - 4), 0x0841);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(target.GetPixel(0, y), 0);
    EXPECT_EQ(target.GetPixel(w - 1, y), 0);
  }
  target.Detach();
}

TEST(WeatherTest, SnowFlakeAddsItsFixedShades) {
  Surface target;
  ASSERT_EQ(target.Create(6, 6), 1);
  target.Fill(0);
  Weather snow;
  snow.SetBounds(0, 0, 100, 100);
  snow.Set(WeatherSnow, 0);
  snow.AddParticle(3, 3, 0, 0, 0, 1000, 0);
  snow.Draw(target, 0, 0);
  EXPECT_EQ(target.GetPixel(3, 3), (7 << 11) | (15 << 5) | 7);
  EXPECT_EQ(target.GetPixel(2, 4), (5 << 11) | (10 << 5) | 5);
  EXPECT_EQ(target.GetPixel(4, 3), 0);
}
