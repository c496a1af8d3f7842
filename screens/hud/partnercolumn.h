// GuiPartnerColumn: the HUD column of the player's company: the current horse's row while the
// player rides, then a row per living partner (a frame, a small face and a life meter), the rows
// closing up where a partner slot is empty or its character is dying. The player keeps it up to
// date: faces when a partner joins or a horse is chosen, meters when life changes, tints when
// status effects start and end.
#pragma once

#include <cstdint>

#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

// The little faces: <Set>\LittleFace.ini [NameList] "%04d" names an MPC image of
// <Gfx>\<Portrait>. The picture (a gc_ImgLib reference the caller gives back), or 0 for a face
// without a name or a name that would leave the folder. An unreadable file logs
// "ParterFace::Load() Failed !" and gives 0.
namespace ParterFace {
int Load(int face);
}

class GuiPartnerColumn : public GuiPanel {
 public:
  static constexpr int kPartners = 4;

  // \ini\ui\PartnerColumn: Window.ini; PartnerBackImg and HorseBackImg front children; meter i
  // ("ColLife%02d.ini") a front child and face i ("PartnerFace%02d.ini") a back child; HorseFace
  // a back child; the horse meter ("HorseColLife.ini") a front child.
  void Init() override;
  // While open: the horse row while riding a current horse, then the rows of the partners whose
  // character lives and is not dying, each over the background restored beneath it.
  void Draw() override;

  // Slot 0..3 with a partner: its meter shows Life of LifeMax; the warning below a fifth.
  void UpdatePartnerLife(int slot);
  // With a current horse: the horse meter and warning likewise.
  void UpdateHorseLife();
  // Face picture of a little-face number, 0 included (the old one given back).
  void SetFace(int slot, int face);
  // The horse's face likewise (a horse a shop sold names face 0).
  void SetHorseFace(int face);
  // The face given back: the row shows none.
  void FreeFace(int slot);
  // Meter i's tint and colouring of the status effects; slots from 4 up are ignored.
  void TintLifeBar(int slot, uint8_t r, uint8_t g, uint8_t b);
  void ColorizeLifeBar(int slot, uint8_t r, uint8_t g, uint8_t b);
  // The character of partner slot i when it is drawn as a row (living, not dying); else null.
  static class TNpc* RowNpc(int slot);

  TvMeter m_Life[kPartners];
  uint32_t m_bWarning[kPartners] = {};
  TvImage m_PartnerBackImg;
  TvImage m_Face[kPartners];
  TvImage m_HorseBackImg, m_HorseFace;
  TvMeter m_HorseLife;
  uint32_t m_bHorseWarning = 0;
};

extern GuiPartnerColumn gc_GuiPartnerColumn;

// The row of a partner character (by its record index) shows its life again; nothing for a
// character that is no partner.
void RefreshPartnerLife(int index);
