// The program entry: fills the creation record and runs the game object. The game takes no command line.
#include "game/app/Game.h"
#include "host/Host.h"

namespace {
// The program has one module; its address stands for the instance handle.
char s_instance;
const uint32_t kIconResource = 104;
}

int main(int, char**) {
  AppParams params = {};
  params.instance = &s_instance;
  params.title = "Kabolter";
  params.displayMode = DisplayMode16;
  params.iconId = kIconResource;
  params.allowRawFrameBuffer = 1;
  g_game.Run(params);
  // A run that ended with an error box (a missing data file, a font that cannot be loaded) ends with status 1, so
  // scripts see it; a failure the stand-in platform recorded (no display) keeps its own status.
  if (host::ExitStatus() != 0) return host::ExitStatus();
  return g_game.ErrorText()[0] ? 1 : 0;
}
