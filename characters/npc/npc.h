// The character record TNpc: one character on the map (townspeople, animals, enemies, partners,
// creature spawners, the player's own body). A fixed array of 200 records, g_Npc, holds every
// character of the running game; record 0 holds none, and a record's index is its slot number,
// the number by which tiles, scripts, flying objects and screens name the character. A record
// is free while its index is 0.
//
// Kinds: 0 and 8 ordinary people; 1 fighter; 2 timid (keeps away, wanders); 3 the player's
// character; 4 like 2 but can be hurt and leaves a body; 5 partner; 6 hopping creature; 7
// creature spawner; 9 and 11 fighter variants; 13 healer; 15 collector. Odd Kinds and Kind 4 can
// be hit. Kinds 2, 4 and 6 use Mana as a group number. Two characters are hostile when their
// Relations are 0 and 1.
//
// A record is stored only as INI keys of one section (character files, templates, player.ini,
// partner.ini), never as raw bytes: Load and Save walk the rows of NpcKeys (npckeys.h), which
// say by Kind which keys a record reads and writes, a spawner (Kind 7) its own. Attack sets are INI files in
// "<Set>\Attack"; \ini\level\level-npc.ini holds the numbers per level.
#pragma once

#include <cstdint>

#include "characters/npcres/npcres.h"
#include "characters/path/walkers.h"
#include "engine/shell/timers.h"

class TIniFile;
struct TGoodsItem;

// SpecialKind bits.
enum : uint16_t {
  kSpecialStun = 0x01,      // its attacks may stun
  kSpecialProvoke = 0x02,   // provokes and is provoked by anyone
  kSpecialBoost = 0x04,     // boosted
  kSpecialSpawned = 0x08,   // made by a spawner
  kSpecialNever = 0x40,     // a partner never replaced
  kSpecialStiff = 0x80,     // no hurt or knock-back reaction
  kSpecialSteal = 0x400,    // its attacks steal life
  kSpecialReflect = 0x800,  // with 0x80: reflects flying attacks
};

// State bits (status effects).
enum : uint8_t {
  kEffectSlow = 0x02,
  kEffectPoison = 0x04,
  kEffectAttackDown = 0x08,
  kEffectDefendDown = 0x10,
};

// The Big5 default name: 無名氏.
inline constexpr const char kNamelessName[] = "\xB5\x4C\xA6\x57\xA4\xF3";

// What a character blocks its tile with, whatever its Kind.
constexpr uint8_t kNpcBlock = 0x60;

struct TAttackSlot {
  uint8_t byRadius;    // reach in tiles (a spawner: CreatureCount)
  int32_t nAttack;     // slot 0 absolute; slots 1 and 2 a percentage of slot 0's
  uint16_t wLevel;     // level of the flying object (a spawner: CreatureInterval)
  uint16_t wInterval;  // milliseconds between attacks
  char szFlyIni[32];   // flight file (a spawner: the template of Creature1..3)
};

struct TFloatText {
  uint32_t dwTick;  // last step
  int16_t sLife;    // starts at 31, also the text's alpha
  int16_t sHalfWidth;
  int16_t sRise;  // pixels above the head
  char szText[40];
};

struct TNpcOrder {
  uint16_t wParam;
  int32_t nOrder;  // -1: none
  int32_t nX, nY;
};

struct TMapPoint {
  int32_t x, y;
};

// Every field of a record but its embedded objects, so that a record is copied member by
// member. The initialisers are the defaults TNpc::Init gives.
struct TNpcData {
  int16_t m_sIndex = 0;
  uint8_t m_byKind = 0;
  uint8_t m_byRelation = 0;
  uint8_t m_byWalkSpeed = 2;
  uint8_t m_byActState = 0;  // the current action (0 stand, 2 walk, 12 die ...)
  uint16_t m_wSpecialKind = 0;
  uint8_t m_byTurnMode = 0;  // 0 not turning, 1 by -1, 2 by +1
  uint8_t m_byDir = 0;
  uint8_t m_byLum = 0;
  uint8_t m_byAction = 0;  // idle behaviour: 0 stand, 1 wander, 2 patrol the FixedPos points
  uint8_t m_byPathFinder = 0;
  uint8_t m_byWanderPoint = 0;
  uint8_t m_byVisionRadius = 10;
  uint8_t m_byDialogRadius = 1;
  uint8_t m_byLightColor = 0;
  uint16_t m_wAIStyle = 0;
  int16_t m_sTarget = 0;
  int16_t m_sOffX = 0, m_sOffY = 0;
  int16_t m_sLift = 0;
  int16_t m_sNextX = 0, m_sNextY = 0;
  int32_t m_MapX = 0, m_MapY = 0;
  int32_t m_nDestX = 0, m_nDestY = 0;
  int32_t m_nLife = 100, m_nLifeMax = 100;
  uint32_t m_dwThink = 0;
  uint32_t m_dwPathResult = 1;
  uint32_t m_dwFight = 0;
  int16_t m_sFreeze = 0;
  char m_szName[32] = {};
  char m_szNpcIni[32] = {};
  char m_szBodyIni[32] = {};
  char m_szScriptFile[32] = {};
  char m_szDuelFile[32] = {};
  TAttackSlot m_Attack[3] = {};
  uint8_t m_byAttackOrder[3] = {0, 1, 2};
  uint8_t m_byState = 0;  // kEffect* bits
  uint8_t m_byAttackRadius = 1;
  uint16_t m_wAttackSpeed = 0;  // milliseconds
  uint32_t m_dwManaShield = 0;
  uint8_t m_byDefendIce = 0, m_byDefendFire = 0, m_byDefendPoison = 0, m_byDefendLighting = 0;
  uint8_t m_byDefendNormalAdd = 0, m_byDefendNormalSub = 0;
  uint8_t m_byAttackType = 0;
  uint16_t m_wDefendSpecialSub = 0;
  uint16_t m_wUseObj = 0;     // map object to use when the walk ends
  uint16_t m_wPickGoods = 0;  // map goods slot to pick up when the walk ends
  int16_t m_sEvade = 10;
  int16_t m_sLevel = 1;  // a spawner: CreateAlways
  int16_t m_sAttackLevel = 1;
  uint16_t m_wLastVictim = 0;
  int32_t m_nEffectLength[4] = {};    // LastFrame0..3
  int16_t m_sEffectInterval[2] = {};  // SpInterval0, 1
  int32_t m_nEffectAmount[4] = {};    // SpDamage0..3
  int32_t m_nAttack = 10;
  int32_t m_nThew = 100, m_nThewMax = 100;  // a spawner: its tick counter
  int32_t m_nMana = 100, m_nManaMax = 100;  // Kinds 2, 4, 6: Mana the group; a spawner: ManaMax made
  int32_t m_nDefend = 10;
  int32_t m_nExp = 0;
  int32_t m_nLevelUpExp = 0;
  uint32_t m_dwHoldSpecial = 0;
  char m_szAttackSetFile[32] = {};
  char m_szFlyIni[32] = {};
  char m_szDeathScript[32] = {};
  TFloatText m_FloatText[4] = {};
  TMapPoint m_FixedPos[8] = {};  // x = 0 ends the list
  uint8_t m_byHurtTxtCor[3] = {};
  uint8_t m_byFaceIcon = 0;
  int16_t m_sGoods = 0;
  uint16_t m_wAIMark = 0;
  TNpcOrder m_Order = {0, -1, 0, 0};
  uint32_t m_dwHitPending = 0;
  uint8_t m_byTurnGoal = 0;
  int32_t m_nEffectElapsed[4] = {};  // PastFrame0..3; as wide as the lengths, which may pass 32767
  int16_t m_sStepCount = 0, m_sStep = 0;
  int16_t m_sJumpPhase = 0;  // phase of the jump (0 to 2) and of the special action (0, 1)
  int16_t m_sFlash = 0;
  int16_t m_sVelX = 0, m_sVelY = 0;
  uint32_t m_dwNow = 0;
  uint32_t m_dwDieTick = 0, m_dwTurnTick = 0, m_dwKillTick = 0;
  uint16_t m_wAIWord = 0;
  uint32_t m_dwAIWord = 0;
  uint8_t m_bySlideSpeed = 0, m_byTilesSlid = 0;
  uint8_t m_byBoostFrames = 0;
  int16_t m_sStunFrame = 0, m_sIconFrame = 0;
  uint8_t m_byIconDir = 0, m_byIcon = 0;
  uint32_t m_dwLastAttackTick = 0;
  uint8_t m_byMood = 0;
  int16_t m_sMoodFrame = 0, m_sWeakFrame = 0;
  uint32_t m_dwEffectTicks[4] = {};
  uint32_t m_dwSlideStopped = 0;
  uint8_t m_bOnMap = 0;          // the record holds the character mark of tile (m_MapX, m_MapY)
  uint8_t m_bBoostSpeedCut = 0;  // the boost took 500 ms off AttackSpeed
  uint8_t m_bHalfTick = 0;       // WalkSpeed 1: moved on the last game tick
};

class TNpc : public TNpcData {
 public:
  static constexpr int kCount = 200;  // records 1 to 199 hold characters
  // The most a record's life, thew, mana, attack, defence or experience is read as (less for the
  // negative end): two of them still sum within 32 bits.
  static constexpr int32_t kNumberMax = 999999999;

  TNpc() { Init(0); }
  // Only its own memory: the character set takes every character off the map and gives its
  // pictures back at shutdown, before the map and the libraries go.
  ~TNpc() = default;
  TNpc(const TNpc&) = delete;
  TNpc& operator=(const TNpc&) = delete;

  int IsLive() const { return m_sIndex >= 1; }

  // ---- The record and its files -------------------------------------------------------------
  // Stores the index and gives every field its default; Name, NpcIni, BodyIni and ScriptFile
  // stay as they are.
  void Init(uint16_t index);
  // Reads one record from a section by its Kind (a spawner's keys for Kind 7).
  void Load(const TIniFile& ini, const char* section);
  // Writes one record; a boosted character's numbers are written unboosted.
  void Save(TIniFile& ini, const char* section);
  // Reads the three attack slots from an attack set ("Default", then "Level<Level>"), takes
  // slot 0 into the record and orders the slots by reach; keepSlot1 copies slot 0's attack into
  // slot 1. An empty name or a missing file changes nothing.
  void LoadAttackSet(const char* file, int keepSlot1);
  // The numbers of a level from level-npc.ini; a missing file changes nothing.
  void SetLevel(int level);
  // Loads the pictures of NpcIni and shows the stand action with the fight stance applied.
  void LoadBody();
  // On restarts the stance timer; a change switches the fight and normal pictures.
  void SetFight(int on);
  // 1 when at least ms passed since the stance timer last restarted (it restarts then).
  int CheckFightTimer(uint32_t ms) { return m_FightTimer.Check(ms); }
  // Takes a live character out of the game: its effect look, its tile mark, its place in the
  // partner list and its pictures; the index becomes 0.
  void Remove();
  // Eight wander points around (x, y): each a random direction and 3 to 9 steps, stopping where
  // the map refuses the step.
  void MakeWanderPoints(int x, int y);
  // Copies every field of another record (a template) into this one with this index; the
  // embedded objects are not shared: the walkers start empty and the pictures are reset, to be
  // loaded again by LoadBody.
  void CopyRecordFrom(const TNpc& from, int16_t index);
  // The block value of its tile.
  uint8_t GetBlockValue() const { return kNpcBlock; }
  // Spreads Lum on the map at its tile.
  void SpreadLight() const;

  NpcRes& Res() { return m_Res; }
  const NpcRes& Res() const { return m_Res; }
  TPathFinder& PathFinder() { return m_PathFinder; }

  // ---- Placing, standing, orders ------------------------------------------------------------
  // Stands, takes the character off its tile and marks (x, y) with offsets and lift 0.
  void PlaceAt(int x, int y);
  // Stands from the stand animation's first frame, unless standing, dying or without the image.
  void SetStand();
  // Offsets 0; but for Kind 6 the action's sound stops.
  void Stop();
  void SetCommand(int32_t order, int32_t x, int32_t y, uint16_t param);
  void SetTurn(int mode) { m_byTurnMode = static_cast<uint8_t>(mode); }
  // Stands and faces the direction (above 7: 0).
  void SetDir(int dir);
  void SetActionType(int value) { m_byAction = static_cast<uint8_t>(value); }
  void SetMood(int value);
  void DecFreeze() {
    if (m_sFreeze >= 1) --m_sFreeze;
  }
  // Boost on (attacks x 120 / 100, levels + 2, AttackSpeed - 500, quicker animation) or off.
  void SetBoost(int on);

  // ---- Update, actions and movement (the movement code) -------------------------------------
  // Once a frame: effects, freeze, the AI and the pending order, the path step, turning, then
  // the current action. Walking, running and flights move only on the play state's 31 ms tick.
  void Update();
  // Runs and clears the pending order (SetCommand); a character in a final state ignores it.
  void DoCommand();
  // Starts the walker of PathFinder toward (x, y); the path finder, when it finds nothing, tries
  // a goal moved from the character toward (x, y). The path result, also stored.
  uint32_t FindPath(int x, int y);
  // Destination (x, y); with a way there the character walks (runs).
  void WalkTo(int x, int y);
  void RunTo(int x, int y);
  // The player's jump and the hopping creature's hop: a straight flight toward (x, y).
  void JumpTo(int x, int y);
  void HopTo(int x, int y);
  // Turns toward the cell step by step (FaceCell) or at once (FaceCellNow).
  void FaceCell(int x, int y);
  void FaceCellNow(int x, int y);
  void FaceNpc(int index);
  // An order toward another character's tile (a partner stops two tiles short of the player).
  void MoveToNpc(int index, int run);
  // An order away from another character by factor times their distance; 1 when given.
  int MoveAwayFrom(int index, int factor);
  void OrderToNpc(int index, int order);
  void DuelStepTo(int x, int y);
  void OrderDuelStep(int x, int y);
  // One tile in direction dir; -1 slides back in direction y with the stand image (a hurt slide).
  void Slide(int dir, int y);
  void DoSpecialAction(const char* file);
  int SetActionFile(int slot, const char* file);
  // The next cell of the walk (states 2, 3 and 16): turn toward it, or stand or wait.
  void StepPath();
  // With chance 6 in 100: an order to the next wander point.
  void WanderStep();
  void RunScript();
  void TalkTo(int index);
  void ChallengeDuel(int index);
  void UseObject(int object);
  void PickUpGoods(int slot);
  void TakeGoods(int slot);
  int GoToGoods(const TGoodsItem* item);
  void HopToObject(int object);
  // Order 22: the attack of slot 0 (a spawner's spawning) with its animation, hit pending.
  void AttackSlot0();
  // A straight flight from the character's tile toward (x, y) at speed pixels a step: 0 when
  // the goal's tile blocks; else the start cell, velocity and step count are set (the line ends
  // early at a wall, with traps at a tile with a trap script; characters are flown over).
  int PlanFlight(int x, int y, int speed, int traps);
  // One game tick of the planned flight with the lift change; 1 once it ended (offsets and lift 0).
  int FlightStep(int lift);

  // ---- Combat, damage and status effects (the combat code) ----------------------------------
  void AttackNpc(int index, int state);
  void AttackNpcWith(int index, int state);
  void AttackNpcEx(int index, int slotState);
  void BeginAttack();
  void BeginAttackWithSlot(int slot, int param);
  // After an attack's flight is launched: the player's bow shot that spent the last arrow puts
  // the record on the bow's second slot, with which the next attack is made.
  void AfterBowLaunch();
  void DashTo(int slot);
  void CastMagic();
  void CastSpinMagic(int param);
  void SecondAttack();
  uint32_t GetAttackFlags(uint32_t flags) const;
  void BeHit(int32_t damage, int32_t attacker, int32_t dir, uint32_t flags, int32_t physical, uint16_t fly);
  int ApplyDamage(int32_t damage, int32_t attacker, uint32_t flags, int32_t physical);
  void TakeDirectDamage(int32_t damage);
  void Provoke(int attacker);
  void ApplyEffects(uint32_t bits, uint32_t second, int32_t amount, int32_t attacker, int32_t length, int16_t interval);
  bool TickEffects();
  // The update of a combat state (5, 6, 7, 9, 10, 11, 12, 19, 20, 23, 24, 25, 26, 27).
  void UpdateFightState(int state);
  void ClearEffect(int k);
  void Hurt(int forced);
  void Defend(int dir);
  void HurtSlide(int dir, int slot);
  void Stun();
  void ThrowBack(int dir);
  void Die();
  void DieLater();
  void RunDeathScript();

  // ---- Drawing (the drawing code) -----------------------------------------------------------
  void Draw();
  void DrawFading();
  void AddFloatNumber(int32_t n);
  void AddFloatText(const char* text);

 private:
  friend struct TNpcMoves;  // the movement code's own steps
  friend struct TNpcRows;   // the steps of reading the record's keys (npckeys.cpp)

  bool Reflect(uint16_t fly, const TNpc* attacker, int dir);
  void CheckAttackSlots();
  void OrderAttacks();
  void TakeOffTile();
  // The boost's change of the numbers alone (the bit, the mood and the animation aside).
  static void BoostNumbers(TNpcData& d, int on);

  NpcRes m_Res;
  TTickTimer m_FightTimer;  // restarted on every stance switch
  TStepWalker m_StepWalker;
  TPathFinder m_PathFinder;
};

extern TNpc g_Npc[TNpc::kCount];
