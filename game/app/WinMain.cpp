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
  // 0, unless the stand-in platform recorded a failure it could not show otherwise (no display).
  return host::ExitStatus();
}
