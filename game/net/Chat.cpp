// Chat, the console and the server's admin commands. A line typed on this device may be a command; a line from a
// peer, or an announcement, never is. The password is never shown, logged or sent, except in the join request.
#include <enet/enet.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/world/Tank.h"

namespace {

const size_t kLongestFormat = 2000;
const int kFormatBuffer = 2048;
const int kMaxConsoleValue = 15;   // characters kept of a password or server name
const uint16_t kNoSender = 0;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// One asterisk per character.
void Mask(const String& secret, char* out, size_t size) {
  size_t n = (size_t)secret.Length();
  if (n >= size) n = size - 1;
  std::memset(out, '*', n);
  out[n] = 0;
}

// A whole number in [low, high], nothing else after it but blanks.
bool ReadInt(const char* text, long low, long high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || v < low || v > high)
    return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  *out = (int)v;
  return true;
}

bool ReadFloat(const char* text, float low, float high, float* out) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  if (end == text || !(v >= low && v <= high))
    return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  *out = v;
  return true;
}

// Shows the line here and passes it on: a server to every client, a client to its server.
void DeliverChat(Game& g, const char* text, uint16_t senderId, _ENetPeer* sourcePeer) {
  char line[kMaxChatText + 1];
  const bool server = g.m_networkGame && g.m_isServer;
  if (!g.m_networkGame || server) {
    Tank* sender = senderId ? g.FindTankById(senderId) : nullptr;
    if (sender)
      std::snprintf(line, sizeof(line), "%s: %s", sender->m_name.c_str(), text);
    else
      std::snprintf(line, sizeof(line), "%s", text);
    g.m_messages.Add(line);
  } else {
    std::snprintf(line, sizeof(line), "%s", text);
  }
  if (!g.m_networkGame)
    return;
  const int n = g.WriteChat(senderId, line);
  if (n <= 0)
    return;
  // A line relayed by the server reaches every client, its sender included.
  (void)sourcePeer;
  g.SendNetMessage(g.m_sendBuffer.Data(), (uint32_t)n, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::SanitizeText: only printable ASCII stays; the rest becomes a blank.
void Game::SanitizeText(char* text) {
  for (; text && *text; ++text)
    if ((unsigned char)*text < 32 || (unsigned char)*text > 126)
      *text = ' ';
}

Tank* Game::FindTankById(uint32_t id) const {
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_id == id)
      return m_tanks[i];
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SendChat: the one entry of every chat line.
void Game::SendChat(const char* text, uint32_t senderId, _ENetPeer* sourcePeer) {
  if (!text || !*text)
    return;
  char line[kMaxChatText + 1];
  std::snprintf(line, sizeof(line), "%s", text);
  SanitizeText(line);
  if (!sourcePeer) {
    if (HandleConsoleCommand(line, (uint16_t)senderId))
      return;
    if (m_networkGame && m_isServer && HandleAdminCommand(line, (uint16_t)senderId))
      return;
  }
  DeliverChat(*this, line, (uint16_t)senderId, sourcePeer);
}

// The console and the admin commands answer only the local player.
static bool IsLocalSender(const Game& g, uint16_t senderId) {
  return g.m_localTank ? senderId == (uint16_t)g.m_localTank->m_id : senderId == kNoSender;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::HandleConsoleCommand
bool Game::HandleConsoleCommand(const char* text, uint16_t senderId) {
  if (!text || !IsLocalSender(*this, senderId))
    return false;
  char masked[kMaxConsoleValue + 1];
  int i;
  if (StartsWith(text, "password ")) {
    m_serverPassword.Assign(text + 9, kMaxConsoleValue);
    Mask(m_serverPassword, masked, sizeof(masked));
    ConsolePrint("set password to %s", masked);
  } else if (StartsWith(text, "servername ")) {
    m_serverName.Assign(text + 11, kMaxConsoleValue);
    ConsolePrint("set servername to %s", m_serverName.c_str());
  } else if (StartsWith(text, "port ")) {
    if (ReadInt(text + 5, 1, 65535, &i)) {
      m_port = i;
      ConsolePrint("set port to %d", m_port);
    }
  } else if (!std::strcmp(text, "password")) {
    Mask(m_serverPassword, masked, sizeof(masked));
    ConsolePrint("var password = %s", masked);
  } else if (!std::strcmp(text, "servername")) {
    ConsolePrint("var servername = %s", m_serverName.c_str());
  } else if (!std::strcmp(text, "stattime")) {
    ConsolePrint("var stattime = %.0f", m_statTime * 0.1f);
  } else if (!std::strcmp(text, "startdelay")) {
    ConsolePrint("var startdelay = %.0f", m_startDelay);
  } else if (!std::strcmp(text, "shottime")) {
    ConsolePrint("var shottime = %.0f", m_shotTime * 0.1f);
  } else if (!std::strcmp(text, "turns")) {
    ConsolePrint("var turns = %d", (int)m_maxMissedTurns);
  } else if (!std::strcmp(text, "port")) {
    ConsolePrint("var port = %d", (int)m_port);
  } else if (!std::strcmp(text, "netrate")) {
    ConsolePrint("var netrate = %.0f", m_netRate);
  } else if (!std::strcmp(text, "help") || !std::strcmp(text, "?")) {
    ConsolePrint("Commands: kick, stattime, shottime, turns, port, password, servername, netrate");
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::HandleAdminCommand: values out of their sensible range are used up like unreadable ones.
bool Game::HandleAdminCommand(const char* text, uint16_t senderId) {
  if (!text || !IsLocalSender(*this, senderId))
    return false;
  float f;
  int i;
  if (!std::strcmp(text, "restart")) {
    ConsolePrint("admin restarting game");
    m_battleNumber = m_battles;
    for (int t = 0; t < m_tanks.Count(); ++t) {
      m_tanks[t]->m_health = 0.0f;
      SendTank(m_tanks[t], PacketUpdatePlayer, 0, nullptr);
    }
    SendSettings(nullptr);
  } else if (StartsWith(text, "kick ")) {
    KickTank(text + 5);
  } else if (StartsWith(text, "netrate ")) {
    if (ReadFloat(text + 8, 0.0f, 1000.0f, &f)) {
      m_netRate = f;
      Announce("admin set netrate to %.0f fps", f);
    }
  } else if (StartsWith(text, "stattime ")) {
    if (ReadFloat(text + 9, 0.0f, 3600.0f, &f)) {
      m_statTime = f * 10.0f;
      Announce("admin set stat time to %.0f", f);
    }
  } else if (StartsWith(text, "startdelay ")) {
    if (ReadFloat(text + 11, 0.0f, 600.0f, &f)) {
      m_startDelay = f;
      Announce("admin set start delay to %.0f", f);
    }
  } else if (StartsWith(text, "shottime ")) {
    if (ReadFloat(text + 9, 1.0f, 3600.0f, &f)) {
      m_shotTime = f * 10.0f;
      Announce("admin set shot time to %.0f", f);
    }
  } else if (StartsWith(text, "turns ")) {
    if (ReadInt(text + 6, 1, 1000, &i)) {
      m_maxMissedTurns = i;
      Announce("admin set turns to %d", i);
    }
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::KickTank: a kicked player stays out: its tank leaves the game and its connection is closed.
void Game::KickTank(const char* name) {
  if (!name)
    return;
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* tank = m_tanks[i];
    if (tank == m_localTank || !(tank->m_name == name))
      continue;
    tank->m_state = TankGone;
    tank->m_health = 0.0f;
    SendTank(tank, PacketUpdatePlayer, 0, nullptr);
    Announce("admin kicked %s", tank->m_name.c_str());
    if (tank->m_peer && m_isServer) {
      _ENetPeer* peer = tank->m_peer;
      tank->m_peer = nullptr;
      SendEmptyMessage(PacketServerQuit, peer);
      enet_peer_disconnect_later(peer, 0);
    }
    if (m_state == StateNetworkLobby) {
      SendTank(tank, PacketDeletePlayer, 0, nullptr);
      RemoveTankAt(i);
      --i;
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::Announce: a line from the server to everybody; it is never taken as a command.
void Game::Announce(const char* format, ...) {
  if (!m_networkGame || !m_isServer || !format || std::strlen(format) > kLongestFormat)
    return;
  char text[kFormatBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  char line[kMaxChatText + 1];
  std::snprintf(line, sizeof(line), "%.255s", text);
  SanitizeText(line);
  DeliverChat(*this, line, kNoSender, nullptr);
  g_log.Write(text);
  g_log.Write("\n");
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawChatBox: the log in a box of the given lines, and the chat line being typed below it.
void Game::DrawChatBox(int x, int y, int width, int lines) {
  BitmapFont& font = m_fonts[m_screenWidth >= 480 ? 2 : 7];
  const int h = lines * font.LineHeight();
  if (m_state == StateNetworkLobby) {
    for (int row = y; row < y + h + 1; ++row)
      g_screen.HLine(row, x - 1, x + width + 1, 0, (row & 1) ? 200 : 255);
    g_screen.FrameRect(x - 2, y, x + width + 2, y + h + 2, 0, 255);
  }
  m_messages.SetBox(x, y, width, h);
  m_messages.Draw(&g_screen, &font);
  m_messages.Advance(m_frameTime);
  if (font.GlyphCount() == 0)
    return;
  if (m_chatOpen) {
    String shown = m_chatText + "_";
    const int w = font.TextWidth(shown.c_str());
    int cx0, cy0, cx1, cy1;
    g_screen.GetClip(&cx0, &cy0, &cx1, &cy1);
    g_screen.SetClip(x, y + h + 2, x + width, y + h + 2 + font.LineHeight());
    font.DrawText(&g_screen, w > width ? x + width - w : x, y + h + 2, 0, shown.c_str());
    g_screen.SetClip(cx0, cy0, cx1, cy1);
  } else if (!m_needKeyboard && m_state == StateNetworkLobby) {
    font.DrawText(&g_screen, x, y + h, 0, "Press ENTER to chat");
  }
}
