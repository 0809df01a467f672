// Weak bodies of calls the battle simulation makes into systems still to be built, so that the simulation runs
// without them in the same order of calls meanwhile. Each owner replaces one with a strong definition in its own
// file and deletes it here; every system the battle calls exists now.
#include "game/app/Game.h"

#define KB_HOOK __attribute__((weak))
