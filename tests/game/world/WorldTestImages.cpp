// The pictures the battle world asks for by name, made in memory for the tests: tank models (a 20 x 10 body,
// a 10 x 2 turret and a wreck) and any weapon bitmap (4 x 4). Replaces the image-cache lookup in this program.
#include <cstring>

#include "game/app/Game.h"

static Surface* TestPicture(int w, int h, uint16_t colour) {
  Surface* s = new Surface;
  s->Create(w, h);
  s->Fill(colour);
  return s;
}

Surface* Game::WorldImage(const char* path) {
  static Surface* body = TestPicture(20, 10, 0xC618);
  static Surface* turret = TestPicture(10, 2, 0x630C);
  static Surface* wreck = TestPicture(20, 10, 0x4208);
  static Surface* other = TestPicture(4, 4, 0x1234);
  if (!path || strstr(path, "Missing"))
    return nullptr;
  if (strstr(path, " body.bmp"))
    return body;
  if (strstr(path, " turret.bmp"))
    return turret;
  if (strstr(path, " wreck.bmp"))
    return wreck;
  return other;
}
