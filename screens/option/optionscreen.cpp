/*
 * Edits the options in TOption through sliders and pairs of yes/no boxes. Open calls Refresh,
 * which sets the controls from the stored options; after that OnCommand carries each change the
 * other way at once, so leaving the panel has nothing left to apply. Controls are told apart by
 * comparing the message's target with their m_dwId.
 */
#include "screens/option/optionscreen.h"

#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"

GuiOption gc_GuiOption;

void GuiOption::Init() {
  SetScreenDir("Option");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_SBMusic, "SBMusic.ini");
  m_Window.InitFrontChild(m_SBSound, "SBSound.ini");
  m_Window.InitFrontChild(m_ShowBoardY, "ShowBoardY.ini");
  m_Window.InitFrontChild(m_ShowBoardN, "ShowBoardN.ini");
  m_Window.InitFrontChild(m_ShowEffectsY, "ShowEffectsY.ini");
  m_Window.InitFrontChild(m_ShowEffectsN, "ShowEffectsN.ini");
  m_Window.InitFrontChild(m_ShowAttackY, "ShowAttackY.ini");
  m_Window.InitFrontChild(m_ShowAttackN, "ShowAttackN.ini");
  m_Window.InitFrontChild(m_BTReturn, "BTReturn.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
}

int GuiOption::Open() {
  if (m_bOpen) return 0;
  m_bOpen = 1;
  Refresh();
  return 1;
}

void GuiOption::Refresh() {
  // A stored volume of -1000 puts the slider at 50, and VolumeOf(50) gives -1000 back.
  m_SBMusic.SetPosition(PositionOf(TOption::MuiscVolume));
  m_SBSound.SetPosition(PositionOf(TOption::SoundVolume));
  auto pair = [](TvCheckBox& yes, TvCheckBox& no, int on) {
    yes.m_bChecked = on ? 1 : 0;
    no.m_bChecked = on ? 0 : 1;
  };
  pair(m_ShowBoardY, m_ShowBoardN, TOption::ShowPeopleBoard);
  pair(m_ShowEffectsY, m_ShowEffectsN, TOption::ShowLight);
  pair(m_ShowAttackY, m_ShowAttackN, TOption::ShowDamage);
}

void GuiOption::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const uint32_t t = msg->target;
  switch (msg->message) {
    case 601: {
      struct Pair {
        TvCheckBox& yes;
        TvCheckBox& no;
        void (*set)(int);
      };
      const Pair pairs[] = {
          {m_ShowBoardY, m_ShowBoardN, TOption::SetShowPeopleBoard},
          {m_ShowEffectsY, m_ShowEffectsN, TOption::SetShowLight},
          {m_ShowAttackY, m_ShowAttackN, [](int v) { TOption::ShowDamage = v; }},
      };
      for (const Pair& p : pairs) {
        // The box that sent the message already holds its new state, so only its partner is set:
        // when the no box becomes unchecked, yes becomes 1 and so does the option.
        if (t == p.yes.m_dwId)
          p.no.m_bChecked = p.yes.m_bChecked ? 0 : 1;
        else if (t == p.no.m_dwId)
          p.yes.m_bChecked = p.no.m_bChecked ? 0 : 1;
        else
          continue;
        // Reached only for the pair that matched; by now the yes box is up to date whichever of
        // the two was used.
        p.set(static_cast<int>(p.yes.m_bChecked));
      }
      break;
    }
    case 301: {
      const int p = static_cast<int32_t>(msg->p1);
      if (t == m_SBMusic.m_dwId) {
        // Position 0 would convert to a volume of -2000; it is taken as off instead, and the
        // stored volume is left alone.
        if (p == 0) {
          TOption::SetMusicEffect(0);
        } else {
          TOption::SetMusicVolume(VolumeOf(p));
          TOption::SetMusicEffect(1);
        }
      } else if (t == m_SBSound.m_dwId) {
        if (p == 0) {
          TOption::SetSoundEffect(0);
        } else {
          TOption::SetSoundEffect(1);
          TOption::SetSoundVolume(VolumeOf(p));
        }
      } else {
        // This leaves the switch, so a 301 from another control does not move the window.
        break;
      }
      const plat::Rect o = GuiPanels::Origin();
      Move(TPoint{o.left, o.top});
      break;
    }
    case 203:
      if (t == m_BTReturn.m_dwId) {
        Close();
        ReturnToPreviousState();
      }
      break;
    case 12:
      if (msg->p1 == 1) {
        Close();
        GuiPanels::PurgeImages();
        ReturnToPreviousState();
      }
      break;
    default: break;
  }
}
