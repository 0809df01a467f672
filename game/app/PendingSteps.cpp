// Stand-ins for Game operations whose screens and systems are still to come, so that the start-up, the frame loop,
// the menus and the input dispatch run whole meanwhile. Each is a weak definition: the real one, wherever it lands
// in game/, takes its place at link time. Delete a stand-in here when its real operation exists.
#include "game/app/Game.h"

#define KB_PENDING __attribute__((weak))

// ---- pages of the battle and the network: the backdrop until each screen exists
KB_PENDING bool Game::LobbyScreen(bool) {
  DrawBackdrop();
  return false;
}
KB_PENDING bool Game::ServerListScreen(bool) {
  DrawBackdrop();
  return false;
}


// ---- network role
KB_PENDING void Game::ServiceNetwork() {}
KB_PENDING void Game::Disconnect() {
  m_networkGame = 0;
  m_isServer = 0;
}
KB_PENDING void Game::SendEmptyMessage(int) {}
KB_PENDING void Game::SendTankCommand(Tank*, int, uint32_t, int) {}
KB_PENDING bool Game::StartHost() { return false; }
KB_PENDING bool Game::JoinSelectedServer() { return false; }
// Until the network exists a chat line is only shown in the message log.
KB_PENDING void Game::SendChat(const char* text, uint32_t, _ENetPeer*) {
  if (text && *text) m_messages.Add(text);
}
KB_PENDING void Game::DrawChatBox(int, int, int, int) {}
KB_PENDING void Game::SendTankUpdate(Tank*) {}
KB_PENDING void Game::StartNetworkBattle() {}
KB_PENDING void Game::DropUnreadyTanks() {}
KB_PENDING void Game::SendJoinRequest(const char*, const char*) {}
