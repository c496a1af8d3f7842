// The player's keyboard and mouse: input messages become orders of the player's character, the
// hover probes keep what lies under the cursor, and the developer keys.
//
//   11 key up        the Alt mark clears
//   12 key down      keys 1 to 8 use the quick slots, Tab the little map, Enter the camera,
//                    Space talks or uses ahead, Left/Right/Down turn; Shift + letters are the
//                    developer keys while Game.ini allows them
//   13 key held      the keypad and cursor block walk (with Shift: run) one tile on
//   21 left up       the held button lets go
//   22 left down     walk (a second press within 250 ms: run) toward the point or the target
//   23 left held     keeps walking toward the point
//   25 right down    the selected magic, or the attack, toward the point
//   27, 28           hover: the cursor shape and the character, object and goods under it
//   30               a double click
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/option.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/bottom.h"
#include "screens/hud/hud.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

constexpr uint32_t kShift = 1, kCtrl = 2, kAlt = 4;
constexpr uint32_t kDoubleClickMs = 250;

bool OnMap(int x, int y) { return Map.PtInView(x, y) && !GuiHud::HitTest(x, y); }

TNpc* LiveNpc(int index) {
  return index >= 1 && index < TNpc::kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr;
}

// The tile under a screen point.
void TileAt(int x, int y, int* tx, int* ty) {
  Map.ScreenToTile(x, y);
  *tx = x;
  *ty = y;
}

void MouseTile(int* tx, int* ty) {
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  TileAt(x, y, tx, ty);
}

// Keypad and cursor-block codes of the eight directions (message 13); -1 for others, -2 for Up
// (the direction faced).
int DirectionOfKey(uint32_t key) {
  switch (key) {
    case 80: return 0;
    case 79:
    case 207: return 1;
    case 75: return 2;
    case 71:
    case 199: return 3;
    case 72: return 4;
    case 73:
    case 201: return 5;
    case 77: return 6;
    case 81:
    case 209: return 7;
    case 200: return -2;
    default: return -1;
  }
}

}  // namespace

void TPlayer::StandStill() {
  TNpc* n = Npc();
  if (!n) return;
  n->SetCommand(0, n->m_MapX, n->m_MapY, 0);
  n->m_dwThink = 1;
}

void TPlayer::OnEvent(const TMessage& msg) {
  if (gc_ScriptRunner.IsBusy()) {
    if (m_bAlwaysAttack && m_bMouseHeld) StandStill();
    m_bMouseHeld = m_bWalkClick = 0;
    return;
  }
  const TNpc* n = Npc();
  if (!n || n->m_byActState == 12 || !m_bCanInput) return;
  const int x = static_cast<int>(msg.p1), y = static_cast<int>(msg.p2);
  switch (msg.message) {
    case 11: m_bAltHeld = 0; break;
    case 12: OnKeyDown(msg.p1, msg.p2); break;
    case 13: OnDirectionKey(msg.p1, msg.p2); break;
    case 21: OnLeftUp(); break;
    case 22: OnLeftDown(x, y, msg.p3); break;
    case 23: OnLeftHeld(x, y, msg.p3); break;
    case 25: OnRightDown(x, y); break;
    case 27:
    case 28: OnHover(x, y); break;
    case 30: OnDoubleClick(x, y, msg.p3, 0); break;
    default: break;
  }
}

// ---- Keys ---------------------------------------------------------------------------------------

void TPlayer::OnKeyDown(uint32_t key, uint32_t mods) {
  if (mods & kAlt) m_bAltHeld = 1;
  TNpc* n = Npc();
  if (key >= 2 && key <= 9) {
    // Ctrl with 1 to 4 picks a magic on the bottom bar: it must not use the quick slot's goods too.
    if (!(mods & kCtrl)) UseGoods(kQuickFirst + static_cast<int>(key) - 2);
  } else if (key == 15) {
    Map.ToggleDisplayFlag();
    TOption::ShowLittleMap = !TOption::ShowLittleMap;
    gc_GuiBottom.SetMapToggle(TOption::ShowLittleMap ? 1 : 0);
  } else if (key == 28) {
    CenterCamera();
  } else if (key == 57) {
    TalkAhead();
  } else if ((key == 203 || key == 205 || key == 208) && n->m_byActState == 0) {
    const int turn = key == 203 ? 7 : key == 205 ? 1 : 4;
    n->m_byDir = static_cast<uint8_t>((n->m_byDir + turn) % 8);
  }
  if ((mods & kShift) && gc_Game.GetDeveloperSwitch() != 0) OnDeveloperKey(key);
}

void TPlayer::OnDeveloperKey(uint32_t key) {
  TNpc* n = Npc();
  switch (key) {
    case 16: {  // Q: jump to the tile under the mouse
      int x, y;
      MouseTile(&x, &y);
      SetPos(x, y);
      n->m_sTarget = 0;
      n->m_wUseObj = 0;
      n->SetCommand(0, x, y, 0);
      break;
    }
    case 19:  // R
      m_bCanRun = !m_bCanRun;
      PlayerMessage(m_bCanRun ? "\xA4\xB9\xB3\x5C\xB6\x5D\xB0\xCA"            // 允許跑動
                              : "\xA4\xA3\xA4\xB9\xB3\x5C\xB6\x5D\xB0\xCA");  // 不允許跑動
      break;
    case 21:  // Y
      SetCanFight(!m_bCanFight);
      PlayerMessage(m_bCanFight ? "\xA4\xB9\xB3\x5C\xBE\xD4\xA4\xE6\xBC\xD2\xA6\xA1"            // 允許戰斗模式
                                : "\xA4\xA3\xA4\xB9\xB3\x5C\xBE\xD4\xA4\xE6\xBC\xD2\xA6\xA1");  // 不允許戰斗模式
      break;
    case 22:  // U: a blow that kills goes on to the death, as a hit's does
      if (n->ApplyDamage(1000, 0, 0, 0) == 12) n->Die();
      break;
    case 30:  // A
      AddBlood(n->m_nLifeMax);
      n->m_nThew = n->m_nThewMax;
      n->m_nMana = n->m_nManaMax;
      PartnersAddLife(3000);
      gc_MsgQueue.Post(0, 1002);
      break;
    case 31:  // S
      if (m_sSkills + 10 < 32767) m_sSkills = static_cast<int16_t>(m_sSkills + 10);
      PlayerMessage(
          "\xC0\xF2\xB1\x6F"
          "10 "
          "\xC2\x49\xA7\xDE\xAF\xE0");  // 獲得10 點技能
      break;
    case 33:  // F
      n->SetFight(!n->m_dwFight);
      PlayerMessage(n->m_dwFight ? "\xBE\xD4\xA4\xE6\xBC\xD2\xA6\xA1"            // 戰斗模式
                                 : "\xAB\x44\xBE\xD4\xA4\xE6\xBC\xD2\xA6\xA1");  // 非戰斗模式
      break;
    case 34:  // G
      if (!m_pGodMode) m_pGodMode = std::make_unique<uint32_t>(0);
      *m_pGodMode = !*m_pGodMode;
      PlayerMessage(*m_pGodMode ? "\xA5\xB4\xB6\x7D\xB5\x4C\xBC\xC4\xBC\xD2\xA6\xA1"    // 打開無敵模式
                                : "\xC3\xF6\xB3\xAC\xB5\x4C\xBC\xC4\xBC\xD2\xA6\xA1");  // 關閉無敵模式
      break;
    case 35:  // H
      if (THorse* h = CurrentHorse()) {
        h->nExp = h->nExpNext;
        if (LevelUpHorse()) {
          const char* done = gc_MessageList.Get(5);
          PlayerMessage((std::string(h->szName) + (done ? done : "")).c_str());
        }
      }
      break;
    case 36: m_bCanJump = !m_bCanJump; break;  // J
    case 37:                                   // K
      if (m_nMagicSelect != 0) MagicLevelUp();
      break;
    case 38:  // L
      n->m_nExp = n->m_nLevelUpExp;
      AddExp(0);
      break;
    case 50:  // M
      AddMoney(1000, 1);
      PlayerMessage(
          "\xC0\xF2\xB1\x6F"
          "1000 "
          "\xAA\xF7\xBF\xFA");  // 獲得1000 金錢
      break;
    default: break;
  }
}

void TPlayer::OnDirectionKey(uint32_t key, uint32_t mods) {
  TNpc* n = Npc();
  int dir = DirectionOfKey(key);
  if (dir == -1) return;
  if (dir == -2) dir = n->m_byDir;
  int x = n->m_MapX, y = n->m_MapY;
  Map::Step(x, y, dir);
  if (n->m_sOffX == 0 && n->m_sOffY == 0) n->m_byDir = static_cast<uint8_t>(dir);
  if (!(mods & kShift))
    n->SetCommand(2, x, y, 0);
  else if (m_bCanRun)
    n->SetCommand(3, x, y, 0);
}

void TPlayer::TalkAhead() {
  TNpc* n = Npc();
  int x = n->m_MapX, y = n->m_MapY;
  for (int s = 0; s < 2; ++s) {
    Map::Step(x, y, n->m_byDir);
    const int found = Map.GetNpcAt(x, y, m_sIndex);
    if (const TNpc* c = LiveNpc(found)) {
      m_sNpcIdx = static_cast<int16_t>(found);
      n->m_sTarget = static_cast<int16_t>(found);
      n->SetCommand(2, c->m_MapX, c->m_MapY, 0);
      break;
    }
  }
  x = n->m_MapX, y = n->m_MapY;
  for (int s = 0; s < 2; ++s) {
    Map::Step(x, y, n->m_byDir);
    const int found = Map.GetObjectAt(x, y);
    if (const TObj* o = gc_ObjSet.GetLive(found)) {
      m_sObjIdx = static_cast<int16_t>(found);
      n->m_wUseObj = static_cast<uint16_t>(found);
      n->SetCommand(2, o->GetMapX(), o->GetMapY(), 0);
      break;
    }
  }
}

// ---- The mouse ----------------------------------------------------------------------------------

void TPlayer::TakeTargets() {
  TNpc* n = Npc();
  n->m_sTarget = m_sNpcIdx;
  n->m_wUseObj = static_cast<uint16_t>(m_sObjIdx);
  n->m_wPickGoods = static_cast<uint16_t>(m_sGoodsIdx);
}

void TPlayer::WalkOrder(int x, int y, uint32_t mods) {
  TNpc* n = Npc();
  int tx, ty;
  TileAt(x, y, &tx, &ty);
  if (const TObj* o = n->m_wUseObj > 0 ? gc_ObjSet.GetLive(n->m_wUseObj) : nullptr)
    tx = o->GetMapX(), ty = o->GetMapY();
  if (const TNpc* c = n->m_sTarget > 0 ? LiveNpc(n->m_sTarget) : nullptr) tx = c->m_MapX, ty = c->m_MapY;
  if (mods != 0 && mods != kAlt) {
    if ((mods & kCtrl) && m_bCanFight) {
      n->SetCommand(5, tx, ty, 0);
      return;
    }
    if (!(mods & kShift) && !m_bRunClick) return;
    if (g_dwDuelMode || !m_bCanRun) return;
    n->SetCommand(3, tx, ty, 0);
    return;
  }
  if (g_dwDuelMode) return;
  n->SetCommand((m_bRunClick || m_nRunMode) && m_bCanRun ? 3 : 2, tx, ty, 0);
}

void TPlayer::OnLeftDown(int x, int y, uint32_t mods) {
  if (!OnMap(x, y)) return;
  if (gc_Mouse.m_dwClickGap < kDoubleClickMs) {
    OnDoubleClick(x, y, mods, 1);
    return;
  }
  TakeTargets();
  const TNpc* n = Npc();
  const TNpc* hovered = LiveNpc(m_sNpcIdx);
  // A bow aimed at an enemy shoots while the button is held: no walk now, but the button counts
  // as held, so that each held message orders the next shot once the last attack has ended.
  if (hovered && (n->m_byAttackType & 4) && hovered->m_byRelation == 1 && (hovered->m_byKind & 1) && m_nArrowNum > 0) {
    m_bMouseHeld = 1;
    return;
  }
  m_bWalkClick = 1;
  m_bMouseHeld = 1;
  WalkOrder(x, y, mods);
}

void TPlayer::OnDoubleClick(int x, int y, uint32_t mods, int clearWalkClick) {
  m_bMouseHeld = 1;
  TakeTargets();
  m_bRunClick = 1;
  WalkOrder(x, y, mods | kShift);
  if (clearWalkClick) m_bWalkClick = 0;
}

void TPlayer::OnLeftHeld(int x, int y, uint32_t mods) {
  TNpc* n = Npc();
  if (m_bMouseHeld && n->m_byActState != 5) {
    n->m_sTarget = m_sNpcIdx;
    WalkOrder(x, y, mods);
  }
  if (m_bAlwaysAttack && n->m_byActState >= 5 && n->m_byActState <= 7) {
    int tx, ty;
    MouseTile(&tx, &ty);
    n->FaceCell(tx, ty);
  }
}

void TPlayer::OnLeftUp() {
  if (!m_bWalkClick) m_bRunClick = 0;
  if (m_bAlwaysAttack && Npc()->m_byActState == 5) StandStill();
  m_bMouseHeld = 0;
}

void TPlayer::OnRightDown(int x, int y) {
  if (!OnMap(x, y)) return;
  TNpc* n = Npc();
  if (!g_dwDuelMode) n->m_sTarget = 0;
  n->m_wUseObj = 0;
  if (!m_bCanFight) return;
  m_sCastX = static_cast<uint16_t>(x);
  m_sCastY = static_cast<uint16_t>(y);
  CastMagic(m_nMagicSelect);
}

void TPlayer::CastMagic(int32_t slot) {
  TNpc* n = Npc();
  if (!n) return;
  int tx, ty;
  MouseTile(&tx, &ty);
  if (const TNpc* c = LiveNpc(m_sNpcIdx)) tx = c->m_MapX, ty = c->m_MapY;
  if (slot >= 1 && slot < TMagicList::kSlots)
    n->SetCommand(9, tx, ty, m_MagicList.Get(slot)->Action);
  else
    n->SetCommand(5, tx, ty, 0);
  m_nMagicSelect = slot;
}

void TPlayer::OnHover(int x, int y) {
  gc_Mouse.m_wShape = 0;
  if (!OnMap(x, y)) return;
  // Four probes down from the point, each converted to its tile; the last match wins.
  int px[4], py[4];
  for (int k = 0; k < 4; ++k) TileAt(x, y + 16 * k, &px[k], &py[k]);

  m_sObjIdx = 0;
  for (int k = 0; k < 4; ++k) {
    const int slot = Map.FindObjAlong(px[k], py[k], 0, 2);
    const TObj* o = gc_ObjSet.GetLive(slot);
    if (o && o->GetKind() != 0 && o->GetHeightTiles() >= k && o->GetScriptFile()[0]) {
      m_sObjIdx = static_cast<int16_t>(slot);
      gc_Mouse.m_wShape = 1;
    }
  }
  m_sGoodsIdx = 0;
  for (int k = 0; k < 4; ++k) {
    const int slot = Map.GetGoodsAt(px[k], py[k]);
    if (slot >= 1 && slot < Map::kGoodsSlots) {
      m_sGoodsIdx = static_cast<int16_t>(slot);
      gc_Mouse.m_wShape = 1;
    }
  }
  for (int k = 0; k < 4; ++k) {
    const int trap = Map.GetTrap(px[k], py[k]);
    if (trap < 1 || trap > 10) continue;
    if (!Map.TrapScript(trap)[0]) break;
    gc_Mouse.m_wShape = 2;
  }
  m_sNpcIdx = 0;
  for (int k = 0; k < 4; ++k) {
    int tx = px[k], ty = py[k], found = 0;
    for (int s = 0; s < 3 && !found; ++s, Map::Step(tx, ty, 0)) found = Map.GetNpcAt(tx, ty, m_sIndex);
    const TNpc* c = LiveNpc(found);
    if (!c) continue;
    if (c->m_byKind == 2 || c->m_byKind == 4 || c->m_byKind == 6) break;
    if (c->m_byRelation == 1 && c->m_byActState != 12) {
      m_sNpcIdx = static_cast<int16_t>(found);
      gc_Game.HoverEnemy(found);
    } else if (c->m_szScriptFile[0]) {
      m_sNpcIdx = static_cast<int16_t>(found);
    }
  }
}
