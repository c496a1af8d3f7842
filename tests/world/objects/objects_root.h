// A game root for the map-object tests: GamePath.ini (Gfx, Object, Map), an empty 20 x 40 map
// seen from camera (0, 0) through the whole screen, a screen and depth buffer to draw on, the
// sound layer on the null audio device, the play state's update tick due, the script runner idle
// and the player pointing at nothing, and helpers that write object pictures, their resource INIs,
// templates, sounds and object files with the writers.
//
// The test sprites tell their frames apart by size: frame g (counted over all directions) is a
// solid bar of 2 + g by 3 pixels, so the count of drawn pixels names the frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/sound/dsound.h"
#include "engine/sound/wavlib.h"
#include "game/play/game.h"
#include "platform/audio.h"
#include "platform/audio/null/null-audio.h"
#include "platform/system.h"
#include "tests/engine/game_layers.h"  // the sounds are placed through the scene
#include "tests/engine/sprite_root.h"
#include "tests/game/script_probe.h"
#include "tests/support/log_has.h"
#include "tests/support/test_support.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/object_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

using testing_support::LogHas;

class ObjectsRootTest : public SpriteRootTest {
 protected:
  testing_support::ScopedEnv m_nullAudio{"GAME_NULL", "audio"};  // while the fixture lives

  void SetUp() override {
    SpriteRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Map", "\\Map").Key("Save", "\\Save");
    ini.Section("Sort").Key("Object", "Object");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    TOption::SoundEffect = 1;
    TOption::SoundVolume = 0;
    ASSERT_EQ(DSound_Init(), 1);
    gc_Game.m_bUpdateDue = 1;
    script_probe::Reset();
    gc_Player.m_sObjIdx = gc_Player.m_sGoodsIdx = 0;
    plat::SetTestTick(10000);
    std::srand(1);
    ASSERT_EQ(Map.Init(), 1);
    ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
    Map.SetViewRect({0, 0, 800, 600});
    Map.SetCamera(0, 0);
    Map.SetBrightness(31);
  }
  void TearDown() override {
    gc_ObjSet.Clear();
    gc_ObjSet.Template().LoadIni("");  // gives its picture back
    Map.Free();
    for (int i = 1; i < TWavLib::kSlots; ++i)
      while (gc_WavLib.GetCount(i)) gc_WavLib.Release(i);
    DSound_Shutdown();
    plat::ClearTestTick();
    gc_Game.m_bUpdateDue = 0;
    script_probe::Reset();
    gc_Player.m_sObjIdx = gc_Player.m_sGoodsIdx = 0;
    SpriteRootTest::TearDown();
  }

  // The keys of one object; the rest stay at the reader's defaults.
  static writers::MapObjectKeys Keys(const char* name, const char* file, long kind, long x, long y,
                                     const char* wav = "") {
    writers::MapObjectKeys k;
    k.objName = name;
    k.objFile = file;
    k.wavFile = wav;
    k.kind = kind;
    k.mapX = x;
    k.mapY = y;
    return k;
  }
  // An object file of these objects read from \Save\Game, as a saved game gives them.
  void LoadObjects(const std::vector<writers::MapObjectKeys>& objects) {
    Write("Save/Game/t.obj", writers::Lzpk(writers::ObjectFileIni("a.map", objects)));
    SetDataDir("\\Save\\Game");
    gc_ObjSet.Load("t.obj", 1);
    SetDataDir("\\");
  }

  // A sprite of dirs x frames bars (see above), anchor 0, interval ms.
  static std::string BarSprite(int dirs, int frames, uint32_t interval = 100) {
    writers::MpcFile m;
    m.width = 64;
    m.height = 32;
    m.directions = static_cast<uint32_t>(dirs);
    m.interval = interval;
    m.palette = {{255, 0, 0}};
    for (int g = 0; g < dirs * frames; ++g)
      m.frames.push_back(writers::ByteRunFrame(2 + g, 3, std::vector<int>(size_t(3 * (2 + g)), 0)));
    return writers::BuildMpc(m);
  }
  // A shadow of frames bars 4 pixels high, 10 wide.
  static std::string BarShadow(int frames) {
    writers::ShdFile s;
    s.width = 10;
    s.height = 4;
    for (int g = 0; g < frames; ++g) s.frames.push_back(writers::ShadowRunFrame(10, 4, std::vector<uint8_t>(40, 1)));
    return writers::BuildShd(s);
  }
  // The object resource res.ini naming the picture (and shadow) below \Gfx\Object.
  void WriteRes(const std::string& res, const std::string& image, const std::string& imageBytes,
                const std::string& shade = "", const std::string& shadeBytes = "") {
    Write("ini/objres/" + res, writers::ObjectResIni(image, shade));
    Write("Gfx/Object/" + image, imageBytes);
    if (!shade.empty()) Write("Gfx/Object/" + shade, shadeBytes);
  }
  // A template in \ini\obj, made current.
  void UseTemplate(const std::string& file, const writers::MapObjectKeys& keys) {
    Write("ini/obj/" + file, writers::ObjectTemplateIni(keys));
    ASSERT_EQ(gc_ObjSet.Template().LoadIni(file.c_str()), 1) << DebugLogText();
  }
  // A tone of the given length in \sound.
  void WriteTone(const std::string& name, double seconds, double freq = 440.0) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265358979 * freq * double(i) / 22050));
    Write("sound/" + name, writers::BuildWav({}, writers::Pcm16Bytes(s)));
  }
  // The loudest sample of each channel over the next frames of the mixer.
  struct Peaks {
    int left = 0, right = 0;
  };
  static Peaks Listen(size_t frames = 2205) {
    std::vector<int16_t> out(2 * frames);
    plat::audio::PullNullDevice(out.data(), frames);
    Peaks p;
    for (size_t i = 0; i < frames; ++i) {
      p.left = std::max(p.left, std::abs(int(out[2 * i])));
      p.right = std::max(p.right, std::abs(int(out[2 * i + 1])));
    }
    return p;
  }
  // The frame that a bar of n pixels shows (-1 for none).
  static int FrameOfPixels(int n) { return n % 3 == 0 && n >= 6 ? n / 3 - 2 : -1; }
  // The frame that the screen shows.
  int DrawnFrame() { return FrameOfPixels(Changed().count); }
  // The screen drawn afresh with the map's tiles.
  void DrawMap() {
    ClearScreen(0);
    Map.DrawTiles();
  }
};
