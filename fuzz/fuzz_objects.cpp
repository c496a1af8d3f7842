// Object files (saved games, scripts' LoadObj) read into the object set over a small tree of
// object pictures: the objects act for a while, are drawn by both passes of the map and written
// back, and clearing the set must give every picture back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "platform/system.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/object_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

// a.ini: a sprite of 2 directions x 3 frames with a shadow; b.ini: an RPC image.
bool MakeObjectTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx");
  paths.Section("Sort").Key("Object", "Object");
  Put("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::MpcFile m;
  m.width = m.height = 32;
  m.directions = 2;
  m.palette = {{200, 100, 50}};
  for (int f = 0; f < 6; ++f)
    m.frames.push_back(writers::ByteRunFrame(4 + f, 6, std::vector<int>(size_t(6 * (4 + f)), 0)));
  Put("Gfx/Object/a.mpc", writers::BuildMpc(m));
  writers::ShdFile s;
  s.width = 8;
  s.height = 4;
  for (int f = 0; f < 6; ++f) s.frames.push_back(writers::ShadowRunFrame(8, 4, std::vector<uint8_t>(32, 1)));
  Put("Gfx/Object/a.shd", writers::BuildShd(s));
  writers::RpcFile r;
  r.width = r.height = 6;
  r.frames.push_back(writers::RpcFrame(6, 6, std::vector<writers::RpcPixel>(36, {16, 0x7BEF})));
  Put("Gfx/Object/b.rpc", writers::BuildRpc(r));
  Put("ini/objres/a.ini", writers::ObjectResIni("a.mpc", "a.shd"));
  Put("ini/objres/b.ini", writers::ObjectResIni("b.rpc"));
  plat::SetTestTick(0);
  FuzzScreen(true);
  return Map.Init() == 1 && Map.CreateEmpty(20, 40) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (FuzzRoot(), MakeObjectTree());
  if (!ready) return 0;
  FuzzFile("in.obj", data, size);
  SetDataDir("\\");
  gc_ObjSet.Load("in.obj", 1);
  uint32_t now = 0;
  for (int i = 0; i < 40; ++i) {
    plat::SetTestTick(now += 40);
    gc_ObjSet.Update();
    if (i == 10)
      for (int s = 1; s < TObjSet::kSlots; ++s)
        if (TObj* o = gc_ObjSet.GetLive(s)) o->SetAnimCommand(1 + (s & 1));
  }
  for (int cy : {0, 320})
    for (int cx : {0, 480}) {
      Map.SetCamera(cx, cy);
      Map.DrawTiles();
    }
  gc_ObjSet.Save("out.obj", size & 1);
  gc_ObjSet.Load("out.obj", 1);  // what was written reads back
  gc_ObjSet.Clear();
  for (int i = 1; i < TMpcLib::kSlots; ++i)
    if (gc_MpcLib.GetRefCount(i)) std::abort();  // a picture was not given back
  for (int i = 1; i < TRle16Lib::kSlots; ++i)
    if (gc_Rle16Lib.GetRefCount(i)) std::abort();
  for (int i = 1; i < TShdLib::kSlots; ++i)
    if (gc_ShdLib.GetRefCount(i)) std::abort();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x)
      if (Map.GetObjCount(x, y)) std::abort();  // a tile mark was left behind
  return 0;
}
