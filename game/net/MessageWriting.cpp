// Game's message writers: each gathers what a message carries from the game and builds it into m_sendBuffer.
#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/world/Tank.h"

namespace {

// Copies the game's members one by one into the plain record; the wire order is decided by
// VisitMatchSettings, not by the order here.
MatchSettings GatherMatchSettings(const Game& g) {
  MatchSettings s = {};
  s.currentTankId = g.m_currentTankId;
  // Normalised to 0 or 1, the only values ReadMatchSettings accepts.
  s.battleOver = g.m_battleOver ? 1 : 0;
  s.roundNumber = g.m_roundNumber;
  s.battleNumber = g.m_battleNumber;
  s.shotNumber = g.m_shotNumber;
  s.movedThisTurn = g.m_movedThisTurn;
  s.turnTimer = g.m_turnTimer;
  s.shotTime = g.m_shotTime;
  s.statTime = g.m_statTime;
  s.gameType = g.m_gameType;
  s.shotPhase = g.m_shotPhase;
  s.kickback = g.m_kickback;
  s.moveRange = g.m_moveRange;
  s.matchMinPlayers = g.m_matchMinPlayers;
  s.matchMaxPlayers = g.m_matchMaxPlayers;
  s.rounds = g.m_rounds;
  s.battles = g.m_battles;
  s.startCountdown = g.m_startCountdown;
  s.blastScale = g.m_blastScale;
  s.shotScale = g.m_shotScale;
  s.trailScale = g.m_trailScale;
  s.speedScale = g.m_speedScale;
  s.tankScale = g.m_tankScale;
  s.gravity = g.m_gravity;
  s.updateScale = g.m_updateScale;
  return s;
}

}  // namespace

int Game::WriteEmptyMessage(int type) { return BuildEmptyMessage(&m_sendBuffer, type); }

int Game::WriteTankCommand(Tank* tank, int type, int weaponIndex, uint32_t argument) {
  // Without a tank there is nothing to build, and the result is 0, the same as for a message that
  // can't be built.
  return tank ? BuildTankCommand(&m_sendBuffer, MakeTankCommand(*tank, type, weaponIndex, argument)) : 0;
}

int Game::WriteSettings() {
  // m_currentTank is an index into m_tanks, while the message carries the tank's id. The id has to
  // be refreshed before GatherMatchSettings reads it; with an index out of range or an empty slot
  // the previous id is sent.
  if (m_currentTank >= 0 && m_currentTank < m_tanks.Count() && m_tanks[m_currentTank])
    m_currentTankId = (int32_t)m_tanks[m_currentTank]->m_id;
  return BuildMatchSettings(&m_sendBuffer, GatherMatchSettings(*this));
}

int Game::WriteLandscape(int type) {
  const Landscape& land = m_landscape;
  const int W = land.m_heights.Count();
  LandscapeRecord head = {};
  head.type = (uint16_t)type;
  head.width = (uint16_t)land.LandWidth();
  head.height = (uint16_t)land.LandHeight();
  head.topLimit = (uint16_t)land.m_topLimit;
  head.background = (uint16_t)land.m_backgroundNumber;
  // A whole land goes out with all W heights and returns before ChangedColumns is asked, so first
  // and last stay 0.
  if (type == PacketInitLandscape)
    return BuildLandscape(&m_sendBuffer, head, land.m_heights.Data(), W);
  if (type != PacketUpdateLandscape)
    return 0;
  m_landscape.ChangedColumns(&head.first, &head.last);
  // first > last means there is no changed column to send. The check on last keeps the pointer and
  // count below inside the heights array.
  if (head.first > head.last || head.last >= W)
    return 0;
  // BuildLandscape expects only the carried columns, so the pointer starts at the first one: for
  // columns 10 to 14 it gets Data() + 10 and a count of 5.
  return BuildLandscape(&m_sendBuffer, head, land.m_heights.Data() + head.first, head.last - head.first + 1);
}

int Game::WriteTank(Tank* tank, int type, int argument) {
  return tank ? BuildTankRecord(&m_sendBuffer, MakeTankRecord(*tank, type, argument)) : 0;
}

int Game::WriteTankWeapons(Tank* tank) { return tank ? BuildTankWeapons(&m_sendBuffer, *tank) : 0; }

int Game::WriteJoinRequest(const char* name, const char* model) {
  // The password comes from the game's own setting rather than from the caller.
  return BuildJoinRequest(&m_sendBuffer, name, model, m_serverPassword.c_str());
}

int Game::WriteCrateEvent(int operation, int kind, int value, int crateId, float x, float y) {
  // The explicit casts narrow the ints to the record's 16-bit fields; the values must stand in the
  // order CrateEventRecord declares them.
  const CrateEventRecord r = {(uint16_t)operation, (uint16_t)kind, (uint16_t)value, (uint16_t)crateId, x, y};
  return BuildCrateEvent(&m_sendBuffer, r);
}

int Game::WriteTankUpdate(Tank* tank) {
  return tank ? BuildTankUpdate(&m_sendBuffer, MakeTankUpdate(*tank, m_jetKeys)) : 0;
}

// Null or overlong text needs no check here, as BuildChat sends null as an empty line and cuts
// long text.
int Game::WriteChat(uint16_t senderId, const char* text) { return BuildChat(&m_sendBuffer, senderId, text); }
