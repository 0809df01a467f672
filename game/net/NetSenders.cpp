// Game's senders of network messages: each builds one message into the send buffer and hands it to SendNetMessage;
// and the battle world's network calls, which say when the server tells its clients what happened.
#include <enet/enet.h>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/world/Crate.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

void Game::SendEmptyMessage(int type, _ENetPeer* peer) {
  const int n = WriteEmptyMessage(type);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
}

void Game::SendTankCommand(Tank* tank, int type, uint32_t argument, int weaponIndex) {
  const int n = WriteTankCommand(tank, type, weaponIndex, argument);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, nullptr);
}

void Game::SendSettings(_ENetPeer* peer) {
  const int n = WriteSettings();
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
}

void Game::SendLandscape(int type, _ENetPeer* peer) {
  const int n = WriteLandscape(type);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
}

void Game::SendTank(Tank* tank, int type, int argument, _ENetPeer* peer) {
  const int n = WriteTank(tank, type, argument);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
}

// To the tank's own client; the tanks of the server's device and the computers' go to everybody.
void Game::SendTankWeapons(Tank* tank) {
  const int n = WriteTankWeapons(tank);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, tank->m_peer);
}

void Game::SendJoinRequest(const char* name, const char* model) {
  const int n = WriteJoinRequest(name, model);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, nullptr);
}

void Game::SendCrateEvent(int operation, int kind, int value, int crateId, float x, float y, _ENetPeer* peer) {
  const int n = WriteCrateEvent(operation, kind, value, crateId, x, y);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
}

void Game::SendTankUpdate(Tank* tank) {
  const int n = WriteTankUpdate(tank);
  if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, nullptr);
}

// ---- the battle world's calls

void Game::NetFireShot(Tank* tank, WeaponDef* weapon) {
  if (m_networkGame && m_isServer && tank && weapon)
    SendTankCommand(tank, PacketFireShot, 0, weapon->m_index);
}

// The end of a turn: the land, the match values, every tank and its weapons. The whole land goes, not only the
// columns the server's own record calls changed: a client's shots carve with its own random numbers, and the
// server's land is the truth for every column.
void Game::NetTurnUpdate() {
  if (!m_networkGame || !m_isServer)
    return;
  m_landscape.m_sentHeights.Free();
  SendLandscape(PacketUpdateLandscape, nullptr);
  SendSettings(nullptr);
  for (int i = 0; i < m_tanks.Count(); ++i)
    SendTank(m_tanks[i], PacketUpdatePlayer, 0, nullptr);
  for (int i = 0; i < m_tanks.Count(); ++i)
    SendTankWeapons(m_tanks[i]);
  WriteTurnDigest(m_shotNumber);
}

void Game::NetSendTank(Tank* tank) {
  if (m_networkGame && m_isServer && tank)
    SendTank(tank, PacketUpdatePlayer, 0, nullptr);
}

void Game::NetSendSettings() {
  if (m_networkGame && m_isServer)
    SendSettings(nullptr);
}

// A client's fire: the local tank's aim and selected weapon go to the server, which decides.
void Game::NetSendFire(Tank* tank) {
  if (m_networkGame && !m_isServer && tank && tank == m_localTank)
    SendTankCommand(tank, ServerFire, 0, 0);
}

void Game::NetAnnounce(const char* text) { Announce("%s", text); }

void Game::NetRetireTeam(Tank* tank) { RetireTeam(tank); }

void Game::NetCrateEvent(int operation, const Crate& crate) {
  if (m_networkGame && m_isServer)
    SendCrateEvent(operation, crate.kind, crate.value, crate.id, crate.x, crate.y, nullptr);
}

void Game::NetSendTankWeapons(Tank* tank) {
  if (m_networkGame && m_isServer && tank)
    SendTankWeapons(tank);
}

void Game::NetSendJetState(Tank* tank) {
  if (m_networkGame && tank)
    SendTankUpdate(tank);
}
