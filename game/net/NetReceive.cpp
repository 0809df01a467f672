// The receive side of network play. Every message is read whole by its reader before anything changes; a refused
// message is dropped and counted. The server is the authority: a client's message acts only on the tanks of the peer
// it came from, and only in the state and the turn where it may; a client takes only what its server sends, as the
// truth over its own results.
#include <enet/enet.h>

#include <cmath>
#include <cstring>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/net/NetPeerRecord.h"
#include "game/world/Crate.h"
#include "game/world/Shot.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

// Turns each received message into a change of the game or a refusal. ReceivePacket is the entry:
// on a client it hands the bytes to ApplyServerMessage; on a server it charges them to the peer's
// NetPeerRecord and hands them to ApplyClientMessage, whose result ends or lengthens the run of
// refusals. A peer has to get through AcceptJoin before its other messages count, and that call
// ties a tank to the peer for PeerTank to check later. On a client, match settings open a turn
// digest in m_digestShot, and the tank records that follow complete it.
const float kMaxJetStep = 48.0f;   // the farthest a flying tank may move between two updates, in land pixels
// AcceptJoin puts this in the argument of the newcomer's own tank record and 0 in the others; the
// client makes the marked tank its m_localTank.
const uint16_t kOwnTankArgument = 1;

bool IsServerType(int type) { return type >= PacketConnect && type <= PacketCreateItem; }
bool IsClientType(int type) { return type >= ServerJoin && type <= ServerChat; }

// fmod keeps the sign of its input, so a negative remainder needs one more turn: 725 gives 5, and
// -30 stays -30 and becomes 330.
float WrapAngle(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

// Gives the first slot holding the weapon, so duplicates resolve to the lowest one, and -1 when
// the tank has none. Empty slots are skipped.
int InventoryIndexOf(const Tank* tank, int weaponIndex) {
  for (int i = 0; i < tank->m_inventory.Count(); ++i)
    if (tank->m_inventory[i] && tank->m_inventory[i]->m_index == weaponIndex)
      return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::ReceivePacket: the peer's traffic is weighed before the message is read; a flood or a run of refused
// messages cuts the peer off.
void Game::ReceivePacket(_ENetPeer* peer, const uint8_t* data, size_t length) {
  if (!m_networkGame)
    return;
  // A client keeps no traffic record of its server: a refused message is only counted, and so is
  // one from any peer other than m_serverPeer.
  if (!m_isServer) {
    if (peer != m_serverPeer || !ApplyServerMessage(data, length))
      ++m_refusedMessages;
    return;
  }
  NetPeerRecord* record = PeerRecord(peer);
  if (!record) {
    ++m_refusedMessages;
    return;
  }
  const uint32_t now = enet_time_get();
  // The unsigned difference stays right when ENet's clock wraps: from 4294967096 to 200 it gives
  // 400. A new second starts with the first message after the old one ran out, not on a fixed
  // beat.
  if (now - record->windowStart >= 1000) {
    record->windowStart = now;
    record->messages = 0;
    record->bytes = 0;
  }
  // Counted before the message is judged, so refused ones use up the allowance too. The 120th
  // message in a second still passes and the 121st cuts the peer off.
  record->messages += 1;
  record->bytes += (uint32_t)length;
  if (record->messages > kPeerMessagesPerSecond || record->bytes > kPeerBytesPerSecond) {
    DropPeer(peer);
    return;
  }
  if (ApplyClientMessage(peer, data, length)) {
    // The record is looked up again because an accepted leave has run LoseClient in the meantime,
    // so the pointer from before the call can't be relied on.
    if (NetPeerRecord* r = PeerRecord(peer))
      r->refused = 0;
    return;
  }
  ++m_refusedMessages;
  record = PeerRecord(peer);   // a refused leave has already dropped it
  if (record && ++record->refused >= kPeerRefusedInARow)
    DropPeer(peer);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::PeerTank: a tank id means something from a client only when the tank is that client's own.
Tank* Game::PeerTank(_ENetPeer* peer, uint32_t tankId) {
  Tank* tank = FindTankById(tankId);
  // The test of peer matters by itself: without it a null peer would match every tank whose m_peer
  // is null.
  return (tank && peer && tank->m_peer == peer) ? tank : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::NextTankId: ids go up for the whole match, so a message about a tank that left never reaches a newcomer.
uint32_t Game::NextTankId() {
  // The counter is first lifted to the highest id in play, since tanks may have got ids elsewhere.
  // With m_lastTankId at 9 and a highest live id of 7 the next is 10; with a live id of 12 it is
  // 13.
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_id > m_lastTankId)
      m_lastTankId = m_tanks[i]->m_id;
  ++m_lastTankId;
  if (m_lastTankId > 0xFFFF)   // ids travel in 16 bits; after 65535 joins take the lowest free id
    for (m_lastTankId = 1; IsTankIdUsed(m_lastTankId); ++m_lastTankId) {}
  return m_lastTankId;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::RemoveTankAt: nothing keeps pointing at a tank once it is gone.
void Game::RemoveTankAt(int index) {
  // An index out of range is ignored, so the -1 of a failed search does no harm here.
  if (index < 0 || index >= m_tanks.Count())
    return;
  Tank* tank = m_tanks[index];
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_lastAttacker == tank)
      m_tanks[i]->m_lastAttacker = nullptr;
  for (int i = 0; i < m_shots.Count(); ++i) {
    if (m_shots[i]->m_owner == tank) {
      delete m_shots[i];
      m_shots.RemoveAtSwap(i);
    }
  }
  // Fallout outlives its owner: the entry stays in the land and only loses the pointer.
  for (int i = 0; i < m_landscape.m_fallout.Count(); ++i)
    if (m_landscape.m_fallout[i].owner == tank)
      m_landscape.m_fallout[i].owner = nullptr;
  if (m_localTank == tank) m_localTank = nullptr;
  if (m_firingTank == tank) m_firingTank = nullptr;
  if (m_winner == tank) m_winner = nullptr;
  // The current tank is taken as a pointer before the list shifts, because m_currentTank is an
  // index and would name another tank after the removal.
  Tank* current = CurrentTank();
  m_tanks.RemoveRange(index, 1);
  // When the current tank itself goes, the next one has slid into its index: of four tanks,
  // removing 1 leaves 1 % 3 = 1, and removing the last leaves 3 % 3 = 0, the first. An empty list
  // gives -1.
  if (current == tank)
    m_currentTank = m_tanks.Count() ? index % m_tanks.Count() : -1;
  else if (current)
    m_currentTank = m_tanks.Find(current);
  delete tank;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AcceptJoin: a password set on the server must match; the tank gets a fresh id and belongs to the peer.
bool Game::AcceptJoin(_ENetPeer* peer, const uint8_t* data, size_t length) {
  JoinRequestRecord join;
  NetPeerRecord* record = PeerRecord(peer);
  // A connection joins once: a second request finds joined set and is refused.
  if (!record || record->joined || !ReadJoinRequest(data, length, &join))
    return false;
  if (!m_serverPassword.IsEmpty() && !(m_serverPassword == join.password)) {
    LogPrintf("Refused a join from %x:%u: wrong password.\n", peer->address.host, peer->address.port);
    // The reason goes out before the quit message because the client leaves for the server list on
    // the quit. enet_peer_disconnect_later lets both queued messages go before the connection
    // closes.
    const int n = WriteChat(0, "Wrong password.");
    if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
    SendEmptyMessage(PacketServerQuit, peer);
    record->joined = 1;   // nothing more is taken from it
    enet_peer_disconnect_later(peer, 0);
    // True although the join failed: the request was well formed and has been answered, so it
    // doesn't add to the peer's run of refusals.
    return true;
  }
  int seats = 0;
  // Only tanks of level 0 that are not TankGone take a seat. InterceptServerQuery counts players
  // by the same test, so the server list and this limit agree.
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_level == 0 && m_tanks[i]->m_state != TankGone)
      ++seats;
  if (seats >= m_maxPlayers) {
    const int n = WriteChat(0, "The server is full.");
    if (n > 0) SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, peer);
    SendEmptyMessage(PacketServerQuit, peer);
    record->joined = 1;
    enet_peer_disconnect_later(peer, 0);
    return true;
  }
  // Cleaned before CreateTank, so the tank never carries the raw text. A name that comes out empty
  // gets a default below.
  SanitizeText(join.name);
  SanitizeText(join.model);
  Tank* tank = CreateTank(FreeTeamNumber(), 0, join.name, join.model, NextTankId());
  // joined is still 0 here, so the peer may ask again on the same connection.
  if (!tank)
    return false;
  if (tank->m_name.IsEmpty())
    DefaultTankName(tank);
  tank->m_peer = peer;
  tank->m_state = TankWaiting;
  record->joined = 1;
  LogPrintf("%s joined from %x:%u as tank %u.\n", tank->m_name.c_str(), peer->address.host, peer->address.port,
            tank->m_id);
  // The newcomer learns the match and every tank, its own marked; the others learn the newcomer.
  SendSettings(peer);
  if (m_state == StateBattle || m_state == StateGameMenu)
    SendLandscape(PacketInitLandscape, peer);
  for (int i = 0; i < m_tanks.Count(); ++i)
    SendTank(m_tanks[i], PacketInitPlayer, m_tanks[i] == tank ? kOwnTankArgument : 0, peer);
  // The newcomer is left out because the loop above has already sent it its own tank, with the
  // mark.
  for (int i = 0; i < m_peerRecords.Count(); ++i)
    if (m_peerRecords[i]->peer != peer && m_peerRecords[i]->joined)
      SendTank(tank, PacketInitPlayer, 0, m_peerRecords[i]->peer);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ApplyClientMessage: the server's answer to one client message. False when refused.
bool Game::ApplyClientMessage(_ENetPeer* peer, const uint8_t* data, size_t length) {
  PacketHeader h;
  if (!ReadPacketHeader(data, length, &h) || !IsClientType(h.type))
    return false;
  // Join is handled ahead of the joined test, as it is the one message a peer may send before it
  // has joined.
  if (h.type == ServerJoin)
    return AcceptJoin(peer, data, length);
  NetPeerRecord* record = PeerRecord(peer);
  if (!record || !record->joined)
    return false;
  const bool battle = m_state == StateBattle;
  const NetLimits limits = {m_weapons.Count(), m_landscape.LandWidth()};

  switch (h.type) {
    case ServerReady: {
      int type;
      if (!ReadEmptyMessage(data, length, &type))
        return false;
      record->ready = 1;
      return true;
    }
    case ServerChat: {
      ChatRecord chat;
      if (!ReadChat(data, length, &chat))
        return false;
      // The line is the peer's own tank's, whatever sender it names.
      Tank* own = nullptr;
      for (int i = 0; i < m_tanks.Count() && !own; ++i)
        if (m_tanks[i]->m_peer == peer)
          own = m_tanks[i];
      if (!own)
        return false;
      SendChat(chat.text, (uint16_t)own->m_id, peer);
      return true;
    }
    case ServerUpdate: {
      TankUpdateRecord u;
      if (!ReadTankUpdate(data, length, &u))
        return false;
      Tank* tank = PeerTank(peer, u.tankId);
      if (!tank || tank->m_state != TankPlaying || tank->m_dead || !battle)
        return false;
      tank->m_power = u.power;
      tank->m_angle = WrapAngle(u.angle);
      // Only the tank whose turn it is flies, within the land and in small steps; the rest is aim only.
      if (tank == CurrentTank() && tank->m_jetFuel > 0.0f) {
        // Squared lengths are compared, which spares the root: a step of 30 by 30 gives 1800 and
        // passes the limit of 48 * 48 = 2304, while 40 by 30 gives 2500 and is refused. Height has
        // only a lower edge to respect, so a negative y passes.
        const float dx = u.x - tank->m_pos.x, dy = u.y - tank->m_pos.y;
        if (u.x < 0.0f || u.x >= (float)m_landscape.LandWidth() || u.y > (float)m_landscape.LandHeight() ||
            dx * dx + dy * dy > kMaxJetStep * kMaxJetStep || std::fabs(u.vx) > 1000.0f || std::fabs(u.vy) > 1000.0f)
          return false;
        m_jetKeys = u.jetKeys;
        tank->m_pos = Vector2(u.x, u.y);
        tank->m_vel = Vector2(u.vx, u.vy);
      }
      // The other clients see the same flight.
      const int n = WriteTankUpdate(tank);
      for (int i = 0; n > 0 && i < m_peerRecords.Count(); ++i)
        if (m_peerRecords[i]->peer != peer && m_peerRecords[i]->joined)
          SendNetMessage(m_sendBuffer.Data(), (uint32_t)n, m_peerRecords[i]->peer);
      return true;
    }
    default:
      break;
  }

  // The types that left the switch by its default share one layout: a tank id, a weapon, an aim
  // and an argument. They are read and checked for ownership together.
  TankCommandRecord c;
  if (!ReadTankCommand(data, length, limits, &c))
    return false;
  Tank* tank = PeerTank(peer, c.tankId);
  if (!tank)
    return false;
  // Leave comes before the battle tests, so a peer can go in any state and with a dead tank.
  if (c.type == ServerLeave) {
    LoseClient(peer);
    enet_peer_disconnect_later(peer, 0);
    return true;
  }
  if (!battle || tank->m_state != TankPlaying || tank->m_dead || m_battleOver)
    return false;
  // Weapon index 0 means none named. Buy and sell refuse the null this gives, while fire takes the
  // tank's selected slot instead.
  WeaponDef* weapon = c.weaponIndex ? FindWeaponByIndex(c.weaponIndex) : nullptr;

  switch (c.type) {
    case ServerFire: {
      if (tank != CurrentTank() || m_shotPhase != PhaseAiming || m_startCountdown > 0.0f)
        return false;
      // A named weapon must be in the inventory, or the search gives -1. The range test also
      // catches a selection of -1, which an empty inventory can leave.
      const int slot = c.weaponIndex ? InventoryIndexOf(tank, c.weaponIndex) : tank->m_selected;
      if (slot < 0 || slot >= tank->m_inventory.Count())
        return false;
      tank->m_power = c.power;
      tank->m_angle = WrapAngle(c.angle);
      tank->m_selected = slot;
      UseItem(tank, tank->m_inventory[slot], false);
      return true;
    }
    case ServerMove: {
      float fraction;
      // The argument field carries the bits of a float, copied as they are; a cast of the number
      // would convert its value instead.
      std::memcpy(&fraction, &c.argument, 4);
      if (tank != CurrentTank() || m_shotPhase != PhaseAiming || m_moveRange <= 0.0f || fraction < -1.0f ||
          fraction > 1.0f)
        return false;
      // The move travels as a share of the land's width. With a width of 1000 and m_moveRange 80,
      // a fraction of 0.25 asks for 250 and is held to 80, while -0.05 gives -50 and goes through
      // whole.
      float distance = fraction * (float)m_landscape.LandWidth();
      if (distance > m_moveRange) distance = m_moveRange;
      if (distance < -m_moveRange) distance = -m_moveRange;
      MoveTank(tank, distance);
      return true;
    }
    case ServerBuy:
      // With m_buyTime 1 or 2 the tank also needs m_mayBuy; for other values that flag isn't
      // looked at. Autobuy below keeps the same rule.
      if (!weapon || !weapon->m_enabled || ((m_buyTime == 1 || m_buyTime == 2) && !tank->m_mayBuy))
        return false;
      if (!TryBuyWeapon(tank, weapon, false))
        return false;
      SendTankWeapons(tank);
      SendTank(tank, PacketUpdatePlayer, 0, nullptr);
      return true;
    case ServerSell:
      // Possession is checked before the sale is tried, so a peer can't sell a weapon its tank
      // doesn't hold.
      if (!weapon || InventoryIndexOf(tank, weapon->m_index) < 0 || !TrySellWeapon(tank, weapon, false))
        return false;
      SendTankWeapons(tank);
      SendTank(tank, PacketUpdatePlayer, 0, nullptr);
      return true;
    case ServerAutobuy:
      if ((m_buyTime == 1 || m_buyTime == 2) && !tank->m_mayBuy)
        return false;
      AutoBuy(tank);
      SendTankWeapons(tank);
      SendTank(tank, PacketUpdatePlayer, 0, nullptr);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ApplyServerMessage: a client takes its server's word. False when refused.
bool Game::ApplyServerMessage(const uint8_t* data, size_t length) {
  PacketHeader h;
  if (!ReadPacketHeader(data, length, &h))
    return false;
  // ServerUpdate and ServerChat have numbers from the client range but travel both ways, so they
  // are let in by name. Other client types, such as ServerFire, are refused.
  if (!IsServerType(h.type) && h.type != ServerUpdate && h.type != ServerChat)
    return false;
  const NetLimits limits = {m_weapons.Count(), m_serverLandWidth};
  // A turn's update ends with its tank records; the next message of another kind closes it.
  if (m_digestShot > 0 && h.type != PacketUpdatePlayer && h.type != PacketUpdatePlayerWeapons) {
    if (m_digestTanksSeen > 0)
      WriteTurnDigest(m_digestShot);
    m_digestShot = 0;
  }

  switch (h.type) {
    case PacketInitLandscape:
    case PacketUpdateLandscape: {
      LandscapeRecord land;
      if (!ReadLandscape(data, length, limits, &land))
        return false;
      if (land.type == PacketInitLandscape) {
        // The server's own size is kept because the land built here may differ in width, and
        // m_serverLandWidth sets the limit for the messages that follow.
        m_serverLandWidth = land.width;
        m_serverLandHeight = land.height;
        if (!SetupLandscape(land.background, false))
          return false;
        m_landscape.m_topLimit = land.topLimit;
        // Over the land set up here the server's surface is painted column by column.
        const float hFactor = (float)m_landscape.LandWidth() / (float)land.width;
        GrowArray<int16_t>& heights = m_landscape.m_heights;
        if (heights.Count() != m_landscape.LandWidth()) {
          if (!heights.SetCapacity(m_landscape.LandWidth(), false))
            return false;
          heights.m_count = m_landscape.LandWidth();
          for (int x = 0; x < heights.Count(); ++x)
            heights[x] = (int16_t)m_landscape.LandHeight();
        }
        m_landscape.m_sentHeights = heights;
        m_landscape.ApplyHeightRange(land.heights.Data(), 0, land.width - 1, land.width, land.height, hFactor, 1.0f);
        // A new land starts the count of turns over. If the old number stayed, low shot numbers
        // would fail the test in PacketUpdateSettings and get no digest.
        m_digestLastShot = 0;
      } else {
        const float hFactor = (float)m_landscape.LandWidth() / (float)land.width;
        m_landscape.ApplyHeightRange(land.heights.Data(), land.first, land.last, land.width, land.height, hFactor,
                                     1.0f);
      }
      return true;
    }
    case PacketInitPlayer:
    case PacketUpdatePlayer:
    case PacketDeletePlayer: {
      TankRecordMessage r;
      if (!ReadTankRecord(data, length, &r))
        return false;
      Tank* tank = FindTankById(r.tankId);
      // Deleting a tank that isn't known here is accepted, since the result is already what the
      // server wants.
      if (r.type == PacketDeletePlayer) {
        if (tank)
          RemoveTankAt(m_tanks.Find(tank));
        return true;
      }
      // An update for an unknown id creates the tank just as an init does, so a client that missed
      // the init catches up.
      if (!tank) {
        tank = CreateTank(r.team, 0, r.name, r.model, r.tankId);
        if (!tank)
          return false;
      }
      tank->m_name = r.name;
      tank->m_team = r.team;
      tank->ReadWire(r.wire);
      // Set after ReadWire, so the id ends up as the one the message was addressed by.
      tank->m_id = r.tankId;
      if (r.argument == kOwnTankArgument)
        m_localTank = tank;
      // The turn's update carries one record per tank; the last of them completes it.
      if (m_digestShot > 0 && ++m_digestTanksSeen >= m_tanks.Count()) {
        WriteTurnDigest(m_digestShot);
        m_digestShot = 0;
      }
      return true;
    }
    case PacketUpdatePlayerWeapons: {
      WeaponsRecord w;
      if (!ReadTankWeapons(data, length, limits, &w))
        return false;
      Tank* tank = FindTankById(w.tankId);
      if (!tank)
        return false;
      // The list is gathered apart and assigned at the end, so an unknown weapon halfway through
      // leaves the tank's old inventory as it was.
      GrowArray<WeaponDef*> inventory;
      for (int i = 0; i < w.weapons.Count(); ++i) {
        WeaponDef* weapon = FindWeaponByIndex(w.weapons[i]);
        if (!weapon)
          return false;
        inventory.Append(weapon);
      }
      tank->m_inventory = inventory;
      // A shorter list pulls the selection back: slot 5 of 3 weapons becomes 2, and an empty list
      // gives -1. The next list with weapons turns that -1 into 0.
      if (tank->m_selected >= tank->m_inventory.Count())
        tank->m_selected = tank->m_inventory.Count() - 1;
      if (tank->m_selected < 0 && tank->m_inventory.Count() > 0)
        tank->m_selected = 0;
      if (tank == m_localTank)
        RefreshWeaponSelector();
      return true;
    }
    case PacketUpdateSettings: {
      MatchSettings s;
      if (!ReadMatchSettings(data, length, &s))
        return false;
      // All the ranges are tested before the first field is assigned, so a refused message leaves
      // no mix of old and new settings.
      if ((s.gameType != GameRounds && s.gameType != GameDeathmatch) || s.shotPhase < PhaseAiming ||
          s.shotPhase > PhaseResolving || s.rounds < 0 || s.battles < 0 || s.gravity <= 0.0f ||
          s.updateScale <= 0.0f || s.updateScale > 100.0f)
        return false;
      m_currentTankId = s.currentTankId;
      m_battleOver = s.battleOver ? 1 : 0;
      m_roundNumber = s.roundNumber;
      m_battleNumber = s.battleNumber;
      m_movedThisTurn = s.movedThisTurn;
      m_turnTimer = s.turnTimer;
      m_shotTime = s.shotTime;
      m_statTime = s.statTime;
      m_gameType = s.gameType;
      // The phase is taken only if one side is aiming. While a shot runs here, another running
      // phase from the server doesn't make it jump; the return to aiming does come through.
      if (s.shotPhase == PhaseAiming || m_shotPhase == PhaseAiming)
        m_shotPhase = s.shotPhase;
      m_kickback = s.kickback;
      m_moveRange = s.moveRange;
      m_matchMinPlayers = s.matchMinPlayers;
      m_matchMaxPlayers = s.matchMaxPlayers;
      m_rounds = s.rounds;
      m_battles = s.battles;
      m_startCountdown = s.startCountdown;
      m_blastScale = s.blastScale;
      m_shotScale = s.shotScale;
      m_trailScale = s.trailScale;
      m_speedScale = s.speedScale;
      m_tankScale = s.tankScale;
      m_gravity = s.gravity;
      m_updateScale = s.updateScale;
      // The server names the turn by tank id, because m_currentTank is an index into this client's
      // own list. If no tank has the id, the old index stays.
      for (int i = 0; i < m_tanks.Count(); ++i)
        if (m_tanks[i]->m_id == (uint32_t)s.currentTankId)
          m_currentTank = i;
      // Settings also go out during a turn, so only a higher shot number opens a digest; a repeat
      // with the same number doesn't restart the count.
      if (s.shotNumber > m_digestLastShot && (m_state == StateBattle || m_state == StateGameMenu ||
                                              m_state == StateNetworkLobby || m_state == StateLoading)) {
        m_digestShot = s.shotNumber;
        m_digestLastShot = s.shotNumber;
        m_digestTanksSeen = 0;
      }
      m_shotNumber = s.shotNumber;
      return true;
    }
    case PacketStartGame: {
      int type;
      if (!ReadEmptyMessage(data, length, &type))
        return false;
      // The battle state starts afresh as on the server; the match values that follow set the turn.
      if (m_state != StateBattle && m_state != StateGameMenu) {
        // The index is carried across ResetMatch so that a turn already set by earlier settings
        // isn't lost.
        const int32_t current = m_currentTank;
        ResetMatch();
        m_currentTank = current;
        m_crateList.Free();
        SetState(StateBattle);
      }
      return true;
    }
    case PacketStartPreGame: {
      int type;
      if (!ReadEmptyMessage(data, length, &type))
        return false;
      SetState(StateNetworkLobby);
      return true;
    }
    case PacketServerQuit: {
      int type;
      if (!ReadEmptyMessage(data, length, &type))
        return false;
      // With no local tank NetSendFire sends nothing more, as it takes only m_localTank.
      m_localTank = nullptr;
      SetState(StateServerList);
      return true;
    }
    case PacketFireShot: {
      TankCommandRecord c;
      if (!ReadTankCommand(data, length, limits, &c))
        return false;
      Tank* tank = FindTankById(c.tankId);
      WeaponDef* weapon = FindWeaponByIndex(c.weaponIndex);
      // Neither the turn nor the inventory is checked: the server has already decided that this
      // shot is fired.
      if (!tank || !weapon || (m_state != StateBattle && m_state != StateGameMenu))
        return false;
      tank->m_power = c.power;
      tank->m_angle = WrapAngle(c.angle);
      tank->m_firingPower = tank->m_power;
      tank->m_firingAngle = tank->m_angle;
      LaunchWeapon(tank, weapon);
      return true;
    }
    case PacketCreateItem: {
      CrateEventRecord e;
      if (!ReadCrateEvent(data, length, limits, &e))
        return false;
      // Any crate with this id goes first, whatever the operation. Operation 1 then adds it anew,
      // so a repeated message replaces the crate rather than doubling it; any other operation is
      // just the removal.
      for (int i = 0; i < m_crateList.Count(); ++i) {
        if (m_crateList[i].id == e.crateId) {
          m_crateList.RemoveRange(i, 1);
          break;
        }
      }
      if (e.operation == 1) {
        Crate c = {};
        c.x = e.x;
        c.y = e.y;
        c.kind = e.kind;
        c.value = e.value;
        c.id = e.crateId;
        c.landed = c.kind == CrateMine ? 1 : 0;
        m_crateList.Append(c);
      }
      return true;
    }
    case ServerChat: {
      ChatRecord chat;
      if (!ReadChat(data, length, &chat))
        return false;
      SanitizeText(chat.text);
      m_messages.Add(chat.text);
      LogPrintf("%s\n", chat.text);
      return true;
    }
    case ServerUpdate: {
      TankUpdateRecord u;
      if (!ReadTankUpdate(data, length, &u))
        return false;
      Tank* tank = FindTankById(u.tankId);
      if (!tank)
        return false;
      // The client's own aim and flight are newer than what the server reports of them, so the
      // message counts as accepted but changes nothing.
      if (tank == m_localTank)
        return true;
      m_jetKeys = u.jetKeys;
      tank->m_power = u.power;
      tank->m_angle = WrapAngle(u.angle);
      tank->m_pos = Vector2(u.x, u.y);
      tank->m_vel = Vector2(u.vx, u.vy);
      return true;
    }
    default:
      return false;   // the never-built types
  }
}
