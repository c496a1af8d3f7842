// What the player does beside its input: placing and turning, recovering over time, spending
// Thew and Mana, and the selected magic.
#include <algorithm>
#include <cstring>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/input/msgqueue.h"
#include "game/duel/duel.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/bottom.h"
#include "screens/hud/partnercolumn.h"
#include "world/map/map.h"

// ---- Placing ------------------------------------------------------------------------------------

void TPlayer::SetPos(int x, int y) {
  TNpc* n = Npc();
  if (!n) return;
  // The record moves first, because CenterCamera reads its tile. The order is set last, with the
  // new tile as its target.
  n->PlaceAt(x, y);
  PlacePartners();
  CenterCamera();
  n->SetCommand(-1, x, y, 0);
}

void TPlayer::SetPosEx(int x, int y) {
  TNpc* n = Npc();
  if (!n) return;
  n->PlaceAt(x, y);
  n->SetCommand(-1, x, y, 0);
}

void TPlayer::SetDir(int dir) {
  TNpc* n = Npc();
  if (!n) return;
  n->SetDir(dir);
  TurnPartners();
}

void TPlayer::CenterCamera() {
  const TNpc* n = Npc();
  if (!n) return;
  int x = n->m_MapX, y = n->m_MapY;
  Map::TileToPixel(x, y);
  // The view is centred on the middle of the tile. With the tile at pixel x 1000 and a view 640
  // wide, 1000 + 32 - 320 = 712. Near the left or top edge the result would be negative and
  // becomes 0.
  x = std::max(0, x + 32 - Map.GetViewWidth() / 2);
  y = std::max(0, y + 16 - Map.GetViewHeight() / 2);
  Map.SetCamera(x, y);
}

void TPlayer::SetRunMode(uint32_t value) {
  m_nRunMode = value;
  gc_GuiBottom.SetRunToggle(value ? 1 : 0);
}

void TPlayer::ClearInteraction() {
  // With the index at 0 and both button flags down, neither the old target nor the held button can
  // renew the walk.
  m_sNpcIdx = 0;
  m_bMouseHeld = m_bWalkClick = 0;
}

// ---- Recovering and spending --------------------------------------------------------------------

void TPlayer::Recover() {
  TNpc* n = Npc();
  if (!n || n->m_byActState == 12) return;
  const uint32_t now = PlayerNow();
  // Healing runs on its own 20-unit clock, apart from the one-second timer below. The last step
  // may carry the pool below 0, which ends the healing just as 0 does.
  if (m_nAddBlood > 0 && now - m_nAddBloodTick > 20) {
    n->m_nLife += m_sAddBloodStep;
    m_nAddBlood -= m_sAddBloodStep;
    if (n->m_nLife > n->m_nLifeMax) {
      n->m_nLife = n->m_nLifeMax;
      m_nAddBlood = 0;
    }
    gc_MsgQueue.Post(0, 1002);
    m_nAddBloodTick = now;
  }
  if (!m_RecoverTimer.Check(1000)) return;
  if (n->m_byActState < 3) {
    // Whole-number division: level 23 gives 23 / 5 + 3 = 7 a second.
    const int32_t amount = n->m_sLevel / 5 + 3;
    if (g_dwDuelMode)
      AddMana(amount);
    else
      AddThew(amount);
    gc_MsgQueue.Post(0, 1002);
  } else if (m_sPlayerState == 1) {
    if (THorse* h = CurrentHorse(); h && (h->dwSpecialFlag & 1)) h->nLife = std::min(h->nLife + 1, h->nLifeMax);
  }
}

void TPlayer::AddBlood(int32_t amount) {
  TNpc* n = Npc();
  if (!n) return;
  const int healing = m_bySkill[9];
  // At level 5 of skill 9 the amount is given at once as well. This comes before the pool is
  // limited, so the pool is cut to the Life still missing afterwards.
  if (healing == 5) AddLife(amount);
  m_nAddBlood += amount;
  m_nAddBlood = std::min(m_nAddBlood, n->m_nLifeMax - n->m_nLife);
  m_nAddBloodTick = PlayerNow();
  const int32_t hundredth = m_nAddBlood / 100;
  // A pool of 1000 at healing level 3 gives 10 + 10 * 3 / 5 = 16 a step. The minimum of 2 keeps a
  // pool below 100 from standing still.
  m_sAddBloodStep = static_cast<int16_t>(std::max<int32_t>(hundredth + hundredth * healing / 5, 2));
  if (m_sPlayerState == 1) {
    if (THorse* h = CurrentHorse()) {
      h->nLife = std::min(h->nLife + amount, h->nLifeMax);
      gc_GuiPartnerColumn.UpdateHorseLife();
    }
  }
}

int TPlayer::UseThew(int32_t amount) {
  // These cases count as paid without touching Thew: a busy script, spending switched off, and
  // riding.
  if (gc_ScriptRunner.IsBusy() || !m_bCanExpendThew || m_sPlayerState == 1) return 1;
  TNpc* n = Npc();
  if (!n) return 0;
  if (n->m_nThew < amount) {
    PlayerMessageText(7);
    return 0;
  }
  n->m_nThew -= amount;
  if (n->m_nThew < 1) n->m_nThew = 0;
  gc_MsgQueue.Post(0, 1002);
  return 1;
}

int TPlayer::UseMana(int32_t amount) {
  // Unlike Thew, Mana is still spent while riding.
  if (gc_ScriptRunner.IsBusy()) return 1;
  TNpc* n = Npc();
  if (!n) return 0;
  if (n->m_nMana < amount) {
    PlayerMessageText(8);
    return 0;
  }
  n->m_nMana -= amount;
  gc_MsgQueue.Post(0, 1002);
  return 1;
}

// ---- The selected magic -------------------------------------------------------------------------

void TPlayer::SelectMagic(int32_t n, int skipSame) {
  if (m_nMagicSelect == n && skipSame) return;
  // A weapon remembers the magic slot chosen with it; a number past the list is the attack.
  if (m_sWeapon >= 1 && m_sWeapon <= 3 && n >= 1)
    m_byMagicLink[m_sWeapon - 1] = static_cast<uint8_t>(n < TMagicList::kSlots ? n : 0);
  m_nMagicSelect = n;
  // Slots from 4 up share four name sets by remainder: 5 uses set 1, 8 uses set 0, 14 uses set 2.
  // A negative number uses set 0.
  const int v = n >= 4 ? n % 4 : n >= 0 ? n : 0;
  TNpc* r = Npc();
  if (!r) return;
  // Each set is four rows, so set 3 starts at row 12 and ends at 15, the last row of the table.
  const char(*names)[32] = m_szMagicRes + v * 4;
  r->Res().SetMagicNames(names[0], names[1], names[2], names[3]);
  r->Res().ReloadMagic();
}

int TPlayer::CanCastSelected() {
  const TMagicSlot* s = m_MagicList.Used(m_nMagicSelect);
  // This is more than a question: a yes has already taken the Mana, so call it once for each cast.
  return s && UseMana(s->ManaCost) ? 1 : 0;
}

int TPlayer::LaunchSelectedMagic() {
  const TMagicSlot* s = m_MagicList.Used(m_nMagicSelect);
  if (!s) return 0;
  // The aim is the point stored for the cast. No Mana is taken here, since CanCastSelected has
  // done that.
  gc_FlySet.SetAimPoint(m_sCastX, m_sCastY);
  return gc_FlySet.Launch(s->IniFile, s->Level, m_sIndex, 0, 0, 0) ? 1 : 0;
}

int32_t TPlayer::GetMagicAttack() const {
  const TNpc* n = Npc();
  if (n && n->m_byActState == 26) return 0;
  const TMagicSlot* s = m_MagicList.Used(m_nMagicSelect);
  // The drawn weapon's own attack is left out, so a better weapon doesn't strengthen magic.
  return GetAttackWithoutWeapon() + (s ? s->Effect : 0);
}

int32_t TPlayer::GetSelectedLifeFrame() const {
  const TMagicSlot* s = m_MagicList.Used(m_nMagicSelect);
  return s ? s->LifeFrame : 0;
}
