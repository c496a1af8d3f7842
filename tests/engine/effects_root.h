// A game root with the display open for the effects' tests: GamePath.ini names the directories
// (Gfx, Effects, ini, sound), the display is made on demand, and every module-wide setting the
// tests touch goes back to its start value afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/effects/d3d.h"
#include "engine/display/ddraw.h"
#include "engine/shell/gamemain.h"
#include "engine/data/gamepath.h"
#include "engine/shell/option.h"
#include "engine/display/pixelformat.h"
#include "engine/shell/layers.h"
#include "platform/app.h"
#include "tests/engine/data_root.h"
#include "tests/engine/game_layers.h"
#include "tests/engine/game_window.h"
#include "tests/support/log_has.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/ini_writer.h"

using testing_support::LogHas;

// A host whose effects' object, or hardware device, or both devices cannot be made.
class FailingDevices : public D3DDeviceSource {
 public:
  int failDevices = 0;  // 1 the hardware device, 2 the fallback one too
  bool failObject = false;
  bool MakeObject() override { return !failObject; }
  std::unique_ptr<plat::raster::Device> MakeDevice(plat::Surface* target, bool hardware) override {
    return failDevices >= (hardware ? 1 : 2) ? nullptr : D3DDeviceSource::MakeDevice(target, hardware);
  }
};

class EffectsRootTest : public DataRootTest {
 protected:
  static void SetUpTestSuite() {
    OpenGameWindow();
  }
  void SetUp() override {
    DataRootTest::SetUp();
    unsetenv("GAME_PIXEL_FORMAT");
    SetScreenMode(0, 800, 600);
    SetSmoothDisplay(0);
    writers::IniText ini;
    // Directories are root-relative (a leading backslash), sorts are below them.
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Sound", "\\sound").Key("Set", "\\ini");
    ini.Section("Sort").Key("Effect", "Effects");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    ClearDebugLog();
  }
  void TearDown() override {
    DirectDraw::Release();
    D3D_SetDeviceSource(nullptr);
    g_GameLayers.scene = NeutralGameLayers().scene;
    unsetenv("GAME_PIXEL_FORMAT");
    SetScreenPixelLayout(true);
    DirectDraw::SetClipRect(plat::Rect{0, 0, 800, 600});
    TOption::ShowFog = 2;
    TOption::ShowEffect = 0;
    TOption::MainLum = TOption::FadeLum = 31;
    DataRootTest::TearDown();
  }

  // A 24-bit BMP of 0xRRGGBB pixels, rows from the top, below the root (slashes).
  void WriteBmp(const std::string& rel, int width, int height, const std::vector<uint32_t>& rgb) {
    Write(rel, writers::Bmp24File(width, height, rgb));
  }
  void WriteCloud(int width, int height, const std::vector<uint32_t>& rgb) {
    WriteBmp("Gfx/Effects/Cloudy.bmp", width, height, rgb);
  }
  static bool OpenDisplay(bool is555 = false) {
    if (is555) setenv("GAME_PIXEL_FORMAT", "555", 1);
    else unsetenv("GAME_PIXEL_FORMAT");
    return DirectDraw::Create() == 1;
  }
};
