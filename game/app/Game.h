// Game: the game object. It is at once the engine's Application (whose hooks run start-up, frames and shutdown) and
// a Serializable (its record is "settings.dat"). Every setting, the game state, the battle world, the widgets and the
// network role live here; the operations are spread over game/app, game/world and game/net by topic.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/Application.h"
#include "engine/platform/HighResTimer.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/Serializable.h"
#include "engine/gui/ControlMap.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/MunitionsPicker.h"
#include "engine/gui/OnScreenKeyboard.h"
#include "engine/gui/OptionsMenu.h"
#include "engine/gui/Panels.h"
#include "engine/gui/PopupMessages.h"
#include "game/app/MessageLog.h"
#include "game/app/TankMunitions.h"
#include "game/net/ServerEntry.h"
#include "game/world/AimResult.h"
#include "game/world/BattleEndText.h"
#include "game/world/BurstSystem.h"
#include "game/world/Crate.h"
#include "game/world/FlareSystem.h"
#include "game/world/FloatingNumbers.h"
#include "game/world/Landscape.h"
#include "game/world/LandscapeEntry.h"
#include "game/world/SmokeSystem.h"
#include "game/world/TrailSystem.h"
#include "game/world/Weather.h"

class Tank;
class Shot;
class ShotTargets;
class WeaponDef;
class ParticleEffect;
class ShockWave;
struct VolleyEntry;
struct NetPeerRecord;
struct _ENetHost;
struct _ENetPeer;
// The page and mode of the game; changed only through Game::SetState. 3, 6 and 18 are not used.
enum GameState {
  StateNone = 0,
  StateStartup = 1,
  StateReady = 2,
  StateExit = 4,
  StateMainMenu = 5,
  StateHighScores = 7,
  StateAbout = 8,
  StatePlayerSettings = 9,
  StateMunitionsDeployment = 10,
  StateLoading = 11,
  StateNetworkLobby = 12,
  StateDefineWeapons = 13,
  StateDefineLandscapes = 14,
  StateTerrain = 15,
  StateBattle = 16,
  StateGameMenu = 17,
  StateServerList = 19
};

enum GameType {
  GameRounds = 0,      // points decide
  GameDeathmatch = 1   // life and kills decide
};

// The event a stylus handler is answering (Game::m_inputMode).
enum InputMode {
  InputLeftDown = 0,
  InputLeftUp = 1,
  InputMiddleDown = 2,
  InputMiddleUp = 3,
  InputRightDown = 4,
  InputRightUp = 5,
  InputMove = 6,
  InputRepeat = 7      // a call that no stylus event caused
};

// The "Screen" setting, and the display mode each one asks for.
enum ScreenSetting { ScreenLandscape1 = 0, ScreenLandscape2 = 1, ScreenPortrait = 2, ScreenInverted = 3 };

// The server-list page's list state: the row hit by the last tap (-1 none), the selection, the page, the top of the
// first row, the row height, the rows per page and the number of entries.
struct ServerListState {
  int32_t hitRow = -1;
  int32_t selection = 0;
  int32_t page = 0;
  int32_t top = 0;
  int32_t rowHeight = 0;
  int32_t rowsPerPage = 0;
  int32_t entries = 0;
};

class Game : public Serializable, public Application {
public:
  Game();
  virtual ~Game();

  // --- Serializable: the "settings.dat" record
  virtual int Serialize(Stream& stream);

  // --- Application hooks
  virtual host::HRESULT OnActivate();
  virtual host::HRESULT OnDeactivate();
  virtual host::HRESULT OnSizeRestored();
  virtual host::HRESULT OnSizeMinimised();
  virtual host::HRESULT OnFrameBufferReady();
  virtual host::HRESULT PreCreateWindow();
  virtual host::HRESULT InitInstance();
  virtual host::HRESULT ExitInstance();
  virtual host::HRESULT OnShutdown();
  virtual host::HRESULT DrawFrame();
  virtual host::HRESULT KeyDown(uint32_t key, host::LPARAM lParam);
  virtual host::HRESULT KeyUp(uint32_t key, host::LPARAM lParam);
  virtual host::HRESULT StylusMove(int32_t x, int32_t y);
  virtual host::HRESULT StylusDown(int32_t x, int32_t y, int32_t button);
  virtual host::HRESULT StylusUp(int32_t x, int32_t y, int32_t button);
  virtual host::HRESULT StylusDoubleClick(int32_t x, int32_t y, int32_t button);
  virtual host::HRESULT MouseWheel(int32_t x, int32_t y, int32_t steps);
  virtual host::LRESULT WndProc(host::HWND window, uint32_t message, host::WPARAM wParam, host::LPARAM lParam);

  // --- start-up, settings and shutdown (game/app/Startup.cpp, GameInit.cpp, Settings.cpp, Controls.cpp)
  bool LoadGameData();
  bool SetAsideUnreadSettings(const char* path);   // false: a file is there that must not be written over
  bool CheckFreeMemory();
  bool CheckFreeMemoryAmount(double megabytes);  // the question itself, for a given amount
  void Shutdown();
  bool GameInit();
  bool LoadFonts();                    // the nine fonts for the screen width (game/app/GameInit.cpp)
  void SaveSettings();                 // "settings.dat" (game/app/Settings.cpp)
  void ApplyDeviceDefaults();
  void SetDefaultControls();           // the default actions and keys (game/app/Controls.cpp)
  bool LoadSaveControls(bool write);   // "controls.dat"; true when at least one byte moved

  // --- states and frames (game/app/GameStates.cpp, game/app/FrameUpdate.cpp)
  void SetState(int state);
  void UpdateFrame();
  bool IsEverythingAtRest();
  bool AreTanksAtRest();
  float PaceFrame();                 // sleeps as the pacing rules say; the seconds of the frame before the sleep
  float FrameCap() const;            // the frame target in seconds, 0 for none (after Power Save has run)
  bool IsComputerTurn();             // the tank whose turn it is belongs to a computer player
  void DrawFrameOverlays();          // frame-rate line and "Demo mode"

  // --- screen metrics and splash (game/app/ScreenMetrics.cpp)
  void SetDisplayMetrics();
  void LoadNotchBitmaps();
  void DefaultPlayerName(String& out) const;
  bool LoadSplash();
  void ScaleSplashToWidth(Surface* picture, int width);
  void ScaleSplashToHeight(Surface* picture, int height);

  // --- menus and scales
  void SelectMenuPage(int page);
  void UpdateExplosionScale();
  void UpdateShotScales();
  float ScreenScaleFactor() const;
  float PlayerSizeScale() const;

  // --- services (game/app/Services.cpp)
  host::HRESULT ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool AcquireImage(const char* name, Surface** out);
  bool LoadBackground(const char* name, bool scale);
  void ShowStatusBox(const char* text, bool presentNow);
  bool PlayMusic(const char* name, bool loop);                  // game/app/Sound.cpp
  void PlaySound(const char* name, bool preloadOnly, bool loop);  // game/app/Sound.cpp
  bool SoundRepeatGuard(const char* name);
  void RestartSound();                 // the sound system with the audio settings (game/app/Sound.cpp)
  void ProgramFilePath(String& out, const char* name) const;

  // --- console (game/app/Console.cpp)
  void ConsolePrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ClearConsoleMessages();

  // --- pages drawn by UpdateFrame. A page in tap mode handles the current stylus event and returns true when the
  // caller should click; in draw mode it draws.
  void DrawBackdrop();
  bool MainMenuScreen(int fullScreen);                 // game/app/MainMenu.cpp
  bool HighScoreScreen(bool tapMode);                  // game/app/InfoScreens.cpp
  bool AboutScreen(float dt, bool tapMode);
  bool DefineWeaponsScreen(float dt, bool tapMode);
  bool DefineLandscapesScreen(float dt, bool tapMode);
  bool PlayerSettingsScreen(bool tapMode);             // game/app/PlayerSettings.cpp
  bool ControlsScreen(bool tapMode);                   // game/app/ControlsScreen.cpp
  bool MunitionsDeploymentScreen(bool tapMode);
  void LoadingScreen();
  bool LobbyScreen(bool tapMode);
  bool ServerListScreen(bool tapMode);

  // --- menu tree and commands (game/app/MenuTree.cpp, game/app/MenuCommands.cpp)
  void BuildMenuPages();               // pages 0 to 13
  void BuildQuitPage();                // page 14
  void OnMenuCommand(OptionsMenu* menu, int32_t code, const String& pageTitle, const String& pageHelp,
                     OptionItem* item);
  void ApplyDetailPreset();
  void ResetTipsWhenIdle();
  void LeaveMenuPage();                // "Done", "Cancel" and the "Exit" key: the page each page returns to
  void StartQuickPlay();

  // --- menu screens (game/app/MainMenu.cpp)
  int DrawScreenTitle(const char* title, bool measureOnly);
  void DrawTitleTargets();
  void DrawTitleLogo();
  void LoadTitleArt();
  void DarkenRows(int x0, int y0, int x1, int y1, uint8_t alternateAlpha);   // black rows, every other one blended
  void DrawDarkBackdrop();             // the backdrop darkened for the menu pages
  int MenuPageOffset();                // the vertical offset of the page, shared by drawing and taps
  int MenuPageOffsetFor(int page, int lineHeight) const;
  BitmapFont* MenuItemFont();          // the items' font of the current page: font 0 unless it does not fit
  BitmapFont* FitFont(const char* text, int width, int preferred);
  BitmapFont* SmallerFont(const BitmapFont* font);   // the next outlined font down, or none
  int DrawFittedLine(int x, int y, const char* text, int preferred);    // centred on x, never off the screen
  int FittedLineCount(const char* text, int preferred);                  // the lines DrawFittedLine takes
  void StartAttractBattle();

  // --- information screens, player settings and name entry
  void DrawBattleMedals(int x, int y);
  bool ListPageButtonTap(const PanelRect& back, const PanelRect& forward, const PanelRect& exit, int32_t* page,
                         int last);
  void WrapText(const char* text, BitmapFont* font, int width, int height, StringArray* pages);
  void EditPlayerName(uint32_t code);
  void SetupKeyboard();
  bool KeyboardTap();
  void AssignControl(int32_t key);
  void ResetControls();                // the default keys, written to "controls.dat"
  void CloseControlsScreen();

  // --- input dispatch (game/app/InputDispatch.cpp)
  void OnKeyDown(uint32_t key);
  void OnChar(uint32_t ch);
  int32_t ChatTauntKey() const;         // the key of "Chat Taunt", -1 while unbound
  void SendChatLine();                 // sends the typed line and closes it (the lobby's on-screen keyboard keeps it)
  void OnStylus(int move, int upButton, int downButton, int32_t x, int32_t y);
  bool OnTap(bool fromStylus);
  bool MenuTap(int x, int y, int released);
  bool BattleTap(bool fromStylus);
  void BattleKeyDown(uint32_t key);
  bool BattleKeys(uint32_t key);
  void MenuKeys(uint32_t key);
  void MenuExitKey();
  void AboutKeys(uint32_t key);
  void OnScroll(int steps);
  void PlayClick();
  void DepotSelectPrevious();
  void DepotSelectNext();
  bool HasCurrentTank() const;
  void ScrollServerList(int delta);
  bool KeyIs(uint32_t key, int action) const;   // the key is the one of that action of the control map
  bool IsDigitKey(uint32_t key) const;          // a phone keypad digit, on devices without a touch screen
  void DedicatedServerKeyHook(host::HWND window, uint32_t message, host::WPARAM wParam);

  // --- receivers of the dispatch on the battle screens and the network pages
  bool WeaponsDepotScreen(float dt, bool tapMode);
  void BuyWeapon();
  void SellWeapon();
  void OpenDepot();
  bool HudTap();
  bool StylusAim(bool tapMode);
  bool DrawMinimap(bool tapMode);
  bool DrawScoreboard(bool tapMode, int y, int* outBottom);
  void TakeScreenshot();
  void FinishDeployment();
  bool StartHost();
  bool JoinSelectedServer();
  void SendChat(const char* text, uint32_t senderId, _ENetPeer* sourcePeer);
  void DrawChatBox(int x, int y, int width, int lines);

  // --- battle screens (game/app)
  // The HUD and the step to the next battle (Hud.cpp).
  void DrawHud();
  void ShowHudTip(int index, int x, int y);
  void DrawHudSparkle(int x0, int y0, int x1, int y1);
  void ShakeTextPixels(int x0, int y0, int x1, int y1, int count, uint16_t colour);
  int DrawWindIndicator();
  void AdvanceBattle(bool force);              // next battle or leave
  Tank* HudTank();                             // the tank the HUD shows and acts for
  BitmapFont& FitFont(int preferred, const char* text, int width);   // the first font of a falling size that fits
  void RepeatHeldControl(float realDt);        // a held HUD control acts again every 0.08 s
  void DrawBattleChat();                       // the chat box of the battle screen
  void DrawBattlePopups(float realDt);         // the depot page with its tips, or the battle's balloons; the tips
  // Overlays over the battlefield (Overlays.cpp).
  void DrawTurnMarker(Tank* tank);
  void DrawAimCrosshair(Tank* tank, bool atLastShot);
  void DrawTankLabels();
  void DrawLifeBar(int x, int y, int halfWidth, int halfHeight, float fraction, uint16_t fillColour,
                   uint16_t restColour);
  void MinimapRect(int* x, int* y, int* width, int* height) const;
  // Scoreboard and statistics (Scoreboard.cpp).
  void DrawTeamLine(BitmapFont& font, int x, int y, int align, int team);
  uint16_t TeamColor(int team);
  String TeamName(int team);
  void DrawStatsTable(int y, int* outBottom);
  BitmapFont& StatusFont(int x);
  // Weapons depot (Depot.cpp).
  bool TryBuyWeapon(Tank* tank, WeaponDef* weapon, bool withSound);
  bool TrySellWeapon(Tank* tank, WeaponDef* weapon, bool withSound);
  int CountWeaponOwned(Tank* tank, WeaponDef* weapon);
  String DescribeWeapon(WeaponDef* weapon);
  void DrawWeaponIcon(Surface* dst, WeaponDef* weapon, int x, int y, int size, bool framed);
  void DrawSkinnedButton(Surface* dst, BitmapFont& font, const PanelRect& rect, const char* caption, bool greyed);
  Tank* ShoppingTank();
  void DepotAutoBuy();                         // the shopping tank shops by itself, then the list follows
  // Screenshots (Screenshots.cpp).
  void ShowShotNotice(const char* text);       // shown for 3 seconds by the frame overlays
  // Loading and munitions deployment (LoadingScreen.cpp, Deployment.cpp).
  void LoadGameAssets();
  bool LoadHudBitmaps();
  bool LoadPopupSkin();

  // --- battle world (game/world)
  bool InitLandscapeTable();
  int LoadWeaponDefinitions();
  void BattleFrame();
  void LoadLandscapeThumbnails();
  void FreeLandscapeThumbnails();
  void RemoveSentryTanks();
  void ClearFlashEffects();
  void ClearFlares();
  void ClearLandTexture();           // the land forgets the background picture it was textured with
  void DeleteWorldObjects();         // every tank, shot, weapon definition and particle effect, arrays emptied
  // Battle world operations: weapons (Weapons.cpp), shots and impact (ShotUpdate.cpp), damage (Damage.cpp),
  // turns (TurnCycle.cpp), match set-up (MatchSetup.cpp), the frame (BattleFrame.cpp), wind (Wind.cpp).
  int ParseWeaponDefinitions(char* text);      // the tables of a loaded "weapons.txt"; 0 or a negative code
  int ReadNamedTable(char* text, const char* tableName, char** blockStart, char** blockEnd, StringArray* lines,
                     StringArray* columns);
  void BuildEnabledWeaponList(const GrowArray<WeaponDef*>& all, GrowArray<WeaponDef*>* enabled);
  WeaponDef* FindWeaponByName(const char* name) const;
  WeaponDef* FindWeaponByIndex(int index) const;
  bool LoadWeaponBitmaps();
  Surface* LoadWeaponIcon(WeaponDef* weapon, int size);
  // volleyTanks: the tanks that may hold queued volleys, in tank order (null: every tank is looked at); targets:
  // the tanks filed for the shots' tests, kept across a frame's substeps (null: every tank is tested).
  void UpdateShots(float dt, const GrowArray<Tank*>* volleyTanks = nullptr, ShotTargets* targets = nullptr);
  void UpdateVolleys(float dt, Tank* tank, GrowArray<Shot*>& shots);
  void Crater(int x, int y, float radius, float crackle, float debris, bool keepCrates);
  void Impact(Shot* shot, float kickScale);
  void CreditDamage(Tank* attacker, Tank* target, int points);
  void FalloutTick(float dt);
  int UseItem(Tank* tank, WeaponDef* weapon, bool launchNow);
  void UpdateTurn(float dt);
  Shot* LaunchWeapon(Tank* tank, WeaponDef* weapon);
  void NextTurn();
  void MissedTurn(Tank* tank);
  void ConsumeSelected();
  void AutoScrollTarget(Tank* tank);
  void Say(const StringArray& phrases, int chancePercent, Tank* tank);
  void AddPlayers();
  Tank* CreateTank(int team, int level, const char* name, const char* model, uint32_t id);
  Tank* CreateTankFromBitmaps(int team, int level, const char* name, const char* model, uint32_t id,
                              const Surface* body, const Surface* turret, Surface* wreck);
  void ResetMatch();
  void StartRound();
  void PlaceTanks();
  void ShuffleTanks();
  void PrepareInventories();
  void ShareTeamInventory(Tank* tank);
  void PayLivingTanks(float amount, bool mayBuy);
  int FreeTeamNumber() const;
  bool IsTankIdUsed(uint32_t id) const;
  const char* BotName();
  void DefaultTankName(Tank* tank);
  void TintSurface(Surface* surface, float hue, float saturation);
  void RefreshWeaponSelector();
  void PreloadSounds();
  void BattleFrame(float realDt);
  void DrawDustParticles(Surface& screen, int vx, int vy);
  void StopSoundByName(const char* name);
  void DrawTrajectoryPreview(Tank* tank, int vx, int vy);
  void TankSmoke(Tank* tank, float gameDt);     // untrimmed: the tank loop trims the smoke once after it
  void ChangeWind(bool gust, float dt);
  void UpdateWind(float dt);
  Tank* CurrentTank() const;
  static uint16_t TeamColour(int team);
  // -- calls from the battle simulation into the systems around it (particles, effects, beams, crates, camera,
  // land, movement, flow, the computer player, sound, images, the network), each defined in its system's file.
  void ShotExhaust(float dt, Shot* shot, WeaponDef* weapon);                       // particles
  void StartExplosionVisuals(const Vector2& point, WeaponDef* weapon);             // effects
  void ShowDamageNumber(float x, float y, int value);                              // effects
  void FireBeam(Shot* shot, Surface* mask, int x, int y, float pivotX, float pivotY, float angle, float scale,
                bool repeat);                                                      // beams
  void LayMine(int x, int y, int weaponIndex);                                     // crates
  void DropCrate();                                                                // crates
  int CountFieldCrates();                                                          // crates that are not mines
  void RemoveCratesInBlast(int x, int y, float radius);                            // crates (server sends event 2)
  void UpdateCrates(float dt);                                                     // crates
  void AddCraterSmoke(int x, int y, float rate, float life);                       // SmokeSystem::AddSource
  void EmitMuzzleFlare(Tank* tank);                                                // "flares\04.bmp" at the muzzle
  void EmitMuzzleSmoke(Tank* tank, float amount);                                  // SmokeSystem::AddPuffs
  void UpdateCamera(float dt);                                                     // camera
  void UpdateCamera(float dt, const Tank* fallen);                                 // with LastFallenTank's answer
  // camera; the same walk counts the living humans and all humans
  const Tank* LastFallenTank(int* livingHumans = nullptr, int* humans = nullptr) const;
  void FollowShots();                                                              // camera
  void DrawLand();                                                                 // land section, drawing part
  void DrawVictoryFlags();                                                         // flags section
  void UpdateWeatherSection(float gameDt);                                         // weather section
  void UpdateBattleParticles(float gameDt);                                        // particles, trails, smoke
  void UpdateExplosionEffects(float gameDt);                                       // flares and shock waves
  void UpdateBattleFlow(float realDt, float gameDt);                               // battle flow
  int CountLivingHumans();                                                         // battle flow team query
  bool SetupLandscape(int background, bool keepSeed);                              // land set-up
  void ShapeTitleLand();                                                           // land set-up
  void SetupWeatherParticles();                                                    // land set-up
  bool JetFlight(float dt, Tank* tank, Vector2* acceleration, bool* jetting);      // tank movement
  int MoveTank(Tank* tank, float distance);                                        // tank movement
  void DrawShotArrows();                                                           // overlays
  void DrawBattleOverlays();                                                       // minimap, scoreboard, aim
  void ShowHelpTips();                                                             // help pop-ups
  void UpdateSpeechBalloons();                                                     // world pop-ups
  void ShowSpeech(Tank* tank, const String& text);                                 // world pop-ups
  void ListWeaponSelector(Tank* tank);                                             // the HUD's weapon list
  void ClearWorldPopups();                                                         // world pop-ups
  void ClearBattleParticles();                                                     // every particle system
  bool RosterPlayer(int index, String* name, String* model);                       // Game::m_players entry
  void PreloadWorldSound(const char* name);                                        // PlaySound, preload mode
  void AiTurn();                                                                   // computer player
  bool AiRelocate();                                                               // computer player
  void AutoBuy(Tank* tank);                                                        // computer shopping
  bool PredictLanding(Tank* tank, Vector2* point);                                 // computer player's simulation
  void WorldSound(const char* name, bool loop);                                    // Game::PlaySound
  void StopWorldSound(const char* name);
  Surface* WorldImage(const char* path);                                           // Game::AcquireImage
  void NetFireShot(Tank* tank, WeaponDef* weapon);                                 // network: PacketFireShot
  void NetTurnUpdate();                                                            // network: land, settings, tanks
  void NetSendTank(Tank* tank);                                                    // network: PacketUpdatePlayer
  void NetSendSettings();                                                          // network: PacketUpdateSettings
  void NetSendFire(Tank* tank);                                                    // network: ServerFire
  void NetAnnounce(const char* text);                                              // Game::Announce
  void NetRetireTeam(Tank* tank);                                                  // Game::RetireTeam
  // Systems around the simulation, each in its own file.
  // Camera (Camera.cpp).
  bool AnyTankDriving();
  // Tank movement (TankMovement.cpp).
  bool KeyHeldForAction(int action) const;
  void NetSendJetState(Tank* tank);                      // ServerUpdate of a flying tank (weak until then)
  // Beams (Beams.cpp).
  void BeamDamage(GrowArray<Tank*>& hitList, Shot* shot, int ax, int ay, int bx, int by, int halfWidth);
  int DamageTankByShot(Shot* shot, Tank* tank, float kickScale);   // the impact's per-tank rule, beams too
  // Effects (Effects.cpp).
  void UpdateShockWaves(ShockWave* wave, float dt);
  void DrawShockWave(ShockWave* wave, Surface& target, const Surface& copy, int viewX, int viewY);
  void DrawVictoryFlag(int x, int y, uint16_t colour, int index);
  void Fireworks(float dt);
  void BitmapBurst(ParticleSystem& system, const Surface& picture, int x, int y, float minSpeed, float maxSpeed,
                   float life);
  void DestroyTank(Tank* tank);
  void DestroyLosers();
  // Crates and mines (Crates.cpp).
  void BlastTank(const Vector2& position, Tank* tank, WeaponDef* weapon);
  int CountCrates();
  void NetCrateEvent(int operation, const Crate& crate);   // the network layer's crate event (weak until then)
  void NetSendTankWeapons(Tank* tank);                   // PacketUpdatePlayerWeapons (weak until then)
  void DrawCrates(Surface& target, int viewX, int viewY);
  // Battle flow, outcome and team queries (BattleFlow.cpp).
  void FinishBattle();
  void DrawBattleEnd(Surface& surface, float gameSeconds);
  Tank* RoundWinner();
  Tank* DeathmatchWinner();
  bool AllTeamsTied();
  bool AllTanksComputer();
  bool LocalSideWon();
  void RecordHighScores();
  void CollectTeams(GrowArray<int32_t>& teams);
  int CountLiveTeams();
  int TeamPoints(int team);
  int TeamTankCount(int team);
  int TeamKills(int team);
  float TeamLifePercent(int team);
  void TeamStats(int team, int* shots, int* hits, float* damage, int* tanks, int* kills, int* deaths);
  Tank* FirstTankOfTeam(int team);
  int CountHumans();
  Tank* FirstHumanTank();
  Tank* FirstComputerTank();
  void KillDeadTanks();                        // death match: health 0 becomes a death, kills and an explosion
  void BattleEndTexts(BattleEndText* out);     // the end screen's heading, winner line and hint pair
  // Landscape set-up (Landscape_Setup.cpp).
  void FreeLandscapeTable();                   // at exit: the entries and the thumbnails they own
  // Computer player: trajectory simulation, aim search and targets (ComputerPlayer.cpp); shopping
  // (ComputerShopping.cpp).
  bool SimulateShot(Vector2& position, Vector2& velocity, const Vector2& targetPoint, float radius,
                    float* distanceOut);
  void PredictShotPath(Tank* tank, GrowArray<Vector2>& points);
  void SweepAngles(Tank* tank, const Vector2& targetPoint, float radius, float power, int centreAngle, int width,
                   GrowArray<AimResult*>& results);
  void SolveAim(Tank* tank, Tank* target, GrowArray<AimResult*>& results);
  bool AimAtTarget(Tank* tank, Tank* target);
  Tank* ChooseTarget(Tank* tank);
  Tank* NearestEnemy(Tank* tank);
  void BuyableWeapons(Tank* tank, const GrowArray<WeaponDef*>& weapons, GrowArray<WeaponDef*>* out);
  void CollectWeapons(GrowArray<WeaponDef*>* out, const GrowArray<WeaponDef*>& weapons, const WeaponDef* pointer,
                      const char* name, const char* type, int extType);
  bool BuyRandomOfExtType(Tank* tank, int extType, float factor);

  // --- network role (game/net)
  // Hosts, connections and the service (NetHosts.cpp).
  host::HRESULT CreateServerHost();
  host::HRESULT ConnectToServer();
  void ServiceNetwork();
  void Disconnect();
  void ReleaseNetwork();                             // the host gone at once, without a word to the peers
  int SendNetMessage(const uint8_t* data, uint32_t length, _ENetPeer* peer);
  void LoseClient(_ENetPeer* peer);                  // a server forgets a client: its tanks removed or retired
  void DropPeer(_ENetPeer* peer);                    // a server cuts a flooding or hostile client off
  NetPeerRecord* PeerRecord(_ENetPeer* peer);        // the server's record of a connected client, or none
  void PaceRealClock();                              // a headless side keeps real time while a network game runs
  // Senders (NetSenders.cpp): each builds its message and hands it to SendNetMessage.
  void SendEmptyMessage(int type, _ENetPeer* peer = nullptr);
  void SendTankCommand(Tank* tank, int type, uint32_t argument, int weaponIndex);
  void SendSettings(_ENetPeer* peer);
  void SendLandscape(int type, _ENetPeer* peer);
  void SendTank(Tank* tank, int type, int argument, _ENetPeer* peer);
  void SendTankWeapons(Tank* tank);
  void SendJoinRequest(const char* name, const char* model);
  void SendCrateEvent(int operation, int kind, int value, int crateId, float x, float y, _ENetPeer* peer);
  void SendTankUpdate(Tank* tank);
  // The receive side (NetReceive.cpp): every message is read whole before anything is applied.
  void ReceivePacket(_ENetPeer* peer, const uint8_t* data, size_t length);
  bool ApplyServerMessage(const uint8_t* data, size_t length);                 // client: false when refused
  bool ApplyClientMessage(_ENetPeer* peer, const uint8_t* data, size_t length); // server: false when refused
  bool AcceptJoin(_ENetPeer* peer, const uint8_t* data, size_t length);
  Tank* PeerTank(_ENetPeer* peer, uint32_t tankId);  // the peer's own tank of that id, or none
  void RemoveTankAt(int index);                      // out of the list and destroyed, no pointer left to it
  uint32_t NextTankId();                             // unique for the match, never reused
  // Per-turn digests of land and tanks in "log.txt" (TurnDigest.cpp).
  uint32_t LandDigest() const;
  uint32_t TankDigest() const;
  void WriteTurnDigest(int shot);
  // Chat, console and admin commands (Chat.cpp).
  bool HandleConsoleCommand(const char* text, uint16_t senderId);
  bool HandleAdminCommand(const char* text, uint16_t senderId);
  void KickTank(const char* name);
  static void SanitizeText(char* text);
  void Announce(const char* format, ...) __attribute__((format(printf, 2, 3)));
  Tank* FindTankById(uint32_t id) const;
  // Lobby and match start (Lobby.cpp).
  void StartNetworkBattle();
  void DropUnreadyTanks();
  void RetireTeam(Tank* tank);
  // Server list and joining (ServerList.cpp).
  void NextServerPage();
  int ServerRowAt(int y);
  void RefreshServerList();                          // asks the network and the listed addresses
  void CollectServerAnswers();                       // answers that arrived since the last frame
  // A dedicated server started from the environment (DedicatedServer.cpp).
  bool DedicatedServerRequested() const;
  void StartDedicatedServer();
  // Message writers: each writes one message into m_sendBuffer and returns its length, 0 when there is none to
  // send; handing the bytes to the network host is the sender's step.
  int WriteEmptyMessage(int type);
  int WriteTankCommand(Tank* tank, int type, int weaponIndex, uint32_t argument);
  int WriteSettings();                                     // stores the current tank's id first
  int WriteLandscape(int type);                            // 2 all columns; 8 the changed ones (0: none changed)
  int WriteTank(Tank* tank, int type, int argument);
  int WriteTankWeapons(Tank* tank);
  int WriteJoinRequest(const char* name, const char* model);
  int WriteCrateEvent(int operation, int kind, int value, int crateId, float x, float y);
  int WriteTankUpdate(Tank* tank);
  int WriteChat(uint16_t senderId, const char* text);

  // ======== fields ========
  // Members with a constructor.
  String m_resolution;                         // stored in "settings.dat", printed at quit
  StringArray m_aboutLines;                    // About page text, one entry per page
  String m_dataPath;                           // program folder + "data.pak"
  String m_serverPassword;
  String m_serverName;
  HighResTimer m_refreshTimer;                 // server list refresh
  HighResTimer m_splashTimer;
  HighResTimer m_battleTimer;                  // the two timers of the battle world
  HighResTimer m_resolveTimer;
  int32_t m_stylusPoint[6] = {0, 0, 0, 0, 0, 0}; // x, y, previous x, previous y, dx, dy
  uint8_t m_stylusButtons[6] = {0, 0, 0, 0, 0, 0}; // pressed left, middle, right; then their previous values
  int32_t m_inputMode = InputRepeat;
  HighResTimer m_frameTimer;
  HighResTimer m_statsTimer;
  HighResTimer m_stepTimer;                    // timed start-up steps
  HighResTimer m_hudStaticTimer;
  HighResTimer m_menuTimer;
  HighResTimer m_attractTimer;
  BitmapFont m_fonts[9];                       // font 0 to 8, chosen by the screen width at start-up
  ListBox m_weaponSelector;                    // the HUD's weapon list
  MunitionsPicker m_munitionsPicker;
  TankMunitions m_pickerTanks{&m_tanks};      // the picker's view of m_tanks (MunitionsPicker::SetTanks)
  PopupMessages m_helpPopups;                  // help tips
  PopupMessages m_depotPopups;                 // weapons depot tips
  PopupMessages m_worldPopups;                 // anchored in world coordinates
  PropertyList m_players;                      // the human player roster
  ControlMap m_controls;                       // the actions and their keys; its record is "controls.dat"
  int32_t m_keyRecord[7] = {-1, 0, 0, 0, 0, 0, 0}; // key handling state of the input dispatch
  StringArray m_tankModels;
  StringArray m_postFirePhrases;
  StringArray m_taunts;
  StringArray m_deathPhrases;
  String m_previewName;                        // trajectory preview for a tank of this name
  HighResTimer m_tapTimer;                     // double taps
  HighResTimer m_holdTimer;                    // held stylus repeats HUD taps
  HighResTimer m_dragTimer;
  OptionsMenu m_menu;                          // every menu page
  GrowArray<_ENetPeer*> m_clientPeers;         // network role
  MessageLog m_messages;                       // console, chat and announcement lines
  String m_chatText;                           // the chat line being typed
  OnScreenKeyboard m_keyboard;
  HighResTimer m_cursorTimer;                  // the blinking cursor of name entry
  StringArray m_soundNames;                    // repeat guard of sound effects, one timer per name
  GrowArray<HighResTimer> m_soundTimers;

  // Settings (menu-bound and stored in "settings.dat").
  int32_t m_detail = 2;                        // "Detail": Old School, Simple, High, Wargame
  uint8_t m_trailsOn = 1;
  uint8_t m_flaresOn = 1;
  uint8_t m_explosionWaves = 0;
  uint8_t m_craterDebris = 1;
  uint8_t m_craterCrackle = 1;
  uint8_t m_textStatic = 0;
  int32_t m_difficulty = 4;
  int32_t m_highContrast = 0;                  // the menu toggles its low byte
  int32_t m_tankPreset = 4;                    // copied into every new tank
  int32_t m_screenMode = ScreenPortrait;
  uint8_t m_metricsSet = 1;                    // reserved byte, set by SetDisplayMetrics
  int32_t m_humans = 1;
  int32_t m_computers = 1;
  int32_t m_tanksPerTeam = 1;
  uint8_t m_autoScroll = 1;
  uint8_t m_relativeTurrets = 0;
  int32_t m_gameType = GameDeathmatch;
  int32_t m_landSize = 2;
  int32_t m_landType = 5;
  int32_t m_rounds = 10;
  int32_t m_battles = 2;
  int32_t m_kickback = 2;
  int32_t m_playerSize = 1;
  int32_t m_explosionSize = 1;
  uint8_t m_tracking = 1;
  uint8_t m_showTips = 1;
  uint8_t m_showTurn = 1;
  uint8_t m_showBlastCircles = 0;
  uint8_t m_showPoints = 0;
  int32_t m_windStrength = 0;
  int32_t m_windChange = 3;
  int32_t m_reserved1 = 0;
  uint8_t m_showFramerate = 0;
  uint8_t m_showAiStats = 1;
  int32_t m_demoMode = 1;
  uint8_t m_buryTanks = 1;
  int32_t m_battlesPlayed = 0;                 // statistics
  int32_t m_shotsFired = 0;
  int32_t m_launchCount = 0;
  uint8_t m_soundOn = 1;
  uint8_t m_musicOn = 1;
  int32_t m_soundVolume = 100;
  int32_t m_musicVolume = 100;
  int32_t m_playbackRate = 5;                  // 8000 ... 44100 Hz
  uint8_t m_stereo = 0;
  uint8_t m_showTankStats = 0;
  uint8_t m_variance = 1;
  uint8_t m_utilityTurn = 1;
  uint8_t m_showLastAim = 1;
  float m_powerScale = 1.0f;
  float m_netRate = 0.0f;                      // frame-rate cap; 10 or more caps at netRate + 1 frames a second
  int32_t m_buyTime = 3;                       // Anytime, Round, Start, Automatic
  float m_creditDamage = 1.0f;
  float m_creditKill = 500.0f;
  float m_creditTurn = 0.0f;
  float m_creditRound = 1000.0f;
  float m_creditStart = 3000.0f;
  float m_sellBackRate = 50.0f;
  int32_t m_reserved2 = 0;
  int32_t m_hitpoints = 1000;
  uint8_t m_showTeamColor = 1;
  uint8_t m_randomizeTurns = 1;
  uint8_t m_colorizeTeam = 0;
  uint8_t m_chatter = 1;
  uint8_t m_drawSmoke = 0;
  uint8_t m_optimizedDrawing = 1;
  uint8_t m_reserved3 = 0;
  float m_startDelay = 3.0f;                   // seconds of the pre-battle countdown
  int32_t m_crates = 30;                       // chance of a crate per round
  uint8_t m_smallBuyFonts = 0;
  uint8_t m_reserved4 = 1;
  float m_updateScale = 8.0f;                  // game time per real second
  uint8_t m_showDepotHelp = 1;
  int32_t m_gamesWon = 0;
  int32_t m_gamesLost = 0;
  uint8_t m_powerSave = 1;
  uint8_t m_showPower = 1;
  int32_t m_reserved5 = 0;
  int32_t m_minPlayers = 2;
  int32_t m_maxPlayers = 8;
  int32_t m_reserved6 = 0;
  int32_t m_maxMissedTurns = 3;
  float m_shotTime = 200.0f;                   // turn time limit in game-time units
  float m_statTime = 100.0f;                   // lobby statistics time in game-time units
  int32_t m_port = 24400;
  uint8_t m_reserved7[6] = {0, 0, 0, 0, 0, 0};
  uint8_t m_weatherOn = 1;                     // detail flags, set again by the Detail preset
  uint8_t m_debrisOn = 1;

  // Derived scales.
  float m_gravity = 4.9f;
  float m_speedScale = 1.0f;                   // copy of Power Scale
  float m_blastScale = 0.5f;
  float m_shotScale = 1.0f;
  float m_tankScale = 1.0f;
  float m_trailScale = 1.0f;
  float m_savedUpdateScale = 8.0f;
  float m_netScale[2] = {1.0f, 1.0f};
  float m_explosionFactors[4] = {0.75f, 1.0f, 1.25f, 1.5f}; // by Explosion Size
  float m_shotSizeFactors[3] = {0.65f, 1.0f, 1.25f};       // by Player Size
  float m_trailSizeFactors[3] = {0.75f, 1.0f, 1.2f};       // by Player Size
  int32_t m_maxHumans = 8;
  int32_t m_maxComputers = 8;
  int32_t m_savedSeats[4] = {0, 0, 0, 0};      // Humans, Computers, Tanks, Game Type while seats are borrowed
  uint8_t m_seatsSaved = 0;

  // Frame machinery.
  int32_t m_state = StateNone;
  float m_frameTime = 0.0f;                    // dt of the last frame, seconds
  float m_frameWorkTime = 0.0f;                // seconds of the last frame before its pacing sleep
  int32_t m_frameCount = 0;
  int32_t m_frameHumans = -1;                  // humans in the battle as its frame began; -1 outside a frame
  uint8_t m_initPending = 1;                   // GameInit still to run
  float m_restTime = 0.0f;                     // seconds since the last input or movement
  float m_idleTime = 0.0f;
  int32_t m_framesThisSecond = 0;
  float m_fps = 0.0f;
  float m_powerSaveRate = 0.0f;                // the cap Power Save chose for this frame
  uint8_t m_quit = 0;
  uint8_t m_minimiseRequest = 0;
  uint8_t m_drawingOff = 0;
  uint8_t m_fullRedraw = 0;
  uint8_t m_logging = 1;
  uint8_t m_settingsRead = 0;                  // "settings.dat" was read or defaulted over no file, a damaged one
                                               // set aside; only then is it written
  uint8_t m_settingsDamaged = 0;               // the file read was damaged: it becomes "settings.dat.bad" at the save
  uint8_t m_screenAttached = 0;                // g_screen views the back buffer

  // Device and layout.
  uint8_t m_needKeyboard = 0;
  uint8_t m_noTouch = 0;
  uint8_t m_hiRes = 0;
  host::HWND m_hwnd = nullptr;
  int32_t m_screenWidth = 0;
  int32_t m_screenHeight = 0;
  int32_t m_hudHeight = 0;
  float m_aimRadius = 175.0f;
  int32_t m_menuOffsetX = 60;
  float m_windSize = 8.0f;
  int32_t m_shotMargin = 50;
  uint32_t m_seed = 0;                         // the start-up seed of the random generator

  // Screen state of the battle.
  int32_t m_minimap[4] = {0, 0, 0, 0};         // x, y, width, height of the last layout
  int32_t m_scoreBottom = 0;                   // bottom edge of the scoreboard's last drawing
  float m_shownWind = -1.0f;                   // wind strength the indicator showed last
  float m_repeatTime = 0.0f;                   // real seconds of a held HUD control not yet repeated
  String m_shotNotice;                         // why the last screenshot was not saved
  float m_shotNoticeTime = 0.0f;               // seconds it is still shown
  Surface* m_popupSkin[4] = {nullptr, nullptr, nullptr, nullptr}; // dialog, button, tail up, tail down

  // Bitmaps from the image cache (not owned).
  Surface* m_background = nullptr;
  Surface* m_depotPanel = nullptr;
  Surface* m_arrowBitmap = nullptr;
  Surface* m_targetBitmap = nullptr;
  Surface* m_parachuteBitmap = nullptr;
  Surface* m_crateBitmap = nullptr;
  Surface* m_jetBitmap = nullptr;
  Surface* m_mineBitmap = nullptr;
  Surface* m_notchBitmaps[4] = {nullptr, nullptr, nullptr, nullptr};
  Surface* m_flareBitmap = nullptr;
  Surface* m_hudBitmaps[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

  // Pages, overlays and input.
  int32_t m_controlsAction = -1;               // action being defined in Customize Controls
  uint8_t m_controlsOpen = 0;
  int32_t m_lastListRow = -1;
  int32_t m_depotSelection = -1;
  int32_t m_depotFirst = 0;
  int32_t m_depotRows = 0;
  int32_t m_depotView = 0;
  uint8_t m_depotOpen = 0;
  int32_t m_aboutPage = 0;
  uint8_t m_aboutFailed = 0;                   // "about.txt" did not load on this visit of the page
  int32_t m_weaponsPage = 0;                   // the page of Define Weapons, kept for the program's life
  int32_t m_landscapesPage = 0;                // the page of Define Landscapes
  float m_titleTime = 0.0f;                    // milliseconds of the title animation
  Surface* m_titleTarget = nullptr;            // its pictures, from the image cache
  Surface* m_titleLogo = nullptr;
  uint8_t m_titleArtTried = 0;
  Surface m_darkBackdrop;                      // the darkened backdrop of the menu pages, made once per picture
  int32_t m_darkGeneration = -1;
  int32_t m_backgroundGeneration = 0;          // counts the pictures LoadBackground has put up
  static const int kMenuPageSlots = 16;
  int32_t m_menuFonts[kMenuPageSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float m_attractUserScale = 0.0f;             // the user's Update Scale while a Fast Test battle runs
  uint8_t m_attractScaleSaved = 0;
  int32_t m_loadStep = 0;
  int32_t m_playerIndex = 0;
  int32_t m_tipStage = 0;
  float m_hudStatic = 0.0f;
  uint8_t m_weaponListOpen = 0;
  uint8_t m_anglePanelOpen = 0;
  uint8_t m_powerPanelOpen = 0;
  uint8_t m_statsShown = 0;
  uint8_t m_attractBattle = 0;
  uint8_t m_doubleTap = 0;
  float m_hoverTime = 0.0f;
  int32_t m_keyRepeat = 0;
  uint8_t m_keyRepeatEvent = 0;                // the key being handled is an auto-repeat of a held key
  uint8_t m_keyDown[256] = {};
  int32_t m_dragOwner = 0;                     // 0 none, 1 stylus aiming, 2 minimap, 3 scoreboard
  uint8_t m_chatOpen = 0;

  // Battle world.
  GrowArray<Tank*> m_tanks;                    // owned
  GrowArray<Shot*> m_shots;                    // owned
  GrowArray<WeaponDef*> m_weapons;             // owned; every row of the table, by name
  GrowArray<WeaponDef*> m_enabledWeapons;      // views into m_weapons, by cost
  GrowArray<ParticleEffect*> m_particleEffects; // owned
  GrowArray<ShockWave*> m_shockWaves;          // owned
  Surface m_waveSurface;                       // explosion waves, screen-sized when they are on

  int32_t m_currentTank = -1;                  // index into m_tanks
  int32_t m_landSeed = -1;
  int32_t m_shotNumber = 1;
  Tank* m_localTank = nullptr;                 // the tank this device plays on the network
  Tank* m_winner = nullptr;                    // shown once a battle is decided
  int32_t m_landWidth = 0;
  uint8_t m_autoScrolling = 0;                 // the camera scrolls by itself
  float m_moveRange = 0.0f;                    // the current tank still drives
  float m_startCountdown = 0.0f;
  uint8_t m_movingSound = 0;
  float m_turnTimer = 0.0f;
  Landscape m_landscape;
  FloatingNumbers m_floatingNumbers;
  Vector2 m_wind;
  Vector2 m_gustVelocity;
  float m_gustTimer = 0.0f;
  int32_t m_shotPhase = 0;                     // ShotPhase
  int32_t m_fireStage = 0;
  float m_fireTimer = 0.0f;
  Tank* m_firingTank = nullptr;
  float m_resolveTime = 0.0f;
  int32_t m_roundNumber = 1;
  int32_t m_battleNumber = 1;
  uint8_t m_impactSeen = 0;
  int32_t m_movedThisTurn = 0;
  uint16_t m_jetKeys = 0;
  Vector2 m_cameraFollow;
  Vector2 m_predictedImpact;
  uint8_t m_battleOver = 0;
  float m_battleOverTime = 0.0f;
  float m_falloutClock = 0.0f;
  float m_tauntTimer = 0.0f;
  uint8_t m_manualScroll = 0;
  float m_viewX = 0.0f;
  float m_viewY = 0.0f;
  float m_landScale = 1.0f;
  uint16_t m_serverLandWidth = 0;
  uint16_t m_serverLandHeight = 0;
  uint8_t m_weatherSnow = 0;
  uint8_t m_weatherRain = 0;
  int32_t m_botNameIndex = 0;
  TrailSystem m_trails;
  FlareSystem m_flares;
  ParticleSystem m_particles;
  BurstSystem m_bursts;
  SmokeSystem m_smoke;
  Weather m_weather;
  GrowArray<Crate> m_crateList;
  GrowArray<LandscapeEntry> m_landscapes;
  Surface m_beamStamp;                         // scratch square of the beam weapons
  float m_viewTargetX = 0.0f;
  float m_viewTargetY = 0.0f;
  float m_scrollSpeed = 50.0f;                 // land pixels per game second
  float m_fireworksTimer = 0.0f;
  uint8_t m_fireworksArmed = 0;                // the timer was given its first value
  int32_t m_fireworksLaunched = 0;
  int32_t m_fireworksCount = 0;
  float m_nextFireworkTime = 0.0f;
  BattleEndText m_endText;                     // what the end screen says, decided every frame after the end

  // Network role.
  uint8_t m_networkGame = 0;
  uint8_t m_isServer = 0;
  _ENetHost* m_enetHost = nullptr;
  _ENetPeer* m_serverPeer = nullptr;
  int32_t m_bytesReceived = 0;
  int32_t m_bytesSent = 0;
  int32_t m_serverSelection = 0;
  ServerListState m_serverRows;
  float m_lobbyTime = 0.0f;
  int32_t m_matchMinPlayers = 0;
  int32_t m_matchMaxPlayers = 0;
  int32_t m_currentTankId = 0;
  GrowArray<uint8_t> m_sendBuffer;             // grows to the longest message, never shrinks
  GrowArray<ServerEntry> m_serverList;
  GrowArray<NetPeerRecord*> m_peerRecords;     // owned; one per connected client of a server
  uint32_t m_lastTankId = 0;                   // the highest id the server has given out this match
  int32_t m_refusedMessages = 0;               // received messages dropped unread, for the log and the tests
  int32_t m_digestShot = 0;                    // client: the turn whose update is arriving, 0 for none
  int32_t m_digestTanksSeen = 0;
  int32_t m_digestLastShot = 0;                // client: the last turn digested in this battle
  uint32_t m_lastDigest[3] = {0, 0, 0};        // the last digest written: shot, land, tanks
  uint8_t m_countdownAnnounced = 0;            // the lobby said "Starting game in" for this countdown
  uint8_t m_realPacing = 1;                    // a headless network game keeps real time (tests step by hand)
  int32_t m_discoverySocket = -1;              // UDP socket of a Refresh waiting for answers
  uint8_t m_refreshed = 0;                     // a Refresh was accepted since the list page was entered
};

extern Game g_game;

// The options menu's one callback: hands every action and value change to Game::OnMenuCommand of the context.
void MenuCallback(OptionsMenu* menu, void* context, int32_t code, const String& pageTitle, const String& pageHelp,
                  OptionItem* item);

// Frame statistics shown by the frame-rate overlay.
struct PresentTimes {
  double last;       // seconds of the last present
  double sum;        // running sum over the current statistics second
  int32_t count;
  double average;    // over the last statistics second
};
extern PresentTimes g_presentTime;
extern float g_netReceiveRate;   // bytes per second
extern float g_netSendRate;

// Removes the first entry equal to pointer; false when there is none.
bool RemovePointer(GrowArray<WeaponDef*>& array, WeaponDef* pointer);

// Deletes a file by its 8-bit path; a null or empty path does nothing.
void DeleteNamedFile(const char* path);
