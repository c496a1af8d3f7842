// The commands of the player's body, movement, switches and horses.
#include <algorithm>
#include <cstdio>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptrunner.h"
#include "game/script/walkwait.h"
#include "screens/hud/column.h"
#include "screens/panels/panels.h"
#include "screens/state/statescreen.h"
#include "world/map/map.h"

namespace {

using namespace script_cmd;

// Loads, saves, places and moves the player for scripts, and changes his looks, ability switches
// and horses. Handlers act on the global player through P() or on his character through P().Npc(),
// which can be null and is tested before use. Walks come in two forms: the waiting ones keep their
// goal in g_PlayerWalk and are called again until it is reached or given up, while the Ex forms
// and the jump give an order and return. As g_PlayerWalk is shared, it holds one waiting walk at a
// time.
TPlayer& P() { return gc_Player; }

// ---- Loading, saving and placing -------------------------------------------------------------

constexpr const char* kSaveDir = "\\save\\game";

// The file argument of LoadPlayer and SavePlayer; an empty one is "player.ini".
bool PlayerFile(char (&file)[32]) {
  R().ReadString(file, sizeof(file));
  // The default is filled in before the check, so it passes through the same test as a given name.
  // The callers use the changed buffer and do nothing on false.
  if (!file[0]) std::snprintf(file, sizeof(file), "%s", "player.ini");
  return ScriptNameInDir(file);
}

void LoadPlayer() {
  char file[32] = "";
  if (!PlayerFile(file)) return;
  // Set before Load, which is given just the bare file name; SavePlayer does the same.
  SetDataDir(kSaveDir);
  P().Load(file);
  // The panels would otherwise still show the state from before the load.
  GuiPanels::RefreshState();
}

void SavePlayer() {
  char file[32] = "";
  if (!PlayerFile(file)) return;
  SetDataDir(kSaveDir);
  P().Save(file);
}

void SetPlayerPos() {
  const int x = Int(), y = Int();
  // The target tile's flags are cleared before the player is put there, so anything the placing
  // sets on the tile is not wiped.
  Map.SetTileFlags(x, y, 0);
  P().SetPos(x, y);
}

void SetPlayerPosEx() {
  const int x = Int(), y = Int();
  Map.SetTileFlags(x, y, 0);
  P().SetPosEx(x, y);
}

void SetPlayerDir() { P().SetDir(Int()); }
void SetPlayerScn() { P().CenterCamera(); }

void SetPlayerLum() {
  const int lum = Int();
  // The cast keeps the low 8 bits: 300 is stored as 44.
  if (TNpc* n = P().Npc()) n->m_byLum = static_cast<uint8_t>(lum);
}

// ---- Looks -----------------------------------------------------------------------------------

void SetPlayerFace() {
  char text[32] = "";
  R().ReadString(text, sizeof(text));
  // Only whether the text is empty counts; its content is not used. Any text gives 100 and none
  // gives 255, and both fit the byte field below.
  const int face = text[0] ? 100 : 255;
  gc_GuiColumn.LoadFace(face);
  if (TNpc* n = P().Npc()) n->m_byFaceIcon = static_cast<uint8_t>(face);
  GuiPanels::RefreshState();
}

void SetGuiPlayerFace() {
  char file[50] = "";
  R().ReadString(file, sizeof(file));
  if (!ScriptNameInRoot(file)) return;
  gc_GuiState.SetPortrait(file);
}

void SetPlayerDefImg() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  if (!file[0] || !ScriptNameInRoot(file)) return;
  // The new image is set before LoadBody, so the body is loaded with it in place. Without a
  // character only the image setting changes.
  P().SetDefImg(file);
  if (TNpc* n = P().Npc()) n->LoadBody();
}

// The names cross here: this command sets whether the player can fight, and SetPlayerStyle is the
// one that calls SetPlayerState on the player.
void SetPlayerState() { P().SetCanFight(static_cast<uint32_t>(Int())); }
void SetPlayerStyle() { P().SetPlayerState(static_cast<int16_t>(Int())); }

// ---- Switches --------------------------------------------------------------------------------

void EnableRun() { P().m_bCanRun = 1; }
void DisableRun() { P().m_bCanRun = 0; }
void EnableJump() { P().m_bCanJump = 1; }
void DisableJump() { P().m_bCanJump = 0; }
void EnableFight() { P().m_bCanFight = 1; }
// Goes through SetCanFight, while EnableFight writes the flag directly; a plain write here would
// skip whatever else that method does.
void DisableFight() { P().SetCanFight(0); }
void EnableChangeWeapon() { P().m_bCanChangeWeapon = 1; }
void DisableChangeWeapon() { P().m_bCanChangeWeapon = 0; }
void SetExpendThewMode() { P().m_bCanExpendThew = static_cast<uint32_t>(std::clamp(Int(), 0, 1)); }

// ---- Movement --------------------------------------------------------------------------------

TWalkWait g_PlayerWalk;

// The waits of PlayerGoto, PlayerRunto and PlayerGotoDir. The first call needs the player's
// character (else nothing, no wait) and gives the order; the wait ends as the walking waits do,
// or when the player's character is gone (another player loaded, or cleared).
template <typename Goal>
void PlayerWalkWait(int order, Goal goal) {
  if (!FirstCall()) {
    // The index is compared first, so Done is not asked about a walk that belongs to a character
    // the player no longer has.
    WaitUntil(P().m_sIndex != g_PlayerWalk.index || g_PlayerWalk.Done());
    return;
  }
  int x = 0, y = 0;
  // Runs before the character is tested, so the arguments are read even when no walk follows.
  goal(x, y);
  const TNpc* n = P().m_sIndex != 0 ? P().Npc() : nullptr;
  if (!n) return;
  // A scripted run also allows running, overriding an earlier DisableRun, and the switch stays on
  // after the walk.
  if (order == 3) P().m_bCanRun = 1;
  // Filled in before Start, which takes no arguments of its own. The index kept here is what the
  // later calls compare with the player's.
  g_PlayerWalk = TWalkWait{P().m_sIndex, order, x, y, false};
  g_PlayerWalk.Start();
  WaitUntil(false);
}

void ReadXY(int& x, int& y) {
  x = Int();
  y = Int();
}

void PlayerGoto() { PlayerWalkWait(2, ReadXY); }
void PlayerRunto() { PlayerWalkWait(3, ReadXY); }

void PlayerGotoDir() {
  PlayerWalkWait(2, [](int& x, int& y) {
    // Read outside the test so both arguments are taken even without a character; x and y then
    // stay 0 and PlayerWalkWait stops at its own test.
    const int dir = Int(), steps = Int();
    if (const TNpc* n = P().Npc()) {
      x = n->m_MapX;
      y = n->m_MapY;
      // Takes the character's tile as the starting point and turns x and y into the goal.
      GotoDirGoal(x, y, dir, steps);
    }
  });
}

// The orders without a wait need a positive character index.
void PlayerOrder(int order) {
  const int x = Int(), y = Int();
  TNpc* n = P().m_sIndex > 0 ? P().Npc() : nullptr;
  if (!n) return;
  // A scripted jump switches jumping on and leaves it on. Order 3 gets no such help here:
  // PlayerRuntoEx leaves m_bCanRun alone, unlike PlayerRunto.
  if (order == 4) P().m_bCanJump = 1;
  n->SetCommand(order, x, y, 0);
}

void PlayerGotoEx() { PlayerOrder(2); }
void PlayerRuntoEx() { PlayerOrder(3); }
void PlayerJumpTo() { PlayerOrder(4); }

// ---- Partners and horses ---------------------------------------------------------------------

void ClearPartner() { P().ClearPartners(); }
void EnableUpHorse() { P().m_bCanUpDownHorse = 1; }

void DisableUpHorse() {
  // Gets the player off first; in the other order DownHorse would run with the switch already at
  // 0.
  P().DownHorse();
  P().m_bCanUpDownHorse = 0;
}

void AddHorse() { P().AddHorse(Int()); }

void DelHorse() {
  // A horse number of 0 is ignored; any other, even a negative one, is passed on.
  if (const int id = Int()) P().DelHorse(id);
}

void UpHorse() { P().UpHorse(); }
void DownHorse() { P().DownHorse(); }
void ClearHorse() { P().ClearHorses(); }

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadPlayer", LoadPlayer, 760},
    {"SavePlayer", SavePlayer, 779},
    {"SetPlayerPos", SetPlayerPos, 12},
    {"SetPlayerPosEx", SetPlayerPosEx, 1},
    {"SetPlayerDir", SetPlayerDir, 1},
    {"SetPlayerScn", SetPlayerScn, 12},
    {"SetPlayerLum", SetPlayerLum, 1},
    {"SetPlayerFace", SetPlayerFace, 11},
    {"SetGuiPlayerFace", SetGuiPlayerFace, 22},
    {"SetPlayerDefImg", SetPlayerDefImg, 382},
    {"SetPlayerState", SetPlayerState, 1},
    {"SetPlayerStyle", SetPlayerStyle, 1},
    {"EnableRun", EnableRun, 1},
    {"DisableRun", DisableRun, 1},
    {"EnableJump", EnableJump, 1},
    {"DisableJump", DisableJump, 1},
    {"EnableFight", EnableFight, 1},
    {"DisableFight", DisableFight, 1},
    {"EnableChangeWeapon", EnableChangeWeapon, 1},
    {"DisableChangeWeapon", DisableChangeWeapon, 1},
    {"SetExpendThewMode", SetExpendThewMode, 1},
    {"PlayerGoto", PlayerGoto, 18},
    {"PlayerRunto", PlayerRunto, 74},
    {"PlayerGotoDir", PlayerGotoDir, 17},
    {"PlayerGotoEx", PlayerGotoEx, 1},
    {"PlayerRuntoEx", PlayerRuntoEx, 1},
    {"PlayerJumpTo", PlayerJumpTo, 1},
    {"ClearPartner", ClearPartner, 1},
    {"EnableUpHorse", EnableUpHorse, 1},
    {"DisableUpHorse", DisableUpHorse, 13},
    {"AddHorse", AddHorse, 1},
    {"DelHorse", DelHorse, 8},
    {"UpHorse", UpHorse, 544},
    {"DownHorse", DownHorse, 4},
    {"ClearHorse", ClearHorse, 1},
};
// clang-format on

}  // namespace

// The table lives as long as the program, so the caller may keep the span. Its rows tie the
// script's command names to the handlers above.
std::span<const TScriptCommand> PlayerCommands() { return kCommands; }
