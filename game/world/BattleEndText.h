// BattleEndText: what the end screen of a battle says: its heading, the winner's line and a pair of hints.
#pragma once
#include "engine/core/String.h"

struct BattleEndText {
  String heading;      // "Victory!", "Defeat!", "Draw!", "All tanks are dead!" or empty
  String line;         // the winner's line, empty without a winner
  String hint1;        // small-font hint pair, both empty when none
  String hint2;
  bool victory = false;
};
