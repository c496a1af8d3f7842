// The panel tab bar along the top of the panels, the game menu, and the save and load screen with
// its eight slot rows and the screenshot preview, in \ini\ui; the mount button's two pictures.
#include <string>
#include <utility>
#include <vector>

#include "tools/sample/controls.h"
#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/layout_writer.h"

namespace {

// The save and load screen's two buttons and their words.
constexpr int kLoadBtnX = 40, kLoadBtnY = 340, kSaveBtnX = 40, kSaveBtnY = 380;
constexpr const char* kLoadWord = "\xC5\xAA\xC0\xC9";  // 讀檔
constexpr const char* kSaveWord = "\xA6\x73\xC0\xC9";  // 存檔

writers::TrackBtnIni Button(int left, int top, const char* caption) {
  return {.caption = caption,
          .rect = {left, top, 96, 28},
          .color = "240,230,200",
          .image = "\\Gfx\\ui\\common\\TrackBtn.rpc"};
}

// A tab of the bar, its picture naming the screen it opens.
writers::CheckBtnIni Tab(int left, const char* picture) {
  return {.rect = {left, 4, 72, 24}, .image = std::string("\\Gfx\\ui\\system\\") + picture, .ctrlStyle = 1};
}

}  // namespace

SAMPLE_STEP(SystemPictures, 47) {
  const sample::Lettering font(ctx);
  if (!font.Ok()) return false;
  const std::pair<const char*, std::string> files[] = {
      {"\\Gfx\\ui\\system\\Equip.rpc", sample::CheckButtonPicture(72, 24, font, "\xB8\xCB\xB3\xC6")},   // 裝備
      {"\\Gfx\\ui\\system\\Attrib.rpc", sample::CheckButtonPicture(72, 24, font, "\xC4\xDD\xA9\xCA")},  // 屬性
      {"\\Gfx\\ui\\system\\System.rpc", sample::CheckButtonPicture(72, 24, font, "\xA8\x74\xB2\xCE")},  // 系統
      // The mount button's two pictures, each with its word: the button shows one or the other.
      {"\\Gfx\\ui\\system\\HorseUp.rpc", sample::TrackButtonPicture(56, 28, font, "\xA4\x57\xB0\xA8")},    // 上馬
      {"\\Gfx\\ui\\system\\HorseDown.rpc", sample::TrackButtonPicture(56, 28, font, "\xA4\x55\xB0\xA8")},  // 下馬
      {"\\Gfx\\ui\\system\\Restore.rpc", sample::TrackButtonPicture(80, 28)},
      {"\\Gfx\\ui\\SaveLoad\\LoadOff.rpc", sample::DisabledButtonPicture(96, 28, font, kLoadWord)},
      {"\\Gfx\\ui\\SaveLoad\\SaveOff.rpc", sample::DisabledButtonPicture(96, 28, font, kSaveWord)},
  };
  for (const auto& [name, bytes] : files)
    if (!ctx.WriteFile(name, bytes.data(), bytes.size())) return false;
  return true;
}

SAMPLE_STEP(SystemLayouts, 48) {
  using writers::LayoutIni;
  std::vector<std::pair<std::string, std::string>> files;
  auto add = [&](const std::string& name, const std::string& text) { files.push_back({name, text}); };

  // The tab bar: Equip, Attrib and System up to the middle, the mount button and Restore at the
  // right. The equipment and goods screens keep their own tabs in the same strip (x 24 to 176 of
  // each half, the goods screen's to 656), so the bar's buttons use only what those leave free.
  const std::string bar = "\\ini\\ui\\system\\";
  add(bar + "Window.ini", LayoutIni(writers::WindowIni{.rect = {0, 0, 800, 36}}));
  add(bar + "Equip.ini", LayoutIni(Tab(184, "Equip.rpc")));
  add(bar + "Attrib.ini", LayoutIni(Tab(256, "Attrib.rpc")));
  add(bar + "System.ini", LayoutIni(Tab(328, "System.rpc")));
  add(bar + "HorseUp.ini", LayoutIni(writers::TrackBtnIni{.rect = {660, 2, 56, 28},
                                                          .image = "\\Gfx\\ui\\system\\HorseUp.rpc"}));
  add(bar + "HorseDown.ini", LayoutIni(writers::TrackBtnIni{.rect = {660, 2, 56, 28},
                                                            .image = "\\Gfx\\ui\\system\\HorseDown.rpc"}));
  writers::TrackBtnIni restore = Button(720, 2, "\xAA\xF0\xA6\x5E");  // 返回
  restore.rect.width = 80;
  restore.image = "\\Gfx\\ui\\system\\Restore.rpc";
  add(bar + "Restore.ini", LayoutIni(restore));

  // The game menu: five buttons down the middle of the panel.
  const std::string sys = "\\ini\\ui\\sys\\";
  add(sys + "Window.ini",
      LayoutIni(writers::WindowIni{.rect = {220, 120, 360, 300}, .image = "\\Gfx\\ui\\Option\\Back.rpc"}));
  const std::pair<const char*, const char*> menu[] = {
      {"NewGame.ini", "\xB7\x73\xB9\x43\xC0\xB8"},  // 新遊戲
      {"Load.ini", "\xC5\xAA\xC0\xC9"},             // 讀檔
      {"Save.ini", "\xA6\x73\xC0\xC9"},             // 存檔
      {"Option.ini", "\xBF\xEF\xB6\xB5"},           // 選項
      {"Quit.ini", "\xC2\xF7\xB6\x7D"},             // 離開
  };
  for (int k = 0; k < 5; ++k) add(sys + menu[k].first, LayoutIni(Button(132, 40 + 48 * k, menu[k].second)));
  add(sys + "TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {0, 0, 0, 0}}));

  // The save and load screen: the slot rows at the left, the preview at the right with the
  // slot's time below it, the buttons under the rows.
  const std::string sl = "\\ini\\ui\\SaveLoad\\";
  add(sl + "Window.ini", LayoutIni(writers::WindowIni{.rect = {0, 0, 800, 600}}));
  writers::TextListIni list{
      .rect = {40, 80, 200, 8 * 28}, .color = "230,230,230", .selColor = "255,220,90", .itemHeight = 28};
  for (int r = 0; r < 8; ++r)
    list.items.push_back(std::string("\xA6\x73\xC0\xC9 ") + static_cast<char>('0' + r));  // 存檔 n
  add(sl + "ListBox.ini", writers::LayoutIni(list));
  add(sl + "LoadBtn.ini", LayoutIni(Button(kLoadBtnX, kLoadBtnY, kLoadWord)));
  add(sl + "SaveBtn.ini", LayoutIni(Button(kSaveBtnX, kSaveBtnY, kSaveWord)));
  add(sl + "ExitBtn.ini", LayoutIni(Button(40, 420, "\xAA\xF0\xA6\x5E")));  // 返回
  add(sl + "ImageDlg.ini", LayoutIni(writers::BitmapIni{.rect = {300, 80, 467, 348}}));
  add(sl + "Intro.ini", LayoutIni(writers::LabelIni{.rect = {300, 444, 467, 40}, .font = 16, .color = "240,240,220"}));
  // The mode's two pictures lie over the button the mode turns off, drawn after it: the save
  // mode's over the load button, the load mode's over the save button.
  add(sl + "TitleImgS.ini",
      LayoutIni(writers::ImageIni{
          .rect = {kLoadBtnX, kLoadBtnY, 96, 28}, .image = "\\Gfx\\ui\\SaveLoad\\LoadOff.rpc", .style = 1}));
  add(sl + "TitleImgL.ini",
      LayoutIni(writers::ImageIni{
          .rect = {kSaveBtnX, kSaveBtnY, 96, 28}, .image = "\\Gfx\\ui\\SaveLoad\\SaveOff.rpc", .style = 1}));

  for (const auto& [name, t] : files)
    if (!ctx.WriteText(name, t)) return false;
  return true;
}
