// The commands of the characters: files, creation, positions, orders, waits and moods.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/effects/effectimage.h"
#include "game/script/cmd_npc.h"
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptrunner.h"
#include "game/script/walkwait.h"
#include "world/map/map.h"

namespace {

constexpr const char* kSaveDir = "\\save\\game";
constexpr int kMoodImage = 3;  // the special image shown over a character in a mood

enum : int { kOrderWalk = 2, kOrderRun = 3, kOrderAttack = 5 };
enum : int { kStateStand = 0, kStateWalk = 2, kStateSpecial = 13 };

using namespace script_cmd;

void Text(char (&out)[32]) { R().ReadString(out, sizeof(out)); }

TNpc* Live(int index) { return index >= 1 && index < TNpc::kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr; }

// A character argument (text(32)) and the character it names (null when none); an empty name
// means the character that started the script when ownerOk.
TNpc* ReadNpc(bool ownerOk, char (&name)[32]) {
  Text(name);
  return Live(ownerOk && !*name ? R().OwnerNpc() : gc_NpcSet.FindByName(name));
}

TNpc* ReadNpc(bool ownerOk) {
  char name[32] = "";
  return ReadNpc(ownerOk, name);
}

void Copy(char (&field)[32], const char* text) { std::snprintf(field, sizeof(field), "%s", text); }

// A waiting command's character is gone once its record is free or it is dying or dead.
bool Gone(int index) { return !ActiveWalker(index); }

// Its order is given but not yet taken up (orders run at the character's next think).
bool OrderPending(int index) { return g_Npc[index].m_Order.nOrder != -1; }

// ---- Files and the set -----------------------------------------------------------------------

void LoadNpc() {
  char file[32] = "";
  Text(file);
  if (!ScriptNameInDir(file)) return;
  SetDataDir(kSaveDir);
  gc_NpcSet.Load(file);
  R().SetOwnerNpc(0);
}

void SaveNpc() {
  char file[32] = "";
  Text(file);
  if (!ScriptNameInDir(file)) return;
  // A copy: the set stores the name it is given over the one it holds.
  const std::string name = *file ? file : gc_NpcSet.GetFileName();
  SetDataDir(kSaveDir);
  gc_NpcSet.Save(name.c_str(), 1);
}

void ClearNpc() { gc_NpcSet.Clear(); }

void AddNpc() {
  char ini[32] = "";
  Text(ini);
  const int x = Int(), y = Int(), dir = Int();
  if (!ScriptNameInRoot(ini)) return;
  gc_NpcTemplate.Load(ini);
  if (TNpc* n = Live(gc_NpcSet.Add(x, y))) n->SetDir(dir);
}

void DelNpc() {
  char name[32] = "";
  Text(name);
  gc_NpcSet.RemoveByName(name);
}

// ---- Numbers, files and scripts of one character ---------------------------------------------

void AddNpcLife() {
  TNpc* n = ReadNpc(false);
  const int value = Int();
  if (!n) return;
  int64_t life = int64_t{n->m_nLife} + value;
  life = std::min<int64_t>(life, n->m_nLifeMax);
  n->m_nLife = static_cast<int32_t>(std::max<int64_t>(life, INT32_MIN));
}

void SetNpcRes() {
  TNpc* n = ReadNpc(true);
  char ini[32] = "";
  Text(ini);
  if (!n || !ScriptNameInRoot(ini)) return;
  Copy(n->m_szNpcIni, ini);
  n->LoadBody();
}

void SetNpcScript() {
  char name[32] = "";
  TNpc* n = ReadNpc(true, name);
  char script[32] = "";
  Text(script);
  // The one character whose question must stay what it is.
  if (!n || (!std::strcmp(name, "Halvric") && !std::strcmp(script, "ask.txt")) || !ScriptNameInRoot(script)) return;
  Copy(n->m_szScriptFile, script);
}

void SetNpcDeathScript() {
  TNpc* n = ReadNpc(true);
  char script[32] = "";
  Text(script);
  if (n && ScriptNameInRoot(script)) Copy(n->m_szDeathScript, script);
}

void SetNpcPos() {
  TNpc* n = ReadNpc(false);
  const int x = Int(), y = Int();
  if (n) n->PlaceAt(x, y);
}

void GetNpcPos() {
  if (const TNpc* n = ReadNpc(true)) R().SetPoint(n->m_MapX, n->m_MapY);
}

void SetNpcDir() {
  TNpc* n = ReadNpc(false);
  const int dir = Int();
  if (n) n->SetDir(dir);
}

void SetNpcKind() {
  char name[32] = "";
  Text(name);
  gc_NpcSet.SetKindByName(name, Int());
}

void SetNpcRelation() {
  char name[32] = "";
  Text(name);
  gc_NpcSet.SetRelationByName(name, Int());
}

void SetNpcLevel() {
  TNpc* n = ReadNpc(false);
  const int level = Int(1);
  if (!n) return;
  if (n->m_byKind == 3) {
    gc_Player.SetLevel(level);
  } else {
    n->SetLevel(level);
  }
}

// ---- Orders, idle behaviour and actions ------------------------------------------------------

void SetNpcAction() {
  TNpc* n = ReadNpc(false);
  const int order = Int(), x = Int(), y = Int();
  if (n) n->SetCommand(order, x, y, 0);
}

void SetNpcActionType() {
  TNpc* n = ReadNpc(false);
  const int value = Int();
  if (n) n->SetActionType(value);
}

void SetNpcActionFile() {
  TNpc* n = ReadNpc(false);
  const int slot = Int();
  char file[32] = "";
  Text(file);
  if (n && ScriptNameInRoot(file)) n->SetActionFile(slot, file);
}

void EnableSActionAlways() {
  if (TNpc* n = ReadNpc(false)) n->m_dwHoldSpecial = 1;
}

void DisableSActionAlways() {
  if (TNpc* n = ReadNpc(false)) n->m_dwHoldSpecial = 0;
}

int g_SpecialNpc = 0;

void NpcSpecialAction() {
  if (FirstCall()) {
    TNpc* n = ReadNpc(false);
    char file[32] = "";
    Text(file);
    if (!n || !ScriptNameInRoot(file)) return;
    n->DoSpecialAction(file);
    g_SpecialNpc = n->m_sIndex;
  }
  WaitUntil(Gone(g_SpecialNpc) || g_Npc[g_SpecialNpc].m_byActState != kStateSpecial);
}

void NpcSpecialActionEx() {
  TNpc* n = ReadNpc(false);
  char file[32] = "";
  Text(file);
  if (n && ScriptNameInRoot(file)) n->DoSpecialAction(file);
}

// ---- Keeping away and coming near ------------------------------------------------------------

struct TDistanceWait {
  int mover = 0, other = 0, distance = 0;
};
TDistanceWait g_Goaway, g_Nearby;

// The mover's and the other's tiles apart, or -1 once either is gone.
int Apart(const TDistanceWait& w) {
  if (Gone(w.mover) || Gone(w.other)) return -1;
  const TNpc &m = g_Npc[w.mover], &o = g_Npc[w.other];
  return Map::GetDistance(m.m_MapX, m.m_MapY, o.m_MapX, o.m_MapY);
}

// The mover, the other and the distance (at least least); false when either is not found.
bool ReadDistanceWait(TDistanceWait& w, int least) {
  const TNpc* mover = ReadNpc(false);
  const TNpc* other = ReadNpc(false);
  w.distance = std::max(Int(), least);
  w.mover = mover ? mover->m_sIndex : 0;
  w.other = other ? other->m_sIndex : 0;
  return mover && other;
}

void NpcGoaway() {
  if (FirstCall() && !ReadDistanceWait(g_Goaway, 2)) return;
  const int d = Apart(g_Goaway);
  const bool done = d < 0 || d >= g_Goaway.distance;
  if (!done) g_Npc[g_Goaway.mover].MoveAwayFrom(g_Goaway.other, 1);
  WaitUntil(done);
}

void NpcGotoNearby() {
  if (FirstCall() && !ReadDistanceWait(g_Nearby, 1)) return;
  const int d = Apart(g_Nearby);
  const bool done = d <= g_Nearby.distance;
  if (!done) g_Npc[g_Nearby.mover].MoveToNpc(g_Nearby.other, 0);
  WaitUntil(done);
}

// ---- Walking and running to a tile -----------------------------------------------------------

TWalkWait g_Walk;

void WalkWait() {
  if (FirstCall()) {
    g_Walk.Start();
    return WaitUntil(false);
  }
  WaitUntil(g_Walk.Done());
}

// The name and the goal of a walk to (x, y); false (no wait) when the name finds nobody.
bool ReadWalkTo(int order, bool stopsUnlessWalking) {
  const TNpc* n = ReadNpc(false);
  const int x = Int(), y = Int();
  if (!n) return false;
  g_Walk = {n->m_sIndex, order, x, y, stopsUnlessWalking};
  return true;
}

void NpcGoto() {
  if (FirstCall() && !ReadWalkTo(kOrderWalk, true)) return;
  WalkWait();
}

void NpcRunto() {
  if (FirstCall() && !ReadWalkTo(kOrderRun, false)) return;
  WalkWait();
}

void NpcGotoDir() {
  if (FirstCall()) {
    const TNpc* n = ReadNpc(false);
    const int dir = Int(), steps = Int();
    if (!n) return;
    int x = n->m_MapX, y = n->m_MapY;
    GotoDirGoal(x, y, dir, steps);
    g_Walk = {n->m_sIndex, kOrderWalk, x, y, false};
  }
  WalkWait();
}

void OrderTo(int order) {
  TNpc* n = ReadNpc(false);
  const int x = Int(), y = Int();
  if (n) n->SetCommand(order, x, y, 0);
}

void NpcGotoEx() { OrderTo(kOrderWalk); }
void NpcRuntoEx() { OrderTo(kOrderRun); }
void NpcAttackEx() { OrderTo(kOrderAttack); }

int g_Attacker = 0;

// Waits from the order until the attack is over: the order taken up and the character standing.
void NpcAttack() {
  if (FirstCall()) {
    TNpc* n = ReadNpc(false);
    const int x = Int(), y = Int();
    if (!n) return;
    n->SetCommand(kOrderAttack, x, y, 0);
    g_Attacker = n->m_sIndex;
    return WaitUntil(false);
  }
  WaitUntil(Gone(g_Attacker) || (!OrderPending(g_Attacker) && g_Npc[g_Attacker].m_byActState == kStateStand));
}

// ---- Following, facing and moods -------------------------------------------------------------

void FollowNpc() {
  TNpc* follower = ReadNpc(false);
  char leader[32] = "";
  Text(leader);
  if (follower) follower->m_sTarget = static_cast<int16_t>(gc_NpcSet.FindByName(leader));
}

void FollowPlayer() {
  TNpc* n = ReadNpc(false);
  const TNpc* player = gc_Player.Npc();
  if (n) n->m_sTarget = player ? player->m_sIndex : 0;
}

int g_NpcAI = 1;

void EnableNpcAI() { g_NpcAI = 1; }
void DisableNpcAI() { g_NpcAI = 0; }

void FaceTo() {
  TNpc* n = ReadNpc(false);
  const TNpc* other = ReadNpc(false);
  if (n && other) n->FaceNpc(other->m_sIndex);
}

void OpenMood() {
  TNpc* n = ReadNpc(true);
  char picture[32] = "";
  Text(picture);
  if (!n || !ScriptNameInRoot(picture)) return;
  gc_SpecialImage.SetImage(kMoodImage, picture);
  n->SetMood(1);
}

void CloseMood() {
  TNpc* n = ReadNpc(true);
  if (!n) return;
  gc_SpecialImage.Free(kMoodImage);
  n->SetMood(0);
}

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadNpc", LoadNpc, 2192},
    {"SaveNpc", SaveNpc, 290},
    {"ClearNpc", ClearNpc, 1},
    {"AddNpc", AddNpc, 78},
    {"DelNpc", DelNpc, 1},
    {"AddNpcLife", AddNpcLife, 1},
    {"SetNpcRes", SetNpcRes, 70},
    {"SetNpcScript", SetNpcScript, 1},
    {"SetNpcDeathScript", SetNpcDeathScript, 1},
    {"SetNpcPos", SetNpcPos, 1},
    {"GetNpcPos", GetNpcPos, 1},
    {"SetNpcDir", SetNpcDir, 1},
    {"SetNpcKind", SetNpcKind, 1},
    {"SetNpcRelation", SetNpcRelation, 1},
    {"SetNpcLevel", SetNpcLevel, 29},
    {"SetNpcAction", SetNpcAction, 1},
    {"SetNpcActionType", SetNpcActionType, 1},
    {"SetNpcActionFile", SetNpcActionFile, 1},
    {"EnableSActionAlways", EnableSActionAlways, 1},
    {"DisableSActionAlways", DisableSActionAlways, 1},
    {"NpcSpecialAction", NpcSpecialAction, 8},
    {"NpcSpecialActionEx", NpcSpecialActionEx, 1},
    {"NpcGoaway", NpcGoaway, 11},
    {"NpcGotoNearby", NpcGotoNearby, 1},
    {"NpcGoto", NpcGoto, 1},
    {"NpcRunto", NpcRunto, 1},
    {"NpcGotoDir", NpcGotoDir, 1},
    {"NpcGotoEx", NpcGotoEx, 1},
    {"NpcRuntoEx", NpcRuntoEx, 1},
    {"NpcAttack", NpcAttack, 1},
    {"NpcAttackEx", NpcAttackEx, 1},
    {"FollowNpc", FollowNpc, 1},
    {"FollowPlayer", FollowPlayer, 1},
    {"EnableNpcAI", EnableNpcAI, 1},
    {"DisableNpcAI", DisableNpcAI, 1},
    {"FaceTo", FaceTo, 1},
    {"OpenMood", OpenMood, 30},
    {"CloseMood", CloseMood, 1},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> NpcCommands() { return kCommands; }

int NpcAISwitch() { return g_NpcAI; }
void SetNpcAISwitch(int on) { g_NpcAI = on; }
