// A game root for the goods tests: GamePath.ini (Gfx, Set = \ini, Goods, Gui = ui), the goods
// definitions and the resource libraries emptied, a screen and depth buffer to draw on, the
// player pointing at no goods, and helpers that write goods INI files with their icons and
// ground sprites, the name list of Goods.ini and the goods screen's cell layout.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "tests/engine/sprite_root.h"
#include "tests/support/log_has.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/layout_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

using testing_support::LogHas;

class GoodsRootTest : public SpriteRootTest {
 protected:
  void SetUp() override {
    SpriteRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save");
    ini.Section("Sort").Key("Goods", "Goods").Key("Gui", "ui");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    gc_GoodsKindList.ReleaseAll();
    gc_Player.m_sGoodsIdx = 0;
    std::srand(1);
  }
  void TearDown() override {
    gc_GoodsKindList.ReleaseAll();
    gc_Player.m_sGoodsIdx = 0;
    SpriteRootTest::TearDown();
  }

  // The goods screen's bag layout (\ini\ui\GOODS\GoodsBox.ini), whose cells of box + border
  // pixels size the goods icons in cells.
  void WriteCellLayout(int boxW, int boxH, int border) {
    Write("ini/ui/GOODS/GoodsBox.ini",
          writers::LayoutIni(writers::ItemBoxIni{.widthNum = 6, .heightNum = 8, .borderWidth = border,
                                                 .boxWidth = boxW, .boxHeight = boxH}));
  }

  static std::string IconFile(int w, int h) {
    writers::RpcFile rpc;
    rpc.width = static_cast<uint32_t>(w);
    rpc.height = static_cast<uint32_t>(h);
    rpc.frames.push_back(writers::RpcFrame(w, h, std::vector<writers::RpcPixel>(size_t(w * h), {31, 0x7BEF})));
    return writers::BuildRpc(rpc);
  }
  static std::string GroundFile() {
    writers::MpcFile m;
    m.width = m.height = 8;
    m.palette = {{200, 180, 40}};
    for (int f = 0; f < 3; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    return writers::BuildMpc(m);
  }

  // Goods number id: its INI file g<id>.ini with the definition (Image and Ground default to
  // icon<id>.rpc and ground<id>.mpc), the icon of iconW x iconH (none when iconW is 0) and
  // the ground sprite (unless ground is false); Goods.ini is rewritten.
  void AddGoods(int id, writers::GoodsDefinition def, int iconW = 30, int iconH = 30, bool ground = true) {
    char file[32];
    std::snprintf(file, sizeof(file), "g%03d.ini", id);
    if (def.image.empty()) def.image = "icon" + std::to_string(id) + ".rpc";
    if (def.ground.empty()) def.ground = "ground" + std::to_string(id) + ".mpc";
    Write(std::string("ini/Goods/") + file, writers::GoodsDefinitionIni(def));
    if (iconW) Write("Gfx/Goods/" + def.image, IconFile(iconW, iconH));
    if (ground) Write("Gfx/Goods/" + def.ground, GroundFile());
    m_names.files.emplace_back(id, file);
    WriteNameList();
  }
  void WriteNameList() { Write("ini/Goods.ini", writers::GoodsNameListIni(m_names)); }

  static writers::GoodsDefinition Def(const std::string& name, int kind) {
    writers::GoodsDefinition d;
    d.name = name;
    d.kind = kind;
    return d;
  }

  writers::GoodsNameList m_names;
};
