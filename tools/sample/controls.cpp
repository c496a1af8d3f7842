// The controls' common pictures in \Gfx\ui\common and the loading bar's in \Gfx\ui\Progress.
#include "tools/sample/controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sample/lettering.h"
#include "tools/sample/sample.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/sprite_writer.h"

namespace sample {
namespace {

// Draws the controls' pictures pixel by pixel and packs them into RPC or MPC byte strings, which
// the step at the end writes to disk. A button's look goes through ButtonPixels to a pixel buffer,
// has any caption drawn on it, is encoded as one frame and is then packed with its sibling frames.
// Tracks, grids, boards, slots and boxes fill their buffers themselves and join the same path at
// the encoding. The meter and the loading bar use palette indexes and go through Mpc instead. The
// order of frames within a picture tells one control state from another, so it has to be kept.
struct Colour {
  int r, g, b;
  Colour Scaled(double k) const {
    // Rounds, then clamps, so factors above 1 cannot push a channel out of the byte range that
    // To565 relies on. kFace.Scaled(1.5) gives {105, 138, 204}.
    auto c = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return {c(r), c(g), c(b)};
  }
  // Keeps the top 5, 6 and 5 bits of red, green and blue. A channel above 255 would spill into its
  // neighbour's bits. kFace {70, 92, 136} packs to 0x42F1.
  uint16_t To565() const { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }
};

const Colour kFace{70, 92, 136}, kLight{176, 196, 236}, kDark{24, 30, 52}, kRim{10, 12, 20};
// Shared between parts: kLit is both the outline of a lit button and the check mark's disc, and
// kTick colours the tick, the arrows and the captions.
const Colour kLit{236, 204, 96}, kLampOff{40, 52, 40}, kLampOn{90, 236, 110}, kTick{250, 244, 220};

// One frame of a bevelled button: the rounded outline, a two-pixel bevel (light above and left,
// dark below and right; the other way round when pressed), the face a soft vertical gradient.
struct ButtonLook {
  // The defaults describe a plain raised button, so callers name only what differs. Designated
  // initialisers must follow the order of these fields, so reordering them breaks the callers.
  Colour face = kFace;
  bool pressed = false, lit = false;
  int lamp = -1;  // -1 none, 0 off, 1 on
  bool mark = false;
  char arrow = 0;  // a triangle pointing 'u', 'd', 'l' or 'r'
};

std::vector<writers::RpcPixel> ButtonPixels(int w, int h, const ButtonLook& look) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      writers::RpcPixel& p = px[static_cast<size_t>(y * w + x)];
      const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
      if (corner) continue;  // transparent: the corners look round
      // Distance to the nearest side: 0 is the outline, 1 and 2 the bevel, 3 and more the face.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      Colour c;
      if (edge == 0) {
        c = look.lit ? kLit : kRim;
      } else if (edge <= 2) {
        // The last three columns and rows are excluded, so the top right and bottom left ends of
        // the bevel count as lower right.
        const bool upperLeft = (x <= 2 || y <= 2) && x < w - 3 && y < h - 3;
        // Comparing with pressed swaps the two shades, which makes the button look sunk in.
        c = upperLeft != look.pressed ? kLight : kDark;
      } else {
        const double t = static_cast<double>(y) / std::max(1, h - 1);
        // The factor falls by 0.3 from top to bottom: 1.15 to 0.85 when raised, 0.8 to 0.5 when
        // pressed. The divisor above is at least 1, so a height of 1 does not divide by zero.
        c = look.face.Scaled((look.pressed ? 0.8 : 1.15) - 0.3 * t);
      }
      p = {31, c.To565()};
    }
  // Paints a filled circle over what is already there, clipped to the picture, so it has to run
  // after the face is filled.
  auto disc = [&](int cx, int cy, int r, Colour c) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          px[static_cast<size_t>(y * w + x)] = {31, c.To565()};
  };
  // Lamp, mark and arrow move one pixel right and down with a pressed button, as Captioned does
  // with its text.
  const int shift = look.pressed ? 1 : 0;
  // A lamp of 0 is still drawn, in the unlit colour; only a negative value leaves it out. At a
  // height of 28 the radius is 4 and the centre is (8, 14) when not pressed.
  if (look.lamp >= 0) disc(8 + shift, h / 2 + shift, std::max(2, h / 7), look.lamp ? kLampOn : kLampOff);
  if (look.mark) disc(w - 9 + shift, h / 2 + shift, std::max(2, h / 8), kLit);
  if (look.arrow)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // u runs across the arrow, v along it towards its tip.
        double u = (x - shift + 0.5) / w - 0.5, v = (y - shift + 0.5) / h - 0.5;
        // The shape is defined once, pointing up. Swapping the axes turns it to the left, and
        // negating v flips it to point down or right.
        if (look.arrow == 'l' || look.arrow == 'r') std::swap(u, v);
        if (look.arrow == 'd' || look.arrow == 'r') v = -v;
        // The tip lies at v = -0.22 and the half-width grows with v up to the base at 0.2. In an
        // unpressed 16-pixel button 'u' starts with 2 pixels on row 5 and ends with 10 on row 10.
        if (v > -0.22 && v < 0.2 && std::abs(u) < (v + 0.22) * 0.75)
          px[static_cast<size_t>(y * w + x)] = {31, kTick.To565()};
      }
  return px;
}

std::string ButtonFrame(int w, int h, const ButtonLook& look) {
  return writers::RpcFrame(w, h, ButtonPixels(w, h, look));
}

std::string Rpc(int w, int h, const std::vector<std::string>& frames) {
  writers::RpcFile f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  // The frames of these pictures are states of a control, not steps of an animation, so the
  // interval is 0.
  f.interval = 0;
  f.frames = frames;
  return writers::BuildRpc(f);
}

// An MPC image of index pixels (-1 transparent).
std::string Mpc(int w, int h, const std::vector<writers::Rgb>& palette, const std::vector<std::vector<int>>& frames,
                int interval) {
  writers::MpcFile m;
  m.width = static_cast<uint32_t>(w);
  m.height = static_cast<uint32_t>(h);
  m.interval = static_cast<uint32_t>(interval);
  m.palette = palette;
  // Each frame must hold w * h indexes into the one palette that all frames share.
  for (const auto& f : frames) m.frames.push_back(writers::ByteRunFrame(w, h, f));
  return writers::BuildMpc(m);
}

}  // namespace

std::string PushButtonPicture(int w, int h) {
  // Frame 0 is raised, frame 1 pressed.
  return Rpc(w, h, {ButtonFrame(w, h, {}), ButtonFrame(w, h, {.pressed = true})});
}

std::string TrackButtonPicture(int w, int h) {
  // Frames in order: plain, lit, lit and pressed. The captioned overload below and
  // ArrowButtonPicture keep the same order.
  return Rpc(
      w, h,
      {ButtonFrame(w, h, {}), ButtonFrame(w, h, {.lit = true}), ButtonFrame(w, h, {.pressed = true, .lit = true})});
}

std::string ToggleButtonPicture(int w, int h) {
  std::vector<std::string> frames;
  // Three frames with the lamp off come first, then the same three with it on, so a frame's index
  // is lamp * 3 plus 0 for plain, 1 for lit or 2 for pressed.
  for (int lamp = 0; lamp < 2; ++lamp) {
    frames.push_back(ButtonFrame(w, h, {.lamp = lamp}));
    frames.push_back(ButtonFrame(w, h, {.lit = true, .lamp = lamp}));
    frames.push_back(ButtonFrame(w, h, {.pressed = true, .lit = true, .lamp = lamp}));
  }
  return Rpc(w, h, frames);
}

std::string CheckButtonPicture(int w, int h) {
  // The checked frames, 2 and 3, differ from the unchecked ones by this brighter face as well as
  // by the mark. The captioned overload repeats these four looks, so a change here belongs there
  // too.
  const Colour bright = kFace.Scaled(1.5);
  return Rpc(
      w, h,
      {ButtonFrame(w, h, {}), ButtonFrame(w, h, {.lit = true}), ButtonFrame(w, h, {.face = bright, .mark = true}),
       ButtonFrame(w, h, {.face = bright, .pressed = true, .mark = true})});
}

namespace {

// Frames of the looks with a caption across each, centred in the width less room (kept clear at
// the right), down a pixel on a pressed frame.
std::string Captioned(int w, int h, const std::vector<ButtonLook>& looks, int room, const Lettering& font,
                      const char* caption) {
  std::vector<std::string> frames;
  for (const ButtonLook& look : looks) {
    std::vector<writers::RpcPixel> px = ButtonPixels(w, h, look);
    const int shift = look.pressed ? 1 : 0;
    // The text goes into the raw pixels before they are encoded as a frame, on top of face and
    // mark. With a width of 72, a room of 8 and a caption 40 wide it starts at x = 12 instead of
    // 16.
    font.Draw(px, w, h, (w - room - Lettering::Width(caption)) / 2 + shift, (h - Lettering::kHeight) / 2 + shift,
              caption, kTick.r, kTick.g, kTick.b);
    frames.push_back(writers::RpcFrame(w, h, px));
  }
  return Rpc(w, h, frames);
}

}  // namespace

std::string CheckButtonPicture(int w, int h, const Lettering& font, const char* caption) {
  const Colour bright = kFace.Scaled(1.5);
  // The caption a little left of the middle, clear of the mark.
  return Captioned(w, h,
                   {{}, {.lit = true}, {.face = bright, .mark = true}, {.face = bright, .pressed = true, .mark = true}},
                   8, font, caption);
}

std::string TrackButtonPicture(int w, int h, const Lettering& font, const char* caption) {
  return Captioned(w, h, {{}, {.lit = true}, {.pressed = true, .lit = true}}, 0, font, caption);
}

std::string DisabledButtonPicture(int w, int h, const Lettering& font, const char* caption) {
  // A single frame with a grey face. It does not go through Captioned because that always draws in
  // kTick, while this caption is a dull grey.
  std::vector<writers::RpcPixel> px = ButtonPixels(w, h, {.face = Colour{78, 80, 86}});
  font.Draw(px, w, h, (w - Lettering::Width(caption)) / 2, (h - Lettering::kHeight) / 2, caption, 140, 140, 144);
  return Rpc(w, h, {writers::RpcFrame(w, h, px)});
}

std::string CheckBoxPicture(int size) {
  std::vector<std::string> frames;
  // Counts down, so frame 0 is the checked box and frame 1 the empty one.
  for (int checked = 1; checked >= 0; --checked) {
    std::vector<writers::RpcPixel> px(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
        const Colour c = edge == 0 ? kLight : edge == 1 ? kRim : kDark.Scaled(1.4);
        px[static_cast<size_t>(y * size + x)] = {static_cast<uint8_t>(edge == 0 ? 31 : edge == 1 ? 31 : 24), c.To565()};
      }
    if (checked) {
      // A tick: down from the left third, then up to the top right corner.
      for (int i = 0; i < size; ++i) {
        // Runs from 0 to 1 over the tick's length; the division needs a size of at least 2.
        const double t = static_cast<double>(i) / (size - 1);
        const int x = 3 + static_cast<int>(std::lround(t * (size - 7)));
        // The first 35 percent goes down, the rest up, and for even sizes both strokes meet near
        // row size - 4. At size 16 the tick runs from (3, 8) down to (6, 12) and up to (12, 3).
        const int y = t < 0.35 ? size / 2 + static_cast<int>(std::lround(t / 0.35 * (size / 2 - 4)))
                               : size - 4 - static_cast<int>(std::lround((t - 0.35) / 0.65 * (size - 7)));
        // Two pixels wide; the bounds keep the stroke off the two-pixel border.
        for (int d = 0; d < 2; ++d)
          if (x + d < size - 2 && y >= 2 && y < size - 2)
            px[static_cast<size_t>(y * size + x + d)] = {31, kTick.To565()};
      }
    }
    frames.push_back(writers::RpcFrame(size, size, px));
  }
  return Rpc(size, size, frames);
}

std::string MeterPicture(int w, int h) {
  // Sixteen greys, light to dark: rows grade from the top, a brighter band moves along.
  std::vector<writers::Rgb> palette;
  for (int i = 0; i < 16; ++i) {
    // Runs from 255 down to 90, so a higher index is darker.
    const auto v = static_cast<uint8_t>(255 - i * 11);
    palette.push_back({v, v, v});
  }
  std::vector<std::vector<int>> frames;
  for (int f = 0; f < 4; ++f) {
    std::vector<int> px(static_cast<size_t>(w * h));
    // The band's centre moves a quarter of the width per frame: 0, 40, 80 and 120 at a width of
    // 160. It does not wrap round, so frame 0 shows only its right half.
    const int band = f * w / 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Gives 2 at the top to 12 at the bottom. Starting at 2 leaves room for the band to go two
        // steps lighter without leaving the palette.
        int index = 2 + y * 10 / std::max(1, h - 1);
        const int d = std::abs(x - band);
        if (d < w / 10) index = std::max(0, index - 2);
        // Set last, so the dark border also covers the band.
        if (y == 0 || y == h - 1 || x == 0 || x == w - 1) index = 15;
        px[static_cast<size_t>(y * w + x)] = index;
      }
    frames.push_back(px);
  }
  return Mpc(w, h, palette, frames, 120);
}

std::string ProgressBackPicture(int w, int h) {
  const std::vector<writers::Rgb> palette = {{12, 12, 18}, {60, 56, 70}, {120, 110, 96}, {28, 26, 34}};
  std::vector<int> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      // From outside in: one dark pixel, two of the lightest colour, three of a middle one, then
      // the ground. At a height of 40 the ground is 28 rows.
      px[static_cast<size_t>(y * w + x)] = edge == 0 ? 0 : edge < 3 ? 2 : edge < 6 ? 1 : 3;
    }
  return Mpc(w, h, palette, {px}, 100);
}

std::string ProgressStepPicture(int w, int h) {
  std::vector<writers::Rgb> palette;
  for (int i = 0; i < 8; ++i)
    palette.push_back(
        {static_cast<uint8_t>(250 - i * 12), static_cast<uint8_t>(210 - i * 16), static_cast<uint8_t>(90 - i * 8)});
  std::vector<int> px(static_cast<size_t>(w * h));
  // The index is 0 on the middle row and rises towards both edges, never above 7, the last palette
  // entry. At a height of 24, row 12 gives 0, row 0 gives 7 and row 23 gives 6.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = std::abs(2 * y - h) * 7 / std::max(1, h);
  return Mpc(w, h, palette, {px}, 100);
}

std::string ScrollTrackPicture(int w, int h) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  // The longer side sets the direction; a square counts as horizontal.
  const bool vertical = h > w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shading depends only on the position across the groove, so its two ends get no rim of
      // their own.
      const int across = vertical ? x : y, size = vertical ? w : h;
      const int edge = std::min(across, size - 1 - across);
      const Colour c = edge == 0 ? kRim : edge == 1 ? kDark : kDark.Scaled(1.6 - 0.5 * across / std::max(1, size - 1));
      px[static_cast<size_t>(y * w + x)] = {31, c.To565()};
    }
  return Rpc(w, h, {writers::RpcFrame(w, h, px)});
}

std::string ArrowButtonPicture(int size, char direction) {
  // The arrow is drawn by ButtonPixels, so it shifts with the pressed frame.
  return Rpc(size, size,
             {ButtonFrame(size, size, {.arrow = direction}), ButtonFrame(size, size, {.lit = true, .arrow = direction}),
              ButtonFrame(size, size, {.pressed = true, .lit = true, .arrow = direction})});
}

std::string ItemGridPicture(int columns, int rows, int box, int border) {
  // One border follows each box and one more closes the near side: 6 columns of 28 with a border
  // of 2 make 182 pixels.
  const int w = columns * (box + border) + border, h = rows * (box + border) + border;
  std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = (x - border) % (box + border), cy = (y - border) % (box + border);
      // The tests against border are needed because % keeps the sign: at x = 0 with a border of 2,
      // cx is -2, which would pass as less than box.
      const bool well = x >= border && y >= border && cx < box && cy < box;
      const Colour c = !well ? kFace.Scaled(0.7) : (cx == 0 || cy == 0) ? kRim : kDark.Scaled(1.2);
      px[static_cast<size_t>(y * w + x)] = {static_cast<uint8_t>(well ? 24 : 31), c.To565()};
    }
  return Rpc(w, h, {writers::RpcFrame(w, h, px)});
}

std::string BoardPicture(int columns, int box, int border) {
  // The width matches ItemGridPicture for the same arguments, but the height is five whole pitches
  // without a closing border.
  const int pitch = box + border, w = columns * pitch + border, h = 5 * pitch;
  const Colour wood{120, 78, 40}, grain{92, 58, 28}, nail{200, 200, 210};
  std::vector<std::string> frames;
  for (int level = 0; level < 5; ++level) {
    std::vector<writers::RpcPixel> px(static_cast<size_t>(w * h));
    // Rows above the level's first plank keep their initial value, like a button's corners. Frame
    // 0 shows all five planks, frame 4 only the lowest.
    for (int y = level * pitch; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int iy = y % pitch;
        // The grain uses y, not iy, so it runs on from plank to plank and stays in place from one
        // frame to the next.
        Colour c = (iy == 0 || iy == pitch - 1) ? grain : (x * 7 + y * 3) % 23 < 3 ? grain : wood;
        if (iy == pitch / 2 && (x == 4 || x == w - 5)) c = nail;
        px[static_cast<size_t>(y * w + x)] = {31, c.To565()};
      }
    frames.push_back(writers::RpcFrame(w, h, px));
  }
  return Rpc(w, h, frames);
}

std::string SlotPicture(int size) {
  std::vector<writers::RpcPixel> px(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
      // Dark above and left, light below and right, the reverse of a raised button, so the slot
      // looks hollow.
      const Colour c = edge == 0 ? ((x == 0 || y == 0) ? kRim : kLight) : kDark.Scaled(1.3);
      px[static_cast<size_t>(y * size + x)] = {static_cast<uint8_t>(edge == 0 ? 31 : 20), c.To565()};
    }
  return Rpc(size, size, {writers::RpcFrame(size, size, px)});
}

}  // namespace sample

// The Gfx directory \Gfx and the Gui entry ui of the sample's game paths.
SAMPLE_STEP(ControlPictures, 41) {
  // All the pictures are built here before the first is written. ItemGrid and Board take the same
  // columns, box and border, which keeps both 182 pixels wide. Step is 16 pixels smaller than Back
  // each way, so centred on it, it would clear the 6-pixel frame by 2.
  const std::pair<const char*, std::string> files[] = {
      {"\\Gfx\\ui\\common\\Button.rpc", sample::PushButtonPicture(96, 28)},
      {"\\Gfx\\ui\\common\\TrackBtn.rpc", sample::TrackButtonPicture(96, 28)},
      {"\\Gfx\\ui\\common\\ToggleBtn.rpc", sample::ToggleButtonPicture(96, 28)},
      {"\\Gfx\\ui\\common\\CheckBtn.rpc", sample::CheckButtonPicture(72, 24)},
      {"\\Gfx\\ui\\common\\CheckBox.rpc", sample::CheckBoxPicture(16)},
      {"\\Gfx\\ui\\common\\Meter.mpc", sample::MeterPicture(160, 10)},
      {"\\Gfx\\ui\\common\\ScrollTrack.rpc", sample::ScrollTrackPicture(16, 160)},
      // The sliders' horizontal groove (the option screen's volumes).
      {"\\Gfx\\ui\\common\\SliderTrack.rpc", sample::ScrollTrackPicture(160, 16)},
      {"\\Gfx\\ui\\common\\ScrollSlide.rpc", sample::PushButtonPicture(16, 24)},
      {"\\Gfx\\ui\\common\\ArrowUp.rpc", sample::ArrowButtonPicture(16, 'u')},
      {"\\Gfx\\ui\\common\\ArrowDown.rpc", sample::ArrowButtonPicture(16, 'd')},
      {"\\Gfx\\ui\\common\\ItemGrid.rpc", sample::ItemGridPicture(6, 8, 28, 2)},
      {"\\Gfx\\ui\\common\\Board.rpc", sample::BoardPicture(6, 28, 2)},
      {"\\Gfx\\ui\\common\\Slot.rpc", sample::SlotPicture(32)},
      {"\\Gfx\\ui\\Progress\\Back.mpc", sample::ProgressBackPicture(400, 40)},
      {"\\Gfx\\ui\\Progress\\Step.mpc", sample::ProgressStepPicture(384, 24)},
  };
  // Stops at the first write that fails; files written before it stay.
  for (const auto& [name, bytes] : files)
    if (!ctx.WriteFile(name, bytes.data(), bytes.size())) return false;
  return true;
}
