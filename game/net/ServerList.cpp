// The server list page: the known servers with their state and players, paging, selection, joining, and the
// Refresh that asks the local network and the listed addresses which servers run.
#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>

#include "COMMON/ReadFileToBuffer.h"
#include "game/app/Game.h"
#include "game/net/ServerDiscovery.h"

namespace {

const float kRefreshInterval = 30.0f;     // seconds between two accepted refreshes
const float kAnswerWindow = 5.0f;         // seconds a Refresh listens for answers
// Caps the receive loop of CollectServerAnswers, so a burst of datagrams cannot hold up one frame;
// those left over wait in the socket for the next call.
const int kAnswersPerFrame = 64;
const int kQueryCopies = 3;               // a query is a single datagram; copies ride out a lost one
const uint32_t kServersFileMax = 16384;
const char kBroadcastVariable[] = "KABOLTER_BROADCAST";

// Pixel positions worked out afresh by Layout on each call. Drawing and tap testing both use them,
// so a button is hit exactly where it is drawn.
struct ListLayout {
  int margin, gap, lh;
  int boxX0, boxY0, boxX1, boxY1;
  int chatY;
  int buttonY, buttonW, buttonX[4];
};

BitmapFont& PageFont(Game& g) { return g.m_fonts[g.m_screenWidth >= 480 ? 2 : 7]; }

ListLayout Layout(Game& g) {
  ListLayout l;
  const bool small = g.m_screenWidth < 480;
  BitmapFont& font = PageFont(g);
  BitmapFont& title = g.m_fonts[0];
  // The line height must not be 0, because the rows per page are found by dividing by it.
  l.lh = font.LineHeight() > 0 ? font.LineHeight() : 12;
  l.margin = small ? 8 : 16;
  l.gap = small ? 4 : 12;
  const int titleH = title.LineHeight() > 0 ? title.LineHeight() : l.lh;
  l.boxX0 = l.margin;
  l.boxX1 = g.m_screenWidth - l.margin;
  l.boxY0 = l.margin + titleH + l.gap;
  // Room is kept below the box for the chat and the buttons. With a height of 480, line height 16,
  // margin 16 and gap 12 the box ends at 336, the chat runs from 348 to 416 and the buttons start
  // at 444.
  l.boxY1 = g.m_screenHeight - 5 * l.lh - 2 * l.margin - (l.lh + 4) - l.gap;
  // On a low screen the box still keeps three lines; the chat moves down with it, while the
  // buttons stay tied to the bottom edge.
  if (l.boxY1 < l.boxY0 + 3 * l.lh) l.boxY1 = l.boxY0 + 3 * l.lh;
  l.chatY = l.boxY1 + l.gap;
  l.buttonW = small ? 50 : 70;
  // A caption wider than its button widens all four.
  BitmapFont& caption = g.m_fonts[5].GlyphCount() > 0 ? g.m_fonts[5] : font;
  for (const char* text : {"Join", "Page", "Refresh", "Exit"})
    if (caption.TextWidth(text) + 8 > l.buttonW) l.buttonW = caption.TextWidth(text) + 8;
  l.buttonY = g.m_screenHeight - l.margin - (l.lh + 4);
  // The row of four buttons and three gaps is centred. At width 640 with buttons of 70 and gaps of
  // 12 the total is 316, so they start at 162, 244, 326 and 408.
  const int total = 4 * l.buttonW + 3 * l.gap;
  for (int i = 0; i < 4; ++i)
    l.buttonX[i] = (g.m_screenWidth - total) / 2 + i * (l.buttonW + l.gap);
  return l;
}

// The order matters: the tap branch of ServerListScreen acts on the index, and Layout measures the
// same four words.
const char* const kButtons[4] = {"Join", "Page", "Refresh", "Exit"};

void Darken(int x0, int y0, int x1, int y1) {
  for (int row = y0; row < y1; ++row)
    g_screen.HLine(row, x0, x1, 0, (row & 1) ? 200 : 255);
  g_screen.FrameRect(x0, y0, x1, y1, 0xFFFF, 255);
}

// A socket of -1 means that no discovery is running, so calling this twice does no harm.
void CloseDiscovery(Game& g) {
  if (g.m_discoverySocket >= 0) {
    enet_socket_destroy((ENetSocket)g.m_discoverySocket);
    g.m_discoverySocket = -1;
  }
}

// A Refresh's answer: a server already listed at that address and port is brought up to date.
void AddAnswer(Game& g, const ENetAddress& from, const ServerAnswer& a) {
  char ip[64] = "";
  if (enet_address_get_host_ip(&from, ip, sizeof(ip)) != 0)
    return;
  ServerEntry e;
  e.name = a.name;
  e.address = ip;
  e.maxPlayers = a.maxPlayers;
  e.players = a.players;
  // The port is taken from the datagram's sender, not from the answer's own port field, so the
  // entry holds the address and port that the reply really came from.
  e.port = from.port;
  e.state = a.state;
  // Each Refresh sends several copies of its query, so one server may answer more than once.
  // Replacing the match keeps it to one row and holds the newest figures.
  for (int i = 0; i < g.m_serverList.Count(); ++i) {
    if (g.m_serverList[i].address == e.address && g.m_serverList[i].port == e.port) {
      g.m_serverList[i] = e;
      return;
    }
  }
  // A full list drops new servers, but those already in it are still updated above.
  if (g.m_serverList.Count() < kMaxListedServers)
    g.m_serverList.Append(e);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::RefreshServerList: one query to the broadcast address on the port setting and one to each listed server.
void Game::RefreshServerList() {
  // The old socket goes first: its handle would otherwise be lost, and late answers to the earlier
  // query could land in the emptied list.
  CloseDiscovery(*this);
  m_serverList.Free();
  m_serverRows.selection = -1;
  m_serverSelection = -1;
  // The failure exits from here on leave the timer and m_refreshed alone, so a failed attempt does
  // not start a new waiting time.
  if (enet_initialize() != 0)
    return;
  ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL)
    return;
  // Without the non-blocking option CollectServerAnswers would stall the game whenever nothing has
  // arrived; the broadcast option is what permits sending to a broadcast address.
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress any;
  any.host = ENET_HOST_ANY;
  // Port 0 lets the system pick a free port, and the answers come back to it.
  any.port = 0;
  if (enet_socket_bind(socket, &any) < 0) {
    enet_socket_destroy(socket);
    return;
  }
  m_discoverySocket = (int32_t)socket;
  uint8_t query[kServerQuerySize];
  BuildServerQuery(query);
  ENetBuffer buffer;
  buffer.data = query;
  buffer.dataLength = sizeof(query);

  ENetAddress to;
  const char* broadcast = std::getenv(kBroadcastVariable);
  to.host = ENET_HOST_BROADCAST;
  bool toNetwork = true;
  // An unset or empty variable keeps the general broadcast address. Text that does not parse as an
  // address, such as "none", turns the broadcast off, yet the listed servers are still asked.
  if (broadcast && *broadcast)   // another broadcast address, or "none"
    toNetwork = enet_address_set_host_ip(&to, broadcast) == 0;
  if (toNetwork) {
    to.port = (enet_uint16)m_port;
    for (int k = 0; k < kQueryCopies; ++k)
      enet_socket_send(socket, &to, &buffer, 1);
  }
  String path;
  ProgramFilePath(path, kServersFileName);
  int listedCount = 0;
  GrowArray<char> text;
  uint32_t size = 0;
  if (text.SetCapacity((int)kServersFileMax + 1, false) &&
      ReadFileToBuffer(path.c_str(), text.Data(), kServersFileMax, &size) == host::S_OK) {
    // ParseServerListFile needs a terminated string. The index is held to the limit, which is the
    // last byte of the buffer.
    text.Data()[size < kServersFileMax ? size : kServersFileMax] = 0;
    GrowArray<ListedServer> listed;
    ParseServerListFile(text.Data(), (uint16_t)m_port, &listed);
    listedCount = listed.Count();
    for (int i = 0; i < listed.Count(); ++i) {
      // Names are resolved here, which can take a while; an entry that fails is passed over and
      // the rest are still asked. It does count in the logged number.
      if (enet_address_set_host(&to, listed[i].host.c_str()) != 0)
        continue;
      to.port = listed[i].port;
      for (int k = 0; k < kQueryCopies; ++k)
        enet_socket_send(socket, &to, &buffer, 1);
    }
  }
  // This one timer measures both the answer window and the wait before the next Refresh.
  m_refreshTimer.Reset();
  m_refreshed = 1;
  LogPrintf("Asked for servers on port %d and at %d listed addresses.\n", (int)m_port, listedCount);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::CollectServerAnswers: what arrived, each answer checked; the socket closes once the window has passed.
void Game::CollectServerAnswers() {
  if (m_discoverySocket < 0)
    return;
  for (int k = 0; k < kAnswersPerFrame; ++k) {
    // The spare byte lets a datagram longer than an answer show by its length, instead of being
    // cut to the valid size.
    uint8_t bytes[kServerAnswerSize + 1];
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof(bytes);
    ENetAddress from;
    const int n = enet_socket_receive((ENetSocket)m_discoverySocket, &from, &buffer, 1);
    // 0 means that nothing is waiting and a negative result is an error. Either ends this call
    // only; the socket stays open until the window has passed.
    if (n <= 0)
      break;
    ServerAnswer a;
    if (ReadServerAnswer(bytes, (size_t)n, &a)) {
      AddAnswer(*this, from, a);
      LogPrintf("Server %s answered from %x:%u.\n", a.name, from.host, from.port);
    }
    else
      ++m_refusedMessages;
  }
  // Tested after the loop, so answers already waiting when the window ends still get one last
  // reading.
  if (m_refreshTimer.ElapsedSeconds() > kAnswerWindow)
    CloseDiscovery(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::NextServerPage
void Game::NextServerPage() {
  // Wraps to the first page when the next would start past the end: with 10 servers and 4 rows a
  // page, pages 0, 1 and 2 are followed by 0, as 3 * 4 is beyond 10. The first row of the page
  // becomes selected; on an empty list that is row 0, which JoinSelectedServer refuses.
  ServerListState& s = m_serverRows;
  const int per = s.rowsPerPage > 0 ? s.rowsPerPage : 1;
  s.page += 1;
  if (s.page * per >= m_serverList.Count())
    s.page = 0;
  s.selection = s.page * per;
  m_serverSelection = s.selection;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ServerRowAt
int Game::ServerRowAt(int y) {
  // Uses the top, row height and rows per page stored by the last drawing. With top 77, height 16,
  // 15 rows and page 1, a tap at y 110 gives 33 / 16 = 2 and so row 17.
  ServerListState& s = m_serverRows;
  const int per = s.rowsPerPage > 0 ? s.rowsPerPage : 1;
  int row = -1;
  if (y >= s.top && s.rowHeight > 0) {
    const int onPage = (y - s.top) / s.rowHeight;
    if (onPage < per)
      row = onPage + s.page * per;
  }
  if (row >= m_serverList.Count())
    row = -1;
  s.hitRow = row;
  return row;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::JoinSelectedServer
bool Game::JoinSelectedServer() {
  m_serverSelection = m_serverRows.selection;
  if (m_serverSelection < 0 || m_serverSelection >= m_serverList.Count()) {
    ConsolePrint("Please select a server.  If no servers are shown refresh this page or start your own server.");
    PlaySound("Panel3.wav", false, false);
    return false;
  }
  const ServerEntry& e = m_serverList[m_serverSelection];
  // Judged by the figures of the last answer, which may have changed since.
  if (e.players >= e.maxPlayers) {
    ConsolePrint("Can't join %s server is full.", e.name.c_str());
    PlaySound("Panel3.wav", false, false);
    return false;
  }
  // The loading state is entered only after a successful connect, so a failure leaves the player
  // on this page.
  if (ConnectToServer() != host::S_OK)
    return false;
  m_attractBattle = 0;
  m_turnTimer = 0.0f;
  m_loadStep = 0;
  SetState(StateLoading);
  ClearConsoleMessages();
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ServerListScreen: draw mode once per frame, tap mode with the tap point.
bool Game::ServerListScreen(bool tapMode) {
  ListLayout l = Layout(*this);
  ServerListState& s = m_serverRows;
  if (tapMode) {
    const int x = m_stylusPoint[0], y = m_stylusPoint[1];
    // Without touch the buttons are not drawn, so they are not tested either.
    for (int i = 0; i < 4 && !m_noTouch; ++i) {
      if (x < l.buttonX[i] || x >= l.buttonX[i] + l.buttonW || y < l.buttonY || y >= l.buttonY + l.lh + 4)
        continue;
      PlaySound("click.wav", false, false);
      if (i == 0) {
        JoinSelectedServer();
      } else if (i == 1) {
        NextServerPage();
      } else if (i == 3) {
        SetState(StateMainMenu);
      } else {
        const float passed = m_refreshTimer.ElapsedSeconds();
        // The first Refresh is accepted at once. After 12.7 seconds the message below says 18,
        // since the passed time is cut to 12 before it is subtracted.
        if (!m_refreshed || passed > kRefreshInterval)
          RefreshServerList();
        else
          ConsolePrint("Please wait %d more seconds between refreshes.", (int)(kRefreshInterval - (int)passed));
      }
      // Leaving here keeps a button tap from also being read as a tap on a row.
      return false;
    }
    const int row = ServerRowAt(y);
    if (row >= 0) {
      s.selection = row;
      m_serverSelection = row;
      if (m_doubleTap) {
        PlaySound("click.wav", false, false);
        JoinSelectedServer();
      }
    }
    return false;
  }

  DrawBackdrop();
  m_serverSelection = s.selection;
  BitmapFont& font = PageFont(*this);
  if (font.GlyphCount() == 0)
    return false;
  m_fonts[0].DrawText(&g_screen, m_screenWidth / 2, l.margin, TextCentre, "Servers");
  Darken(l.boxX0, l.boxY0, l.boxX1, l.boxY1);
  const int half = l.lh / 2;
  const int headerY = l.boxY0 + half;
  font.DrawText(&g_screen, l.boxX0 + half, headerY, 0, "Server Name");
  font.DrawText(&g_screen, (l.boxX0 + l.boxX1) / 2, headerY, 0, "Status");
  font.DrawText(&g_screen, l.boxX1 - half, headerY, TextRight, "Players");
  g_screen.HLine(headerY + l.lh + 1, l.boxX0 + half, l.boxX1 - half, 0xFFFF, 255);
  // ServerRowAt reads these fields, so the page must have been drawn before a tap can find a row.
  s.top = headerY + l.lh + 1 + half;
  s.rowHeight = l.lh;
  // One line is left free at the bottom. With the box from 44 to 336 and a line height of 16, top
  // is 77 and 259 / 16 - 1 gives 15 rows.
  s.rowsPerPage = (l.boxY1 - s.top) / l.lh - 1;
  if (s.rowsPerPage < 1) s.rowsPerPage = 1;
  s.entries = m_serverList.Count();
  for (int k = 0; k < s.rowsPerPage; ++k) {
    const int row = s.page * s.rowsPerPage + k;
    if (row >= m_serverList.Count())
      break;
    const ServerEntry& e = m_serverList[row];
    const int y = s.top + k * l.lh;
    // The lobby state is tested first, so the player count decides only between "Playing" and
    // "Full".
    const char* status = e.state == StateNetworkLobby ? "Waiting" : (e.players < e.maxPlayers ? "Playing" : "Full");
    char players[32];
    std::snprintf(players, sizeof(players), "%d / %d", (int)e.players, (int)e.maxPlayers);
    font.DrawText(&g_screen, l.boxX0 + half, y, 0, e.name.c_str());
    font.DrawText(&g_screen, (l.boxX0 + l.boxX1) / 2, y, 0, status);
    font.DrawText(&g_screen, l.boxX1 - half, y, TextRight, players);
    if (row == s.selection)
      g_screen.FrameRect(l.boxX0 + 2, y - 1, l.boxX1 - 2, y + l.lh, 0xFFFF, 255);
  }
  const int chatH = 4 * l.lh;
  Darken(l.boxX0, l.chatY, l.boxX1, l.chatY + chatH + 4);
  DrawChatBox(l.boxX0 + half, l.chatY + 2, l.boxX1 - l.boxX0 - l.lh, 4);
  if (!m_noTouch) {
    for (int i = 0; i < 4; ++i) {
      g_screen.FillRect(l.buttonX[i], l.buttonY, l.buttonX[i] + l.buttonW, l.buttonY + l.lh + 4, 0, 160);
      g_screen.FrameRect(l.buttonX[i], l.buttonY, l.buttonX[i] + l.buttonW, l.buttonY + l.lh + 4, 0xFFFF, 255);
      // The same font choice as in Layout, so the captions fit the widths measured there.
      BitmapFont& small = m_fonts[5].GlyphCount() > 0 ? m_fonts[5] : font;
      small.DrawText(&g_screen, l.buttonX[i] + l.buttonW / 2, l.buttonY + (l.lh + 4 - small.LineHeight()) / 2,
                     TextCentre, kButtons[i]);
    }
  }
  return false;
}
