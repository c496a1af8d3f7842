// A game root for the movement tests: the character root's 20 x 40 map, a clock the test moves,
// the play state's game tick switched by the test, and a body of eight directions with every
// action (resource file "body.ini", and "bodyS00.ini" for the player's character on foot; 4 frames
// a direction, 80 ms a frame; the jump 12 frames).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "platform/system.h"
#include "tests/characters/npc/npc_root.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/object_writer.h"
#include "tools/writers/sprite_writer.h"

class MoveRootTest : public NpcRootTest {
 protected:
  static constexpr uint32_t kFrameMs = 31;

  void SetUp() override {
    NpcRootTest::SetUp();
    m_now = 100000;
    plat::SetTestTick(m_now);
    const char* actions[] = {"Stand", "Stand1", "Walk", "Run", "Attack", "Attack1", "Hurt", "Defend", "Death"};
    std::vector<writers::NpcResAction> res;
    for (const char* a : actions) res.push_back({a, "body8.mpc", "", "", ""});
    res.push_back({"Jump", "jump8.mpc", "", "", ""});
    WriteSprite8("body8.mpc", 4, 80);
    WriteSprite8("jump8.mpc", 12, 40);
    Write("ini/NpcRes/body.ini", writers::NpcResIni(res));
    Write("ini/NpcRes/bodyS00.ini", writers::NpcResIni(res));
  }
  void TearDown() override {
    NpcRootTest::TearDown();
    plat::ClearTestTick();
  }

  // A sprite of 8 directions in Gfx\Character.
  void WriteSprite8(const std::string& name, int frames, uint32_t interval) {
    writers::MpcFile m;
    m.width = m.height = 8;
    m.directions = 8;
    m.interval = interval;
    m.palette = {{60, 60, 200}};
    for (int f = 0; f < 8 * frames; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    Write("Gfx/Character/" + name, writers::BuildMpc(m));
  }

  // GamePath.ini with the magic, object and goods folders as well.
  void SortEveryFolder() {
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Sound", "\\Sound");
    ini.Section("Sort").Key("Character", "Character").Key("Magic", "Magic").Key("Object", "Object").Key("Goods",
                                                                                                     "Goods");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
  }
  // A map-object template in \ini\obj with a one-colour picture of eight directions.
  void WriteTemplate(const std::string& file, long kind, long damage) {
    const std::string stem = file.substr(0, file.find('.'));
    Write("Gfx/Object/" + stem + ".mpc", EightWay());
    Write("ini/objres/" + file, writers::ObjectResIni(stem + ".mpc"));
    writers::MapObjectKeys keys;
    keys.objName = stem;
    keys.objFile = file;
    keys.kind = kind;
    if (damage) keys.damage = damage;
    Write("ini/obj/" + file, writers::ObjectTemplateIni(keys));
  }
  static std::string EightWay() {
    writers::MpcFile m;
    m.width = m.height = 8;
    m.directions = 8;
    m.palette = {{120, 90, 60}};
    for (int f = 0; f < 8; ++f) m.frames.push_back(writers::ByteRunFrame(8, 8, std::vector<int>(64, 0)));
    return writers::BuildMpc(m);
  }

  // Goods number id in \ini\Goods with its icon and ground picture; Goods.ini lists every one
  // written so far.
  void WriteGoods(int id, const std::string& name, int kind, long life = 0) {
    writers::GoodsDefinition d;
    d.name = name;
    d.kind = kind;
    d.life = life;
    d.image = name + ".rpc";
    d.ground = name + ".mpc";
    char file[16];
    std::snprintf(file, sizeof(file), "g%03d.ini", id);
    Write(std::string("ini/Goods/") + file, writers::GoodsDefinitionIni(d));
    Write("Gfx/Goods/" + d.ground, EightWay());
    writers::RpcFile icon;
    icon.width = icon.height = 4;
    icon.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0x07E0})));
    Write("Gfx/Goods/" + d.image, writers::BuildRpc(icon));
    m_goodsNames.files.emplace_back(id, file);
    Write("ini/Goods.ini", writers::GoodsNameListIni(m_goodsNames));
  }

  // A character of that Kind on (x, y) with the body's pictures, standing; a Kind 3 character
  // becomes the player's.
  TNpc& Make(int index, int kind, int x, int y, int walkSpeed = 2) {
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    n.m_byKind = static_cast<uint8_t>(kind);
    n.m_byWalkSpeed = static_cast<uint8_t>(walkSpeed);
    std::snprintf(n.m_szNpcIni, sizeof(n.m_szNpcIni), "%s", "body.ini");
    n.LoadBody();
    n.PlaceAt(x, y);
    if (kind == 3) gc_Player.SetNpcIndex(static_cast<int16_t>(index));
    return n;
  }

  void Advance(uint32_t ms) {
    m_now += ms;
    plat::SetTestTick(m_now);
  }
  // One frame of play: the clock moves on by a game tick and the set updates.
  void Frame(int due = 1) {
    Advance(kFrameMs);
    gc_Game.m_bUpdateDue = due ? 1 : 0;
    gc_NpcSet.Update();
  }
  // The first tile below (x, y), in its column or the next, at exactly d tiles.
  static std::pair<int, int> TileAt(int x, int y, int d) {
    for (int dx : {0, 1})
      for (int ty = y + 1; ty < kMapH; ++ty)
        if (Map::GetDistance(x, y, x + dx, ty) == d) return {x + dx, ty};
    ADD_FAILURE() << "no tile " << d << " from " << x << "," << y;
    return {x, y};
  }
  // A goal's direction as seen from the character: 1 toward the other, -1 away, 0 neither.
  static int Sense(const TNpc& n, const TNpc& other) {
    const int before = Map::GetDistance(n.m_MapX, n.m_MapY, other.m_MapX, other.m_MapY);
    const int after = Map::GetDistance(n.m_Order.nX, n.m_Order.nY, other.m_MapX, other.m_MapY);
    return after < before ? 1 : after > before ? -1 : 0;
  }
  // The tiles that carry a character mark.
  static std::vector<std::pair<int, int>> MarkedTiles() {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < Map.GetHeight(); ++y)
      for (int x = 0; x < Map.GetWidth(); ++x)
        if (Map.GetNpcCount(x, y) > 0) v.emplace_back(x, y);
    return v;
  }
  static std::pair<int, int> Stepped(int x, int y, int dir, int n = 1) {
    Map::StepN(x, y, dir, n);
    return {x, y};
  }
  static void Walls(const std::vector<std::pair<int, int>>& tiles) {
    for (auto [x, y] : tiles) Map.SetTileFlags(x, y, 0x80);
  }

  uint32_t m_now = 0;
  writers::GoodsNameList m_goodsNames;
};
