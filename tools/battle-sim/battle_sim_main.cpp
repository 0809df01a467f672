// battle-sim: plays a seeded battle of computer players headlessly with the game's real code and prints one line
// per shot and the winner. The same seed and options give the same output on every run, drawing on or off.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "tools/battle-sim/BattleSim.h"

namespace {

// As the game's menu names the land types; typed in any case.
const char* const kLandNames[] = {"Flat", "Hill", "Gulley", "Plateau", "Slope", "Random"};

// The caller picks the stream: stdout when help was asked for, stderr after a bad option, so an
// error never mixes usage text into the shot lines on stdout.
void Usage(FILE* to) {
  fprintf(to,
          "usage: battle-sim [--seed N] [--tanks N] [--levels L[,L...]] [--land Flat|Hill|Gulley|Plateau|Slope|"
          "Random|0-5] [--wind 0-3] [--rounds N] [--screen WxH] [--draw] [--frames DIR] [--deathmatch]\n"
          "                  [--max-frames N] [--data FILE]\n"
          "Plays a seeded battle of computer players (one tank per team) without a window. Prints one line per\n"
          "shot: turn, tank (level), weapon, angle, power, hit or miss, damage to enemies; a line per turn spent\n"
          "on an item; and at the end \"winner: NAME\" or \"draw\". --levels gives each tank its level (1-10,\n"
          "the last one repeats); --land takes the names in any case; --frames saves a BMP of each launch into\n"
          "an existing folder; --draw draws every frame without changing the battle. Defaults: --seed 1\n"
          "--tanks 4 --levels 5 --land Random --wind 0 --rounds 3 --screen 480x640 --max-frames 100000 (then\n"
          "a draw).\n");
}

// Accepts text only if strtol consumes it to the end and the value lies in lo..hi, both included.
// Empty text leaves end at text and is refused, as is "12x". The range is checked on the long
// before narrowing, so a number too big for an int is refused, not wrapped. out is written on
// success only.
bool ParseInt(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = strtol(text, &end, 10);
  if (!end || end == text || *end != 0 || v < lo || v > hi)
    return false;
  *out = (int)v;
  return true;
}

// Reads the list from the first level on and overwrites the default count, so "3,7" gives levels 3
// and 7 with levelCount 2. Success is reported only where a number ends the text: an empty list, a
// trailing comma or a seventeenth level falls out of the loop to the final false. A failed call
// leaves the options partly changed, which is harmless here because main then exits.
bool ParseLevels(const char* text, BattleOptions* o) {
  o->levelCount = 0;
  const char* p = text;
  while (*p && o->levelCount < 16) {
    char* end = nullptr;
    const long v = strtol(p, &end, 10);
    if (end == p || v < 1 || v > 10)
      return false;
    o->levels[o->levelCount++] = (int)v;
    if (*end == 0)
      return true;
    if (*end != ',')
      return false;
    p = end + 1;
  }
  return false;
}

// A name's index in kLandNames is the land type itself, so "hill" gives 1, the same as typing 1.
// The order of that table must therefore match the numbering of landType.
bool ParseLand(const char* text, int* out) {
  for (int i = 0; i < 6; ++i)
    if (strcasecmp(text, kLandNames[i]) == 0) {
      *out = i;
      return true;
    }
  return ParseInt(text, 0, 5, out);
}

}  // namespace

int main(int argc, char** argv) {
  // No window and no audio device: the battle runs on a memory screen.
  setenv("KABOLTER_HOST", "headless", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BattleOptions o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    int n = 0;
    if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
      Usage(stdout);
      return 0;
    }
    // Options without a value are handled before the check for a missing one, so they may stand
    // last on the command line and don't swallow the next argument.
    if (strcmp(a, "--draw") == 0) {
      o.draw = true;
      continue;
    }
    if (strcmp(a, "--deathmatch") == 0) {
      o.deathmatch = true;
      continue;
    }
    if (!v) {
      fprintf(stderr, "battle-sim: bad option %s (unknown, or its value is missing)\n", a);
      Usage(stderr);
      return 2;
    }
    // Steps over the value, which is taken as it stands even when it begins with a dash.
    ++i;
    if (strcmp(a, "--seed") == 0) {
      ok = ParseInt(v, 0, 0x7FFFFFFF, &n);
      o.seed = (uint32_t)n;
    } else if (strcmp(a, "--tanks") == 0) {
      ok = ParseInt(v, 2, 16, &o.tanks);
    } else if (strcmp(a, "--levels") == 0) {
      ok = ParseLevels(v, &o);
    } else if (strcmp(a, "--land") == 0) {
      ok = ParseLand(v, &o.landType);
    } else if (strcmp(a, "--wind") == 0) {
      ok = ParseInt(v, 0, 3, &o.wind);
    } else if (strcmp(a, "--rounds") == 0) {
      ok = ParseInt(v, 1, 1000, &o.rounds);
    } else if (strcmp(a, "--max-frames") == 0) {
      ok = ParseInt(v, 1, 100000000, &o.maxFrames);
    } else if (strcmp(a, "--screen") == 0) {
      int used = 0;
      // %n stores how many characters were read and doesn't count towards the result of 2. For
      // "480x640" used is 7 and v[7] is the terminator, while "480x640p" is refused.
      ok = sscanf(v, "%dx%d%n", &o.width, &o.height, &used) == 2 && v[used] == 0 && o.width >= 160 &&
           o.width <= 4096 && o.height >= 160 && o.height <= 4096;
    } else if (strcmp(a, "--frames") == 0) {
      o.framesDir = v;
    } else if (strcmp(a, "--data") == 0) {
      o.dataPath = v;
    } else {
      ok = false;
    }
    if (!ok) {
      fprintf(stderr, "battle-sim: bad option %s %s\n", a, v);
      Usage(stderr);
      return 2;
    }
  }
  BattleSim sim;
  String error;
  // Exit codes tell the failures apart: 2 for a bad command line, 1 for a set-up that failed or a
  // frame picture that could not be saved, 0 otherwise.
  if (!sim.Setup(o, &error)) {
    fprintf(stderr, "battle-sim: %s\n", error.c_str());
    return 1;
  }
  sim.Run(stdout);
  return sim.FrameSaveFailed() ? 1 : 0;
}
