// The title, exit and start screens: the title picture (a dusk over hills, drawn by code) with its
// five buttons, their gems, underlines, the hover ring and pointer in \ini\ui\title and
// \Gfx\ui\title; the two closing pictures of \Gfx; the start script title.txt; and the new game's
// game.ini and the file list of \ini\GameInit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sample/maps.h"
#include "tools/sample/objects.h"
#include "tools/sample/sample.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/script_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kButtonLeft = 560, kButtonTop = 250, kButtonStep = 56, kButtonW = 176, kButtonH = 36;

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }
uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}
int Mix(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

bool Write(const sample::Context& ctx, const std::string& path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

// The title: a sky from deep violet to orange, a low sun, two ranges of hills and a lake that
// mirrors the sky; the left part stays open for the buttons' column on the right.
std::string TitlePicture() {
  std::vector<uint32_t> px(static_cast<size_t>(kW * kH));
  const int horizon = 400;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double far = 330 + 30 * std::sin(x / 70.0) + 14 * std::sin(x / 23.0);
      const double near = 370 + 22 * std::sin(x / 45.0 + 1.3) + 8 * std::sin(x / 11.0);
      uint32_t c;
      if (y < horizon) {
        const double t = static_cast<double>(y) / horizon;
        c = Rgb(Mix(40, 250, t), Mix(20, 140, t * t), Mix(90, 60, t));
        const double sun = std::hypot(x - 250, y - 320);
        if (sun < 46) c = Rgb(255, 226, 150);
        if (y > far) c = Rgb(Mix(70, 50, t), Mix(40, 30, t), Mix(90, 60, t));
        if (y > near) c = Rgb(26, 18, 34);
      } else {
        const double t = static_cast<double>(y - horizon) / (kH - horizon);
        const int mirror = horizon - (y - horizon) / 2;
        const double m = static_cast<double>(mirror) / horizon;
        const int ripple = (y / 3 + x / 40) % 7 == 0 ? 24 : 0;
        c = Rgb(Mix(Mix(40, 250, m), 20, t) + ripple, Mix(Mix(20, 140, m * m), 16, t) + ripple / 2,
                Mix(Mix(90, 60, m), 60, t) + ripple);
      }
      px[static_cast<size_t>(y * kW + x)] = c;
    }
  // A dark band behind the buttons' column.
  for (int y = kButtonTop - 30; y < kButtonTop + 5 * kButtonStep; ++y)
    for (int x = kButtonLeft - 60; x < kButtonLeft + kButtonW + 30; ++x) {
      uint32_t& c = px[static_cast<size_t>(y * kW + x)];
      c = Rgb(static_cast<int>((c >> 16 & 255) / 3), static_cast<int>((c >> 8 & 255) / 3), static_cast<int>((c & 255) / 3));
    }
  return writers::Bmp24File(kW, kH, px);
}

// A closing picture: a gradient from top to bottom and a disc (moon or sun).
std::string ClosingPicture(uint32_t top, uint32_t bottom, int cx, int cy, int r, uint32_t disc) {
  std::vector<uint32_t> px(static_cast<size_t>(kW * kH));
  auto ch = [](uint32_t c, int s) { return static_cast<int>(c >> s & 255); };
  for (int y = 0; y < kH; ++y) {
    const double t = static_cast<double>(y) / (kH - 1);
    const uint32_t row = Rgb(Mix(ch(top, 16), ch(bottom, 16), t), Mix(ch(top, 8), ch(bottom, 8), t),
                             Mix(ch(top, 0), ch(bottom, 0), t));
    for (int x = 0; x < kW; ++x)
      px[static_cast<size_t>(y * kW + x)] = std::hypot(x - cx, y - cy) < r ? disc : row;
  }
  return writers::Bmp24File(kW, kH, px);
}

std::string Rpc(int w, int h, const std::vector<std::vector<writers::RpcPixel>>& frames, uint32_t interval = 100) {
  writers::RpcFile f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  f.interval = interval;
  for (const auto& px : frames) f.frames.push_back(writers::RpcFrame(w, h, px));
  return writers::BuildRpc(f);
}

// A button's gem: eleven frames, 0 to 9 a glow that swells and fades, 10 the dull gem at rest.
std::string GemPicture() {
  constexpr int n = 20;
  std::vector<std::vector<writers::RpcPixel>> frames;
  for (int k = 0; k <= 10; ++k) {
    const double glow = k == 10 ? 0.0 : 0.5 + 0.5 * std::sin(k * 3.14159265 / 5);
    std::vector<writers::RpcPixel> px(n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int d = std::abs(x - n / 2) + std::abs(y - n / 2);
        if (d > 9) continue;
        const int lift = static_cast<int>(120 * glow) - d * 6;
        px[static_cast<size_t>(y * n + x)] = {31, Rgb565(std::clamp(80 + lift, 0, 255), std::clamp(150 + lift, 0, 255),
                                                         std::clamp(200 + lift / 2, 0, 255))};
      }
    frames.push_back(std::move(px));
  }
  return Rpc(n, n, frames, 80);
}

// The hovered button's underline: a gold bar fading out at both ends.
std::string UnderlinePicture() {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(kButtonW * 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kButtonW; ++x) {
      const int edge = std::min(x, kButtonW - 1 - x);
      px[static_cast<size_t>(y * kButtonW + x)] = {static_cast<uint8_t>(std::min(31, edge)), Rgb565(255, 210, 90)};
    }
  return Rpc(kButtonW, 4, {px});
}

// The ring round the hovered button: a soft gold frame, open inside.
std::string RingPicture(int w, int h) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge < 5) px[static_cast<size_t>(y * w + x)] = {static_cast<uint8_t>(10 + 4 * edge), Rgb565(255, 220, 120)};
    }
  return Rpc(w, h, {px});
}

// The pointer left of the hovered button: a right-pointing arrow head.
std::string PointerPicture() {
  constexpr int n = 24;
  std::vector<writers::RpcPixel> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (x >= 4 && std::abs(y - n / 2) <= (n - x) / 2) px[static_cast<size_t>(y * n + x)] = {31, Rgb565(255, 236, 170)};
  return Rpc(n, n, {px});
}

std::string ButtonFrame(bool lit, bool down) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(kButtonW * kButtonH));
  for (int y = 0; y < kButtonH; ++y)
    for (int x = 0; x < kButtonW; ++x) {
      const int edge = std::min({x, y, kButtonW - 1 - x, kButtonH - 1 - y});
      const int base = down ? 40 : lit ? 90 : 60;
      const int shade = base + 30 * (kButtonH - y) / kButtonH;
      px[static_cast<size_t>(y * kButtonW + x)] =
          edge < 2 ? writers::RpcPixel{31, Rgb565(200, 170, 100)}
                   : writers::RpcPixel{26, Rgb565(shade / 2, shade / 3, shade)};
    }
  return writers::RpcFrame(kButtonW, kButtonH, px);
}

std::string TitleButtonPicture() {
  writers::RpcFile f;
  f.width = kButtonW;
  f.height = kButtonH;
  f.frames = {ButtonFrame(false, false), ButtonFrame(true, false), ButtonFrame(true, true)};
  return writers::BuildRpc(f);
}

}  // namespace

SAMPLE_STEP(TitlePictures, 44) {
  return Write(ctx, "\\Gfx\\ui\\title\\title.bmp", TitlePicture()) &&
         Write(ctx, "\\Gfx\\ui\\title\\Button.rpc", TitleButtonPicture()) &&
         Write(ctx, "\\Gfx\\ui\\title\\Gem.rpc", GemPicture()) &&
         Write(ctx, "\\Gfx\\ui\\title\\Underline.rpc", UnderlinePicture()) &&
         Write(ctx, "\\Gfx\\ui\\title\\Ring.rpc", RingPicture(kButtonW + 16, kButtonH + 12)) &&
         Write(ctx, "\\Gfx\\ui\\title\\Pointer.rpc", PointerPicture()) &&
         // Farewell by moonlight, or at sunrise.
         Write(ctx, "\\Gfx\\Image001.bmp", ClosingPicture(Rgb(8, 10, 40), Rgb(40, 50, 110), 560, 180, 60, Rgb(240, 240, 220))) &&
         Write(ctx, "\\Gfx\\Image002.bmp", ClosingPicture(Rgb(250, 200, 120), Rgb(120, 60, 80), 400, 520, 90, Rgb(255, 240, 180)));
}

SAMPLE_STEP(TitleLayouts, 45) {
  using writers::LayoutIni;
  writers::IniText window;
  window.Section("Init").Key("Music", "title.wav");
  writers::LayoutKeys(window, writers::WindowIni{.rect = {0, 0, kW, kH}});
  if (!ctx.WriteText("\\ini\\ui\\title\\Window.ini", window.Text())) return false;
  if (!ctx.WriteText("\\ini\\ui\\title\\Bitmap.ini", LayoutIni(writers::BitmapIni{.rect = {0, 0, kW, kH}})))
    return false;
  struct Button {
    const char* file;
    const char* caption;
  };
  const Button buttons[] = {
      {"NewGameBtn.ini", "\xB7\x73\xB9\x43\xC0\xB8"},                // 新遊戲
      {"LoadGameBtn.ini", "\xC5\xAA\xA8\xFA\xB6\x69\xAB\xD7"},      // 讀取進度
      {"OptionBtn.ini", "\xB9\x43\xC0\xB8\xB3\x5D\xA9\x77"},        // 遊戲設定
      {"QuitGameBtn.ini", "\xC2\xF7\xB6\x7D\xB9\x43\xC0\xB8"},      // 離開遊戲
      {"WorkGroupBtn.ini", "\xBB\x73\xA7\x40\xB8\x73"},              // 製作群
  };
  for (int i = 0; i < 5; ++i) {
    const int top = kButtonTop + i * kButtonStep;
    const std::string dir = "\\ini\\ui\\title\\";
    char n[8];
    std::snprintf(n, sizeof(n), "%02d", i);
    if (!ctx.WriteText(dir + buttons[i].file,
                       LayoutIni(writers::TrackBtnIni{.caption = buttons[i].caption,
                                                      .rect = {kButtonLeft, top, kButtonW, kButtonH},
                                                      .color = "250,240,210",
                                                      .image = "\\Gfx\\ui\\title\\Button.rpc",
                                                      .sound = "\\sound\\menu.wav"})) ||
        !ctx.WriteText(dir + "ButtonImg" + n + ".ini",
                       LayoutIni(writers::ImageIni{.rect = {kButtonLeft - 30, top + 8, 20, 20},
                                                   .image = "\\Gfx\\ui\\title\\Gem.rpc",
                                                   .style = 1,
                                                   .playLoop = 1})) ||
        !ctx.WriteText(dir + "TrackImg" + n + ".ini",
                       LayoutIni(writers::ImageIni{.rect = {kButtonLeft, top + kButtonH + 2, kButtonW, 4},
                                                   .image = "\\Gfx\\ui\\title\\Underline.rpc",
                                                   .style = 1})))
      return false;
  }
  // The pointer's Left is its place from the hovered button's left edge.
  return ctx.WriteText("\\ini\\ui\\title\\SpecialImg00.ini",
                       LayoutIni(writers::ImageIni{.rect = {-64, 0, 24, 24}, .image = "\\Gfx\\ui\\title\\Pointer.rpc",
                                                   .style = 1})) &&
         ctx.WriteText("\\ini\\ui\\title\\SpecialImg01.ini",
                       LayoutIni(writers::ImageIni{.rect = {0, 0, kButtonW + 16, kButtonH + 12},
                                                   .image = "\\Gfx\\ui\\title\\Ring.rpc",
                                                   .style = 1}));
}

// Run at the start: straight to the title.
SAMPLE_STEP(TitleScript, 70) {
  writers::ScriptText s;
  s.Comment("The program starts here.").Line("ReturnToTitle;");
  return ctx.WriteText("\\script\\common\\title.txt", s.Text());
}

// A new game's working directory: game.ini names the town, its people, objects and tune;
// FileList.ini lists every file of \ini\GameInit (written last, when the other steps have put
// theirs there).
SAMPLE_STEP(GameInitState, 80) {
  writers::IniText ini;
  ini.Section("State")
      .Key("Map", sample::kTownMap)
      .Key("Npc", "town.npc")
      .Key("Obj", sample::kTownObjects)
      .Key("Bgm", "town.wav")
      .Key("Timer", 0)
      .Key("TimerScript", "")
      .Key("TimerEnable", 0);
  ini.Section("Option");
  ini.Section("Var");
  return ctx.WriteText("\\ini\\GameInit\\game.ini", writers::Lzpk(ini.Text()));
}

SAMPLE_STEP(GameInitFileList, 89) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(ctx.Path("\\ini\\GameInit\\FileList.ini")).parent_path();
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename() != "FileList.ini") names.push_back(e.path().filename().string());
  if (ec) return false;
  std::sort(names.begin(), names.end());
  return ctx.WriteText("\\ini\\GameInit\\FileList.ini", writers::FileListIni(names));
}
