// The duel (game state 8): a single combat between the player's character and a knight, fought
// as charges between the two ends of a lane of the duel map. Scripts set it up (DuelSetKnight,
// DuelSetKnightAI, DuelLoadAttackFile, DuelLoad) and take it down from the end script
// (DuelRestore, DuelFree). While the duel flag is on every character thinks with TDuelAI.
//
// The knight roster (\<Set>\<Gui>\Duel\Record\KnightRecord.ini) names every knight with its
// acceptance and retreat chances; the saved game's KinghtRecord.ini keeps one record per
// finished duel, in roster order. Both stay within the roster's 50 entries.
#pragma once

#include <cstdint>
#include <string>

#include "characters/ai/npcai.h"
#include "characters/path/walkers.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/timers.h"
#include "platform/rect.h"
#include "screens/hud/duelword.h"

struct KnightRecord {
  char szMapName[33];
  char szName[33];
  char szFace[33];
  char szImage[33];
  char szResume[257];
  int16_t sBoutCount;
  int16_t sProbability;  // per cent
  int16_t sRetreat;      // per cent
};

struct TBoutPoint {
  int32_t x, y;
  uint32_t arrived;
  uint32_t dir;
};

class TsDuel {
 public:
  static constexpr int kRosterSize = 50;
  // The marker the duel's own requests carry in p1 of their 800 (give up) and 801 (go on)
  // posts: a 800 from any other box (a script's selection, request 0) does not end the duel.
  static constexpr uint32_t kRequestId = GuiDuelWord::kRequestId;

  // ---- What the scripts call -----------------------------------------------------------------
  // Knight slot [knight count] = the character that owns the running script.
  void SetKnight();
  // The knight style from its keyword: COMMONNESS 0, FOOLHARDINESS 1, VALOUR 2, WISDOM 3,
  // DIABLO 4; any other text 0.
  void SetKnightAI(const char* text);
  // Empty or "NORMAL" 1, "INSIDE" 2; any other text leaves the mode.
  void SetMode(const char* text);
  // \save\game\<name> (plain or packed) [BANG] into the knight's attack slot 2. A name that
  // leaves the save directory, or a file that cannot be read, logs
  // "TsDuel::LoadAttackFile(<path>) Failed" and changes nothing.
  void LoadAttackFile(const char* name);
  // Begins the duel: knight count 1, both fighters saved and placed on a lane (the arena slot
  // from the clock), Thew 3 of 6, no prize yet, the start script DEs<map>.txt. Started again, it
  // keeps what it saved the first time.
  void Start();
  // Life back to what each fighter had when the duel began.
  void RestoreLife(const char* text);
  // Ends duel mode: the fighters of a started duel back where they were (placed through the
  // map, so the tile marks follow), the prize of a won duel, the player file written, play
  // resumed. A name that leaves the save directory writes no player file.
  void Free(const char* file);

  // ---- The game state ------------------------------------------------------------------------
  void Enter();
  void Update();
  void Draw();
  // The result set before: 1 knight lost, 2 player lost, 3 retreat. Runs once per duel: the
  // second-long pause, one more record, the end script (DEr for a retreat, else DEc), result 4.
  void Finish();
  // A new game: the roster read again, no records.
  void Reset();
  // No duel: what a duel left running (a hero who fell in it goes to the title without its end)
  // is dropped. The flag and the knights off, the arena slot, phase, result, prize and kill
  // experience back to their start, the give-up question closed. The title, a new game and a
  // loaded game begin so.
  void Clear();
  // KinghtRecord.ini of the working directory: the roster's count and records. A file there that
  // is empty or does not read whole is a read fault (engine/data/readfault.h).
  void LoadData();
  // Reads KinghtRecord.ini of a saved game's directory (a path below the root) as LoadData reads
  // it, without loading anything.
  static void CheckSaved(const std::string& dir);
  // KinghtRecord.ini in the working directory. 1, or 0 when it could not be written.
  int SaveData();
  // The bottom bar's system button during a duel: the give-up question.
  void ShowDuelNotice();
  // What a death in the running duel hands over: the dead character's goods as the prize, and a
  // kill by the player's side its experience (three times the victim's Exp up to bout 7, six
  // times up to bout 15, then 3e - 3e/20 but at least e, within 32 bits). They are the winner's
  // only: the experience goes to the player when the knight is defeated, the prize with Free.
  void SetPrize(int goods);
  void AddKillExp(int victim);
  // 0 when the player's character stands on its bout point, else 1 with the point.
  int GetPlayerBoutPoint(int* x, int* y) const;

  // ---- The bouts -----------------------------------------------------------------------------
  void RunPhases();
  void NextBout();
  int CheckArrivals();
  int RecoverThew();
  void OnMessage(const TMessage& msg);
  // Ctrl (with any key): the player's defence; Alt+Enter: full screen or window; Shift+F11: the
  // debug log; Shift+F12: the developer switch; F9 with the switch on: a snapshot.
  void OnKey(int key, uint32_t mods);
  // The screen re-made full screen (1) or windowed (0), the input after it, the depth buffer
  // sized again.
  void SetFullScreen(int full);
  // With the developer switch on: "FPS=<rate>" in white at the screen's top right.
  void DrawFps();
  void PumpMessages();

  // The detour walker of a fighter (the player's character or a knight), null for anyone else.
  TDetourWalker* WalkerOf(int index);
  // The character index of the player's character, 0 when there is none.
  static int PlayerIndex();
  int Knight() const { return m_nKnights[0]; }

  plat::Rect m_rcScreen{};
  int16_t m_sSkipTarget = 0, m_sSkipCount = 0;
  uint32_t m_dwFps = 30;
  int32_t m_nSavedLife[2] = {};
  int32_t m_nSavedX[2] = {}, m_nSavedY[2] = {};
  int32_t m_nSavedDir[2] = {};
  int32_t m_nSavedThew[2] = {}, m_nSavedThewMax[2] = {};
  int32_t m_nPrize = 0;
  int32_t m_nKillExp = 0;  // the kill experience the knight's defeat gives
  uint32_t m_bWon = 0;     // the knight was defeated: Free gives the prize
  TFpsCounter m_Fps;
  plat::Rect m_rcView{};
  uint32_t m_dwResult = 0;  // 0 running, 1 knight defeated, 2 player defeated, 3 retreat, 4 finished
  uint32_t m_dwPhase = 1;   // 1 new bout, 2 charging, 3 recovering
  int32_t m_nBouts = 0;
  uint32_t m_dwMode = 1;
  int32_t m_nKnights[2] = {};
  int32_t m_nArenaSlot = 0;
  int32_t m_nStyle = 0;
  TBoutPoint m_Points[3] = {};
  TDetourWalker m_Walkers[3];
};

// The duel flag, the knight count, the record count.
extern uint32_t g_dwDuelMode;
extern uint32_t g_dwKnightCount;
extern uint32_t g_dwRecordCount;
extern KnightRecord g_Knights[TsDuel::kRosterSize];
extern int32_t g_nKnightCount;  // the roster's Count, 0 to 50
extern TsDuel gc_Duel;

// The arena slots: tile x, y and the direction toward the partner slot.
struct TArenaSlot {
  int32_t x, y, dir;
};
extern const TArenaSlot kArenaSlots[6];
inline int ArenaPartner(int slot) { return slot % 2 == 0 ? slot + 1 : slot - 1; }

// The knight styles' decisions by the clock's last digit: 1 defend, 2 attack in reach, 3 lunge
// (action rows); 0 stay, 4 consider retreating (retreat rows).
int StyleAction(int style, bool weak, int column);
int StyleRetreat(int style, bool weak, int column);

// Reads the roster; a missing file logs "Init KnightRecord.ini Open Error" and keeps it.
void LoadKnightRecords();

class TDuelAI : public TNpcAI {
 public:
  void Think(int index) override;
  void ThinkFighter() override;
  void ThinkPlayer() override;
  int KnightAct(int knight, int style);
  static int Strength(int index);
  static int KnightAccepts(const char* name);
  static int KnightRetreats(const char* name);
  void PlayerDefend();
  void Reset(uint32_t permission) {
    m_bDefend = permission;
    m_dwHeals = 0;
  }

  uint32_t m_bDefend = 0;  // the player's character may defend with Ctrl
  uint32_t m_dwHeals = 0;  // the knight's full heals since the last reset
};

extern TDuelAI gc_DuelAI;

struct TGameLayers;
// The duel state's entry and frame in the engine's table.
void InstallDuelLayers(TGameLayers& layers);
