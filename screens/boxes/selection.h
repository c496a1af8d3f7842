// GuiSelection: up to five numbered options over the play screen (game state 9). A script fills
// it, runs it and reads the number of the chosen option; the box answers 800 (chosen) or 801
// (cancelled) with its request id. A row is chosen by a press on it and confirmed with BtnYes;
// BtnNo, while cancelling is allowed, gives the cancel value.
#pragma once

#include <cstdint>
#include <string>

#include "gui/controls/button.h"
#include "screens/panels/panel.h"

class GuiSelection : public GuiPanel {
 public:
  static constexpr int kOptions = 5;

  // <Set>\<Gui>\Selection: Window.ini, BtnYes.ini and BtnNo.ini as front children; nothing chosen,
  // no options; Window.ini's section "Text": Left and Top, where the rows start (relative to the
  // root). An unreadable Window.ini logs "Equip::Init Open Window.ini Error".
  void Init() override;
  // No rows, nothing chosen, not running, nothing hovered, cancelling forbidden. The texts stay
  // until they are replaced or freed.
  void Clear();
  // forbid not 0: BtnNo disabled. 0: BtnNo enabled, and its result is value.
  void EnableCancel(int forbid, int value);
  // Option n (0 to 4) = "n+1-" followed by a non-empty text; other calls are ignored. The rows
  // shown are the options set since the last Clear, from option 0 up to the first one not set.
  void SetOption(int n, const char* text);
  // Nothing for an empty name. Else Clear, and the options from keys "1" to "5" of the section of
  // Talk.txt in the current map's script directory (at most 29 characters each; a missing file logs
  // "Open file <Talk.txt> error" and leaves the box empty).
  void LoadTalk(const char* section);
  // The root's layout place kept inside the play screen's full rectangle, then moved there.
  void FitToView();
  // The request id kept, the carried item put aside, game state 9, open and running.
  void Run(uint32_t requestId);
  // Every option freed, nothing hovered, no rows, not running.
  void FreeOptions();
  // The play object's frame clock, PollInput, PumpInput, the music stream's update.
  void Tick() override;
  // While open, the waiting messages through Dispatch; those behind the one that closed the box
  // stay queued.
  void PumpInput() override;
  // The play screen with its HUD (TGame::Draw), which draws the box.
  void RenderFrame() override;
  // While open: the root, the highlighted row (the chosen one, else the one under the cursor) and
  // the option texts.
  void Draw() override;
  // 27 moved: the row under the cursor; 22 pressed: that row chosen; BtnYes after a choice: 800;
  // BtnNo: the cancel value and 801. Either closes the box, frees the options, brings the carried
  // item back and returns to the previous game state.
  void OnCommand(TMessage* msg) override;

  // The option text of a row, null for one not set.
  const char* Option(int n) const;

  int16_t m_sResult = 0;
  uint32_t m_bRunning = 0;
  uint32_t m_dwRequestId = 0;
  std::string m_Options[kOptions];
  TvTrackBtn m_BtnYes, m_BtnNo;
  int16_t m_sCount = 0;
  int16_t m_sHovered = -1;
  int16_t m_sTextTop = 0, m_sTextLeft = 0;
  uint32_t m_bCancelForbidden = 0;
  plat::Rect m_rcHighlight;
  int16_t m_sCancelValue = 0;

 private:
  // The rows set since the last Clear, one bit per option.
  void MarkSet(int n);
  uint8_t m_bySet = 0;
};

extern GuiSelection gc_GuiSelection;
