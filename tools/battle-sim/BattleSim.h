// BattleSim: one seeded battle of computer players run headlessly with the game's own code, frame by frame, with a
// line per shot (who, which weapon, the aim, whether it damaged an enemy) and the winner at the end. The battle
// runner tool and the battle benchmarks share it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class Game;
class Tank;
class WeaponDef;

struct BattleOptions {
  uint32_t seed = 1;
  int tanks = 4;                    // computer teams of one tank each
  int levels[16] = {5};             // per tank, the list repeating its last value; the first level also
                                    // rules the shopping of the match set-up
  int levelCount = 1;
  int landType = 5;                 // flat, hill, gulley, plateau, slope, random
  int wind = 0;                     // "Wind": 0 disabled .. 3 strong
  int rounds = 3;
  int width = 480;
  int height = 640;
  bool draw = false;
  const char* framesDir = nullptr;  // one BMP per shot launched (drawing on); the folder must exist
  bool deathmatch = false;
  int maxFrames = 100000;           // a battle that does not end by then is a draw
  const char* dataPath = nullptr;   // data.pak; by default beside the program
};

class BattleSim {
public:
  BattleSim();
  ~BattleSim();

  // Loads the game data and sets up the match and its first round; false with a message in error.
  bool Setup(const BattleOptions& options, String* error);
  // One battle frame of 1/30 s; false once the battle is over, the frame limit is reached or a frame picture
  // could not be saved. Shot lines (and a line for a turn spent on an item) go to out when it is given.
  bool Frame(FILE* out);
  // Plays to the end; the final line "winner: NAME" or "draw" (none when a frame picture could not be saved).
  void Run(FILE* out);
  int Frames() const { return m_frames; }
  Game& GetGame() { return *m_game; }
  const char* WinnerName() const;
  bool FrameSaveFailed() const { return m_frameSaveFailed; }

private:
  void StartShotRecord();
  void FinishShotRecord(FILE* out);
  void SaveFrame();
  void FinishTurn(FILE* out);

  Game* m_game;
  BattleOptions m_options;
  uint16_t* m_screenPixels;
  int m_frames;
  int m_framesSaved;
  // The shot being followed: its tank, weapon and aim, and every enemy's health when it left.
  Tank* m_shooter;
  WeaponDef* m_weapon;
  int m_shotTurn;
  int m_seenLaunches;
  float m_angle;
  float m_power;
  GrowArray<float> m_healthBefore;
  // The turn being played: whether anything left the barrel, and the item a computer used instead.
  bool m_turnLaunched;
  Tank* m_itemUser;
  WeaponDef* m_item;
  int m_itemTurn;
  bool m_frameSaveFailed;

  BattleSim(const BattleSim&) = delete;
  BattleSim& operator=(const BattleSim&) = delete;
};
