// The play screen's bars and panels in \ini\ui and their pictures drawn by code: the bottom bar,
// the player's column, the talk dialog with two portraits, the option and state panels, the
// skill icons and their descriptions, and the little faces (the town's Talk.txt: talks.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/controls.h"
#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

struct Rgb {
  int r, g, b;
};

uint16_t To565(Rgb c) {
  auto k = [](int v) { return std::clamp(v, 0, 255); };
  return static_cast<uint16_t>((k(c.r) & 0xF8) << 8 | (k(c.g) & 0xFC) << 3 | k(c.b) >> 3);
}

std::string Rpc(int w, int h, const std::vector<std::vector<writers::RpcPixel>>& frames) {
  writers::RpcFile f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  for (const auto& px : frames) f.frames.push_back(writers::RpcFrame(w, h, px));
  return writers::BuildRpc(f);
}

// A panel w x h: a bronze rim, a dark line inside it, a face of slate blue growing darker
// downwards (alpha 0..31 of the face).
std::vector<writers::RpcPixel> PanelPixels(int w, int h, int alpha) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      writers::RpcPixel& p = px[static_cast<size_t>(y * w + x)];
      if (edge < 2) {
        p = {31, To565({200, 150, 80})};
      } else if (edge == 2) {
        p = {31, To565({50, 36, 18})};
      } else {
        const int shade = 90 - 50 * y / std::max(1, h - 1);
        p = {static_cast<uint8_t>(alpha), To565({shade / 2, shade * 2 / 3, shade})};
      }
    }
  return px;
}

// The bottom bar's picture: a dark stone band with a bronze top edge and sunken wells where the
// weapon boxes, the magic box and the quick slots sit.
// A well at (x, y), size pixels square inside its rim.
struct Well {
  int x, y, size;
};
std::string BarPicture(int w, int h, const std::vector<Well>& wells) {
  std::vector<writers::RpcPixel> px = PanelPixels(w, h, 31);
  for (auto [wx, wy, well] : wells)
    for (int y = wy - 1; y < wy + well + 1; ++y)
      for (int x = wx - 1; x < wx + well + 1; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const bool rim = x == wx - 1 || y == wy - 1 || x == wx + well || y == wy + well;
        px[static_cast<size_t>(y * w + x)] = {31, rim ? To565({120, 96, 60}) : To565({12, 14, 22})};
      }
  return Rpc(w, h, {px});
}

// A meter bar w x h in one colour, lighter along its middle (an MPC image of 8 shades).
std::string MeterBar(int w, int h, Rgb c) {
  writers::MpcFile m;
  m.width = static_cast<uint32_t>(w);
  m.height = static_cast<uint32_t>(h);
  for (int i = 0; i < 8; ++i) {
    const double k = 0.45 + 0.08 * i;
    m.palette.push_back({static_cast<uint8_t>(std::min(255.0, c.r * k + 20 * i)),
                         static_cast<uint8_t>(std::min(255.0, c.g * k + 20 * i)),
                         static_cast<uint8_t>(std::min(255.0, c.b * k + 20 * i))});
  }
  std::vector<int> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = std::abs(y - (h - 1) / 2.0) / std::max(1.0, h / 2.0);
      px[static_cast<size_t>(y * w + x)] = std::clamp(static_cast<int>(7 - 7 * t), 0, 7);
    }
  m.frames = {writers::ByteRunFrame(w, h, px)};
  return writers::BuildMpc(m);
}

// A face of size x size: skin disc, hair cap, two eyes and a mouth, over a tinted back; as an RPC
// portrait (alpha 31) or an MPC little face.
struct Face {
  Rgb back, hair, cloth;
};
Rgb FacePixel(const Face& f, int size, int x, int y) {
  const double cx = size / 2.0, cy = size * 0.45, r = size * 0.3;
  const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
  if (y > size * 0.78 && std::abs(dx) < size * 0.42) return f.cloth;
  if (d < r) {
    if (dy < -r * 0.35) return f.hair;
    const double ex = r * 0.38, ey = -r * 0.05;
    if (std::hypot(std::abs(dx) - ex, dy - ey) < r * 0.12) return {20, 20, 30};
    if (std::abs(dx) < r * 0.35 && std::abs(dy - r * 0.45) < r * 0.06) return {150, 50, 50};
    return {236, 196, 160};
  }
  if (d < r * 1.12 && dy < 0) return f.hair;
  return f.back;
}
std::string PortraitRpc(const Face& f, int size) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) px[static_cast<size_t>(y * size + x)] = {31, To565(FacePixel(f, size, x, y))};
  return Rpc(size, size, {px});
}
std::string FaceMpc(const Face& f, int size) {
  writers::MpcFile m;
  m.width = m.height = static_cast<uint32_t>(size);
  std::vector<int> px(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgb c = FacePixel(f, size, x, y);
      int index = -1;
      for (size_t i = 0; i < m.palette.size(); ++i)
        if (m.palette[i].r == c.r && m.palette[i].g == c.g && m.palette[i].b == c.b) index = static_cast<int>(i);
      if (index < 0) {
        index = static_cast<int>(m.palette.size());
        m.palette.push_back({static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
      }
      px[static_cast<size_t>(y * size + x)] = index;
    }
  m.frames = {writers::ByteRunFrame(size, size, px)};
  return writers::BuildMpc(m);
}

// The dialog's four frame corners, 16 x 16 each: a bronze L in the corner's direction.
std::string CornerPicture() {
  constexpr int n = 16;
  std::vector<std::vector<writers::RpcPixel>> frames;
  for (int k = 0; k < 4; ++k) {
    std::vector<writers::RpcPixel> px(n * n);
    const bool right = k == 1 || k == 2, bottom = k == 2 || k == 3;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int ex = right ? n - 1 - x : x, ey = bottom ? n - 1 - y : y;
        if (ex < 4 || ey < 4) px[static_cast<size_t>(y * n + x)] = {31, To565({230, 180, 90})};
      }
    frames.push_back(px);
  }
  return Rpc(n, n, frames);
}

// A skill icon, 32 x 32: a coloured disc with a mark of the skill's number of rays.
std::string SkillIcon(int i) {
  constexpr int n = 32;
  const Rgb colours[10] = {{200, 60, 60},  {60, 160, 220}, {220, 180, 60}, {90, 200, 90},  {180, 90, 200},
                           {220, 120, 40}, {120, 120, 220}, {240, 220, 120}, {60, 200, 180}, {200, 200, 200}};
  std::vector<writers::RpcPixel> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = x - 15.5, dy = y - 15.5, d = std::hypot(dx, dy);
      if (d > 15) continue;
      const double a = std::atan2(dy, dx) * (i + 3) / 2;
      const bool ray = d < 11 && std::abs(std::sin(a)) < 0.25;
      px[static_cast<size_t>(y * n + x)] = {31, ray ? To565({250, 250, 240}) : To565(colours[i])};
    }
  return Rpc(n, n, {px});
}

bool Bytes(const sample::Context& ctx, const std::string& name, const std::string& bytes) {
  return ctx.WriteFile(name, bytes.data(), bytes.size());
}

const Face kHero{{40, 60, 110}, {40, 30, 20}, {50, 90, 170}};
const Face kElder{{90, 70, 50}, {230, 230, 230}, {130, 90, 50}};
const Face kGrocer{{60, 90, 60}, {120, 60, 20}, {170, 140, 60}};
const Face kDoctor{{70, 70, 90}, {30, 30, 30}, {220, 220, 220}};
const Face kSoldier{{90, 60, 50}, {190, 40, 30}, {80, 50, 40}};  // the barracks' spearman, red-haired
// The little faces by number (LittleFace.ini), 0 to 5: the pony's (horses.cpp), the elder's,
// the grocer's, the doctor's, the barracks' spearman's and the hero's.
constexpr int kLittleFaces = 6;

// The bottom bar's layout: weapon boxes at the left, the meters, the magic box, the quick slots,
// and the four buttons at the right in two rows.
constexpr int kBarWidth = 800, kBarHeight = 80, kWell = 30;
// The talk box all but hides what walks behind it, so that its words stay readable over anything.
constexpr int kTalkBoxAlpha = 29;
// The weapon boxes are wider: the bow's shows the arrow count from 20 pixels in, two digits of
// the 8-pixel-wide bitmap font for the 50 arrows the hero holds at most.
constexpr int kWeaponWell = 38;
constexpr int kWeaponX[3] = {6, 46, 86}, kWeaponY = 20;
constexpr int kMagicX = 300, kQuickX = 340, kQuickStep = 32, kRowY = 24;

// The option panel's words: the two sliders' names at their left, each yes/no pair's name at its
// row's left and "on" and "off" beside its two boxes.
const std::vector<sample::PanelWords> kOptionWords = {
    {"\xAD\xB5\xBC\xD6", 60, 40},                   // 音樂
    {"\xAD\xB5\xAE\xC4", 60, 80},                   // 音效
    {"\xA4\x48\xAA\xAB\xA6\x57\xB5\x50", 24, 130},  // 人物名牌
    {"\xAF\x53\xAE\xC4", 24, 166},                  // 特效
    {"\xB6\xCB\xAE\x60\xBC\xC6\xAD\xC8", 24, 202},  // 傷害數值
    {"\xB6\x7D", 200, 130},                         // 開
    {"\xC3\xF6", 280, 130},                         // 關
    {"\xB6\x7D", 200, 166},                         // 開
    {"\xC3\xF6", 280, 166},                         // 關
    {"\xB6\x7D", 200, 202},                         // 開
    {"\xC3\xF6", 280, 202},                         // 關
};

// The state panel's words: the money's and each value's name at the left of its label.
constexpr int kStateNameWidth = 36;
const std::vector<sample::PanelWords> kStateWords = {
    {"\xAA\xF7\xBF\xFA", 130, 20},   // 金錢
    {"\xA7\xDE\xAF\xE0", 130, 44},   // 技能
    {"\xB5\xA5\xAF\xC5", 130, 62},   // 等級
    {"\xB8\x67\xC5\xE7", 130, 80},   // 經驗
    {"\xA5\xCD\xA9\x52", 130, 98},   // 生命
    {"\xC5\xE9\xA4\x4F", 130, 116},  // 體力
    {"\xA4\xBA\xA4\x4F", 260, 44},   // 內力, as the equipment screen and the messages name it
    {"\xA7\xF0\xC0\xBB", 260, 62},   // 攻擊
    {"\xA8\xBE\xBF\x6D", 260, 80},   // 防禦
    {"\xB0\x7B\xC1\xD7", 260, 98},   // 閃避, as the equipment screen and the messages name it
};

std::vector<writers::RpcPixel> Worded(std::vector<writers::RpcPixel> px, int w, int h, const sample::Lettering& font,
                                      const std::vector<sample::PanelWords>& words) {
  for (const sample::PanelWords& t : words) font.Draw(px, w, h, t.x, t.y, t.text, 250, 236, 200);
  return px;
}

// The state panel's portrait lies under its picture (96 pixels square, PORTRAIT.rpc's size): the
// panel has a window there.
constexpr sample::PanelWindow kPortrait = {16, 16, 96, 96};
std::vector<writers::RpcPixel> StatePixels(const sample::Lettering& font) {
  std::vector<writers::RpcPixel> px = Worded(PanelPixels(400, 440, 28), 400, 440, font, kStateWords);
  sample::ClearWindow(px, 400, 440, kPortrait);
  return px;
}

}  // namespace

SAMPLE_STEP(HudPictures, 44) {
  const sample::Lettering font(ctx);
  if (!font.Ok()) return false;
  std::vector<Well> wells;
  for (int x : kWeaponX) wells.push_back({x, kWeaponY, kWeaponWell});
  wells.push_back({kMagicX, kRowY, kWell});
  for (int i = 0; i < 8; ++i) wells.push_back({kQuickX + kQuickStep * i, kRowY, kWell});
  const std::pair<std::string, std::string> files[] = {
      {"\\Gfx\\ui\\bottom\\MainUI.rpc", BarPicture(kBarWidth, kBarHeight, wells)},
      {"\\Gfx\\ui\\bottom\\Weapon.rpc", sample::CheckBoxPicture(kWeaponWell)},
      {"\\Gfx\\ui\\bottom\\Box2.rpc", Rpc(196, 48, {PanelPixels(196, 48, 26)})},
      {"\\Gfx\\ui\\bottom\\Thew.mpc", MeterBar(160, 10, {230, 200, 60})},
      {"\\Gfx\\ui\\bottom\\Exp.mpc", MeterBar(160, 10, {90, 210, 110})},
      {"\\Gfx\\ui\\column\\Frame.rpc", Rpc(190, 64, {PanelPixels(190, 64, 24)})},
      {"\\Gfx\\ui\\column\\Life.mpc", MeterBar(110, 10, {220, 50, 50})},
      {"\\Gfx\\ui\\column\\Mana.mpc", MeterBar(110, 10, {60, 110, 230})},
      {"\\Gfx\\ui\\Dialog\\Window.rpc", Rpc(600, 110, {PanelPixels(600, 110, kTalkBoxAlpha)})},
      {"\\Gfx\\ui\\Dialog\\Corner.rpc", CornerPicture()},
      {"\\Gfx\\ui\\Option\\Back.rpc", Rpc(360, 300, {PanelPixels(360, 300, 28)})},
      {"\\Gfx\\ui\\Option\\Options.rpc",
       Rpc(360, 300, {Worded(PanelPixels(360, 300, 28), 360, 300, font, kOptionWords)})},
      {"\\Gfx\\ui\\state\\Back.rpc", Rpc(400, 440, {StatePixels(font)})},
      {"\\Gfx\\ui\\state\\PORTRAIT.rpc", PortraitRpc(kHero, kPortrait.w)},
      {"\\Gfx\\Portrait\\hero.rpc", PortraitRpc(kHero, 120)},
      {"\\Gfx\\Portrait\\elder.rpc", PortraitRpc(kElder, 120)},
      {"\\Gfx\\Portrait\\grocer.rpc", PortraitRpc(kGrocer, 120)},
      {"\\Gfx\\Portrait\\doctor.rpc", PortraitRpc(kDoctor, 120)},
  };
  for (const auto& [name, bytes] : files)
    if (!Bytes(ctx, name, bytes)) return false;
  // The people's little faces, from 1; the barracks' list shows the spearman's, face 4, at his
  // row's left, and the partner column the same picture once he is hired.
  const Face faces[kLittleFaces] = {{}, kElder, kGrocer, kDoctor, kSoldier, kHero};
  for (int k = 1; k < kLittleFaces; ++k)
    if (!Bytes(ctx, "\\Gfx\\Portrait\\face0" + std::to_string(k) + ".mpc", FaceMpc(faces[k], 48))) return false;
  for (int i = 0; i < 10; ++i)
    if (!Bytes(ctx, "\\Gfx\\Skills\\skill0" + std::to_string(i) + ".rpc", SkillIcon(i))) return false;
  return true;
}

SAMPLE_STEP(HudLayouts, 45) {
  using writers::LayoutIni;
  std::vector<std::pair<std::string, std::string>> files;
  auto add = [&](const std::string& name, const std::string& text) { files.push_back({name, text}); };

  // The bottom bar along the screen's foot.
  const std::string bar = "\\ini\\ui\\bottom\\";
  auto track = [](int x, int y, const char* caption, const char* image) {
    return writers::TrackBtnIni{
        .caption = caption, .rect = {x, y, 96, 28}, .color = "240,230,200", .image = image};
  };
  add(bar + "Window.ini", LayoutIni(writers::WindowIni{.rect = {0, 520, kBarWidth, kBarHeight}}));
  add(bar + "MainUI.ini", LayoutIni(writers::ImageIni{.rect = {0, 0, kBarWidth, kBarHeight},
                                                      .image = "\\Gfx\\ui\\bottom\\MainUI.rpc",
                                                      .style = 1}));
  const char* weapons[3] = {"BtnBow.ini", "BtnSword.ini", "BtnSpear.ini"};
  for (int k = 0; k < 3; ++k)
    add(bar + weapons[k], LayoutIni(writers::CheckBoxIni{.rect = {kWeaponX[k], kWeaponY, kWeaponWell, kWeaponWell},
                                                         .image = "\\Gfx\\ui\\bottom\\Weapon.rpc"}));
  add(bar + "ColThew.ini",
      LayoutIni(writers::MeterIni{.rect = {130, 8, 160, 10}, .image = "\\Gfx\\ui\\bottom\\Thew.mpc"}));
  add(bar + "ExpBar.ini",
      LayoutIni(writers::MeterIni{.rect = {130, 62, 160, 10}, .image = "\\Gfx\\ui\\bottom\\Exp.mpc"}));
  add(bar + "BtnSystem.ini", LayoutIni(track(700, 8, "\xA8\x74\xB2\xCE", "\\Gfx\\ui\\common\\TrackBtn.rpc")));  // 系統
  add(bar + "Box2.ini", LayoutIni(writers::ImageIni{.rect = {kMagicX - 8, -52, 196, 48},
                                                    .image = "\\Gfx\\ui\\bottom\\Box2.rpc",
                                                    .style = 1}));
  add(bar + "LMapBtn.ini", LayoutIni(track(600, 8, "\xA6\x61\xB9\xCF", "\\Gfx\\ui\\common\\ToggleBtn.rpc")));  // 地圖
  add(bar + "ActionBtn.ini", LayoutIni(track(600, 44, "\xB6\x5D\xA8\x42", "\\Gfx\\ui\\common\\ToggleBtn.rpc")));  // 跑步
  add(bar + "InfoBtn.ini", LayoutIni(track(700, 44, "\xB5\xA7\xB0\x4F", "\\Gfx\\ui\\common\\TrackBtn.rpc")));  // 筆記
  for (int i = 0; i < 8; ++i)
    add(bar + "GoodsItem" + std::to_string(i) + ".ini",
        LayoutIni(writers::DragBoxIni{.rect = {kQuickX + kQuickStep * i, kRowY, kWell, kWell}, .style = 8}));
  add(bar + "MagicBox0.ini", LayoutIni(writers::ButtonIni{.rect = {kMagicX, kRowY, kWell, kWell}, .down = 0}));
  for (int j = 1; j < 5; ++j)
    add(bar + "MagicBox" + std::to_string(j) + ".ini",
        LayoutIni(writers::ButtonIni{.rect = {kMagicX + 8 + 46 * (j - 1), -44, kWell, kWell}, .down = 0}));

  // The player's column at the top left: the frame, the face, life and mana.
  const std::string col = "\\ini\\ui\\column\\";
  add(col + "Window.ini", LayoutIni(writers::WindowIni{.rect = {6, 6, 190, 64}}));
  add(col + "ImageFrame.ini", LayoutIni(writers::ImageIni{.rect = {0, 0, 190, 64},
                                                          .image = "\\Gfx\\ui\\column\\Frame.rpc",
                                                          .style = 1}));
  add(col + "ColLife.ini",
      LayoutIni(writers::MeterIni{.rect = {68, 16, 110, 10}, .image = "\\Gfx\\ui\\column\\Life.mpc"}));
  add(col + "ColMana.ini",
      LayoutIni(writers::MeterIni{.rect = {68, 38, 110, 10}, .image = "\\Gfx\\ui\\column\\Mana.mpc"}));
  add(col + "PlayerFace.ini", LayoutIni(writers::ImageIni{.rect = {8, 8, 48, 48}}));

  // The talk box above the bar, the portraits at its two ends.
  const std::string dlg = "\\ini\\ui\\Dialog\\";
  add(dlg + "Window.ini", LayoutIni(writers::ImageIni{.rect = {100, 404, 600, 110},
                                                      .image = "\\Gfx\\ui\\Dialog\\Window.rpc",
                                                      .style = 1}));
  writers::IniText head1;
  head1.Section("Init");
  writers::LayoutKeys(head1, writers::ImageIni{.rect = {4, 284, 120, 120}, .style = 1}).Key("TopOffset", 76);
  add(dlg + "Head1.ini", head1.Text());
  add(dlg + "Head2.ini", LayoutIni(writers::ImageIni{.rect = {676, 284, 120, 120}, .style = 1}));
  writers::IniText border;
  border.Section("Init").Key("Left", -4).Key("Top", -4).Key("Right", 588).Key("Bottom", 98).Key(
      "Image", "\\Gfx\\ui\\Dialog\\Corner.rpc");
  add(dlg + "Boder.ini", border.Text());
  writers::IniText text;
  text.Section("Init").Key("Left", 136).Key("Top", 420).Key("Width", 528).Key("Height", 80);
  add(dlg + "Text.ini", text.Text());

  // The option panel: two sliders, three yes/no pairs, the return button.
  const std::string opt = "\\ini\\ui\\Option\\";
  add(opt + "Window.ini",
      LayoutIni(writers::WindowIni{.rect = {220, 120, 360, 300}, .image = "\\Gfx\\ui\\Option\\Options.rpc"}));
  for (int k = 0; k < 2; ++k) {
    writers::ScrollBarIni s{.rect = {140, 40 + 40 * k, 160, 16},
                            .style = 0,
                            .min = 0,
                            .max = 101,
                            .position = 100,
                            .slideEnd = 144,
                            .slideBtn = "Slide.ini",
                            .image = "\\Gfx\\ui\\common\\SliderTrack.rpc"};
    add(opt + (k == 0 ? "SBMusic.ini" : "SBSound.ini"), writers::LayoutIni(s));
  }
  add(opt + "Slide.ini",
      LayoutIni(writers::ButtonIni{.rect = {0, 0, 16, 16}, .image = "\\Gfx\\ui\\common\\ScrollSlide.rpc"}));
  const char* pairs[3] = {"ShowBoard", "ShowEffects", "ShowAttack"};
  for (int k = 0; k < 3; ++k)
    for (int yes = 0; yes < 2; ++yes)
      add(opt + pairs[k] + (yes == 0 ? "Y.ini" : "N.ini"),
          LayoutIni(writers::CheckBoxIni{.rect = {yes == 0 ? 180 : 260, 130 + 36 * k, 16, 16},
                                         .image = "\\Gfx\\ui\\common\\CheckBox.rpc"}));
  add(opt + "BTReturn.ini",
      LayoutIni(track(132, 252, "\xAA\xF0\xA6\x5E", "\\Gfx\\ui\\common\\TrackBtn.rpc")));  // 返回
  add(opt + "TitleImg.ini", LayoutIni(writers::ImageIni{.rect = {0, 0, 0, 0}}));

  // The state panel: the portrait, ten skills in two rows, twelve magics, the values.
  const std::string st = "\\ini\\ui\\state\\";
  add(st + "Window.ini",
      LayoutIni(writers::WindowIni{.rect = {200, 40, 400, 440}, .image = "\\Gfx\\ui\\state\\Back.rpc"}));
  add(st + "Image.ini",
      LayoutIni(writers::ImageIni{.rect = {kPortrait.x, kPortrait.y, kPortrait.w, kPortrait.h}, .style = 1}));
  for (int i = 0; i < 10; ++i)
    add(st + "SkillsBtn" + std::to_string(i) + ".ini",
        LayoutIni(writers::ButtonIni{.rect = {20 + 74 * (i % 5), 200 + 56 * (i / 5), 32, 32}, .down = 0}));
  for (int j = 0; j < 12; ++j)
    add(st + "MagicBtn" + std::to_string(j) + ".ini",
        LayoutIni(writers::ButtonIni{.rect = {20 + 62 * (j % 6), 320 + 56 * (j / 6), 32, 32}, .down = 0}));
  add(st + "GoldImg.ini", LayoutIni(writers::ImageIni{.rect = {0, 0, 0, 0}}));
  add(st + "Gold.ini",
      LayoutIni(writers::LabelIni{
          .rect = {130 + kStateNameWidth, 20, 120 - kStateNameWidth, 16}, .font = 16, .color = "255,220,90"}));
  add(st + "InfoSkill.ini",
      LayoutIni(writers::IntroIni{.rect = {130, 140, 250, 48}, .font = 16, .color = "230,230,230"}));
  const char* labels[9] = {
      "T\xBC\xBC\xC4\xDC.ini",  // T技能
      "T\xB5\xC8\xBC\xB6.ini",  // T等级
      "T\xBE\xAD\xD1\xE9.ini",  // T经验
      "T\xC9\xFA\xC3\xFC.ini",  // T生命
      "T\xCC\xE5\xC1\xA6.ini",  // T体力
      "T\xC9\xB1\xC6\xF8.ini",  // T杀气
      "T\xB9\xA5\xBB\xF7.ini",  // T攻击
      "T\xB7\xC0\xD3\xF9.ini",  // T防御
      "T\xCB\xD9\xB6\xC8.ini",  // T速度
  };
  for (int k = 0; k < 9; ++k)
    add(st + labels[k], LayoutIni(writers::LabelIni{.rect = {130 + 130 * (k / 5) + kStateNameWidth, 44 + 18 * (k % 5),
                                                             120 - kStateNameWidth, 16},
                                                    .font = 12,
                                                    .color = "240,240,220"}));

  for (const auto& [name, t] : files)
    if (!ctx.WriteText(name, t)) return false;
  return true;
}

SAMPLE_STEP(HudSettings, 46) {
  // The skills' icons and descriptions.
  writers::IniText state;
  const char* intros[10] = {
      "\xBC\x43\xAA\x6B",  // 劍法
      "\xBA\x6A\xAA\x6B",  // 槍法
      "\xBD\x62\xAA\x6B",  // 箭法
      "\xAE\xDA\xB0\xF2",  // 根基
      "\xA4\xBA\xA5\x5C",  // 內功
      "\xA8\xAD\xAA\x6B",  // 身法
      "\xC5\xE9\xAE\xE6",  // 體格
      "\xB0\xD3\xB9\x44",  // 商道
      "\xC2\xE5\xB3\x4E",  // 醫術
      "\xB9\xA5\xB0\xA8",  // 馴馬
  };
  for (int i = 0; i < 10; ++i) {
    char section[16];
    std::snprintf(section, sizeof(section), "Name%03d", i);
    state.Section(section).Key("Image", "skill0" + std::to_string(i) + ".rpc").Key("Intro", intros[i]);
  }
  // The little faces by number.
  writers::IniText faces;
  faces.Section("NameList");
  for (int k = 0; k < kLittleFaces; ++k) {
    char key[8];
    std::snprintf(key, sizeof(key), "%04d", k);
    faces.Key(key, "face0" + std::to_string(k) + ".mpc");
  }
  return ctx.WriteText("\\ini\\State\\state.ini", state.Text()) &&
         ctx.WriteText("\\ini\\LittleFace.ini", faces.Text());
}
