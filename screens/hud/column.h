// GuiColumn: the player's column on the play screen: a frame, the life and mana meters and a
// small face. It hears no message of its own; the HUD opens and closes it with the bars and
// refreshes it when the player's values change.
#pragma once

#include <cstdint>

#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiColumn : public GuiPanel {
 public:
  // \ini\ui\column: Window.ini, then ImageFrame, ColLife, ColMana, PlayerFace as front children;
  // no face file.
  void Init() override;
  // With a player character: life (the life still to be given back as the meter's extra part)
  // and mana; the life warning while Life is below a fifth of LifeMax.
  void Refresh();
  // Face n (taken as a byte): <Set>\LittleFace.ini [NameList] key "%04d" names an MPC image of
  // <Gfx>\<Portrait>, or no face. An unreadable file logs "ParterFace::Load() Failed !".
  void LoadFace(int n);
  // The status effects' colour of the life meter (TvMeter::Tint and Colorize).
  void TintLifeBar(uint8_t r, uint8_t g, uint8_t b) { m_ColLife.Tint(r, g, b); }
  void ColorizeLifeBar(uint8_t r, uint8_t g, uint8_t b) { m_ColLife.Colorize(r, g, b); }

  TvMeter m_ColLife, m_ColMana;
  TvImage m_ImageFrame, m_PlayerFace;
  char m_szFaceFile[32] = {};
  uint32_t m_bLifeWarning = 0;
};

extern GuiColumn gc_GuiColumn;

// The status effects' tint of a character's life bar: the column's own for the player's
// character, its row of the partner column for a partner; other characters have no bar.
void TintColumnLifeBar(int index, uint8_t r, uint8_t g, uint8_t b);
