// A game root for the tests of the script commands with their real owners, under the script
// steps: the movement root's 20 x 40 map with the character set, the body of eight directions
// and a clock the test moves, the flying objects empty, GamePath.ini with Map,
// Save, Set, Gfx (Character, Effects, Object, Magic) and Sound, and the runner's stored point and
// camera speed as at start. Scripts are written to \script\common and run frame by frame: each
// frame the clock moves a game tick, the characters update and the runner steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "engine/data/gamepath.h"
#include "game/script/scriptrunner.h"
#include "tests/characters/move/move_root.h"
#include "tests/game/script_root.h"
#include "tools/writers/magic_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/object_writer.h"
#include "tools/writers/script_writer.h"
#include "world/objects/objset.h"

class ScriptCmdTest : public ScriptSteps<MoveRootTest> {
 protected:
  void SetUp() override {
    ScriptSteps<MoveRootTest>::SetUp();
    writers::IniText ini;
    ini.Section("Directory")
        .Key("Gfx", "\\Gfx")
        .Key("Set", "\\ini")
        .Key("Save", "\\Save")
        .Key("Sound", "\\Sound")
        .Key("Map", "\\Map");
    ini.Section("Sort")
        .Key("Character", "Character")
        .Key("Effect", "Effects")
        .Key("Object", "Object")
        .Key("Magic", "Magic");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_ScriptRunner.SetPoint(0, 0);
    gc_ScriptRunner.SetCameraSpeed(1);
  }
  void TearDown() override {
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_ObjSet.Clear();
    gc_ObjSet.Template().LoadIni("");
    ScriptSteps<MoveRootTest>::TearDown();
  }

  // The lines as the file t.txt of \script\common, queued (which opens it).
  void Queue(const std::vector<std::string>& lines) {
    writers::ScriptText s;
    for (const std::string& l : lines) s.Line(l);
    Write("script/common/t.txt", s.Text());
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("t.txt");
  }
  // One frame of play: the clock, the characters, then the runner; the play object's update tick
  // due or not.
  void Step(int due = 1) {
    Frame(due);
    gc_ScriptRunner.Run();
  }
  // Queued and run frame by frame until the runner is idle, at most max frames; the frames run
  // after the one that opened the file.
  int RunLines(const std::vector<std::string>& lines, int max = 400) {
    Queue(lines);
    int frames = 0;
    while (gc_ScriptRunner.IsBusy() && frames < max) {
      Step();
      ++frames;
    }
    return frames;
  }

  // A map file of w x h free tiles in \Map.
  void WriteMap(const std::string& name, int w = kMapW, int h = kMapH) {
    Write("Map/" + name, writers::MapFileBytes(writers::MapFile::Grid(w, h)));
  }
  // An object template in \ini\obj whose picture is a box of 4 frames.
  void WriteObjectTemplate(const std::string& file, const writers::MapObjectKeys& keys) {
    writers::MpcFile m;
    m.width = 64;
    m.height = 32;
    m.interval = 50;
    m.palette = {{200, 160, 60}};
    for (int g = 0; g < 4; ++g) m.frames.push_back(writers::ByteRunFrame(4, 4, std::vector<int>(16, 0)));
    Write("Gfx/Object/box.mpc", writers::BuildMpc(m));
    Write("ini/objres/box.ini", writers::ObjectResIni("box.mpc"));
    Write("ini/obj/" + file, writers::ObjectTemplateIni(keys));
  }
  // The keys of an object of the box picture.
  static writers::MapObjectKeys Box(const char* name, long kind, long x, long y) {
    writers::MapObjectKeys k;
    k.objName = name;
    k.objFile = "box.ini";
    k.kind = kind;
    k.mapX = x;
    k.mapY = y;
    return k;
  }
  // An object file of these objects in \Save\Game, loaded into the set from there.
  void LoadObjects(const std::string& file, const std::vector<writers::MapObjectKeys>& objects) {
    WriteObjectTemplate("unused.ini", Box("", 0, 0, 0));  // the picture and its resource file
    Write("Save/Game/" + file, writers::Lzpk(writers::ObjectFileIni("a.map", objects)));
    SetDataDir("\\Save\\Game");
    gc_ObjSet.Load(file.c_str(), 1);
  }
  // A character named name of that Kind on (x, y) with the body's pictures.
  TNpc& Named(int index, const char* name, int kind, int x, int y) {
    TNpc& n = Make(index, kind, x, y);
    std::snprintf(n.m_szName, sizeof(n.m_szName), "%s", name);
    return n;
  }
  // The value of a key of an INI file below the root (plain or packed), "(missing)" without it.
  std::string IniValue(const std::string& path, const char* section, const char* key) {
    TIniFile ini;
    if (!ini.LoadPacked(path.c_str())) return "(no file)";
    return Value(ini, section, key);
  }
};
