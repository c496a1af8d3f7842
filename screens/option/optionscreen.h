// GuiOption: the option panel: sliders for the music and sound volume and three pairs of yes/no
// boxes (the characters' boards, the light halos, the damage numbers). It edits the options
// directly; Esc or the return button go back to the state that opened it.
//
// A slider at p stands for the volume (5p - 500) x 4 hundredths of a decibel (p = 100 is full
// volume), and a volume is shown at the p that stands for it, (volume + 2000) / 20, so that the
// two directions agree.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/scrollbar.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiOption : public GuiPanel {
 public:
  // <Set>\<Gui>\Option: Window.ini, then SBMusic, SBSound, ShowBoardY, ShowBoardN, ShowEffectsY,
  // ShowEffectsN, ShowAttackY, ShowAttackN, BTReturn, TitleImg (each its name + ".ini") as front
  // children.
  void Init() override;
  // 0 when open; else open, Refresh, 1.
  int Open() override;
  // The sliders at the music and sound volumes; each yes box checked when its option is on, the
  // no box the opposite.
  void Refresh();
  // While open: a box of a pair sets its partner to the opposite and the option to the yes box's
  // value; a slider sets its volume (0: that sound off, the volume kept); BTReturn closes and
  // returns; Esc closes, purges the panels' images and returns.
  void OnCommand(TMessage* msg) override;

  static int VolumeOf(int position) { return (5 * position - 500) * 4; }
  static int PositionOf(int volume) { return (volume + 2000) / 20; }

  TvCheckBox m_ShowBoardY, m_ShowBoardN, m_ShowEffectsY, m_ShowEffectsN, m_ShowAttackY, m_ShowAttackN;
  TvScrollBar m_SBMusic, m_SBSound;
  TvImage m_TitleImg;
  TvTrackBtn m_BTReturn;
};

extern GuiOption gc_GuiOption;
