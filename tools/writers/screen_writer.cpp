/*
 * Writes the small layout and text files of the game's screens. Each function fills a fresh
 * IniText section by section and returns its text, so they share no state. Keys go into the
 * section opened last, which makes the order of the calls part of the format.
 */
#include "tools/writers/screen_writer.h"

#include <cstdio>

namespace writers {

std::string SelectionWindowFile(const SelectionWindowIni& c) {
  IniText ini;
  ini.Section("Init");
  LayoutKeys(ini, c.window);
  ini.Section("Text").Key("Left", c.textLeft).Key("Top", c.textTop);
  return ini.Text();
}

std::string TimerFile(const TimerIni& c) {
  IniText ini;
  ini.Section("Init").Key("Left", c.left).Key("Top", c.top).Key("Sound", c.sound).Key("Color", c.color);
  return ini.Text();
}

std::string CaptionFile(const CaptionIni& c) {
  IniText ini;
  ini.Section("Init").Key("Top", c.top);
  return ini.Text();
}

std::string WarnIconFile(const WarnIconIni& c) {
  IniText ini;
  auto& init = ini.Section("Init");
  char key[16];
  // The colours must go in before the icon sections open, while Init is still current.
  for (int i = 0; i < 3; ++i) {
    std::snprintf(key, sizeof(key), "ColorLevel%02d", i);
    init.Key(key, c.colours[i]);
  }
  for (int k = 0; k < 6; ++k) {
    std::snprintf(key, sizeof(key), "Icon%02d", k);
    ini.Section(key).Key("Left", c.icons[k].left).Key("Top", c.icons[k].top).Key("Image", c.icons[k].image);
  }
  ini.Section("WarningLevel").Key("Level1", c.level1).Key("Level2", c.level2).Key("Level3", c.level3);
  return ini.Text();
}

std::string SoundFile(const SoundIni& c) {
  // The order pairs each key with the same index in names, so the two must change together.
  static const char* const kKeys[7] = {"DropUp",       "DropOff",     "PopMemu",  "UseGoods",
                                       "BuySellGoods", "RepairGoods", "DropGoods"};
  IniText ini;
  auto& init = ini.Section("Init");
  for (int i = 0; i < 7; ++i) init.Key(kKeys[i], c.names[i]);
  return ini.Text();
}

std::string TalkFile(const std::vector<TalkSection>& sections) {
  IniText ini;
  for (const TalkSection& s : sections) {
    auto& sec = ini.Section(s.name);
    for (size_t i = 0; i < s.lines.size(); ++i) {
      // Keys count from 1 while the vectors count from 0: lines[0] becomes "1" and heads[0]
      // "head1", written right after its line.
      sec.Key(std::to_string(i + 1), s.lines[i]);
      // heads may be shorter than lines; portraits beyond the last line are not written.
      if (i < s.heads.size() && !s.heads[i].empty()) sec.Key("head" + std::to_string(i + 1), s.heads[i]);
    }
  }
  return ini.Text();
}

}  // namespace writers
