// Writers of the layout files of the GUI controls: a screen's Window.ini and each control's own
// INI file, section "Init" (the track buttons and the scroll bar's arrow buttons also in other
// sections of a file that holds several), CR LF; and the memo-list file (section "Memo": Count
// and the lines as keys "0", "1", ..., LZPK-packed or plain).
//
// Every key of a control is written; the defaults below are the ones the control takes when a
// key is missing, so a default field writes a file that reads as if the key were left out.
#pragma once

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

// A whole layout file: section "Init" with the control's keys.
template <class Control>
std::string LayoutIni(const Control& c) {
  IniText ini;
  ini.Section("Init");
  LayoutKeys(ini, c);
  return ini.Text();
}

// The memo-list file of the lines, LZPK-packed unless plain is set.
std::string MemoListFile(const std::vector<std::string>& lines, bool plain = false);

}  // namespace writers
