// The player object: construction, the record it keeps, its body, and its partners.
#include "characters/player/player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "engine/data/messagelist.h"
#include "engine/data/rawrecord.h"
#include "game/play/game.h"
#include "screens/hud/partnercolumn.h"
#include "screens/messages/message.h"
#include "world/map/map.h"

// Holds the one player object and ties it to its NPC, horse records, skills and partners. The
// player's body is an entry of g_Npc reached through m_sIndex, and Npc() gives null when that
// index names no live NPC, so the methods test it before use. Partners are kept as NPC indices in
// m_nPartner, where 0 marks a free place; m_byPartnerSpeed and the faces of the partner column run
// parallel to it and must change with it. A partner walks at the player's speed while it holds a
// place and gets its own back when it is removed.
TPlayer gc_Player;

void PlayerMessage(const char* text) {
  if (text && *text) gc_GuiMessage.ShowLine(text);
}

void PlayerMessageText(int n) { PlayerMessage(gc_MessageList.Get(static_cast<int16_t>(n))); }

uint32_t PlayerNow() { return gc_Game.m_dwNow; }

// ---- The horse record ---------------------------------------------------------------------------

void THorse::Zero() { *this = THorse{}; }

// WriteBytes and ReadBytes copy the record by this layout, so a field added, resized or moved
// stops the build here instead of shifting the stored data.
static_assert(raw::Size<THorse>() == THorse::kBytes, "a horse slot is 268 bytes in Goods.dat");
static_assert(raw::Offset(&THorse::szInfo) == 96 && raw::Offset(&THorse::wSlot) == 224);
static_assert(raw::Offset(&THorse::sDefend) == 232 && raw::Offset(&THorse::nCost) == 236);
static_assert(raw::Offset(&THorse::byFace) == 256 && raw::Offset(&THorse::dwSpecialFlag) == 260);

void THorse::WriteBytes(uint8_t out[kBytes]) const { raw::Write(*this, out); }

void THorse::ReadBytes(const uint8_t in[kBytes]) {
  raw::Read(*this, in);
  // The stored bytes need not end their texts, so the terminators are forced after every read.
  szIniFile[31] = szImage[31] = szName[31] = szInfo[127] = 0;
}

// ---- The object ---------------------------------------------------------------------------------

TPlayer::TPlayer() {
  m_Goods.Alloc(kBagSlots);
  m_Goods.SetEquipLayout(1);
}

TPlayer::~TPlayer() { m_Goods.ZeroAll(); }

TNpc* TPlayer::Npc() const {
  if (m_sIndex < 1 || m_sIndex >= TNpc::kCount || !g_Npc[m_sIndex].IsLive()) return nullptr;
  return &g_Npc[m_sIndex];
}

void TPlayer::SetNpcIndex(int16_t index) {
  m_sIndex = index;
  gc_NpcSet.SetFollowed(index);
}

// An unchanged state returns early and spares a reload of the body. A new state is kept even when
// there is no live NPC to load.
void TPlayer::SetPlayerState(int16_t state) {
  if (state == m_sPlayerState) return;
  m_sPlayerState = state;
  if (TNpc* n = Npc()) n->LoadBody();
}

// Weapons 1 to 3 map to links 0 to 2, so weapon 2 reads m_byMagicLink[1]; any other weapon gives
// 0.
int TPlayer::CurrentMagicLink() const { return m_sWeapon >= 1 && m_sWeapon <= 3 ? m_byMagicLink[m_sWeapon - 1] : 0; }

// Pictures are loaded from the NPC's own m_szNpcIni, then the body is put back to standing. The
// flag is only passed on to SelectMagic, which is skipped while m_nMagicSelect is -1.
void TPlayer::ReloadBody(uint32_t flag) {
  TNpc* n = Npc();
  if (!n) return;
  n->Res().SetKind(n->m_byKind);
  n->Res().LoadPlayer(n->m_szNpcIni, n->m_dwFight ? 1 : 0);
  n->m_byActState = 0;
  n->Res().SetAction(NpcRes::kStand, 1);
  if (m_nMagicSelect != -1) SelectMagic(CurrentMagicLink(), static_cast<int>(flag));
}

// Only the names change here; the pictures follow when the body is next loaded, for example by
// ReloadBody.
void TPlayer::SetDefImg(const char* name) {
  if (!name || !*name) return;
  std::snprintf(m_szDefImgFile, sizeof(m_szDefImgFile), "%s", name);
  if (TNpc* n = Npc()) std::snprintf(n->m_szNpcIni, sizeof(n->m_szNpcIni), "%s", name);
}

void TPlayer::SetDefImgIfEmpty(const char* name) {
  if (!m_szDefImgFile[0] && name) std::snprintf(m_szDefImgFile, sizeof(m_szDefImgFile), "%s", name);
}

void TPlayer::Clear() {
  if (m_sIndex == 0) return;
  // Partners go first, while their NPCs are still live and can get their walk speed back. The
  // player's NPC must likewise be removed before m_sIndex becomes 0, since Npc() finds it through
  // that index.
  ClearPartners();
  if (TNpc* n = Npc()) n->Remove();
  FreeAllHorses();
  gc_NpcSet.ClearPartners();
  m_sIndex = m_sNpcIdx = m_sObjIdx = m_sGoodsIdx = 0;
  m_Goods.Clear();
  m_MagicList.Clear();
}

// Clear does nothing when m_sIndex is 0, so the bag, horses and magic list are emptied again here
// to cover that case.
void TPlayer::ReleaseAll() {
  Clear();
  m_Goods.Clear();
  FreeAllHorses();
  m_MagicList.Clear();
}

void TPlayer::GuardSkills() {
  const int32_t high = std::min<int32_t>(m_nSkillsBak + 1, 32767);
  m_sSkills = static_cast<int16_t>(std::clamp<int32_t>(m_sSkills, 0, std::max<int32_t>(high, 0)));
}

// The old value becomes the backup before the sum, and GuardSkills allows at most one above the
// backup. From 100 with n = 5 the sum is 105, the limit 101, and the result 101.
void TPlayer::RaiseSkills(int32_t n) {
  m_nSkillsBak = m_sSkills;
  if (m_sSkills + n < 32767) m_sSkills = static_cast<int16_t>(m_sSkills + n);
  GuardSkills();
}

// ---- Partners -----------------------------------------------------------------------------------

namespace {

TNpc* LiveNpc(int index) {
  return index >= 1 && index < TNpc::kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr;
}

}  // namespace

int TPlayer::FindPartnerSlot(int index) const {
  // 0 marks a free place and would otherwise match the first empty one.
  if (index == 0) return -1;
  for (int i = 0; i < kPartners; ++i)
    if (m_nPartner[i] == index) return i;
  return -1;
}

int TPlayer::CountPartners() const {
  int n = 0;
  for (int32_t p : m_nPartner) n += p != 0;
  return n;
}

// An index without a place takes the first free one; when all are taken nothing happens.
void TPlayer::SetPartnerFace(int index, int face) {
  int slot = FindPartnerSlot(index);
  if (slot < 0) {
    for (int i = 0; i < kPartners && slot < 0; ++i)
      if (m_nPartner[i] == 0) slot = i;
    if (slot < 0) return;
    m_nPartner[slot] = index;
  }
  gc_GuiPartnerColumn.SetFace(slot, face);
}

int TPlayer::AddPartner(int index) {
  TNpc* p = LiveNpc(index);
  if (!p) return 0;
  if (const int slot = FindPartnerSlot(index); slot >= 0) {
    SetPartnerFace(index, p->m_byFaceIcon);
    gc_GuiPartnerColumn.UpdatePartnerLife(slot);
    return 1;
  }
  const TNpc* me = Npc();
  const uint8_t speed = me ? me->m_byWalkSpeed : p->m_byWalkSpeed;
  const auto take = [&](int slot) {
    m_nPartner[slot] = index;
    gc_GuiPartnerColumn.SetFace(slot, p->m_byFaceIcon);
    // The partner's own speed must be saved before the next line overwrites it, or removal would
    // give back the player's speed.
    m_byPartnerSpeed[slot] = p->m_byWalkSpeed;
    p->m_byWalkSpeed = speed;
    gc_GuiPartnerColumn.UpdatePartnerLife(slot);
  };
  if (CountPartners() <= m_sMaxPartners) {
    for (int i = 0; i < kPartners; ++i)
      if (m_nPartner[i] == 0) {
        take(i);
        return 1;
      }
    // With no free place, the turn counter picks whom to replace and carries on from there at the
    // next call. Live partners marked kSpecialNever are passed over; if every place holds one, the
    // answer is 0.
    for (int tries = 0; tries < kPartners; ++tries) {
      const int r = m_nPartnerTurn;
      m_nPartnerTurn = (m_nPartnerTurn + 1) % kPartners;
      const TNpc* old = LiveNpc(m_nPartner[r]);
      if (!old || !(old->m_wSpecialKind & kSpecialNever)) {
        take(r);
        return 1;
      }
    }
    return 0;
  }
  p->m_byKind = 1;
  return 0;
}

void TPlayer::DelPartner(int index) {
  if (index == 0) return;
  for (int i = 0; i < kPartners; ++i) {
    if (m_nPartner[i] != index) continue;
    // The speed is given back only to a live NPC, but the place and its face are freed either way.
    if (TNpc* p = LiveNpc(index)) p->m_byWalkSpeed = m_byPartnerSpeed[i];
    m_nPartner[i] = 0;
    gc_GuiPartnerColumn.FreeFace(i);
  }
}

void TPlayer::ClearPartners() {
  for (int i = 0; i < kPartners; ++i) {
    if (TNpc* p = LiveNpc(m_nPartner[i])) p->m_byWalkSpeed = m_byPartnerSpeed[i];
    m_nPartner[i] = 0;
    gc_GuiPartnerColumn.FreeFace(i);
  }
}

void TPlayer::PartnersAddLife(int32_t n) {
  for (int i = 0; i < kPartners; ++i) {
    TNpc* p = LiveNpc(m_nPartner[i]);
    if (!p) continue;
    p->m_nLife = std::min(p->m_nLife + n, p->m_nLifeMax);
    gc_GuiPartnerColumn.UpdatePartnerLife(i);
  }
}

void TPlayer::PlacePartners() {
  const TNpc* me = Npc();
  if (!me) return;
  // The opposite of the eight directions: 6 gives 2.
  const int back = (me->m_byDir + 4) % 8;
  int steps = 0;
  for (int32_t index : m_nPartner) {
    TNpc* p = LiveNpc(index);
    if (!p || p->m_byKind != 5) continue;
    int x = me->m_MapX, y = me->m_MapY;
    // Each partner starts again from the player's cell, and steps grows only for those placed, so
    // skipped partners leave no gap: the first stands one cell behind, the second two.
    Map::StepN(x, y, back, ++steps);
    p->PlaceAt(x, y);
  }
}

void TPlayer::TurnPartners() {
  const TNpc* me = Npc();
  if (!me) return;
  for (int32_t index : m_nPartner)
    if (TNpc* p = LiveNpc(index); p && p->m_byKind == 5) p->SetDir(me->m_byDir);
}
