// The interactions that start scripts or take goods: talking, a duel challenge, using a map
// object, picking up goods (the player's character) and taking them (anyone else).
#include <algorithm>
#include <cstring>

#include "characters/move/moves.h"
#include "characters/player/player.h"
#include "game/duel/duel.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/partnercolumn.h"
#include "screens/messages/message.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

// 您所攜帶的物品已達到最大數量！ (the goods carried have reached the greatest number)
constexpr const char kBagFull[] =
    "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6\xB6\x71"
    "\xA1\x49";

// The map's script directory, then the file queued.
void RunMapScript(const char* file) {
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push(file);
}

// Both stand and turn toward each other.
void FaceEachOther(TNpc& a, TNpc& b) {
  // FaceCell picks a goal and a turning way but leaves m_byDir alone, so the two turn over later
  // updates. Characters on the same tile keep their direction.
  a.SetStand();
  a.FaceCell(b.m_MapX, b.m_MapY);
  b.SetStand();
  b.FaceCell(a.m_MapX, a.m_MapY);
}

// The sum is made as an int and clamped before the cast, so 250 raised by 10 gives 255 instead of
// wrapping to 4, and a negative amount stops at 0.
uint8_t Raised(uint8_t v, int by) { return static_cast<uint8_t>(std::clamp(v + by, 0, 255)); }

}  // namespace

void TNpc::RunScript() { RunMapScript(m_szScriptFile); }

void TNpc::TalkTo(int index) {
  TNpc* o = npcmove::Other(*this, index);
  if (!o) return;
  // The free slot matters for this one script; other talks start with a full bag too.
  if (gc_Player.m_Goods.GetFreeSlot() <= 0 && std::strcmp(o->m_szScriptFile, "ilvane.txt") == 0) {
    gc_GuiMessage.ShowLine(kBagFull);
    return;
  }
  if (std::strcmp(o->m_szName, "Halvric") == 0 && std::strcmp(o->m_szScriptFile, "ask.txt") == 0)
    std::strcpy(o->m_szScriptFile, "!brannoc02.txt");
  // The owner is set before the script is queued, so the script starts with this character as its
  // owner.
  gc_ScriptRunner.SetOwnerNpc(index);
  FaceEachOther(*this, *o);
  o->RunScript();
  gc_Player.ClearInteraction();
  m_sTarget = 0;
}

void TNpc::ChallengeDuel(int index) {
  TNpc* o = npcmove::Other(*this, index);
  if (!o) return;
  // A refusal needs all four conditions: the other is stronger, has a higher level, is not
  // accepted by KnightAccepts and does not bear kNamelessName. It wipes the duel file, and neither
  // character turns.
  if (TDuelAI::Strength(index) > TDuelAI::Strength(m_sIndex) && o->m_sLevel > m_sLevel &&
      !TDuelAI::KnightAccepts(o->m_szName) && std::strcmp(o->m_szName, kNamelessName) != 0) {
    o->m_szDuelFile[0] = 0;
    return;
  }
  gc_ScriptRunner.SetOwnerNpc(index);
  FaceEachOther(*this, *o);
  RunMapScript(o->m_szDuelFile);
  gc_Player.ClearInteraction();
  m_sTarget = 0;
  o->m_szDuelFile[0] = 0;  // a duel is challenged once
}

void TNpc::UseObject(int object) {
  if (object <= 0) return;
  SetStand();
  if (TObj* o = gc_ObjSet.GetLive(object)) {
    FaceCell(o->GetMapX(), o->GetMapY());
    o->RunScript();
  }
  // The order is dropped even when the object is gone, so it is not tried again.
  m_wUseObj = 0;
}

void TNpc::PickUpGoods(int slot) {
  if (slot <= 0) return;
  SetStand();
  // The item's tile is read before the pick-up, which can take the item off the map.
  if (const TGoodsItem* item = Map.GetGoods().Item(slot)) FaceCell(item->MapX, item->MapY);
  gc_Player.PickUpMapGoods(slot);
  m_wPickGoods = 0;
}

void TNpc::TakeGoods(int slot) {
  SetStand();
  TGoodsItem* item = slot > 0 ? Map.GetGoods().Item(slot) : nullptr;
  if (item) FaceCell(item->MapX, item->MapY);
  m_wPickGoods = 0;
  const TGoodsKind* kind = item ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
  // Goods without a known kind stay on the map, though the order to take them has already been
  // dropped.
  if (!kind || !kind->IniFile[0]) return;
  // The maxima rise first so that the refill is capped by the new ones: life 90 of 100 with
  // LifeMax 20 and Life 50 ends at 120 of 120, not at 100.
  m_nLifeMax += kind->LifeMax;
  m_nThewMax += kind->ThewMax;
  m_nManaMax += kind->ManaMax;
  m_nLife = std::min(m_nLife + kind->Life, m_nLifeMax);
  m_nThew = std::min(m_nThew + kind->Thew, m_nThewMax);
  m_nMana = std::min(m_nMana + item->Mana, m_nManaMax);
  m_nAttack += item->Attack;
  m_Attack[0].nAttack += item->Attack;
  m_byDefendIce = Raised(m_byDefendIce, item->DedendIce);
  m_byDefendFire = Raised(m_byDefendFire, item->DedendFire);
  m_byDefendPoison = Raised(m_byDefendPoison, item->DedendPoison);
  m_byDefendLighting = Raised(m_byDefendLighting, item->DedendLighting);
  m_nDefend += item->Defend;
  // The clamp keeps the sum inside int16_t before it is narrowed.
  m_sEvade = static_cast<int16_t>(std::clamp(m_sEvade + item->Evade, -32768, 32767));
  // This comes after the last use of kind; the item is still needed for its tile in the next line.
  gc_GoodsKindList.Release(item->KindSlot);
  Map.RemoveGoodsAt(item->MapX, item->MapY, slot);
  if (m_byKind == 5) RefreshPartnerLife(m_sIndex);
}
