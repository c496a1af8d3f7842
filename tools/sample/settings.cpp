// The settings at the top of the tree: Game.ini, the directory table and the message texts.
#include <cstdio>
#include <iterator>

#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"

SAMPLE_STEP(GameIni, 10) {
  // Language 1 draws text through the bitmap fonts; a window, so that the play command shows it.
  writers::IniText ini;
  ini.Section("Init").Key("Language", 1).Key("MP3", 1).Key("LockFrame", 1).Key("ScreenMode", 0).Key("MemoryMode", 1);
  // The main data package (tools/sample/package.cpp); no extra packages.
  ini.Section("Package").Key("Num", 1).Key("MainDate00", "Main.dat");
  return ctx.WriteText("Game.ini", ini.Text());
}

SAMPLE_STEP(GamePathIni, 11) {
  writers::IniText ini;
  ini.Section("Directory")
      .Key("Gfx", "\\Gfx")
      .Key("Sound", "\\Sound")
      .Key("Music", "\\Music")
      .Key("Map", "\\Map")
      .Key("Font", "\\Font")
      .Key("Script", "\\Script")
      .Key("Movies", "\\Movies")
      .Key("Save", "\\Save")
      .Key("Set", "\\ini");
  ini.Section("Sort")
      .Key("Character", "Character")
      .Key("Effect", "Effects")
      .Key("Goods", "Goods")
      .Key("Magic", "Magic")
      .Key("Object", "Object")
      .Key("Portrait", "Portrait")
      .Key("Gui", "ui")
      .Key("PlayerItemRes", "PlayerItem");
  return ctx.WriteText("\\ini\\GamePath.ini", ini.Text());
}

// The numbered texts the screens show, Big5. The file goes into the main data package.
const char* const kSampleMessages[] = {
    "\xB5\x4C\xA6\x57\xA4\xF3",          // 無名氏
    "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC",  // 金錢不足
    "\xAD\x49\xA5\x5D\xA4\x77\xBA\xA1",  // 背包已滿
    "\xB5\x4C\xAA\x6B\xA8\xCF\xA5\xCE",  // 無法使用
    "\xB9\x43\xC0\xB8\xB6\x7D\xA9\x6C",  // 遊戲開始
    "\xA6\x73\xC0\xC9\xA7\xB9\xA6\xA8",  // 存檔完成
};

SAMPLE_STEP(MessageIni, 12) {
  writers::IniText ini;
  auto& s = ini.Section("Message").Key("MessageNumber", static_cast<long>(std::size(kSampleMessages)));
  for (int i = 0; i < static_cast<int>(std::size(kSampleMessages)); ++i) {
    char key[32];
    std::snprintf(key, sizeof(key), "Message%04d", i + 1);
    s.Key(key, kSampleMessages[i]);
  }
  return ctx.WriteText("\\ini\\Message\\Message.ini", writers::Lzpk(ini.Text()));
}

// The layout of the enemy's life bar at the top of the play screen.
SAMPLE_STEP(EnemyBarIni, 13) {
  writers::IniText ini;
  ini.Section("Init").Key("Left", 300).Key("Top", 20).Key("Width", 200).Key("Height", 20);
  return ctx.WriteText("\\ini\\ui\\Blood\\Anemy.ini", ini.Text());
}
