// The drawing of a character on its tile: shadow, light halo, the icons over its head, the body
// in its variant (normal, tinted by a status effect, blinking while boosted, white while just
// hit, translucent while vanishing, outlined under the mouse), its mark on the little map and
// its floating numbers and texts.
#include <cstdio>
#include <cstring>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/display/atrest.h"
#include "engine/display/blit.h"
#include "engine/display/draw16.h"
#include "engine/effects/effectimage.h"
#include "engine/effects/light.h"
#include "engine/shell/option.h"
#include "engine/text/bmpfonts.h"
#include "platform/system.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"

namespace {

constexpr uint16_t kFlashColour = 0xFFFF;  // white
constexpr int kFullLight = 255;
// Both the lifetime and the opacity of a floating text: a slot is free at 0 or below, and Draw
// passes what is left to TextOutAlpha.
constexpr int kLife = 31;

// Tint variants of the sprite library.
enum Tint { kRed = 0, kGreen = 1, kBlue = 2, kDark = 3 };

// Special images over the head.
constexpr int kStunImage = 0;
constexpr int kMoodImage = 3;
constexpr int kWeakImage = 5;

// The action states that Draw hands to DrawFading.
bool Fading(uint8_t state) { return state == 16 || state == 17 || state == 18; }
bool Timid(uint8_t kind) { return kind == 2 || kind == 4 || kind == 6; }
// A reaction icon turned away from the viewer goes behind the body.
bool IconBehind(uint8_t dir) { return dir >= 2 && dir <= 6; }

// The dot of the little map: enemies 1 (red), the player's character 2 (cyan), the others 0
// (yellow); -1 for none: spawners, and the timid animals while not under the mouse.
int LittleMapMark(uint8_t kind, uint8_t relation, bool hovered) {
  // The order of the tests matters: a timid Kind with relation 1 falls through to the last line,
  // so a Kind 4 enemy gives -1, or 0 while under the mouse.
  if (relation == 1 && !Timid(kind) && kind != 7) return 1;
  if (kind == 7) return -1;
  if (kind == 3) return 2;
  return !Timid(kind) || hovered ? 0 : -1;
}

}  // namespace

void TNpc::Draw() {
  if (!IsLive()) return;
  // DrawFading takes no alpha argument, so the level has to be set before the call. Returning here
  // also leaves out the shadow, halo, icons, little map mark and floating texts.
  if (Fading(m_byActState)) {
    SetAlphaLevel(m_Res.GetFade());
    DrawFading();
    return;
  }
  int x = m_MapX, y = m_MapY;
  Map.TileToScreen(x, y);
  x += m_sOffX;
  y += m_sOffY;
  // Taken from the ground position, before m_sLift is added, so a lifted body keeps the depth of
  // the spot it stands over.
  const int depth = Map.GetCameraY() + y;
  const int level = Map.GetTileHeight(m_MapX, m_MapY) + Map.GetBrightness();
  const int dir = m_byDir;

  // Drawn at y without the lift: the shadow stays on the ground while the body rises.
  m_Res.DrawShadow(x, y, dir, level, depth);
  if (TOption::ShowLight && m_byLightColor) {
    gc_LightImage.SetCenter(x + 32, y + 16);
    switch (m_byLightColor) {
      case 1: gc_LightImage.DrawRGB(); break;
      case 2: gc_LightImage.DrawRed(); break;
      case 3: gc_LightImage.DrawGreen(); break;
      case 4: gc_LightImage.DrawBlue(); break;
      case 5: gc_LightImage.DrawYellow(); break;
      default: break;
    }
  }
  // The lift is not included: the icons add it themselves, the floating texts do without it.
  const int headY = y - m_Res.GetHeadRise(dir);
  // Drawn before the body so that the body covers it; the opposite test further down draws the
  // remaining directions over the body.
  if (m_byIcon && IconBehind(m_byIconDir))
    gc_SpecialImage.Draw(m_byIcon, x, headY + m_sLift, m_byIconDir, m_sIconFrame, depth);

  const int by = y + m_sLift;
  const bool boosted = (m_wSpecialKind & kSpecialBoost) != 0;
  const bool hovered = gc_Player.m_sNpcIdx == m_sIndex;
  if (hovered) {
    // The outlined draws below take no outline colour as an argument, so it is set first.
    SetOutlineColor(g_wLastPeopleBoardColor[m_byRelation == 1 ? 1 : 0]);
    // Only the first match is drawn, so a character both slowed and poisoned shows blue, and a
    // flash hides every tint.
    if (m_sFlash > 0) {
      m_Res.DrawFlash(x, by, dir, level, depth, kFlashColour, g_wPeopleBoardColor[1]);
      // The flash is counted in draws, not in time, and holds its count while DrawingAtRest() is
      // true.
      if (!DrawingAtRest()) --m_sFlash;
    } else if (m_byState & kEffectAttackDown) {
      m_Res.DrawOutlinedTinted(x, by, dir, level, depth, kDark);
    } else if (m_byState & kEffectSlow) {
      m_Res.DrawOutlinedTinted(x, by, dir, level, depth, kBlue);
    } else if (m_byState & kEffectPoison) {
      m_Res.DrawOutlinedTinted(x, by, dir, level, depth, kGreen);
    } else if (boosted && m_byBoostFrames % 20 > 12) {
      // Red for remainders 13 to 19, that is 7 counts in 20: at 32 the remainder is 12 and the
      // plain outline is drawn, at 33 it is 13 and the body turns red.
      m_Res.DrawOutlinedTinted(x, by, dir, level, depth, kRed);
    } else {
      m_Res.DrawOutlined(x, by, dir, level, depth);
    }
  } else {
    const uint16_t board = g_wPeopleBoardColor[m_byRelation == 1 ? 1 : 0];
    // Kind 3 skips the flash here and goes on to its status tint; its count is not lowered on this
    // path.
    if (m_sFlash > 0 && m_byKind != 3) {
      m_Res.DrawFlash(x, by, dir, level, depth, kFlashColour, board);
      if (!DrawingAtRest()) --m_sFlash;
    } else if (m_byState & kEffectAttackDown) {
      m_Res.DrawTinted(x, by, dir, level, depth, kDark, board);
    } else if (m_byState & kEffectSlow) {
      m_Res.DrawTinted(x, by, dir, level, depth, kBlue, board);
    } else if (m_byState & kEffectPoison) {
      m_Res.DrawTinted(x, by, dir, level, depth, kGreen, board);
    } else if (boosted && m_byBoostFrames % 20 >= 13) {
      m_Res.DrawTinted(x, by, dir, level, depth, kRed, board);
    } else {
      m_Res.DrawNormal(x, by, dir, level, depth, board);
    }
  }

  const int mark = LittleMapMark(m_byKind, m_byRelation, hovered);
  if (mark >= 0) LittleMap.MarkSeen(m_MapX, m_MapY, mark);

  if (m_byIcon && !IconBehind(m_byIconDir))
    gc_SpecialImage.Draw(m_byIcon, x, headY + m_sLift, m_byIconDir, m_sIconFrame, depth);
  // These three icons are independent of each other and share one anchor, so a later one is drawn
  // over an earlier one.
  if (m_byState & kEffectDefendDown) gc_SpecialImage.Draw(kWeakImage, x, headY + m_sLift, 0, m_sWeakFrame, depth);
  if (m_byActState == 19) gc_SpecialImage.Draw(kStunImage, x, headY + m_sLift, 0, m_sStunFrame, depth);
  if (m_byMood) gc_SpecialImage.Draw(kMoodImage, x, headY + m_sLift, 0, m_sMoodFrame, depth);

  if (!TOption::ShowDamage) return;
  for (const TFloatText& t : m_FloatText) {
    if (t.sLife <= 0) continue;
    const int length = static_cast<int>(std::strlen(t.szText));
    gc_BmpFont16.SetColor(m_byHurtTxtCor[0], m_byHurtTxtCor[1], m_byHurtTxtCor[2]);
    gc_BmpFont16.SetLine(length * 10, 16);
    // Centred on x + 32, the same middle as the halo: "125" as a number has a half width of 24 and
    // starts at x + 8.
    gc_BmpFont16.TextOutAlpha(x + 32 - t.sHalfWidth, headY - t.sRise, t.szText, t.sLife);
  }
}

// Relies on the alpha level set by Draw, and uses full light instead of the tile's.
void TNpc::DrawFading() {
  if (!IsLive()) return;
  int x = m_MapX, y = m_MapY;
  Map.TileToScreen(x, y);
  x += m_sOffX;
  y += m_sOffY;
  const int depth = Map.GetCameraY() + y;
  // Added only after depth is computed, as in Draw.
  y += m_sLift;
  const int dir = m_byDir;
  const uint16_t board = g_wPeopleBoardColor[m_byRelation == 1 ? 1 : 0];
  if (m_sFlash > 0) {
    m_Res.DrawFlash(x, y, dir, kFullLight, depth, kFlashColour, board);
    if (!DrawingAtRest()) --m_sFlash;
  } else if (m_byState & kEffectAttackDown) {
    m_Res.DrawAlphaTinted(x, y, dir, kFullLight, depth, kDark, board);
  } else if (m_byState & kEffectPoison) {
    m_Res.DrawAlphaTinted(x, y, dir, kFullLight, depth, kGreen, board);
  } else if (m_byState & kEffectSlow) {
    m_Res.DrawAlphaTinted(x, y, dir, kFullLight, depth, kBlue, board);
  } else if ((m_wSpecialKind & kSpecialBoost) && m_byBoostFrames % 20 >= 13) {
    m_Res.DrawAlphaTinted(x, y, dir, kFullLight, depth, kRed, board);
  } else {
    m_Res.DrawAlpha(x, y, dir, kFullLight, depth, board);
  }
}

// The first free floating text takes the text; with all four rising the text is dropped.
static void StartFloatText(TFloatText (&texts)[4], const char* text, int halfWidthPerChar) {
  for (TFloatText& t : texts) {
    if (t.sLife > 0) continue;
    // strncpy writes no terminator when the text fills the buffer, so the next line sets one; a
    // longer text is cut.
    std::strncpy(t.szText, text, sizeof(t.szText) - 1);
    t.szText[sizeof(t.szText) - 1] = 0;
    t.sLife = kLife;
    t.dwTick = plat::TickMs();
    // Measured on the stored copy, so a cut text is still centred by what is shown.
    t.sHalfWidth = static_cast<int16_t>(std::strlen(t.szText) * halfWidthPerChar);
    t.sRise = 0;
    return;
  }
}

// Zero and negative numbers show nothing. The largest value, 2147483647, has ten digits and fits
// the buffer.
void TNpc::AddFloatNumber(int32_t n) {
  if (n < 1) return;
  char text[16];
  std::snprintf(text, sizeof(text), "%d", n);
  StartFloatText(m_FloatText, text, 8);
}

// Half the width per character that numbers get: four characters give a half width of 16. Null is
// ignored, but an empty text still takes a slot.
void TNpc::AddFloatText(const char* text) {
  if (!text) return;
  StartFloatText(m_FloatText, text, 4);
}
