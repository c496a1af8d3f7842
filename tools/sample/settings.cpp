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

// The numbered texts the screens show, Big5, text n at index n. Some follow a name (0 an item's,
// 4 and 5 a spell's or a horse's), some an amount (10 the money's unit, 20 to 22 a price), 2 comes
// before what was got and 58 before a count; the rest stand alone. The file goes into the main
// data package.
// clang-format off
const char* const kSampleMessages[] = {
    "\xB7\x6C\xC3\x61\xA4\x46",  // 0 損壞了
    "\xA8\xAD\xA4\x57\xAA\xBA\xBF\xFA\xA4\x77\xBA\xA1\xA1\x41\xA6\x68\xA5\x58\xAA\xBA\xAF\x64\xA6\x62\xA6\x61\xA4\x57",  // 1 身上的錢已滿，多出的留在地上
    "\xB1\x6F\xA8\xEC",  // 2 得到
    "\xB5\x4C\xAA\x6B\xA8\xCF\xA5\xCE",  // 3 無法使用
    "\xA4\x77\xBE\xC7\xB7\x7C",  // 4 已學會
    "\xA4\xC9\xAF\xC5\xA4\x46",  // 5 升級了
    "\xB5\xA5\xAF\xC5\xB4\xA3\xA4\xC9\xA4\x46\xA1\x49",  // 6 等級提升了！
    "\xC5\xE9\xA4\x4F\xA4\xA3\xA8\xAC",  // 7 體力不足
    "\xA4\xBA\xA4\x4F\xA4\xA3\xA8\xAC",  // 8 內力不足
    "\xA7\x41\xAA\xBA\xA7\xA4\xC3\x4D\xA6\xBA\xA4\x46",  // 9 你的坐騎死了
    "\xA8\xE2",  // 10 兩
    "\xB2\x7B\xA6\x62\xA4\xA3\xAF\xE0\xA7\xF3\xB4\xAB\xB8\xCB\xB3\xC6",  // 11 現在不能更換裝備
    "\xB3\x6F\xAE\x61\xA9\xB1\xA4\xA3\xA6\xAC\xC1\xCA\xAA\x46\xA6\xE8",  // 12 這家店不收購東西
    "\xB3\x6F\xBA\xD8\xAA\x46\xA6\xE8\xA4\xA3\xAF\xE0\xBD\xE6",  // 13 這種東西不能賣
    "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC",  // 14 金錢不足
    "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC\xA1\x41\xB6\x52\xA4\xA3\xB0\x5F\xB3\x6F\xA4\xC7\xB0\xA8",  // 15 金錢不足，買不起這匹馬
    "",  // 16
    "\xA4\x77\xA6\xB3\xA5\x7C\xA6\x57\xB9\xD9\xA6\xF1\xA1\x41\xA4\xA3\xAF\xE0\xA6\x41\xB6\xB1\xA5\xCE",  // 17 已有四名夥伴，不能再雇用
    "\xA7\x41\xC1\xD9\xA4\xA3\xAF\xE0\xB6\xB1\xA5\xCE\xB3\x6F\xBA\xD8\xA4\x68\xA7\x4C",  // 18 你還不能雇用這種士兵
    "\xB3\xC6\xA7\xD1\xBF\xFD",  // 19 備忘錄
    "\xA8\xE2\xA1\x41\xBD\x54\xA9\x77\xBD\xE6\xA5\x58\xB6\xDC\xA1\x48",  // 20 兩，確定賣出嗎？
    "\xA8\xE2\xA1\x41\xBD\x54\xA9\x77\xAD\xD7\xB2\x7A\xB6\xDC\xA1\x48",  // 21 兩，確定修理嗎？
    "\xA8\xE2\xA1\x41\xBD\x54\xA9\x77\xC1\xCA\xB6\x52\xB6\xDC\xA1\x48",  // 22 兩，確定購買嗎？
    "",  // 23
    "\xAC\xF6\xBF\xFD",  // 24 紀錄
    "\xB5\xA5\xAF\xC5",  // 25 等級
    "\xBB\xF9\xAE\xE6",  // 26 價格
    "\xA7\xF0\xC0\xBB",  // 27 攻擊
    "\xB5\x7D\xA6\xB3",  // 28 稀有
    "\xBA\xEB\xA8\x7D",  // 29 精良
    "\xA6\x42\xAD\xE1\xA7\xF0\xC0\xBB",  // 30 冰凍攻擊
    "\xAC\x72\xB6\xCB",  // 31 毒傷
    "\xC2\x49",  // 32 點
    "\xBE\xF7\xB2\x76",  // 33 機率
    "% \xA4\xF5\xB5\x4B",  // 34 % 火焰
    "% \xB0\x7B\xB9\x71",  // 35 % 閃電
    "+",  // 36
    "\xA5\xCD\xA9\x52",  // 37 生命
    "-",  // 38
    "\xA5\xCD\xA9\x52\xA4\x57\xAD\xAD",  // 39 生命上限
    "\xC5\xE9\xA4\x4F",  // 40 體力
    "\xC5\xE9\xA4\x4F\xA4\x57\xAD\xAD",  // 41 體力上限
    "\xA4\xBA\xA4\x4F",  // 42 內力
    "\xA4\xBA\xA4\x4F\xA4\x57\xAD\xAD",  // 43 內力上限
    "\xA6\x42\xA7\xDC",  // 44 冰抗
    "\xA4\xF5\xA7\xDC",  // 45 火抗
    "\xAC\x72\xA7\xDC",  // 46 毒抗
    "\xB9\x70\xA7\xDC",  // 47 雷抗
    "\xAD\x40\xA4\x5B:",  // 48 耐久:
    "\xA8\xBE\xBF\x6D",  // 49 防禦
    "\xB0\x7B\xC1\xD7",  // 50 閃避
    "\xBC\xC6\xB6\x71",  // 51 數量
    "\xB8\xD1\xB0\xA3:",  // 52 解除:
    "\xA9\x77\xA8\xAD",  // 53 定身
    "\xA6\x42\xAD\xE1",  // 54 冰凍
    "\xA4\xA4\xAC\x72",  // 55 中毒
    "\xA8\x60\xBF\x4E",  // 56 灼燒
    "\xB3\xC2\xB7\xF4",  // 57 麻痺
    "\xC5\xE9\xA4\x4F\xA1\x47",  // 58 體力：
    "\xA7\xD6\xB1\xB6\xC4\xE6",  // 59 快捷欄
    "\xA8\x53\xA6\xB3\xAA\x6B\xB3\x4E",  // 60 沒有法術
    "\xBC\x43",  // 61 劍
    "\xBA\x6A",  // 62 槍
    "\xA4\x7D",  // 63 弓
    "\xC0\x59\xB9\xA2",  // 64 頭飾
    "\xBE\x63\xA4\x6C",  // 65 鞋子
    "\xF1\x5A\xA5\xD2",  // 66 鎧甲
    "\xBD\x62\xA5\xDA",  // 67 箭矢
    "\xA7\xDE\xAF\xE0\xC2\x49\xBC\xC6",  // 68 技能點數
    "\xA4\xBA\xA4\x4F\xAE\xF8\xAF\xD3",  // 69 內力消耗
    "",  // 70
    "",  // 71
    "",  // 72
    "\xA8\x53\xA6\xB3\xAA\xC5\xB6\xA1\xA9\xF1\xB8\x6D\xAA\xAB\xAB\x7E",  // 73 沒有空間放置物品
};
// clang-format on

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
