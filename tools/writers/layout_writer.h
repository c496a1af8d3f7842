// Writers of the layout files of the GUI controls: a screen's Window.ini and each control's own
// INI file, section "Init" (the track buttons and the scroll bar's arrow buttons also in other
// sections of a file that holds several), CR LF; and the memo-list file (section "Memo": Count
// and the lines as keys "0", "1", ..., LZPK-packed or plain).
//
// Every key of a control is written; the defaults below are the ones the control takes when a
// key is missing, so a default field writes a file that reads as if the key were left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/ini_writer.h"

namespace writers {

struct LayoutRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// TvWindow, and a screen's Window.ini: Caption, Left, Top, Width, Height, Image, Sound, Color.
struct WindowIni {
  std::string caption = {};
  LayoutRect rect = {};
  std::string image = {}, sound = {}, color = {};
};

// TvButton.
struct ButtonIni {
  std::string caption = {};
  LayoutRect rect = {};
  int colorStyle = 1;  // 0: Image is an MPC image, else RPC
  std::string color = {}, image = {}, sound = {};
  int up = 0, down = 1;
};

// TvTrackBtn and TvToggleBtn (Sound is the hover sound).
struct TrackBtnIni {
  std::string caption = {};
  LayoutRect rect = {};
  int colorStyle = 1;
  std::string color = {}, image = {}, sound = {};
  int up = 0, track = 1, down = 2;
};

// TvCheckBtn (ctrlStyle 0 toggles, 1 a tab).
struct CheckBtnIni {
  LayoutRect rect = {};
  std::string image = {}, sound = {};
  int checked = 0, ckUp = 2, ckTrack = 1, ctrlStyle = 0, ckDown = 3;
};

struct BitmapIni {
  LayoutRect rect = {};
  std::string bitmap = {};
};

// TvImage (style 0 MPC, 1 RPC).
struct ImageIni {
  LayoutRect rect = {};
  std::string image = {};
  int style = 0, center = 0, playLoop = 0;
};

struct LabelIni {
  LayoutRect rect = {};
  int font = 12, center = 0;
  std::string color = {}, text = {};
};

struct IntroIni {
  LayoutRect rect = {};
  int font = 16;
  std::string color = {}, text = {};
};

// TvMemo: the line step is the key "m_Font".
struct MemoIni {
  LayoutRect rect = {};
  int font = 16;
  std::string color = {};
};

struct CheckBoxIni {
  LayoutRect rect = {};
  int checked = 0, check = 0, normal = 1, colorStyle = 1;
  std::string image = {}, sound = {};
};

// TvMeter (its image is an MPC image).
struct MeterIni {
  LayoutRect rect = {};
  int style = 0, active = 0;
  std::string image = {};
};

// TvProgressBar (MPC images in <Gfx>\<Gui>\Progress).
struct ProgressIni {
  int left = 0, top = 0, inLeft = 0, inTop = 0, inHeight = 0, width = 0, height = 0;
  std::string image = {}, stepImage = {};
  int style = 0;
};

// TvDragBox (dlgType 0 drags, 1 click and click; mode 1 the left button acts).
struct DragBoxIni {
  LayoutRect rect = {};
  int mode = 1, style = 0, dlgType = 0, colorStyle = 1;
  std::string image = {}, color = {}, sound = {};
};

// TvScrollBar: its file holds the arrow buttons in sections "UpBtn" and "DownBtn".
struct ScrollBarIni {
  LayoutRect rect = {};
  int style = 0, min = 0, max = 0, position = 0, lineSize = 1, pageSize = 1, slideBegin = 0, slideEnd = 0;
  std::string slideBtn = {}, image = {};
  TrackBtnIni up = {}, down = {};
};

// TvListBox: imageDlg and textDlg name each row's file ("ImageDlg%02d", "TextDlg%02d").
struct ListBoxIni {
  LayoutRect rect = {};
  int style = 0, lineNumber = 1, imageNum = 1;
  std::string image = {};
  std::vector<std::string> imageDlg = {}, textDlg = {};
  std::string scrollBarDlg = {};
};

// TvTextList: the items are written to section "Items" as "1", "2", ...; itemCount (when not
// given, the number of items) is the key ItemCount.
struct TextListIni {
  LayoutRect rect = {};
  std::string color = {}, selColor = {}, sound = {};
  int itemHeight = 20;
  int itemCount = -1;
  std::vector<std::string> items = {};
};

// TvItemBox.
struct ItemBoxIni {
  LayoutRect rect = {};
  int itemStyle = 0, itemStyleEx = 0, showBack = 0;
  std::string backColor = {};
  int showTip = 0, widthNum = 0, heightNum = 0, borderWidth = 0, boardLeft = 0, boardTop = 0;
  int boxWidth = 0, boxHeight = 0, itemLeft = 0, itemTop = 0, boardLevel = 0;
  int boardH[5] = {0, 0, 0, 0, 0};
  std::string image = {}, board = {};
};

// The keys of a control appended to the current section of ini.
IniText& LayoutKeys(IniText& ini, const WindowIni& c);
IniText& LayoutKeys(IniText& ini, const ButtonIni& c);
IniText& LayoutKeys(IniText& ini, const TrackBtnIni& c);
IniText& LayoutKeys(IniText& ini, const CheckBtnIni& c);
IniText& LayoutKeys(IniText& ini, const BitmapIni& c);
IniText& LayoutKeys(IniText& ini, const ImageIni& c);
IniText& LayoutKeys(IniText& ini, const LabelIni& c);
IniText& LayoutKeys(IniText& ini, const IntroIni& c);
IniText& LayoutKeys(IniText& ini, const MemoIni& c);
IniText& LayoutKeys(IniText& ini, const CheckBoxIni& c);
IniText& LayoutKeys(IniText& ini, const MeterIni& c);
IniText& LayoutKeys(IniText& ini, const ProgressIni& c);
IniText& LayoutKeys(IniText& ini, const DragBoxIni& c);
IniText& LayoutKeys(IniText& ini, const ListBoxIni& c);
IniText& LayoutKeys(IniText& ini, const ItemBoxIni& c);

// A whole layout file: section "Init" with the control's keys.
template <class Control>
std::string LayoutIni(const Control& c) {
  IniText ini;
  ini.Section("Init");
  LayoutKeys(ini, c);
  return ini.Text();
}

// The files that hold more than section "Init": the scroll bar's arrows, the text list's items.
std::string LayoutIni(const ScrollBarIni& c);
std::string LayoutIni(const TextListIni& c);

// An item box's cells file: u16 count, then seven little-endian 16-bit words per cell (covered,
// x, y, width, height, icon, goods slot). count, when given, is written in place of the real one.
struct ItemCell {
  int16_t covered = 0, x = 0, y = 0, width = 0, height = 0, icon = 0, slot = 0;
};
std::string ItemCellsFile(const std::vector<ItemCell>& cells, int count = -1);

// The memo-list file of the lines, LZPK-packed unless plain is set.
std::string MemoListFile(const std::vector<std::string>& lines, bool plain = false);

}  // namespace writers
