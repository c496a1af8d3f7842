// The shops' layouts in \ini\ui, their pictures drawn by code, and the files the town's shops
// open: the grocer's goods (\ini\Buy\grocer.ini), the stable's horses
// (\ini\HorseBuySell\stable.ini), the barracks' soldiers (\ini\SoldierBuySell\barracks.ini, with
// Level.ini, whom the player may hire, and the soldier's template \ini\npc\spearman.ini), and
// the partner column of the play screen.
#include <string>
#include <utility>
#include <vector>

#include "tools/sample/controls.h"
#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/npc_writer.h"

namespace {

constexpr int kBox = 28, kBorder = 2, kPitch = kBox + kBorder;
const std::string kCommon = "\\Gfx\\ui\\common\\";
// A row of the partner column: the face slot at its left, the life meter beside it.
constexpr int kRowWidth = 120, kRowHeight = 56;
constexpr writers::LayoutRect kFaceSlot = {4, 4, 48, 48}, kRowMeter = {54, 23, 62, 10};
const std::string kRow = "\\Gfx\\ui\\PartnerColumn\\Row.rpc";
// The smithy's two numbers: the smelting's price and the player's money.
constexpr int kMixGoldX = 260, kMixGoldY = 480, kSmeltGoldX = 170, kSmeltGoldY = 548;
// Where each shop shows the player's money; the panel's picture names it at its left.
constexpr int kShopGoldX = 170, kShopGoldY = 548, kHorseGoldX = 64, kHorseGoldY = 548;
// The barracks covers the whole screen (the panels clear the screen behind it): its list and
// buttons stand in a column kEmployX from its left.
constexpr int kEmployX = 200, kEmployGoldX = kEmployX + 64, kEmployGoldY = 500;
constexpr int kWordGap = 36;  // from a two-character word's left to its number
// A horse's six lines on the horse shop and the horse screen: the name, then five numbers, each
// named at its left in the panel's picture.
constexpr int kInfoX = 24 + kWordGap, kInfoPitch = 28, kShopInfoY = 300, kEquipInfoY = 160;
// The horse screen's three faces in a row, each a button whose picture is the horse's (48 pixels
// square, the pony's size).
constexpr int kHorseFaces = 3, kHorseFaceY = 60, kHorseSize = 48;
constexpr int HorseFaceX(int i) { return 24 + 90 * i; }
constexpr const char* kMoneyWord = "\xAA\xF7\xBF\xFA";  // 金錢

// The horse lines' words: 等級, 經驗, 生命, 防禦 and 價值 (the horse's worth: the stable asks
// all of it, and pays a share of it for a horse it takes back), from the line's top at top.
std::vector<sample::PanelWords> HorseWords(int top) {
  const char* words[5] = {"\xB5\xA5\xAF\xC5", "\xB8\x67\xC5\xE7", "\xA5\xCD\xA9\x52", "\xA8\xBE\xBF\x6D",
                          "\xBB\xF9\xAD\xC8"};
  std::vector<sample::PanelWords> out;
  for (int i = 0; i < 5; ++i) out.push_back({words[i], kInfoX - kWordGap, top + kInfoPitch * (i + 1)});
  return out;
}

writers::ItemBoxIni Grid(int left, int top, int columns, int rows) {
  return writers::ItemBoxIni{.rect = {left, top, columns * kPitch + kBorder, rows * kPitch + kBorder},
                             .widthNum = columns,
                             .heightNum = rows,
                             .borderWidth = kBorder,
                             .boxWidth = kBox,
                             .boxHeight = kBox,
                             .boardLevel = 5,
                             .image = kCommon + "ItemGrid.rpc"};
}

writers::TrackBtnIni Button(int left, int top, const std::string& caption) {
  return {.caption = caption, .rect = {left, top, 96, 28}, .color = "255,240,200", .image = kCommon + "TrackBtn.rpc"};
}

writers::LabelIni Label(int left, int top, int width = 120) {
  return {.rect = {left, top, width, 16}, .font = 16, .color = "255,240,200"};
}

std::string Window(const std::string& picture, int left, int top, int w, int h, const std::string& extra = "") {
  writers::IniText ini;
  ini.Section("Init");
  writers::LayoutKeys(ini, writers::WindowIni{.rect = {left, top, w, h}, .image = picture});
  return ini.Text() + extra;
}

}  // namespace

SAMPLE_STEP(ShopPictures, 44) {
  const sample::Lettering font(ctx);
  if (!font.Ok()) return false;
  const std::pair<const char*, std::string> files[] = {
      {"\\Gfx\\ui\\BuySell\\Back.rpc",
       sample::PanelPicture(400, 600, font, {{kMoneyWord, kShopGoldX - kWordGap, kShopGoldY}})},
      // The smithy's panel names its two numbers at their left: the smelting's price (MixGold)
      // and the player's money (Gold).
      {"\\Gfx\\ui\\Smelt\\Back.rpc",
       sample::PanelPicture(400, 600, font,
                            {{"\xB6\x4F\xA5\xCE", kMixGoldX - 36, kMixGoldY},         // 費用
                             {"\xAA\xF7\xBF\xFA", kSmeltGoldX - 36, kSmeltGoldY}})},  // 金錢
      {"\\Gfx\\ui\\HorseBuySell\\Back.rpc",
       sample::PanelPicture(400, 600, font,
                            [] {
                              std::vector<sample::PanelWords> w = HorseWords(kShopInfoY);
                              w.push_back({kMoneyWord, kHorseGoldX - kWordGap, kHorseGoldY});
                              return w;
                            }())},
      // The horse screen's faces lie under its picture: a window for each face's horse.
      {"\\Gfx\\ui\\HorseEquip\\Back.rpc",
       sample::PanelPicture(400, 600, font, HorseWords(kEquipInfoY),
                            [] {
                              std::vector<sample::PanelWindow> clear;
                              for (int i = 0; i < kHorseFaces; ++i)
                                clear.push_back({HorseFaceX(i), kHorseFaceY, kHorseSize, kHorseSize});
                              return clear;
                            }())},
      {"\\Gfx\\ui\\Employ\\Back.rpc",
       sample::PanelPicture(800, 600, font, {{kMoneyWord, kEmployGoldX - kWordGap, kEmployGoldY}})},
      {"\\Gfx\\ui\\common\\Frame.rpc", sample::SlotPicture(70)},
      {"\\Gfx\\ui\\common\\HorseSlot.rpc", sample::SlotPicture(64)},
      // The row's face slot is left clear: the face shows as the barracks' list shows it.
      {"\\Gfx\\ui\\PartnerColumn\\Row.rpc",
       sample::PanelPicture(kRowWidth, kRowHeight, {kFaceSlot.left, kFaceSlot.top, kFaceSlot.width, kFaceSlot.height})},
  };
  for (const auto& [name, bytes] : files)
    if (!ctx.WriteFile(name, bytes.data(), bytes.size())) return false;
  return true;
}

SAMPLE_STEP(ShopLayouts, 45) {
  using writers::LayoutIni;
  const std::string frame = "SelectBox=\\Gfx\\ui\\common\\Frame.rpc\r\n";
  std::vector<std::pair<std::string, std::string>> files = {
      // The goods shop on the left half; the goods screen stands on the right beside it.
      {"\\ini\\ui\\BuySell\\Window.ini", Window("\\Gfx\\ui\\BuySell\\Back.rpc", 0, 0, 400, 600)},
      {"\\ini\\ui\\BuySell\\RepairBtn.ini", LayoutIni(Button(24, 540, "\xAD\xD7\xB2\x7A"))},  // 修理
      // The money's slots for a coin hold no picture: the panels' pictures name the money.
      {"\\ini\\ui\\BuySell\\GoldImg.ini", LayoutIni(writers::ImageIni{.rect = {140, 544, 24, 24}})},
      {"\\ini\\ui\\BuySell\\Gold.ini", LayoutIni(Label(kShopGoldX, kShopGoldY))},
      {"\\ini\\ui\\BuySell\\GoodsBox.ini", LayoutIni(Grid(24, 52, 6, 8))},
      {"\\ini\\ui\\BuySell\\TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {24, 12, 200, 28}})},
      // The horse shop on the left, the horse screen beside it on the right.
      {"\\ini\\ui\\HorseBuySell\\Window.ini", Window("\\Gfx\\ui\\HorseBuySell\\Back.rpc", 0, 0, 400, 600, frame)},
      {"\\ini\\ui\\HorseBuySell\\GoldImg.ini", LayoutIni(writers::ImageIni{.rect = {24, 544, 24, 24}})},
      {"\\ini\\ui\\HorseBuySell\\Gold.ini", LayoutIni(Label(kHorseGoldX, kHorseGoldY))},
      {"\\ini\\ui\\HorseBuySell\\BuyBtn.ini", LayoutIni(Button(180, 540, "\xB6\x52"))},   // 買
      {"\\ini\\ui\\HorseBuySell\\SellBtn.ini", LayoutIni(Button(284, 540, "\xBD\xE6"))},  // 賣
      {"\\ini\\ui\\HorseBuySell\\TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {24, 12, 200, 28}})},
      {"\\ini\\ui\\HorseBuySell\\ScrollBar.ini",
       LayoutIni(writers::ScrollBarIni{.rect = {340, 60, 16, 160},
                                       .style = 1,
                                       .slideBtn = "\\ini\\ui\\HorseBuySell\\Slide.ini",
                                       .image = kCommon + "ScrollTrack.rpc"})},
      {"\\ini\\ui\\HorseBuySell\\Slide.ini",
       LayoutIni(writers::ButtonIni{.rect = {0, 0, 16, 24}, .image = kCommon + "ScrollSlide.rpc"})},
      {"\\ini\\ui\\HorseEquip\\Window.ini",
       Window("\\Gfx\\ui\\HorseEquip\\Back.rpc", 0, 0, 400, 600, frame + "Left1=400\r\nTop1=0\r\n")},
      {"\\ini\\ui\\HorseEquip\\Human.ini",
       LayoutIni(writers::CheckBtnIni{.rect = {24, 12, 72, 24}, .image = kCommon + "TabHuman.rpc", .ctrlStyle = 1})},
      {"\\ini\\ui\\HorseEquip\\Horse.ini",
       LayoutIni(writers::CheckBtnIni{.rect = {104, 12, 72, 24}, .image = kCommon + "TabHorse.rpc", .ctrlStyle = 1})},
      // The soldier shop, the whole screen: the list of soldiers and its two buttons.
      {"\\ini\\ui\\Employ\\Window.ini", Window("\\Gfx\\ui\\Employ\\Back.rpc", 0, 0, 800, 600)},
      {"\\ini\\ui\\Employ\\ListBox.ini",
       LayoutIni(writers::ListBoxIni{.rect = {kEmployX + 24, 52, 340, 400},
                                     .style = 1,
                                     .lineNumber = 4,
                                     .imageDlg = {"\\ini\\ui\\Employ\\Face0.ini", "\\ini\\ui\\Employ\\Face1.ini",
                                                  "\\ini\\ui\\Employ\\Face2.ini", "\\ini\\ui\\Employ\\Face3.ini"},
                                     .textDlg = {"\\ini\\ui\\Employ\\Text0.ini", "\\ini\\ui\\Employ\\Text1.ini",
                                                 "\\ini\\ui\\Employ\\Text2.ini", "\\ini\\ui\\Employ\\Text3.ini"},
                                     .scrollBarDlg = "\\ini\\ui\\Employ\\ScrollBar.ini"})},
      {"\\ini\\ui\\Employ\\ScrollBar.ini",
       LayoutIni(writers::ScrollBarIni{.rect = {348, 0, 16, 400},
                                       .style = 1,
                                       .slideBtn = "\\ini\\ui\\HorseBuySell\\Slide.ini",
                                       .image = kCommon + "ScrollTrack.rpc"})},
      {"\\ini\\ui\\Employ\\SoldierBuyBtn.ini", LayoutIni(Button(kEmployX + 60, 540, "\xB6\xB1\xA5\xCE"))},  // 雇用
      {"\\ini\\ui\\Employ\\ExitBtn.ini", LayoutIni(Button(kEmployX + 244, 540, "\xC2\xF7\xB6\x7D"))},       // 離開
      {"\\ini\\ui\\Employ\\TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {kEmployX + 24, 12, 200, 28}})},
      {"\\ini\\ui\\Employ\\Gold.ini", LayoutIni(Label(kEmployGoldX, kEmployGoldY))},
      // The smithy: the smelt box, the result's icon and its price.
      {"\\ini\\ui\\Smelt\\Window.ini", Window("\\Gfx\\ui\\Smelt\\Back.rpc", 0, 0, 400, 600)},
      {"\\ini\\ui\\Smelt\\SmeltBtn.ini", LayoutIni(Button(24, 540, "\xBA\xB2\xB7\xD2"))},  // 熔煉
      {"\\ini\\ui\\Smelt\\GoldImg.ini", LayoutIni(writers::ImageIni{.rect = {140, 544, 24, 24}})},
      {"\\ini\\ui\\Smelt\\MixTip.ini",
       LayoutIni(
           writers::ImageIni{.rect = {260, 380, 60, 90}, .image = kCommon + "Slot.rpc", .style = 1, .center = 1})},
      {"\\ini\\ui\\Smelt\\MixGold.ini", LayoutIni(Label(kMixGoldX, kMixGoldY))},
      {"\\ini\\ui\\Smelt\\Gold.ini", LayoutIni(Label(kSmeltGoldX, kSmeltGoldY))},
      {"\\ini\\ui\\Smelt\\TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {24, 12, 200, 28}})},
      {"\\ini\\ui\\Smelt\\GoodsBox.ini", LayoutIni(Grid(24, 52, 6, 4))},
      // The partner column down the screen's left edge; every row is drawn at row 0's place. A row
      // holds a little face (48 pixels, as the character column shows it) and a life meter.
      {"\\ini\\ui\\PartnerColumn\\Window.ini", LayoutIni(writers::WindowIni{.rect = {0, 120, 120, 300}})},
      {"\\ini\\ui\\PartnerColumn\\PartnerBackImg.ini",
       LayoutIni(writers::ImageIni{.rect = {0, 0, kRowWidth, kRowHeight}, .image = kRow, .style = 1})},
      {"\\ini\\ui\\PartnerColumn\\HorseBackImg.ini",
       LayoutIni(writers::ImageIni{.rect = {0, 0, kRowWidth, kRowHeight}, .image = kRow, .style = 1})},
      {"\\ini\\ui\\PartnerColumn\\HorseFace.ini", LayoutIni(writers::ImageIni{.rect = kFaceSlot})},
      {"\\ini\\ui\\PartnerColumn\\HorseColLife.ini",
       LayoutIni(writers::MeterIni{.rect = kRowMeter, .image = kCommon + "Meter.mpc"})},
  };
  for (int i = 0; i < 4; ++i) {
    files.emplace_back("\\ini\\ui\\HorseBuySell\\LinkItem" + std::to_string(i) + ".ini",
                       LayoutIni(writers::ButtonIni{.rect = {24 + 150 * (i % 2), 60 + 110 * (i / 2), 64, 64},
                                                    .image = kCommon + "HorseSlot.rpc"}));
    // A soldier's row of the list: a press anywhere on it chooses him; his face at its left.
    files.emplace_back("\\ini\\ui\\Employ\\Face" + std::to_string(i) + ".ini",
                       LayoutIni(writers::ImageIni{.rect = {0, 100 * i, 332, 96}}));
    files.emplace_back("\\ini\\ui\\Employ\\Text" + std::to_string(i) + ".ini",
                       LayoutIni(writers::IntroIni{.rect = {72, 100 * i + 20, 260, 20}, .color = "255,240,200"}));
    char two[3] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
    files.emplace_back(std::string("\\ini\\ui\\PartnerColumn\\PartnerFace") + two + ".ini",
                       LayoutIni(writers::ImageIni{.rect = kFaceSlot}));
    files.emplace_back(std::string("\\ini\\ui\\PartnerColumn\\ColLife") + two + ".ini",
                       LayoutIni(writers::MeterIni{.rect = kRowMeter, .image = kCommon + "Meter.mpc"}));
  }
  for (int i = 0; i < kHorseFaces; ++i)
    files.emplace_back("\\ini\\ui\\HorseEquip\\HorseFace" + std::to_string(i) + ".ini",
                       LayoutIni(writers::ButtonIni{.rect = {HorseFaceX(i), kHorseFaceY, 64, 64},
                                                    .image = kCommon + "HorseSlot.rpc"}));
  for (int i = 0; i < 6; ++i) {
    files.emplace_back("\\ini\\ui\\HorseBuySell\\Info" + std::to_string(i) + ".ini",
                       LayoutIni(Label(i == 0 ? 24 : kInfoX, kShopInfoY + kInfoPitch * i, 200)));
    files.emplace_back("\\ini\\ui\\HorseEquip\\Info" + std::to_string(i) + ".ini",
                       LayoutIni(Label(i == 0 ? 24 : kInfoX, kEquipInfoY + kInfoPitch * i, 200)));
  }
  for (const auto& [name, text] : files)
    if (!ctx.WriteText(name, text)) return false;
  return true;
}

SAMPLE_STEP(ShopFiles, 53) {
  // The grocer sells potions, scrolls, a sword, boots, and a bow with its arrows for ever, buys
  // and repairs. He asks a fifth of a thing's worth and pays half of that: a new game's 500 buys
  // the bow and its arrows even at their dearest, a rare pair (worth doubled) enchanted three
  // steps (each step adds 200): (2 x 350 + 600) / 5 + (2 x 100 + 600) / 5 = 420.
  writers::IniText grocer;
  grocer.Section("Init")
      .Key("CanSell", 1)
      .Key("CanRepair", 1)
      .Key("AlwaysCanBuy", 1)
      .Key("SellPercent", 10)
      .Key("BuyPercent", 20);
  grocer.Section("NameList")
      .Key("Number", 6)
      .Key("0001", 9)
      .Key("0002", 10)
      .Key("0003", 1)
      .Key("0004", 5)
      .Key("0005", 3)
      .Key("0006", 7);
  // The stable asks the pony's worth, the one money figure its panel shows (400, and a new hero
  // has 500), and takes him back at a fifth of it: 80, and 200 at his top level, whose worth is
  // 1000 (horses.cpp), so a pony never sells for more than he cost. The barracks has a spearman
  // whom a beginner may hire, for nothing: hiring takes no money, and the list shows his face
  // (little face 4, which the partner column shows too) and his words, no price.
  writers::IniText stable;
  stable.Section("Init").Key("SellPercent", 20).Key("BuyPercent", 100);
  stable.Section("NameList").Key("Number", 1).Key("0001", 1);
  writers::IniText barracks;
  barracks.Section("Init").Key("Num", 1);
  barracks.Section("Name000")
      .Key("Name", "\xBA\x6A\xA7\x4C")  // 槍兵
      .Key("Cost", 0)
      .Key("Ini", "spearman.ini")
      .Key("Intro", "\xAB\x69\xB4\xB1\xAA\xBA\xBA\x6A\xA7\x4C")  // 勇敢的槍兵
      .Key("Face", "\\Gfx\\Portrait\\face04.mpc");
  writers::IniText levels;
  levels.Section("Level00").Key("Kind00", "\xBA\x6A\xA7\x4C");  // 槍兵
  const std::string spearman = writers::NpcTemplateIni(writers::NpcRecord("\xBA\x6A\xA7\x4C", 1, 0, 0)  // 槍兵
                                                           .Key("NpcIni", "bandit.ini")
                                                           .Key("FaceIcon", 4)
                                                           .Key("Life", 150)
                                                           .Key("LifeMax", 150)
                                                           .Key("Attack", 15)
                                                           .Key("Defend", 8));
  return ctx.WriteText("\\ini\\Buy\\grocer.ini", grocer.Text()) &&
         ctx.WriteText("\\ini\\HorseBuySell\\stable.ini", stable.Text()) &&
         ctx.WriteText("\\ini\\SoldierBuySell\\barracks.ini", barracks.Text()) &&
         ctx.WriteText("\\ini\\SoldierBuySell\\Level.ini", levels.Text()) &&
         ctx.WriteText("\\ini\\npc\\spearman.ini", spearman);
}
