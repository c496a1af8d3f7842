// The duel's set-up, bouts, end and files.
#include "game/duel/duel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/inirecord.h"
#include "engine/data/paths.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/hud/duelword.h"
#include "screens/hud/hud.h"
#include "screens/panels/screendir.h"
#include "world/map/map.h"

// Runs a duel from its set-up to its take-down over one shared object, gc_Duel, and the globals
// below. Scripts name the knight first, since Start looks him up, saves both fighters and puts
// them at the ends of a lane. RunPhases then repeats charge, arrival and recovery until
// CheckArrivals finds a fighter down and calls Finish. Finish stores the records and pushes the
// end script, and Free puts the fighters back and returns to play. The roster fills g_Knights, and
// a saved game's records are read over its first entries.
uint32_t g_dwDuelMode = 0;
uint32_t g_dwKnightCount = 0;
uint32_t g_dwRecordCount = 0;
KnightRecord g_Knights[TsDuel::kRosterSize] = {};
int32_t g_nKnightCount = 0;
TsDuel gc_Duel;

// Slots 2k and 2k+1 are the two ends of one lane, the even one at x 1 and the odd one at x 11.
// ArenaPartner relies on this order, so slots can only be added or moved in pairs.
const TArenaSlot kArenaSlots[6] = {{1, 11, 7}, {11, 35, 3}, {1, 23, 6}, {11, 23, 2}, {1, 35, 5}, {11, 11, 1}};

namespace {

// Index 0 gives null like a character that is not live, so a cleared entry of m_nKnights reads as
// no knight.
TNpc* NpcAt(int index) {
  if (index < 1 || index >= TNpc::kCount || !g_Npc[index].IsLive()) return nullptr;
  return &g_Npc[index];
}

void PostChanged() { gc_MsgQueue.Post(0, 1002); }

// The duel scripts of the current map: the prefix and the map's name without its extension.
std::string DuelScript(const char* prefix) {
  // Drops the last four characters, so a map named "lane.map" with the prefix DEs gives
  // "DEslane.txt". A name of four characters or fewer leaves the prefix alone: "DEs.txt".
  std::string m = Map.GetName();
  m = m.size() > 4 ? m.substr(0, m.size() - 4) : std::string();
  return prefix + m + ".txt";
}

void PushScript(const char* prefix) {
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push(DuelScript(prefix).c_str());
}

// KinghtRecord.ini: the roster's count in [Init], then each knight's section "Knight<n>" from 0,
// in the order a save writes them.
constexpr TIniKey<uint32_t> kRosterHead[] = {
    {.key = "Count",
     .field = [](uint32_t& n) { return TIniField(n); },
     .lo = 0,
     .hi = TsDuel::kRosterSize,
     .written = [](const uint32_t& n) { return static_cast<int32_t>(std::min<uint32_t>(n, TsDuel::kRosterSize)); }},
};
// Just these three fields go through a saved game; the faces, images, texts and chances come from
// the roster.
constexpr TIniKey<KnightRecord> kKnightKeys[] = {
    {.key = "Name", .field = [](KnightRecord& r) { return TIniField(r.szName); }},
    {.key = "BoutCount", .field = [](KnightRecord& r) { return TIniField(r.sBoutCount); }},
    {.key = "MapName", .field = [](KnightRecord& r) { return TIniField(r.szMapName); }},
};

std::string KnightSection(uint32_t i) { return "Knight" + std::to_string(i); }

}  // namespace

int TsDuel::PlayerIndex() {
  const TNpc* p = gc_Player.Npc();
  return p ? p->m_sIndex : 0;
}

// Walker 0 is the player's, and walkers 1 and 2 belong to the knights in slots 0 and 1. Indexes
// below 1 are turned away first, because PlayerIndex gives 0 when there is no player character and
// would otherwise match.
TDetourWalker* TsDuel::WalkerOf(int index) {
  if (index < 1) return nullptr;
  if (index == PlayerIndex()) return &m_Walkers[0];
  for (uint32_t k = 0; k < g_dwKnightCount && k < 2; ++k)
    if (m_nKnights[k] == index) return &m_Walkers[k + 1];
  return nullptr;
}

// ---- What the scripts call --------------------------------------------------------------------

void TsDuel::SetKnight() {
  // The count is not raised here: before Start each call writes slot 0 again, so the last caller
  // is the knight.
  if (g_dwKnightCount < 2) m_nKnights[g_dwKnightCount] = gc_ScriptRunner.OwnerNpc();
}

void TsDuel::SetKnightAI(const char* text) {
  static const char* const kStyles[] = {"COMMONNESS", "FOOLHARDINESS", "VALOUR", "WISDOM", "DIABLO"};
  m_nStyle = 0;
  for (int i = 0; i < 5; ++i)
    if (!std::strcmp(text, kStyles[i])) m_nStyle = i;
}

void TsDuel::SetMode(const char* text) {
  if (!text[0] || !std::strcmp(text, "NORMAL"))
    m_dwMode = 1;
  else if (!std::strcmp(text, "INSIDE"))
    m_dwMode = 2;
}

void TsDuel::LoadAttackFile(const char* name) {
  const std::string path = std::string("\\save\\game\\") + name;
  TIniFile ini;
  TNpc* k = NpcAt(Knight());
  // The name is checked before the path is opened, so a refused name never reaches the disk. A
  // file that fails is logged even when there is no knight to take the values.
  if (!ScriptNameInDir(name) || !ini.LoadPacked(path.c_str())) {
    DebugLog("TsDuel::LoadAttackFile(%s) Failed", path.c_str());
    return;
  }
  if (!k) return;
  TAttackSlot& slot = k->m_Attack[2];
  int32_t v = 0;
  ini.GetInt("BANG", "Attack", 10, &v);
  slot.nAttack = v;
  ini.GetInt("BANG", "AttackRadius", 1, &v);
  slot.byRadius = static_cast<uint8_t>(v);
  ini.GetInt("BANG", "AttackLevel", 1, &v);
  slot.wLevel = static_cast<uint16_t>(v);
  ini.GetString("BANG", "FlyIni", "", slot.szFlyIni, sizeof(slot.szFlyIni));
}

void TsDuel::Start() {
  // A duel has its one knight: DuelLoad once more starts it again with him, and the fighters
  // go back at the end to where they stood before the first.
  const bool again = g_dwKnightCount > 0;
  g_dwKnightCount = 1;
  TNpc* p = gc_Player.Npc();
  TNpc* k = NpcAt(Knight());
  TNpc* const fighters[2] = {p, k};
  for (int i = 0; i < 2; ++i) {
    if (!fighters[i] || again) continue;
    m_nSavedX[i] = fighters[i]->m_MapX;
    m_nSavedY[i] = fighters[i]->m_MapY;
    m_nSavedDir[i] = fighters[i]->m_byDir;
    m_nSavedThew[i] = fighters[i]->m_nThew;
    m_nSavedThewMax[i] = fighters[i]->m_nThewMax;
    m_nSavedLife[i] = fighters[i]->m_nLife;  // put back by RestoreLife
  }
  // The clock picks one of the six slots, a new one every 6 ms: tick 1000 gives 166, and 166 % 6
  // is slot 4. The player starts at (1, 35) and the knight at its partner, slot 5, at (11, 11).
  const int a = static_cast<int>((plat::TickMs() / 6) % 6);
  m_nArenaSlot = a;
  Map.SetTileFlags(kArenaSlots[a].x, kArenaSlots[a].y, 0);
  gc_Player.SetPos(kArenaSlots[a].x, kArenaSlots[a].y);
  gc_Player.SetDir(kArenaSlots[a].dir);
  const int b = ArenaPartner(a);
  if (g_dwKnightCount > 0 && k) {
    k->PlaceAt(kArenaSlots[b].x, kArenaSlots[b].y);
    k->SetDir(kArenaSlots[b].dir);
  }
  for (TNpc* f : fighters) {
    if (!f) continue;
    // Both begin at half strength; the first RecoverThew brings them to the full 6.
    f->m_nThew = 3;
    f->m_nThewMax = 6;
  }
  PostChanged();
  PushScript("DEs");
  // RunPhases does nothing while the script runner is busy, so the first bout waits until the
  // start script is through.
  m_dwPhase = 1;
  m_nBouts = 0;
  m_dwResult = 0;
  m_nPrize = 0;
  m_nKillExp = 0;
  m_bWon = 0;
  GuiHud::ShowBars();
  gc_GuiDuelWord.Init();
}

// Has to run before Free, which clears the knight's index and does not touch life itself.
void TsDuel::RestoreLife(const char*) {
  if (TNpc* p = gc_Player.Npc()) p->m_nLife = m_nSavedLife[0];
  if (TNpc* k = NpcAt(Knight())) k->m_nLife = m_nSavedLife[1];
}

void TsDuel::Free(const char* file) {
  g_dwDuelMode = 0;
  // Only a started duel saved where the fighters stood.
  const bool started = g_dwKnightCount > 0;
  g_dwKnightCount = 0;
  m_nArenaSlot = 0;
  // The fighters are looked up here, while m_nKnights still holds the knight. With the count now
  // 0, a second Free finds no started duel and moves nobody.
  TNpc* const fighters[2] = {started ? gc_Player.Npc() : nullptr, started ? NpcAt(Knight()) : nullptr};
  for (int i = 0; i < 2; ++i) {
    TNpc* f = fighters[i];
    if (!f) continue;
    if (i == 0)
      gc_Player.SetPosEx(m_nSavedX[i], m_nSavedY[i]);
    else
      f->PlaceAt(m_nSavedX[i], m_nSavedY[i]);
    f->SetDir(m_nSavedDir[i]);
    f->m_nThew = m_nSavedThew[i];
    f->m_nThewMax = m_nSavedThewMax[i];
  }
  SetDataDir("\\save\\game");
  // The prize is handed over before the player is saved below, and m_bWon is cleared only after it
  // has been tested here.
  if (m_bWon && m_nPrize > 0) gc_Player.PickUpGoods(m_nPrize);
  m_nPrize = 0;
  m_nKillExp = 0;
  m_bWon = 0;
  if (ScriptNameInDir(file))
    gc_Player.Save(file);
  else
    DebugLog("DuelFree: file name refused: %s", file);
  m_nKnights[0] = m_nKnights[1] = 0;
  SetGameState(GS_PLAY);
}

// ---- The bouts --------------------------------------------------------------------------------

void TsDuel::RunPhases() {
  // One call can pass through several phases, as each test sees the phase set just above it.
  // Recovery sets phase 1 last, so the next bout begins on a later call at the earliest.
  if (gc_ScriptRunner.IsBusy()) return;
  if (m_dwPhase == 1) {
    NextBout();
    m_dwPhase = 2;
  }
  if (m_dwPhase == 2 && !CheckArrivals()) m_dwPhase = 3;
  // When CheckArrivals has ended the duel the phase stays at 3, and this return keeps recovery
  // from opening another bout.
  if (m_dwResult != 0) return;
  if (m_dwPhase == 3 && !RecoverThew()) m_dwPhase = 1;
}

void TsDuel::NextBout() {
  const int a = m_nArenaSlot;
  const int b = ArenaPartner(a);
  // The slot follows the player, who rides to the partner end while the knight takes the end he
  // left. From slot 4 he goes to slot 5, and the next bout brings him back to 4.
  m_nArenaSlot = b;
  TBoutPoint& pp = m_Points[0];
  pp.x = kArenaSlots[b].x;
  pp.y = kArenaSlots[b].y;
  if (g_dwKnightCount > 1) {
    const int d = a % 2 == 0 ? 2 : -2;
    pp.x += d;
    pp.y += d;
  }
  pp.dir = static_cast<uint32_t>(kArenaSlots[b].dir);
  pp.arrived = 0;
  if (TNpc* p = gc_Player.Npc()) {
    p->OrderDuelStep(pp.x, pp.y);
    p->m_sTarget = 0;
  }
  TBoutPoint& kp = m_Points[1];
  // In the order of TBoutPoint's fields: x, y, arrived, dir. The 0 marks the knight as still on
  // his way.
  kp = {kArenaSlots[a].x, kArenaSlots[a].y, 0, static_cast<uint32_t>(kArenaSlots[a].dir)};
  if (TNpc* k = NpcAt(Knight())) {
    k->OrderDuelStep(kp.x, kp.y);
    k->m_sTarget = 0;
  }
  ++m_nBouts;
  // Allows the player's defence for this charge and zeroes the knight's heals; CheckArrivals takes
  // the permission back when the player reaches his point.
  gc_DuelAI.Reset(1);
}

int TsDuel::CheckArrivals() {
  TNpc* k = NpcAt(Knight());
  TNpc* p = gc_Player.Npc();
  // The knight is tested first, so if both have fallen the player wins. A knight who is no longer
  // there counts as defeated too.
  if (!k || k->m_byActState == 12) {
    m_dwResult = 1;
    // The winner's experience for the kill, once; the prize comes when the duel is taken down.
    m_bWon = 1;
    if (m_nKillExp) gc_Player.AddExp(m_nKillExp);
    m_nKillExp = 0;
    // Comes last, because Finish may call Free, which reads m_bWon and clears the prize and
    // experience.
    Finish();
    return 0;
  }
  if (!p || p->m_byActState == 12) {
    m_dwResult = 2;
    Finish();
    return 0;
  }
  // Counted anew on each call: both fighters must stand on their points at the same time. The
  // arrived flags only keep the stop and the turn from being repeated.
  uint32_t n = 0;
  if (p->m_MapX == m_Points[0].x && p->m_MapY == m_Points[0].y) {
    ++n;
    if (!m_Points[0].arrived) {
      p->SetStand();
      p->FaceCell(k->m_MapX, k->m_MapY);
      m_Points[0].arrived = 1;
      gc_DuelAI.Reset(0);
    }
  }
  if (k->m_MapX == m_Points[1].x && k->m_MapY == m_Points[1].y) {
    ++n;
    if (!m_Points[1].arrived) {
      k->SetStand();
      k->FaceCell(p->m_MapX, p->m_MapY);
      m_Points[1].arrived = 1;
    }
  }
  return n < g_dwKnightCount + 1 ? 1 : 0;
}

int TsDuel::RecoverThew() {
  TNpc* p = gc_Player.Npc();
  TNpc* k = NpcAt(Knight());
  // While either fighter is still in turn mode the phase stays at 3 and no Thew is given.
  if ((p && p->m_byTurnMode) || (k && k->m_byTurnMode)) return 1;
  for (TNpc* f : {p, k}) {
    if (f) f->m_nThew = std::min(f->m_nThew + 3, f->m_nThewMax);
  }
  PostChanged();
  return 0;
}

// Without a player character it still returns 1 and the point.
int TsDuel::GetPlayerBoutPoint(int* x, int* y) const {
  const TNpc* p = gc_Player.Npc();
  if (p && p->m_MapX == m_Points[0].x && p->m_MapY == m_Points[0].y) return 0;
  *x = m_Points[0].x;
  *y = m_Points[0].y;
  return 1;
}

void TsDuel::Finish() {
  if (m_dwResult == 0 || m_dwResult == 4) return;  // once per duel
  plat::SleepMs(1000);
  // Raised before SaveData so that the new record is written with the others; at 50 it stays put.
  if (g_dwRecordCount < static_cast<uint32_t>(kRosterSize)) ++g_dwRecordCount;
  SaveData();
  // Taken before the push: if the runner was already busy, its state afterwards would not tell
  // whether the end script was found.
  const bool busy = gc_ScriptRunner.IsBusy() != 0;
  PushScript(m_dwResult == 3 ? "DEr" : "DEc");
  // Set only after the script has been chosen by the result; from here Finish returns at once, and
  // SetPrize and AddKillExp take nothing more.
  m_dwResult = 4;
  // With no end script to take the duel down, the duel takes itself down.
  if (!busy && !gc_ScriptRunner.IsBusy()) {
    RestoreLife("");
    Free("player.ini");
  }
}

void TsDuel::SetPrize(int goods) {
  if (m_dwResult == 0) m_nPrize = goods;
}

void TsDuel::AddKillExp(int victim) {
  const TNpc* v = NpcAt(victim);
  if (m_dwResult != 0 || !v) return;
  const int64_t e = v->m_nExp;
  const int c = m_nBouts;
  // For an Exp of 100, bout 7 gives 300, bout 8 gives 600 and bout 16 gives 300 - 15 = 285. The
  // sum is kept in 64 bits until it is clamped, so several kills cannot overflow it.
  const int64_t gain = c <= 7 ? 3 * e : c <= 15 ? 6 * e : std::max(3 * e - 3 * e / 20, e);
  m_nKillExp = static_cast<int32_t>(std::clamp<int64_t>(m_nKillExp + gain, INT32_MIN, INT32_MAX));
}

// ---- Files ------------------------------------------------------------------------------------

void TsDuel::Reset() {
  LoadKnightRecords();
  g_dwRecordCount = 0;
}

// Unlike Free, it moves no fighter, restores no values and writes no file. With the count at 0,
// the next Start saves the positions afresh.
void TsDuel::Clear() {
  g_dwDuelMode = 0;
  g_dwKnightCount = 0;
  m_nArenaSlot = 0;
  m_nKnights[0] = m_nKnights[1] = 0;
  m_dwPhase = 1;
  m_dwResult = 0;
  m_nPrize = 0;
  m_nKillExp = 0;
  m_bWon = 0;
  gc_GuiDuelWord.m_bShown = 0;
}

void TsDuel::CheckSaved(const std::string& dir) {
  TIniFile ini;
  ini.LoadPackedFilled((dir + "\\KinghtRecord.ini").c_str());
}

void TsDuel::LoadData() {
  SetDataDir("\\Save\\Game");
  TIniFile ini;
  // The game always writes the roster's head: an empty file was cut.
  if (!ini.LoadPackedFilled("\\Save\\game\\KinghtRecord.ini")) {
    DebugLog("\nCant't open KinghtRecord.ini\n");
    return;
  }
  ReadIniKeys<uint32_t>(ini, "Init", kRosterHead, g_dwRecordCount);
  // Reads over the entries the roster has filled, so the roster has to be loaded first. If the
  // file failed above, the count and entries stay as they were.
  for (uint32_t i = 0; i < g_dwRecordCount; ++i)
    ReadIniKeys<KnightRecord>(ini, KnightSection(i).c_str(), kKnightKeys, g_Knights[i]);
}

int TsDuel::SaveData() {
  SetDataDir("\\Save\\Game");
  TIniFile ini;
  if (!ini.SetPath("\\Save\\game\\KinghtRecord.ini")) {
    DebugLog("\nTsDuel::SaveData() Failed");
    return 0;
  }
  WriteIniKeys<uint32_t>(ini, "Init", kRosterHead, g_dwRecordCount);
  for (uint32_t i = 0; i < std::min<uint32_t>(g_dwRecordCount, kRosterSize); ++i)
    WriteIniKeys<KnightRecord>(ini, KnightSection(i).c_str(), kKnightKeys, g_Knights[i]);
  const int ok = ini.SavePacked();
  ini.Close();
  return ok;
}

void LoadKnightRecords() {
  SetScreenDir("Duel\\Record");
  TIniFile ini;
  if (!ini.Load("KnightRecord.ini")) {
    DebugLog("Init KnightRecord.ini Open Error");
    return;
  }
  int32_t count = 0;
  ini.GetInt("Init", "Count", 0, &count);
  // A Count of 60 becomes 50 and a negative one 0, which keeps the loop inside g_Knights.
  g_nKnightCount = std::clamp(count, 0, static_cast<int32_t>(TsDuel::kRosterSize));
  for (int i = 0; i < g_nKnightCount; ++i) {
    const std::string s = "Knight" + std::to_string(i);
    KnightRecord& r = g_Knights[i];
    // The limits 33 and 257 are the sizes of KnightRecord's arrays and must change with them.
    ini.GetString(s.c_str(), "Name", "", r.szName, 33);
    ReadIniIntIn(ini, s.c_str(), "Probability", 0, r.sProbability);
    ReadIniIntIn(ini, s.c_str(), "Retreat", 0, r.sRetreat);
    ini.GetString(s.c_str(), "KnightFace", "", r.szFace, 33);
    ini.GetString(s.c_str(), "KnightImage", "", r.szImage, 33);
    ini.GetString(s.c_str(), "ResumeText", "", r.szResume, 257);
    ini.GetString(s.c_str(), "MapName", "", r.szMapName, 33);
  }
}
