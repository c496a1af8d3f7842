// The small screens' layouts in \ini\ui and their pictures and sounds drawn by code: the yes/no
// and selection boxes (framed panels with track buttons), the message windows, the countdown, the
// caption, the memo, the warning icons (grey shapes the wear tints) and the seven interface sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/controls.h"
#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/screen_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

}  // namespace

namespace sample {
namespace {

// A framed panel w x h: a gold rim of two pixels, a darker line inside it, and a deep blue face
// three quarters opaque that darkens towards the bottom.
std::vector<writers::RpcPixel> PanelPixels(int w, int h) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      writers::RpcPixel& p = px[static_cast<size_t>(y * w + x)];
      if (edge < 2) {
        p = {31, Rgb565(214, 178, 92)};
      } else if (edge == 2) {
        p = {31, Rgb565(60, 44, 20)};
      } else {
        const int shade = 70 - 40 * y / std::max(1, h - 1);
        p = {24, Rgb565(shade / 3, shade / 2, shade)};
      }
    }
  return px;
}

std::string PanelRpc(int w, int h, const std::vector<writers::RpcPixel>& px) {
  writers::RpcFile f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  f.frames = {writers::RpcFrame(w, h, px)};
  return writers::BuildRpc(f);
}

}  // namespace

std::string PanelPicture(int w, int h) { return PanelRpc(w, h, PanelPixels(w, h)); }

void ClearWindow(std::vector<writers::RpcPixel>& px, int w, int h, PanelWindow clear) {
  for (int y = std::max(clear.y, 0); y < std::min(clear.y + clear.h, h); ++y)
    for (int x = std::max(clear.x, 0); x < std::min(clear.x + clear.w, w); ++x) px[static_cast<size_t>(y * w + x)] = {};
}

std::string PanelPicture(int w, int h, PanelWindow clear) {
  std::vector<writers::RpcPixel> px = PanelPixels(w, h);
  ClearWindow(px, w, h, clear);
  return PanelRpc(w, h, px);
}

std::string PanelPicture(int w, int h, const Lettering& font, const std::vector<PanelWords>& words,
                         const std::vector<PanelWindow>& clear) {
  std::vector<writers::RpcPixel> px = PanelPixels(w, h);
  for (const PanelWords& t : words) font.Draw(px, w, h, t.x, t.y, t.text, 250, 236, 200);
  for (const PanelWindow& c : clear) ClearWindow(px, w, h, c);
  return PanelRpc(w, h, px);
}

}  // namespace sample

namespace {

constexpr double kPi = 3.14159265358979323846;

// The six equipment icons, 32 x 32 in greys (index 0 transparent, 1 to 3 dark to light) so that
// the wear tint colours them: weapon, armour, helmet, boots, bracelet, necklace.
std::string IconPicture(int k) {
  constexpr int n = 32;
  std::vector<int> px(static_cast<size_t>(n * n), -1);
  auto put = [&](int x, int y, int v) {
    if (x >= 0 && y >= 0 && x < n && y < n) px[static_cast<size_t>(y * n + x)] = v;
  };
  auto box = [&](int x0, int y0, int x1, int y1, int v) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) put(x, y, v);
  };
  auto ring = [&](int cx, int cy, double r0, double r1, int v) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d >= r0 && d <= r1) put(x, y, v);
      }
  };
  switch (k) {
    case 0:  // a sword, blade up
      box(15, 2, 16, 21, 2);
      box(15, 2, 16, 3, 3);
      box(17, 3, 17, 21, 3);
      box(9, 22, 22, 23, 1);
      box(15, 24, 16, 29, 1);
      break;
    case 1:  // a breastplate
      box(8, 6, 23, 27, 2);
      box(4, 6, 8, 12, 1);
      box(23, 6, 27, 12, 1);
      box(12, 4, 19, 7, -1);  // the neck
      box(15, 9, 16, 26, 3);
      break;
    case 2:  // a helmet
      ring(16, 18, 0, 12, 2);
      box(4, 18, 27, 29, -1);
      box(3, 18, 28, 20, 1);
      box(15, 6, 16, 20, 3);
      break;
    case 3:  // a boot
      box(10, 4, 18, 24, 2);
      box(10, 22, 27, 27, 2);
      box(10, 4, 18, 6, 3);
      box(9, 27, 28, 28, 1);
      break;
    case 4:  // a bracelet
      ring(16, 16, 8, 12, 2);
      ring(16, 16, 10, 11, 3);
      break;
    default:  // a necklace with a stone
      for (int a = 0; a < 180; a += 6) {
        const double t = a * kPi / 180;
        put(16 + static_cast<int>(std::lround(11 * std::cos(t))), 6 + static_cast<int>(std::lround(14 * std::sin(t))),
            2);
      }
      ring(16, 22, 0, 4, 3);
      break;
  }
  writers::MpcFile m;
  m.width = m.height = n;
  m.palette = {{0, 0, 0}, {96, 96, 96}, {176, 176, 176}, {250, 250, 250}};
  m.frames = {writers::ByteRunFrame(n, n, px)};
  return writers::BuildMpc(m);
}

// A short tone: freq falling to freq x drop over the length, 16-bit mono at 22050 Hz.
std::string Tone(double length, double freq, double drop, double level) {
  const int count = static_cast<int>(length * 22050);
  std::vector<int16_t> s;
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    phase += 2 * kPi * freq * (1 + (drop - 1) * t) / 22050;
    const double env = std::min(1.0, t * 40) * std::exp(-4 * t);
    s.push_back(static_cast<int16_t>(std::lround(level * env * std::sin(phase))));
  }
  return writers::BuildWav({}, writers::Pcm16Bytes(s));
}

bool Write(const sample::Context& ctx, const char* path, const std::string& bytes) {
  return ctx.WriteFile(path, bytes.data(), bytes.size());
}

writers::TrackBtnIni Button(int left, int top, const char* caption) {
  return {.caption = caption,
          .rect = {left, top, 96, 28},
          .color = "240,230,200",
          .image = "\\Gfx\\ui\\common\\TrackBtn.rpc"};
}

}  // namespace

SAMPLE_STEP(ScreenPictures, 42) {
  if (!Write(ctx, "\\Gfx\\ui\\YesNo\\Back.rpc", sample::PanelPicture(300, 110))) return false;
  if (!Write(ctx, "\\Gfx\\ui\\Selection\\Back.rpc", sample::PanelPicture(320, 220))) return false;
  if (!Write(ctx, "\\Gfx\\ui\\Memo\\Back.rpc", sample::PanelPicture(260, 240))) return false;
  for (int k = 0; k < 6; ++k) {
    const std::string name = "\\Gfx\\ui\\WarnIcon\\Icon0" + std::to_string(k) + ".mpc";
    if (!Write(ctx, name.c_str(), IconPicture(k))) return false;
  }
  return true;
}

SAMPLE_STEP(ScreenSounds, 62) {
  struct Sound {
    const char* name;
    double length, freq, drop;
  };
  const Sound sounds[] = {
      {"\\sound\\pickup.wav", 0.08, 900, 1.6}, {"\\sound\\putdown.wav", 0.10, 700, 0.6},
      {"\\sound\\menu.wav", 0.12, 520, 1.0},   {"\\sound\\use.wav", 0.20, 660, 1.4},
      {"\\sound\\trade.wav", 0.25, 1200, 1.0}, {"\\sound\\repair.wav", 0.18, 300, 1.2},
      {"\\sound\\drop.wav", 0.15, 240, 0.5},   {"\\sound\\beep.wav", 0.06, 1500, 1.0},
  };
  for (const Sound& s : sounds)
    if (!Write(ctx, s.name, Tone(s.length, s.freq, s.drop, 9000))) return false;
  return true;
}

SAMPLE_STEP(ScreenLayouts, 43) {
  using writers::LayoutIni;
  // The yes/no box in the screen's middle: 是 and 否.
  const std::pair<const char*, std::string> files[] = {
      {"\\ini\\ui\\YesNo\\Window.ini",
       LayoutIni(writers::WindowIni{.rect = {250, 245, 300, 110}, .image = "\\Gfx\\ui\\YesNo\\Back.rpc"})},
      {"\\ini\\ui\\YesNo\\Label.ini",
       LayoutIni(writers::LabelIni{.rect = {20, 22, 260, 40}, .font = 16, .center = 1, .color = "255,255,255"})},
      {"\\ini\\ui\\YesNo\\BtnYes.ini", LayoutIni(Button(40, 70, "\xAC\x4F"))},  // 是
      {"\\ini\\ui\\YesNo\\BtnNo.ini", LayoutIni(Button(164, 70, "\xA7\x5F"))},  // 否
      // The selection box: five rows from (35, 20), then 確定 and 取消.
      {"\\ini\\ui\\Selection\\Window.ini",
       writers::SelectionWindowFile(
           {.window = {.rect = {240, 150, 320, 220}, .image = "\\Gfx\\ui\\Selection\\Back.rpc", .color = "230,230,230"},
            .textLeft = 35,
            .textTop = 20})},
      {"\\ini\\ui\\Selection\\BtnYes.ini", LayoutIni(Button(40, 180, "\xBD\x54\xA9\x77"))},  // 確定
      {"\\ini\\ui\\Selection\\BtnNo.ini", LayoutIni(Button(184, 180, "\xA8\xFA\xAE\xF8"))},  // 取消
      // The message box along the bottom, and the sliding message's column in the middle.
      {"\\ini\\ui\\Message\\Window.ini", LayoutIni(writers::WindowIni{.rect = {150, 520, 500, 36}})},
      {"\\ini\\ui\\Message\\Label.ini",
       LayoutIni(writers::LabelIni{.rect = {10, 10, 480, 16}, .font = 16, .center = 1, .color = "255,255,200"})},
      {"\\ini\\ui\\MessageEx\\Window.ini",
       LayoutIni(writers::WindowIni{.rect = {360, 60, 80, 460}, .color = "255,240,200"})},
      // The countdown at the top, the caption's text 60 pixels down.
      {"\\ini\\ui\\Timer\\Window.ini",
       writers::TimerFile({.left = 370, .top = 40, .sound = "beep.wav", .color = "255,255,255"})},
      {"\\ini\\ui\\Caption\\window.ini", writers::CaptionFile({.top = 60})},
      {"\\ini\\ui\\Sound\\Sound.ini", writers::SoundFile({.names = {"pickup.wav", "putdown.wav", "menu.wav", "use.wav",
                                                                    "trade.wav", "repair.wav", "drop.wav"}})},
  };
  for (const auto& [name, text] : files)
    if (!ctx.WriteText(name, text)) return false;

  // The memo at the right: the notes 12 characters to a line, 20 pixels apart, beside a vertical
  // scroll bar whose arrows sit above and below its track. A line takes the first even count of
  // bytes above width x 2 / step, so the step of 18 keeps the 16-pixel characters of a line
  // within the memo's 208 pixels (a step of 16 would give lines of 14).
  writers::ScrollBarIni bar{.rect = {232, 40, 16, 160},
                            .style = 1,
                            .slideEnd = 136,
                            .slideBtn = "ScrollSlide.ini",
                            .image = "\\Gfx\\ui\\common\\ScrollTrack.rpc"};
  bar.up = {.rect = {0, -16, 16, 16}, .image = "\\Gfx\\ui\\common\\ArrowUp.rpc"};
  bar.down = {.rect = {0, 160, 16, 16}, .image = "\\Gfx\\ui\\common\\ArrowDown.rpc"};
  const std::pair<const char*, std::string> memo[] = {
      {"\\ini\\ui\\memo\\Window.ini",
       LayoutIni(writers::WindowIni{.rect = {530, 80, 260, 240}, .image = "\\Gfx\\ui\\Memo\\Back.rpc"})},
      {"\\ini\\ui\\memo\\Memo.ini",
       LayoutIni(writers::MemoIni{.rect = {16, 16, 208, 208}, .font = 18, .color = "240,240,220"})},
      {"\\ini\\ui\\memo\\ScrollBar.ini", LayoutIni(bar)},
      {"\\ini\\ui\\memo\\ScrollSlide.ini",
       LayoutIni(writers::ButtonIni{.rect = {0, 0, 16, 24}, .image = "\\Gfx\\ui\\common\\ScrollSlide.rpc"})},
  };
  for (const auto& [name, text] : memo)
    if (!ctx.WriteText(name, text)) return false;

  // The warning icons down the right edge: yellow, orange and red with growing wear.
  writers::WarnIconIni icons;
  icons.colours[0] = "255,230,80";
  icons.colours[1] = "255,140,40";
  icons.colours[2] = "255,40,40";
  for (int k = 0; k < 6; ++k) icons.icons[k] = {756, 140 + 40 * k, "Icon0" + std::to_string(k) + ".mpc"};
  return ctx.WriteText("\\ini\\ui\\WarnIcon\\Window.ini", writers::WarnIconFile(icons));
}
