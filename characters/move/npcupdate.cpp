// The per-frame update of a character, in its fixed order: the spawner's own update, the boost,
// the icons over the head, the floating texts, the status effects, the freeze, the AI with the
// pending order and the path step, the last victim, turning, and the current action.
#include "characters/ai/npcai.h"
#include "characters/move/moves.h"
#include "characters/npc/npcset.h"
#include "engine/effects/effectimage.h"
#include "engine/shell/option.h"
#include "game/duel/duel.h"
#include "platform/system.h"

namespace {

// Has to fit the one-byte counter m_byBoostFrames: with a limit above 255 the counter would wrap
// first and the boost would never end.
constexpr uint8_t kBoostFrames = 254;
constexpr uint32_t kVictimMs = 6000;
constexpr uint32_t kTurnMs = 20;
constexpr uint32_t kFloatStepMs = 30;
constexpr int kMoodImage = 3;

}  // namespace

// The range is checked before the array is read. Callers get null for record 0, for the character
// itself and for a free record, so one null test covers them all.
TNpc* npcmove::Other(const TNpc& self, int index) {
  if (index < 1 || index >= TNpc::kCount || index == self.m_sIndex) return nullptr;
  TNpc& n = g_Npc[index];
  return n.IsLive() ? &n : nullptr;
}

// The slow and freeze branches return before the think, so m_dwThink and the pending order wait
// until the character can act again.
void TNpc::Update() {
  if (m_sIndex < 1) return;
  if (m_byKind == 7) {
    TNpcMoves::UpdateSpawner(*this);
    return;
  }
  if (m_wSpecialKind & kSpecialBoost) {
    if (++m_byBoostFrames >= kBoostFrames) {
      SetBoost(0);
      m_byBoostFrames = 0;
    }
  }
  TNpcMoves::Icon(*this, false);
  TNpcMoves::Mood(*this);
  const uint32_t now = plat::TickMs();
  m_dwNow = now;
  if (TOption::ShowDamage) TNpcMoves::FloatTexts(*this, now);

  if (TickEffects()) {
    // Slowed, between its slow ticks: only a hurt slide or a death goes on.
    if (m_byActState == 20 || npcmove::IsFinal(m_byActState)) UpdateFightState(m_byActState);
    return;
  }
  // States 12 and 24 pass the freeze so that a dying character can finish. States 19, 20 and 9 get
  // only their own update, without thinking, path step or turning.
  if ((gc_NpcSet.GetFreezeAll() || m_sFreeze > 0) && m_byActState != 12 && m_byActState != 24) {
    if (m_byActState == 19 || m_byActState == 20 || m_byActState == 9) UpdateFightState(m_byActState);
    return;
  }
  if (m_dwThink) {
    TNpcMoves::Think(*this);
    if (!IsLive()) return;
  }
  // The unsigned difference stays right when the millisecond counter wraps around.
  if (m_wLastVictim && now - m_dwKillTick > kVictimMs) m_wLastVictim = 0;
  TNpcMoves::Turn(*this, now);
  TNpcMoves::States(*this);
}

// Both the AI and the order can take the character out of the game, so the record is checked after
// each. The think flag is cleared between the two: a think requested while the order runs is kept
// for the next update.
void TNpcMoves::Think(TNpc& n) {
  const int index = n.m_sIndex;
  const bool duel = g_dwDuelMode == 1;
  if (duel)
    gc_DuelAI.Think(index);
  else
    gc_NpcAI.Think(index);
  if (!n.IsLive()) return;
  n.m_dwThink = 0;
  n.DoCommand();
  if (!n.IsLive()) return;
  if (duel)
    DuelThink(n);
  else
    n.StepPath();
}

// Moves one direction at a time, at most once in more than 20 ms, wrapping between 0 and 7: in
// mode 1, from 1 to goal 7, it passes 0 and ends after two steps. The step comes before the goal
// test, so a mode set while the goal is already faced turns a full circle.
void TNpcMoves::Turn(TNpc& n, uint32_t now) {
  if (!n.m_byTurnMode) return;
  n.m_Res.UpdateSoundPos(n.m_Res.GetSlot(), n.m_MapX, n.m_MapY);
  if (now - n.m_dwTurnTick <= kTurnMs) return;
  if (n.m_byTurnMode == 1)
    n.m_byDir = static_cast<uint8_t>(n.m_byDir == 0 ? 7 : n.m_byDir - 1);
  else
    n.m_byDir = static_cast<uint8_t>(n.m_byDir >= 7 ? 0 : n.m_byDir + 1);
  n.m_dwTurnTick = now;
  if (n.m_byDir == n.m_byTurnGoal) n.m_byTurnMode = 0;
}

// The first switch serves every Kind; the rest depends on Kind, and a state that matches nothing
// is left without an update.
void TNpcMoves::States(TNpc& n) {
  const int state = n.m_byActState;
  switch (state) {
    case 0: return UpdateStand(n);
    case 1: return UpdateIdle(n);
    case 2: return UpdateWalk(n, false);
    case 3: return UpdateWalk(n, true);
    case 13: return UpdateSpecial(n);
    case 14: return UpdateWait(n);
    case 16: return UpdateVanish(n);
    case 18: return UpdateReappear(n);
    case 20: return n.UpdateFightState(state);
  }
  const int kind = n.m_byKind;
  if (kind == 6 && state == 29) return UpdateHop(n);
  // Odd Kinds and Kind 4 are those that can be hit, so the combat states are updated for them
  // alone.
  if ((kind & 1) || kind == 4) {
    switch (state) {
      case 21: return UpdateDuelStep(n);
      case 31: return UpdateSlide(n);
      case 5:
      case 6:
      case 7:
      case 10:
      case 11:
      case 12:
      case 19:
      case 23:
      case 24:
      case 25:
      case 27: return n.UpdateFightState(state);
    }
  }
  if (kind == 3) {
    if (state == 4) return UpdateJump(n);
    if (state == 9 || state == 26) return n.UpdateFightState(state);
  }
}

// A text takes one step per call however late the frame is. Starting at life 31 it needs 31 steps
// of more than 30 ms each, so it lasts about a second.
void TNpcMoves::FloatTexts(TNpc& n, uint32_t now) {
  for (TFloatText& t : n.m_FloatText) {
    if (t.sLife <= 0 || now - t.dwTick <= kFloatStepMs) continue;
    --t.sLife;
    ++t.sRise;
    t.dwTick = now;
  }
}

// A negative frame ends the icon, and the frame goes back to 0 so that the next icon starts from
// its beginning.
void TNpcMoves::Icon(TNpc& n, bool sound) {
  if (!n.m_byIcon) return;
  if (sound) gc_SpecialImage.PlaySoundAt(n.m_byIcon, n.m_MapX, n.m_MapY);
  const int frame = gc_SpecialImage.NextFrame(n.m_byIcon, n.m_sIconFrame, &n.m_dwEffectTicks[1]);
  if (frame < 0) {
    n.m_byIcon = 0;
    n.m_sIconFrame = 0;
    return;
  }
  n.m_sIconFrame = static_cast<int16_t>(frame);
}

// Unlike the icon, the mood is not ended here: -2 starts the animation over, and another negative
// result keeps the current frame.
void TNpcMoves::Mood(TNpc& n) {
  if (!n.m_byMood) return;
  gc_SpecialImage.PlaySoundAt(kMoodImage, n.m_MapX, n.m_MapY);
  const int frame = gc_SpecialImage.NextFrame(kMoodImage, n.m_sMoodFrame, &n.m_dwEffectTicks[3]);
  if (frame == -2)
    n.m_sMoodFrame = 0;
  else if (frame >= 0)
    n.m_sMoodFrame = static_cast<int16_t>(frame);
}
