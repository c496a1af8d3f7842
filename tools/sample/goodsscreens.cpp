// The goods and equipment screens' layouts in \ini\ui and their pictures drawn by code. The
// equipment screen stands on the left half of the screen, the goods screen on the right; beside
// the shop the equipment takes the goods screen's place. Cells are 28 pixels with a border of 2,
// so that the goods' icons (28 pixels a cell) fill them.
#include <string>
#include <utility>
#include <vector>

#include "tools/sample/controls.h"
#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/layout_writer.h"

namespace {

constexpr int kBox = 28, kBorder = 2, kPitch = kBox + kBorder;

// An item box of columns x rows cells at (left, top) drawn over its grid picture; rows beyond
// the open ones (the board level) are covered by the board.
writers::ItemBoxIni Grid(int left, int top, int columns, int rows, const std::string& image, int itemStyle = 0,
                         int boardLevel = 5, const std::string& board = "") {
  writers::ItemBoxIni b{.rect = {left, top, columns * kPitch + kBorder, rows * kPitch + kBorder},
                        .itemStyle = itemStyle,
                        .widthNum = columns,
                        .heightNum = rows,
                        .borderWidth = kBorder,
                        .boardLeft = 0,
                        .boardTop = (rows - 5) * kPitch,
                        .boxWidth = kBox,
                        .boxHeight = kBox,
                        .boardLevel = boardLevel,
                        .image = image,
                        .board = board};
  return b;
}

// A tab, its picture naming what it shows (\Gfx\ui\common\Tab<name>.rpc: Human, Horse, Equip).
writers::CheckBtnIni Tab(int left, const char* name) {
  return {.rect = {left, 12, 72, 24}, .image = std::string("\\Gfx\\ui\\common\\Tab") + name + ".rpc", .ctrlStyle = 1};
}

std::string WindowWithBeside(const writers::WindowIni& w, int left1, int top1) {
  writers::IniText ini;
  ini.Section("Init");
  writers::LayoutKeys(ini, w);
  ini.Key("Left1", left1).Key("Top1", top1);
  return ini.Text();
}

}  // namespace

SAMPLE_STEP(GoodsScreenPictures, 44) {
  const sample::Lettering font(ctx);
  if (!font.Ok()) return false;
  // The equipment screen's values down its right, each named at its left.
  const std::vector<sample::PanelWords> values = {
      {"\xA5\xCD\xA9\x52", 254, 64},   // 生命
      {"\xC5\xE9\xA4\x4F", 254, 92},   // 體力
      {"\xA4\xBA\xA4\x4F", 254, 120},  // 內力
      {"\xA7\xF0\xC0\xBB", 254, 148},  // 攻擊
      {"\xA8\xBE\xBF\x6D", 254, 176},  // 防禦
      {"\xB0\x7B\xC1\xD7", 254, 204},  // 閃避
  };
  const std::pair<const char*, std::string> files[] = {
      // The tabs of the goods and equipment screens and of the horse's screen.
      {"\\Gfx\\ui\\common\\TabHuman.rpc", sample::CheckButtonPicture(72, 24, font, "\xA4\x48\xAA\xAB")},  // 人物
      {"\\Gfx\\ui\\common\\TabHorse.rpc", sample::CheckButtonPicture(72, 24, font, "\xB0\xA8\xA4\xC7")},  // 馬匹
      {"\\Gfx\\ui\\common\\TabEquip.rpc", sample::CheckButtonPicture(72, 24, font, "\xB8\xCB\xB3\xC6")},  // 裝備
      {"\\Gfx\\ui\\GOODS\\Back.rpc", sample::PanelPicture(400, 600)},
      {"\\Gfx\\ui\\GOODS\\Bag.rpc", sample::ItemGridPicture(6, 8, kBox, kBorder)},
      {"\\Gfx\\ui\\GOODS\\BagBoard.rpc", sample::BoardPicture(6, kBox, kBorder)},
      {"\\Gfx\\ui\\GOODS\\HorseBag.rpc", sample::ItemGridPicture(4, 5, kBox, kBorder)},
      {"\\Gfx\\ui\\GOODS\\HorseBoard.rpc", sample::BoardPicture(4, kBox, kBorder)},
      {"\\Gfx\\ui\\GOODS\\Links.rpc", sample::ItemGridPicture(8, 1, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Back.rpc", sample::PanelPicture(400, 600, font, values)},
      {"\\Gfx\\ui\\Equip\\Long.rpc", sample::ItemGridPicture(1, 3, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Wide.rpc", sample::ItemGridPicture(2, 1, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Square.rpc", sample::ItemGridPicture(2, 2, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Body.rpc", sample::ItemGridPicture(2, 3, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Quiver.rpc", sample::ItemGridPicture(1, 2, kBox, kBorder)},
      {"\\Gfx\\ui\\Equip\\Throw.rpc", sample::SlotPicture(48)},
  };
  for (const auto& [name, bytes] : files)
    if (!ctx.WriteFile(name, bytes.data(), bytes.size())) return false;
  return true;
}

SAMPLE_STEP(GoodsScreenLayouts, 45) {
  using writers::LayoutIni;
  const char* const g = "\\Gfx\\ui\\GOODS\\";
  const char* const e = "\\Gfx\\ui\\Equip\\";
  std::vector<std::pair<std::string, std::string>> files = {
      // The goods screen: three tabs, the bag (its last rows behind the board until the skills
      // open them) and the horse's bag in the same place, the quick slots along the bottom.
      {"\\ini\\ui\\GOODS\\Window.ini",
       LayoutIni(writers::WindowIni{.rect = {400, 0, 400, 600}, .image = std::string(g) + "Back.rpc"})},
      {"\\ini\\ui\\GOODS\\Human.ini", LayoutIni(Tab(24, "Human"))},
      {"\\ini\\ui\\GOODS\\Horse.ini", LayoutIni(Tab(104, "Horse"))},
      {"\\ini\\ui\\GOODS\\EquipBtn.ini", LayoutIni(Tab(184, "Equip"))},
      {"\\ini\\ui\\GOODS\\GoodsBox.ini",
       LayoutIni(Grid(24, 52, 6, 8, std::string(g) + "Bag.rpc", 0, 2, std::string(g) + "BagBoard.rpc"))},
      {"\\ini\\ui\\GOODS\\GoodsBox1.ini",
       LayoutIni(Grid(24, 52, 4, 5, std::string(g) + "HorseBag.rpc", 0, 1, std::string(g) + "HorseBoard.rpc"))},
      {"\\ini\\ui\\GOODS\\linkImg.ini",
       LayoutIni(writers::ImageIni{.rect = {24, 320, 8 * kPitch + kBorder, kPitch + kBorder},
                                   .image = std::string(g) + "Links.rpc",
                                   .style = 1})},
      // The equipment screen: a weapon column, the arrows beside it, the body's pieces, the values
      // down the right and the throwing well at the bottom. Beside the shop it moves right.
      {"\\ini\\ui\\Equip\\Window.ini",
       WindowWithBeside(writers::WindowIni{.rect = {0, 0, 400, 600}, .image = std::string(e) + "Back.rpc"}, 400, 0)},
      {"\\ini\\ui\\Equip\\Human.ini", LayoutIni(Tab(24, "Human"))},
      {"\\ini\\ui\\Equip\\Horse.ini", LayoutIni(Tab(104, "Horse"))},
      {"\\ini\\ui\\Equip\\ThrowBox.ini",
       LayoutIni(writers::DragBoxIni{.rect = {24, 520, 48, 48}, .dlgType = 1, .image = std::string(e) + "Throw.rpc"})},
  };
  struct Piece {
    int left, top, columns, rows;
    const char* image;
  };
  // Item styles 1 to 7: sword, spear, bow, headband, boots, armour, arrows.
  const Piece pieces[7] = {{24, 60, 1, 3, "Long.rpc"},   {64, 60, 1, 3, "Long.rpc"},     {104, 60, 1, 3, "Long.rpc"},
                           {184, 60, 2, 1, "Wide.rpc"},  {184, 206, 2, 2, "Square.rpc"}, {184, 100, 2, 3, "Body.rpc"},
                           {144, 60, 1, 2, "Quiver.rpc"}};
  for (int i = 0; i < 7; ++i) {
    const Piece& p = pieces[i];
    files.emplace_back("\\ini\\ui\\Equip\\Item" + std::to_string(i) + ".ini",
                       LayoutIni(Grid(p.left, p.top, p.columns, p.rows, std::string(e) + p.image, i + 1)));
  }
  for (int i = 0; i < 6; ++i)
    files.emplace_back(
        "\\ini\\ui\\Equip\\Info" + std::to_string(i) + ".ini",
        LayoutIni(writers::LabelIni{.rect = {290, 64 + 28 * i, 90, 16}, .font = 16, .color = "255,240,200"}));
  for (int i = 0; i < 8; ++i)
    files.emplace_back("\\ini\\ui\\GOODS\\LinkItem" + std::to_string(i) + ".ini",
                       LayoutIni(writers::DragBoxIni{
                           .rect = {24 + kBorder + kPitch * i, 320 + kBorder, kBox, kBox}, .style = 9, .dlgType = 1}));
  for (const auto& [name, text] : files)
    if (!ctx.WriteText(name, text)) return false;
  return true;
}
