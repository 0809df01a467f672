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
  int levels[16] = {5};             // per tank; the list repeats its last value
  int levelCount = 1;
  int landType = 5;                 // flat, hill, gulley, plateau, slope, random
  int wind = 0;                     // "Wind": 0 disabled .. 3 strong
  int rounds = 3;
  int width = 480;
  int height = 640;
  bool draw = false;
  const char* framesDir = nullptr;  // one BMP per shot launched (drawing on)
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
  // One battle frame of 1/30 s; false once the battle is over or the frame limit is reached. Shot lines go to
  // out when it is given.
  bool Frame(FILE* out);
  // Plays to the end; the final line "winner: NAME" or "draw".
  void Run(FILE* out);
  int Frames() const { return m_frames; }
  Game& GetGame() { return *m_game; }
  const char* WinnerName() const;

private:
  void StartShotRecord();
  void FinishShotRecord(FILE* out);
  void SaveFrame();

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

  BattleSim(const BattleSim&) = delete;
  BattleSim& operator=(const BattleSim&) = delete;
};
