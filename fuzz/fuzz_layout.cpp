// The layout files of the buttons and the simple controls from outside bytes: the input is read as
// the layout of each of them (the track and toggle buttons also from the sections "Init",
// "UpBtn" and "DownBtn" of the file opened once), the control placed, fed presses, releases,
// moves, rests and held moves at points the input gives, and drawn; the meter is set, tinted
// and animated, the loading bar stepped, and every picture given back at the end.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "gui/controls/button.h"
#include "gui/controls/progress.h"
#include "gui/controls/simple.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

// The pictures a layout may name, in the root ("b.rpc", "b.mpc", "p.bmp") and in the loading
// bar's folder ("bar.mpc", "step.mpc"): small, of a few frames.
void MakeTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx");
  paths.Section("Sort").Key("Gui", "ui");
  Put("GamePath.ini", paths.Text());
  SetDataDir("\\");
  gc_GamePath.Load();
  writers::RpcFile rpc;
  rpc.width = 6;
  rpc.height = 4;
  for (int f = 0; f < 6; ++f)
    rpc.frames.push_back(writers::RpcFrame(6, 4, std::vector<writers::RpcPixel>(24, {uint8_t(f * 6), 0x7BEF})));
  Put("b.rpc", writers::BuildRpc(rpc));
  writers::MpcFile mpc;
  mpc.width = 8;
  mpc.height = 3;
  mpc.palette = {{0, 0, 0}, {255, 128, 0}, {10, 200, 30}};
  for (int f = 0; f < 4; ++f) {
    std::vector<int> pixels(24, 1 + f % 2);
    pixels[static_cast<size_t>(f)] = -1;
    mpc.frames.push_back(writers::ByteRunFrame(8, 3, pixels));
  }
  const std::string image = writers::BuildMpc(mpc);
  Put("b.mpc", image);
  Put("Gfx/ui/Progress/bar.mpc", image);
  mpc.width = 30;
  mpc.frames = {writers::ByteRunFrame(30, 3, std::vector<int>(90, 2))};
  Put("Gfx/ui/Progress/step.mpc", writers::BuildMpc(mpc));
  Put("p.bmp", writers::Bm16File(5, 3, 0xF800, std::vector<uint16_t>(15, 0x1234)));
}

struct Points {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() {
    if (!size) return 0;
    const int v = data[at % size] | data[(at + 1) % size] << 8;
    at += 2;
    return v % 900 - 50;
  }
};

// Press, release, move, rest, held move and right press at points of the input, then a paint.
void Feed(TvWindow& w, Points& p) {
  for (uint32_t code : {27u, 28u, 22u, 23u, 27u, 21u, 25u, 28u, 22u, 27u, 21u}) {
    TMessage m{0, code, static_cast<uint32_t>(p.Next()), static_cast<uint32_t>(p.Next()), 0};
    w.Dispatch(&m);
  }
  w.Paint();
}

template <class Control>
void Play(Points& p, const TPoint& origin) {
  Control w;
  if (!w.Init("\\lay.ini")) return;
  w.Move(origin);
  Feed(w, p);
  w.PurgeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (FuzzRoot(), MakeTree(), true);
  (void)ready;
  FuzzScreen(true);
  FuzzFile("lay.ini", data, size);
  SetDataDir("\\");
  Points p{data, size};
  const TPoint origin{p.Next(), p.Next()};

  Play<TvButton>(p, origin);
  Play<TvTrackBtn>(p, origin);
  Play<TvToggleBtn>(p, origin);
  Play<TvCheckBtn>(p, origin);
  {
    TIniFile ini;
    if (ini.Load("lay.ini")) {
      for (const char* section : {"Init", "UpBtn", "DownBtn"}) {
        TvTrackBtn track;
        track.InitSection(ini, section);
        track.Move(origin);
        Feed(track, p);
        track.PurgeAll();
        TvToggleBtn toggle;
        toggle.InitSection(ini, section);
        toggle.Move(origin);
        Feed(toggle, p);
        toggle.PurgeAll();
      }
    }
  }
  {
    TvBitmap b;
    if (b.Init("\\lay.ini")) {
      b.Move(origin);
      Feed(b, p);
      b.Reload();
      b.SetBitmap("p.bmp", p.Next() & 1);
      b.Paint();
      b.PurgeAll();
    }
  }
  Play<TvImage>(p, origin);
  {
    TvLabel l;
    if (l.Init("\\lay.ini")) {
      l.Move(origin);
      Feed(l, p);
      l.SetText(std::string(reinterpret_cast<const char*>(data), size).c_str());
      l.Paint();
      l.PurgeAll();
    }
  }
  {
    TvIntro i;
    if (i.Init("\\lay.ini")) {
      i.Move(origin);
      i.SetText(std::string(reinterpret_cast<const char*>(data), size).c_str());
      Feed(i, p);
      i.PurgeAll();
    }
  }
  Play<TvCheckBox>(p, origin);
  {
    TvMeter m;
    if (m.Init("\\lay.ini")) {
      m.Move(origin);
      m.SetValue(p.Next(), p.Next(), p.Next());
      m.Tint(static_cast<uint8_t>(p.Next()), static_cast<uint8_t>(p.Next()), static_cast<uint8_t>(p.Next()));
      Feed(m, p);
      m.Colorize(static_cast<uint8_t>(p.Next()), static_cast<uint8_t>(p.Next()), static_cast<uint8_t>(p.Next()));
      m.Animate();
      m.Paint();
      m.PurgeAll();
    }
  }
  {
    TvProgressBar bar;
    if (bar.Init("\\lay.ini")) {
      bar.Move(origin);
      bar.LoadImages();
      bar.Step();
      bar.AddPercent(p.Next());
      bar.Draw();
      bar.SetPercent(p.Next());
      bar.AutoStep(p.Next());
      bar.Draw();
      bar.DrawLine();
      bar.Finish();
      bar.Draw();
      bar.Unload();
    }
  }
  gc_Mouse.m_pDragHeld = nullptr;
  gc_MsgQueue.Flush();
  return 0;
}
