// Stand-ins for Game operations whose screens and systems are still to come, so that the start-up, the frame loop,
// the menus and the input dispatch run whole meanwhile. Each is a weak definition: the real one, wherever it lands
// in game/, takes its place at link time. Delete a stand-in here when its real operation exists.
#include "game/app/Game.h"

#define KB_PENDING __attribute__((weak))

