// What follows from a new back buffer: g_screen views it, and the layout values and scales follow the width.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/app/Game.h"
#include "host/Host.h"

namespace {

// Feeds screen sizes into a Game and checks the layout numbers and scales that come out. Two tests
// go through OnFrameBufferReady, which takes the size and the pixel memory from Params(), so these
// are filled in before the call; the other writes the size fields itself and calls the metric and
// scale methods directly. g_screen is shared by the whole process, and therefore each test that
// attaches a buffer ends with Shutdown while that buffer is still alive.
TEST(ScreenMetrics, LayoutByScreenSize) {
  struct Case {
    int width, height;
    uint8_t hiRes;
    int hudHeight, menuOffsetX;
    float aimRadius, windSize;
    int shotMargin;
  } cases[] = {
      {176, 220, 0, 32, 0, 120.0f, 8.0f, 50},   {240, 320, 0, 32, 0, 175.0f, 8.0f, 50},
      {320, 240, 0, 16, 20, 175.0f, 8.0f, 50},  {480, 640, 1, 64, 20, 350.0f, 12.0f, 100},
      {640, 480, 1, 32, 50, 350.0f, 12.0f, 100}, {800, 480, 1, 32, 50, 350.0f, 12.0f, 100},
      {1024, 768, 1, 32, 162, 350.0f, 12.0f, 100},
  };
  host::SelectBackend(host::BackendKind::Headless);
  for (const Case& c : cases) {
    std::unique_ptr<Game> game(new Game);
    // The non-zero fill lets the check for pixel 0 prove that the screen was cleared. The vector
    // is declared after the game and so dies before it, which is why g_screen must have let go by
    // the end of the loop body.
    std::vector<uint16_t> buffer((size_t)c.width * c.height, 0x1234);
    game->Params().logicalWidth = c.width;
    game->Params().logicalHeight = c.height;
    game->Params().backBuffer = buffer.data();
    EXPECT_EQ(game->OnFrameBufferReady(), 0);
    EXPECT_EQ(g_screen.Pixels(), buffer.data());
    EXPECT_EQ(g_screen.Width(), c.width);
    EXPECT_EQ(buffer[0], 0) << "cleared to black";
    EXPECT_EQ(game->m_screenWidth, c.width);
    EXPECT_EQ(game->m_screenHeight, c.height);
    EXPECT_EQ(game->m_hiRes, c.hiRes) << c.width;
    EXPECT_EQ(game->m_hudHeight, c.hudHeight) << c.width;
    EXPECT_EQ(game->m_menuOffsetX, c.menuOffsetX) << c.width;
    EXPECT_FLOAT_EQ(game->m_aimRadius, c.aimRadius) << c.width;
    EXPECT_FLOAT_EQ(game->m_windSize, c.windSize) << c.width;
    EXPECT_EQ(game->m_shotMargin, c.shotMargin) << c.width;
    // The screen is foreign memory: the game lets go of it without freeing it.
    game->Shutdown();
    EXPECT_EQ(g_screen.Pixels(), nullptr);
  }
}

TEST(ScreenMetrics, ScalesFollowTheScreenAndTheSizeSettings) {
  struct Case {
    int width, height, playerSize, explosionSize;
    float tankScale, shotScale, trailScale, blastScale;
  } cases[] = {
      {480, 640, 1, 1, 0.8f, 1.7f, 1.2f, std::sqrt(480.0f * 640.0f) / 600.0f},
      {176, 220, 0, 3, 0.15f * 0.85f, 0.65f * 0.9f, 0.75f * 0.9f, 1.5f * std::sqrt(176.0f * 220.0f) / 600.0f},
      {1024, 768, 2, 0, 1.3f, 1.25f * 1.7f, 1.2f * 1.2f, 0.75f * std::sqrt(1024.0f * 768.0f) / 900.0f},
      // Out-of-range sizes from an old settings file stay inside the factor tables.
      {240, 320, 9, -4, 9 * 0.25f + 0.15f, 1.25f, 1.2f, 0.75f * std::sqrt(240.0f * 320.0f) / 600.0f},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Game> game(new Game);
    game->m_screenWidth = c.width;
    game->m_screenHeight = c.height;
    game->SetDisplayMetrics();
    // The row with sizes 9 and -4 shows where the limits apply: shots and trails use the factors
    // of size 2 (1.25 and 1.2) and the blast that of size 0 (0.75), while the tank scale takes the
    // 9 as it is, 9 x 0.25 + 0.15 = 2.4.
    game->m_playerSize = c.playerSize;
    game->m_explosionSize = c.explosionSize;
    game->UpdateExplosionScale();
    game->UpdateShotScales();
    EXPECT_NEAR(game->m_tankScale, c.tankScale, 1e-5f) << c.width;
    EXPECT_NEAR(game->m_shotScale, c.shotScale, 1e-5f) << c.width;
    EXPECT_NEAR(game->m_trailScale, c.trailScale, 1e-5f) << c.width;
    EXPECT_NEAR(game->m_blastScale, c.blastScale, 1e-5f) << c.width;
  }
}

TEST(ScreenMetrics, TurningTheScreenInTheGameMenuLaysTheLandOutAgain) {
  host::SelectBackend(host::BackendKind::Headless);
  std::unique_ptr<Game> game(new Game);
  std::vector<uint16_t> buffer(320 * 240, 0);
  game->Params().logicalWidth = 320;
  game->Params().logicalHeight = 240;
  game->Params().backBuffer = buffer.data();
  // State, land size and seed are set before the buffer is announced because the land is laid out
  // again inside OnFrameBufferReady. Size index 2 on a screen 320 wide gives 960 columns.
  game->m_state = StateGameMenu;
  game->m_landSize = 2;
  game->m_landSeed = 1234;
  EXPECT_EQ(game->OnFrameBufferReady(), 0);
  EXPECT_EQ(game->m_landWidth, 3 * 320);   // "3x" of the new width
  EXPECT_EQ(game->m_landSeed, 1234);       // the same land, not a new one
  game->Shutdown();
}

}  // namespace
