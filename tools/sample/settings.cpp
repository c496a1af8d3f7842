// The settings at the top of the tree.
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"

SAMPLE_STEP(GameIni, 10) {
  // Language 1 draws text through the bitmap fonts.
  writers::IniText ini;
  ini.Section("Init").Key("Language", 1).Key("MP3", 1).Key("LockFrame", 1).Key("ScreenMode", 0).Key("MemoryMode", 1);
  return ctx.WriteText("Game.ini", ini.Text());
}
