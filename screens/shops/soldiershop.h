// SoldierBuySell: the employment screen. A list of soldiers, each a face and a line of text;
// employing one puts a character next to the player and makes it a partner (at most four).
//
// <Set>\SoldierBuySell\<file>: [Init] Num; sections "Name%03d" with Name, Cost, Ini (the
// character template of \ini\npc), Intro and Face (a picture of the same folder).
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/button.h"
#include "screens/panels/panellistbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

struct TSoldier {
  char szName[32];
  char szIni[32];
  char szFace[32];
  uint32_t dwCost;
  uint16_t wFace;  // gc_ImgLib picture, 0 none
  char szIntro[32];
};

class SoldierBuySell : public GuiPanel {
 public:
  // The most soldiers a file may list: the count is 16 bits.
  static constexpr int kMaxSoldiers = 32767;

  // <Set>\<Gui>\Employ: no selection, scroll -1; Window.ini, then ListBox, SoldierBuyBtn, ExitBtn,
  // TitleImg, Gold front children; no records.
  void Init() override;
  // While open: Escape and ExitBtn leave, SoldierBuyBtn employs (and leaves on success); the
  // list's scrolling and choosing animate the chosen row.
  void OnCommand(TMessage* msg) override;
  // The faces and the records given back, the list's pictures and animations stopped, nothing
  // chosen, not loaded, the tree's frames purged.
  void PurgeImages() override;

  // The soldier file: the list filled, scroll 0, loaded. An unreadable file logs
  // "SoldierBuySell::LoadSoldier() Failed ! "; a Num below 0 or past kMaxSoldiers is refused the
  // same way. 1 or 0.
  int LoadSoldier(const char* file);
  // The chosen soldier employed: message text 17 with four partners, 18 when the player may not
  // hire it; no free direction 0..6 around the player, no template or no free record: nothing.
  // 1 when a partner joined.
  int Employ();

  TvPanelListBox m_List;
  TvTrackBtn m_SoldierBuyBtn, m_ExitBtn;
  TvImage m_TitleImg;
  TvLabel m_Gold;
  int16_t m_sSelected = -1;
  char m_szFile[32] = {};
  int16_t m_sScroll = -1;
  int16_t m_sCount = 0;
  uint32_t m_bLoaded = 0;
  std::unique_ptr<TSoldier[]> m_pSoldiers;

 private:
  void FreeSoldiers();
  void Leave();
};

extern SoldierBuySell gc_SoldierBuySell;
