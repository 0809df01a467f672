// Battle flow and outcome: deaths and kills in a death match, the end of a battle (fewer than two live teams, or
// the last round played), the winner rules, the win and loss counters, the high scores, the end screen's texts and
// the automatic continuation; and the team queries the battle and the computer player use.
#include <cstdio>

#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {
const int kPhaseAiming = 0;
const int kDemoNormal = 1, kDemoFastTest = 2;
const int kLargeFont = 0, kSmallFont = 7;     // the title font and the small outlined one
}

// ---- team queries

void Game::CollectTeams(GrowArray<int32_t>& teams) {
  teams.Free();
  for (const Tank* tank : m_tanks)
    if (tank && teams.Find(tank->m_team) < 0)
      teams.Append(tank->m_team);
}

int Game::CountLiveTeams() {
  GrowArray<int32_t> teams;
  for (const Tank* tank : m_tanks)
    if (tank && tank->m_state == TankPlaying && !tank->m_dead && teams.Find(tank->m_team) < 0)
      teams.Append(tank->m_team);
  return teams.Count();
}

int Game::TeamPoints(int team) {
  int sum = 0;
  for (const Tank* tank : m_tanks)
    if (tank && tank->m_team == team)
      sum += tank->m_points;
  return sum;
}

int Game::TeamTankCount(int team) {
  int n = 0;
  for (const Tank* tank : m_tanks)
    n += tank && tank->m_team == team;
  return n;
}

int Game::TeamKills(int team) {
  int sum = 0;
  for (const Tank* tank : m_tanks)
    if (tank && tank->m_team == team)
      sum += tank->m_kills;
  return sum;
}

// Sentries do not count; a tank without maximum health counts as empty rather than dividing by zero.
float Game::TeamLifePercent(int team) {
  float sum = 0.0f;
  int n = 0;
  for (const Tank* tank : m_tanks) {
    if (!tank || tank->m_team != team || tank->IsSentry())
      continue;
    sum += tank->m_maxHealth > 0.0f ? tank->m_health / tank->m_maxHealth : 0.0f;
    ++n;
  }
  return n > 0 ? sum / n * 100.0f : 0.0f;
}

void Game::TeamStats(int team, int* shots, int* hits, float* damage, int* tanks, int* kills, int* deaths) {
  *shots = *hits = *tanks = *kills = *deaths = 0;
  *damage = 0.0f;
  for (const Tank* tank : m_tanks) {
    if (!tank || tank->m_team != team)
      continue;
    *shots += tank->m_shots;
    *hits += tank->m_hits;
    *damage += (float)tank->m_damageDealt;
    *tanks += 1;
    *kills += tank->m_kills;
    *deaths += tank->m_deaths;
  }
}

Tank* Game::FirstTankOfTeam(int team) {
  for (Tank* tank : m_tanks)
    if (tank && tank->m_team == team)
      return tank;
  return nullptr;
}

int Game::CountHumans() {
  int n = 0;
  for (const Tank* tank : m_tanks)
    n += tank && tank->m_level == 0;
  return n;
}

int Game::CountLivingHumans() {
  int n = 0;
  for (const Tank* tank : m_tanks)
    n += tank && tank->IsLivingHuman();
  return n;
}

Tank* Game::FirstHumanTank() {
  for (Tank* tank : m_tanks)
    if (tank && tank->m_level == 0)
      return tank;
  return nullptr;
}

Tank* Game::FirstComputerTank() {
  for (Tank* tank : m_tanks)
    if (tank && tank->m_level != 0)
      return tank;
  return nullptr;
}

// ---- winners

Tank* Game::RoundWinner() {
  GrowArray<int32_t> teams;
  CollectTeams(teams);
  int best = -1, bestPoints = 0;
  for (int i = 0; i < teams.Count(); ++i) {
    const int points = TeamPoints(teams[i]);
    if (best < 0 || points > bestPoints) {
      best = i;
      bestPoints = points;
    }
  }
  return best < 0 ? nullptr : FirstTankOfTeam(teams[best]);
}

bool Game::AllTeamsTied() {
  GrowArray<int32_t> teams;
  CollectTeams(teams);
  for (int i = 1; i < teams.Count(); ++i)
    if (TeamPoints(teams[i]) != TeamPoints(teams[0]))
      return false;
  return true;
}

// Most kills; on equal kills the higher mean life; on equal both the earlier team.
Tank* Game::DeathmatchWinner() {
  GrowArray<int32_t> teams;
  CollectTeams(teams);
  int best = -1, bestKills = 0;
  float bestLife = 0.0f;
  for (int i = 0; i < teams.Count(); ++i) {
    int shots, hits, tanks, kills, deaths;
    float damage;
    TeamStats(teams[i], &shots, &hits, &damage, &tanks, &kills, &deaths);
    const float life = TeamLifePercent(teams[i]);
    if (best < 0 || kills > bestKills || (kills == bestKills && life > bestLife)) {
      best = i;
      bestKills = kills;
      bestLife = life;
    }
  }
  return best < 0 ? nullptr : FirstTankOfTeam(teams[best]);
}

bool Game::AllTanksComputer() {
  for (const Tank* tank : m_tanks)
    if (tank && tank->m_level == 0)
      return false;
  return true;
}

// In a network game the local tank must have won; on one device any human winner counts.
bool Game::LocalSideWon() {
  if (!m_winner)
    return false;
  return m_networkGame ? m_winner == m_localTank : m_winner->m_level == 0;
}

// ================
// Game::RecordHighScores
// One entry per human team, under the name of its first human tank; computer teams are never recorded.
// ================
void Game::RecordHighScores() {
  GrowArray<int32_t> handled;
  for (const Tank* tank : m_tanks) {
    if (!tank || tank->m_level != 0 || handled.Find(tank->m_team) >= 0)
      continue;
    handled.Append(tank->m_team);
    const int count = TeamTankCount(tank->m_team);
    g_highScores.Insert(tank->m_name.c_str(), count > 0 ? TeamPoints(tank->m_team) / count : 0);
    g_highKills.AddToTotal(tank->m_name.c_str(), TeamKills(tank->m_team));
  }
}

// ================
// Game::FinishBattle
// ================
void Game::FinishBattle() {
  m_battlesPlayed++;
  m_manualScroll = 0;
  m_winner = nullptr;
  m_depotOpen = 0;
  m_fireworksArmed = 0;
  if (m_gameType == GameRounds)
    m_winner = AllTeamsTied() ? nullptr : RoundWinner();
  else
    m_winner = DeathmatchWinner();

  char text[160];
  if (m_gameType == GameDeathmatch && m_battleNumber < m_battles) {
    snprintf(text, sizeof(text), "Battle %d of %d complete.", (int)m_battleNumber, (int)m_battles);
    NetAnnounce(text);
  } else {
    RecordHighScores();
    if (m_winner && !AllTanksComputer()) {
      const bool won = LocalSideWon();
      WorldSound(won ? "battle won.wav" : "battle lost.wav", false);
      PlayMusic(won ? "Airborne.it" : "Well.it", true);
      snprintf(text, sizeof(text), "%s has won.", m_winner->m_name.c_str());
      NetAnnounce(text);
    }
  }

  const bool humanWinner = m_winner && m_winner->m_level == 0;
  if (m_networkGame) {
    if (m_winner && m_winner == m_localTank && humanWinner)
      m_gamesWon++;
    else if (m_localTank)
      m_gamesLost++;
  } else if (humanWinner) {
    m_gamesWon++;
  } else {
    m_gamesLost++;
  }
  if (m_networkGame && m_isServer)
    for (Tank* tank : m_tanks)
      NetSendTank(tank);
  m_weaponListOpen = 0;
  m_anglePanelOpen = 0;
  m_powerPanelOpen = 0;
}

// ================
// Game::KillDeadTanks
// Every tank whose health ran out becomes a death (and a kill for its attacker, or a lost kill for a team mate or
// itself) in the frame it happened, even when several die together.
// ================
void Game::KillDeadTanks() {
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* tank = m_tanks[i];
    if (!tank || tank->m_health > 0.0f || tank->m_dead)
      continue;
    tank->m_deaths++;
    Tank* attacker = tank->m_lastAttacker;
    if (attacker) {
      if (attacker->m_team != tank->m_team) {
        attacker->m_kills++;
        attacker->m_credits += m_creditKill;
      } else {
        attacker->m_kills--;
        attacker->m_credits -= m_creditKill;
      }
      ShareTeamInventory(attacker);
    }
    DestroyTank(tank);
    Say(m_deathPhrases, 30, tank);
    if (!tank->IsSentry()) {
      for (WeaponDef* weapon : tank->m_inventory)
        if (weapon && weapon->Ext() == ExtTriggerOnly) {
          UseItem(tank, weapon, true);
          break;
        }
    }
    if (m_shotPhase == kPhaseAiming && CurrentTank() == tank)
      NextTurn();
  }
}

// ================
// Game::UpdateBattleFlow
// ================
void Game::UpdateBattleFlow(float realDt, float gameDt) {
  m_hoverTime += realDt;
  DrawBattleChat();
  if (!(m_state == StateGameMenu && !m_networkGame)) {
    // An open HUD panel lies over the labels; otherwise the labels lie over the HUD.
    const bool panelOpen = m_weaponListOpen || m_powerPanelOpen || m_anglePanelOpen;
    if (panelOpen)
      DrawTankLabels();
    DrawHud();
    if (!panelOpen)
      DrawTankLabels();
    RepeatHeldControl(realDt);
    m_floatingNumbers.Update(gameDt);
    // Texts fade only at Detail "High"; blast circles are filled only at "Wargame".
    if (!m_drawingOff)
      m_floatingNumbers.Draw(g_screen, (int)m_viewX, (int)m_viewY, m_detail == 2, m_detail == 3);
    DrawBattlePopups(realDt);
  }

  if (m_gameType == GameDeathmatch) {
    KillDeadTanks();
    if (m_shotPhase == kPhaseAiming && CountLiveTeams() < 2) {
      if (!m_battleOver) {
        m_battleOver = 1;
        FinishBattle();
      }
      DrawBattleEnd(g_screen, gameDt);
    }
  } else if (m_shotPhase == kPhaseAiming && m_roundNumber > m_rounds) {
    if (!m_battleOver) {
      m_battleOver = 1;
      FinishBattle();
      m_fireworksLaunched = 0;
      m_fireworksCount = 1;
      m_nextFireworkTime = 5.0f;
      if (m_winner) {
        const int tanks = TeamTankCount(m_winner->m_team);
        const int count = tanks > 0 ? (TeamPoints(m_winner->m_team) / 1000) / tanks : 0;
        m_fireworksCount = count < 1 ? 1 : count;
      }
    }
    while (m_fireworksLaunched < m_fireworksCount && m_battleOverTime > m_nextFireworkTime) {
      DestroyLosers();
      m_fireworksLaunched++;
      m_nextFireworkTime += 0.5f + RandFraction();
    }
    DrawBattleEnd(g_screen, gameDt);
  }

  if (m_battleOver) {
    if (!m_networkGame) {
      const bool attract = m_attractBattle != 0;
      if (m_battleOverTime > 60.0f || (attract && m_demoMode == kDemoNormal && m_battleOverTime > 20.0f) ||
          (attract && m_demoMode == kDemoFastTest && m_battleOverTime > 3.0f))
        AdvanceBattle(false);
    }
    m_battleOverTime += realDt;
  }
  if (m_state == StateGameMenu) {
    if (!m_drawingOff)
      MainMenuScreen(0);
    return;
  }
  if (m_startCountdown > 0.0f && !m_drawingOff) {
    char text[64];
    snprintf(text, sizeof(text), "Starting battle in %.0f", m_startCountdown);
    ShowStatusBox(text, false);
  }
  if (m_chatOpen)
    SetupKeyboard();
}

// ================
// Game::DrawBattleChat
// Four lines of chat while the line is open or a message is fresh: under the statistics after the battle, beside
// the minimap on a wide land, else in the right half of the screen.
// ================
void Game::DrawBattleChat() {
  if (m_drawingOff || !(m_chatOpen || (m_messages.Count() > 0 && m_messages.SinceLastLine() < 10.0f)))
    return;
  const int W = m_screenWidth;
  if (m_battleOver) {
    DrawChatBox(4, m_scoreBottom, W - 4, 4);
  } else if (m_landscape.LandWidth() > W) {
    int x, y, w, h;
    MinimapRect(&x, &y, &w, &h);
    DrawChatBox(x, y + h, W / 2 - 2 * x, 4);
  } else {
    DrawChatBox(W / 2 + 4, 0, W / 2 - 8, 4);
  }
}

// ================
// Game::DrawBattleEnd
// The texts are decided every frame and kept for the scoreboard's end page; a won battle also gets fireworks. The
// statistics table and the medals below them are the scoreboard's.
// ================
void Game::DrawBattleEnd(Surface& surface, float gameSeconds) {
  if (m_state == StateGameMenu)
    return;
  BattleEndTexts(&m_endText);
  if (m_endText.victory)
    Fireworks(gameSeconds);
  BitmapFont& large = m_fonts[kLargeFont];
  BitmapFont& small = m_fonts[kSmallFont];
  if (!m_drawingOff && large.GlyphCount() > 0 && small.GlyphCount() > 0) {
    const int centre = surface.Width() / 2, L = large.LineHeight();
    const int room = surface.Width() - 8;   // a long name steps down to a smaller font
    int y = L;
    if (!m_endText.heading.IsEmpty())
      FitFont(kLargeFont, m_endText.heading.c_str(), room)
          .DrawText(&surface, centre, y, TextCentre, m_endText.heading.c_str());
    y += L / 2 + 2 * L;
    if (!m_endText.line.IsEmpty()) {
      FitFont(kLargeFont, m_endText.line.c_str(), room)
          .DrawText(&surface, centre, y, TextCentre, m_endText.line.c_str());
      y += L + L / 2;
      if (!m_endText.hint1.IsEmpty()) {
        small.DrawText(&surface, centre, y, TextCentre, m_endText.hint1.c_str());
        small.DrawText(&surface, centre, y + small.LineHeight(), TextCentre, m_endText.hint2.c_str());
      }
    }
  }
  if (!m_drawingOff) {
    int y = large.GlyphCount() > 0 ? large.LineHeight() * 5 : 0;
    if (!m_endText.hint1.IsEmpty() && small.GlyphCount() > 0)
      y += 2 * small.LineHeight();
    int bottom = y;
    DrawScoreboard(false, y, &bottom);
    m_scoreBottom = bottom;
    if (m_winner && m_winner->m_level == 0 && m_battleNumber >= m_battles)
      DrawBattleMedals(surface.Width() / 2,
                       bottom + (m_networkGame ? 4 * (small.GlyphCount() > 0 ? small.LineHeight() : 8) : 0));
  }
  if (m_networkGame && m_isServer && m_statTime <= m_turnTimer)
    AdvanceBattle(true);
}

void Game::BattleEndTexts(BattleEndText* out) {
  char text[160];
  out->heading.Clear();
  out->line.Clear();
  out->hint1.Clear();
  out->hint2.Clear();
  out->victory = false;
  const bool warOver = m_battleNumber >= m_battles;
  if (m_winner && (m_gameType == GameRounds || warOver)) {
    if (!AllTanksComputer()) {
      out->victory = LocalSideWon();
      out->heading = out->victory ? "Victory!" : "Defeat!";
    }
  } else if (!m_winner) {
    if (m_gameType == GameDeathmatch && warOver)
      out->heading = "All tanks are dead!";
    else if (m_gameType == GameRounds)
      out->heading = "Draw!";
  }
  if (!m_winner)
    return;
  const char* name = m_winner->m_name.c_str();
  if (m_gameType == GameDeathmatch)
    snprintf(text, sizeof(text), warOver ? "%s wins the war!" : "%s is winning the war.", name);
  else
    snprintf(text, sizeof(text), "%s wins the battle!", name);
  out->line = text;
  if (m_networkGame)
    return;
  if (m_detail == 3 && m_winner->m_name == "Whopper") {
    out->hint1 = "Too bad you were defeated.";
    out->hint2 = "Would you like to play again?";
  } else if (m_humans > 0 && m_computers > 0 && m_winner->m_level == 0 && m_difficulty < 10 &&
             (m_gameType == GameRounds || warOver)) {
    out->hint1 = "Try playing with a higher difficulty";
    out->hint2 = "or against more computers.";
  } else if (m_gameType == GameDeathmatch && !warOver) {
    out->hint1 = "The War is not over yet.";
    snprintf(text, sizeof(text), "Battle %d of %d completed.", (int)m_battleNumber, (int)m_battles);
    out->hint2 = text;
  }
}
