// Weak bodies of the calls the battle simulation makes into systems that other parts of the game build
// (particles, effects, beams, crates, camera, land drawing and set-up, tank movement, battle flow, the computer
// player, sound, images and the network). Each owner replaces one with a strong definition in its own file; until
// then the simulation runs without that system, in the same order of calls.
#include "engine/core/Random.h"
#include "engine/graphics/ImageLoader.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

#define KB_HOOK __attribute__((weak))

KB_HOOK void Game::ShotExhaust(float, Shot*, WeaponDef*) {}
KB_HOOK void Game::StartExplosionVisuals(const Vector2&, WeaponDef*) {}
// A rising damage number near the tank.
KB_HOOK void Game::ShowDamageNumber(float x, float y, int value) {
  const float dx = (float)(Rand() % 40 - 20);
  const float dy = (float)(Rand() % 24 - 12);
  m_floatingNumbers.AddNumber(x + dx, y + dy, value, 1.0f, (float)(m_landscape.LandWidth() - 1), 20.0f);
}
KB_HOOK void Game::FireBeam(Shot*, Surface*, int, int, float, float, float, float, bool) {}
KB_HOOK void Game::LayMine(int, int, int) {}
KB_HOOK void Game::DropCrate() {}
KB_HOOK int Game::CountFieldCrates() { return 0; }
KB_HOOK void Game::RemoveCratesInBlast(int, int, float) {}
KB_HOOK void Game::UpdateCrates(float) {}
KB_HOOK void Game::AddCraterSmoke(int, int, float, float) {}
KB_HOOK void Game::EmitMuzzleFlare(Tank*) {}
KB_HOOK void Game::EmitMuzzleSmoke(Tank*, float) {}
KB_HOOK void Game::UpdateCamera(float) {}
KB_HOOK void Game::FollowShots() {}
KB_HOOK void Game::DrawLand() {}
KB_HOOK void Game::DrawVictoryFlags() {}
KB_HOOK void Game::UpdateWeatherSection(float) {}
KB_HOOK void Game::UpdateBattleParticles(float) {}
KB_HOOK void Game::UpdateExplosionEffects(float) {}
KB_HOOK void Game::UpdateBattleFlow(float, float) {}
// Tanks of human players that are not destroyed.
KB_HOOK int Game::CountLivingHumans() {
  int n = 0;
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_level == 0 && !m_tanks[i]->m_dead)
      ++n;
  return n;
}
KB_HOOK bool Game::SetupLandscape(int, bool) { return false; }
KB_HOOK void Game::ShapeTitleLand() {
  const int H = m_landscape.LandHeight();
  m_landscape.Generate(2 * H / 5, 5 * H / 6, H / 5);
}
KB_HOOK void Game::SetupWeatherParticles() { m_landscape.ReleaseLayers(g_imageCache); }
KB_HOOK bool Game::JetFlight(float, Tank*, Vector2* acceleration, bool* jetting) {
  *acceleration = Vector2(0.0f, 0.0f);
  *jetting = false;
  return false;
}
// Drives at 4 pixels per game-time unit; one drive per move-range item.
KB_HOOK int Game::MoveTank(Tank* tank, float distance) {
  const Vector2 v(distance < 0.0f ? -4.0f : 4.0f, 0.0f);
  const float time = (distance < 0.0f ? -distance : distance) / 4.0f;
  if (tank && !tank->StartMove(m_landscape, v, time))
    WorldSound("click.wav", false);
  m_moveRange = 0.0f;
  m_movedThisTurn = 1;
  return 1;
}
KB_HOOK void Game::ClearBattleParticles() {}
KB_HOOK void Game::AiTurn() {}
KB_HOOK bool Game::AiRelocate() { return false; }
KB_HOOK void Game::AutoBuy(Tank*) {}
KB_HOOK bool Game::PredictLanding(Tank*, Vector2*) { return false; }
KB_HOOK void Game::PredictShotPath(Tank*, GrowArray<Vector2>&) {}
KB_HOOK Surface* Game::WorldImage(const char* path) {
  Surface* image = nullptr;
  return AcquireImage(path, &image) ? image : nullptr;
}
