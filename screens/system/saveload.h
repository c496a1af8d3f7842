// GuiSaveLoad: the eight save slots, each with its screenshot and write time; in load mode only
// the load button (and the L key) works, in save mode only the save button (and the S key). Row r
// (0 to 7) is save slot r + 1 and the screenshot "\save\shot\S<r>.bmp"; a slot is used when its
// screenshot exists. Saving also writes the screenshot: the play view without any screen on it,
// reduced to 467 x 348 and stored as a BM16 file.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/listbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiSaveLoad : public GuiPanel {
 public:
  static constexpr int kRows = 8;
  static constexpr int kDescSize = 40;
  static constexpr int kShotWidth = 467, kShotHeight = 348;

  // <Set>\<Gui>\SaveLoad: Window.ini; ListBox, LoadBtn, SaveBtn, ExitBtn as front children,
  // ImageDlg behind, Intro, TitleImgS, TitleImgL in front; load mode; every row's description;
  // the list's first line becomes its second one ending in '0'; row 0's preview shown.
  void Init() override;
  // Ignored while closed. Esc and ExitBtn go back; the S key and SaveBtn save (save mode), the L
  // key and LoadBtn load (load mode); a chosen row (0 to 7) other than the selected one is shown.
  void OnCommand(TMessage* msg) override;
  // The window tree's cached frames and the preview picture dropped.
  void PurgeImages() override;

  // 0 load, 1 save (the buttons and the titles follow); other values are only kept.
  void SetMode(int mode);
  // The preview of a row: its screenshot (none when missing) and its description.
  void ShowPreview(int row);
  // The preview picture loaded again when it was dropped.
  void ReloadPreview();
  // 1 when the row's screenshot exists.
  int ShotExists(int row) const;
  // The row's description from "\Save\s<r + 1>\GameSave.ini" ([State] WriteTime), the slot
  // made whole first when a kill or a refused placement left it between its writes: as
  // ReadShownDescription then reads it. 1 when read.
  int ReadDescription(int row);
  // The row's description as the slot's files show it, without making the slot whole: its
  // GameSave.ini's write time, or, for a slot the disk did not finish whose new shot still waits
  // beside its place, the old save's that the slot's mark keeps, so that the row's stamp and its
  // shot are always one save's, within the session and at a start alike
  // (save_slot::ShownWriteTime). A file that cannot be read, or a mark that keeps no stamp,
  // leaves the description as it was. 1 when read.
  int ReadShownDescription(int row);
  // The row's description read again (the slot made whole first) and, for the selected row,
  // its text and shot shown again.
  void ShowRowAgain(int row);
  // The load and the save of the selected row. A save draws the row's shot first and hands it to
  // the play object's save, which writes it with the slot's package and description as one unit;
  // a save that fails says so on the message line, back in the game, and shows the row as its
  // files show it (ReadShownDescription and the shot in place): the slot's old save when the
  // save failed before its first placement (the shot not drawn, a file not written, a directory
  // flush failed), and while a placement the disk refused (or one whose directory flush failed)
  // leaves the new shot beside its place, until a later look finishes it; the new save once its
  // shot is in (a flush after it failed). A placement the play object's save could finish at
  // once is a save that succeeded. A load shows the row again first (the
  // slot made whole); a load that fails says so on the message line and leaves the screen open.
  void Load();
  void Save();

  TvTextList m_ListBox;
  TvTrackBtn m_LoadBtn, m_SaveBtn, m_ExitBtn;
  TvBitmap m_ImageDlg;
  TvLabel m_Intro;
  TvImage m_TitleImgS, m_TitleImgL;
  char m_szDesc[kRows][kDescSize] = {};
  int16_t m_sSelected = 0;
  int16_t m_sMode = 0;
  uint32_t m_bPreviewLoaded = 0;

 private:
  void Leave();
  // The play view drawn alone into the row's picture (the preview's own when the row is
  // selected, else temporary); null when the back buffer could not be locked.
  TsBmp16* DrawShot(int row, TsBmp16& temporary);
  // After a row's shot was written: the preview's size and the row's description.
  void ShotWritten(int row);
};

extern GuiSaveLoad gc_GuiSaveLoad;
