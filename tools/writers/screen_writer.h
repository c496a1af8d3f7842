// Writers of the screens' own layout files, beside the controls' files of layout_writer.h: the
// selection box's Window.ini (with its section "Text"), the countdown's and the caption's
// window.ini, the warning icons' Window.ini and the screen sounds' Sound.ini; and Talk.txt, the
// talk file of a map's script directory (one section per talk, keys "1", "2", ... the lines and
// "head1", "head2", ... their portraits). CR LF text, every key written.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/layout_writer.h"

namespace writers {

// The selection box's Window.ini: the root's keys in "Init", where its rows start in "Text".
struct SelectionWindowIni {
  WindowIni window = {};
  int textLeft = 0, textTop = 0;
};
std::string SelectionWindowFile(const SelectionWindowIni& c);

// The countdown's Window.ini, section "Init".
struct TimerIni {
  int left = 0, top = 0;
  std::string sound = {}, color = {};
};
std::string TimerFile(const TimerIni& c);

// The caption's window.ini, section "Init".
struct CaptionIni {
  int top = 0;
};
std::string CaptionFile(const CaptionIni& c);

// The warning icons' Window.ini: "Init" ColorLevel00 to 02 (the tints of levels 1 to 3), "Icon00"
// to "Icon05" (Left, Top, Image), "WarningLevel" Level1 to Level3.
struct WarnIconIni {
  struct Icon {
    int left = 0, top = 0;
    std::string image = {};
  };
  std::string colours[3] = {};
  Icon icons[6] = {};
  int level1 = 15, level2 = 35, level3 = 50;
};
std::string WarnIconFile(const WarnIconIni& c);

// The screen sounds' Sound.ini, section "Init", in the order DropUp, DropOff, PopMemu, UseGoods,
// BuySellGoods, RepairGoods, DropGoods.
struct SoundIni {
  std::string names[7] = {};
};
std::string SoundFile(const SoundIni& c);

// Talk.txt: each section's lines as keys "1", "2", ...; a portrait given for line i (heads[i - 1]
// not empty) as key "head<i>". A line given empty is written as an empty value.
struct TalkSection {
  std::string name;
  std::vector<std::string> lines = {};
  std::vector<std::string> heads = {};
};
std::string TalkFile(const std::vector<TalkSection>& sections);

}  // namespace writers
