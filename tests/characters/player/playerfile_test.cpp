// The player files: player.ini round trips its keys, the money cap on loading, crafted indexes,
// Goods.dat cut anywhere, the companions magic.ini and partner.ini, and the load's failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/data/inifile.h"
#include "engine/resources/rle16.h"
#include "tests/characters/player/player_root.h"

namespace {

// clang-format off
// The player's own keys, in the order a save writes them, with a value of each.
const std::pair<const char*, const char*> kPlayerKeys[] = {
    {"NpcIdx", "7"}, {"ObjIdx", "8"}, {"GoodsIdx", "9"}, {"HorseIdx", "2"},
    {"CanRun", "0"}, {"CanJump", "0"}, {"CanChangeWeapon", "0"}, {"CanExpendThew", "0"},
    {"SwordMagicLink", "3"}, {"SpearMagicLink", "4"}, {"BowMagicLink", "5"}, {"CanUpDownHorse", "0"},
    {"MagicSelect", "4"}, {"CanFight", "0"}, {"AddBlood", "7"}, {"AddBloodStep", "3"},
    {"PlayerState", "1"}, {"PlayerStateBak", "2"}, {"PartChanged", "92"}, {"AlwaysAttack", "1"},
    {"RunMode", "1"}, {"EquipAttack", "2"}, {"ArrowNum", "30"}, {"MaxArrowNum", "60"},
    {"ExpPrevUp", "40"}, {"Magic", "4"}, {"LevelIni", "level-easy.ini"}, {"DefImgFile", "plain.ini"},
    {"Skill", "3"}, {"UseingGoods", "85"}, {"Skill0", "1"}, {"Skill1", "2"}, {"Skill2", "1"},
    {"Skill3", "4"}, {"Skill4", "5"}, {"Skill5", "0"}, {"Skill6", "3"}, {"Skill7", "1"},
    {"Skill8", "2"}, {"Skill9", "4"}, {"Skill10", "1"}, {"Money", "1234"},
};
// clang-format on

class PlayerFileTest : public PlayerRootTest {
 protected:
  TIniFile& Saved(const char* file) {
    m_saved.Close();
    EXPECT_EQ(m_saved.LoadPacked((std::string("\\Save\\Game\\") + file).c_str()), 1);
    return m_saved;
  }
  static std::string Value(const TIniFile& ini, const char* section, const char* key) {
    char v[256] = {};
    return ini.Lookup(section, key, v, sizeof(v)) ? v : "(missing)";
  }
  // A 4 x 4 run-length picture.
  void WritePicture(const std::string& rel) {
    writers::RpcFile rpc;
    rpc.width = rpc.height = 4;
    rpc.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0x1234})));
    Write(rel, writers::BuildRpc(rpc));
  }

  TIniFile m_saved;
};

TEST_F(PlayerFileTest, SaveAfterLoadWritesEveryKeyBack) {
  const auto& keys = kPlayerKeys;
  writers::NpcKeys in;
  for (const auto& [k, v] : keys) in.Key(k, v);
  WritePlayer(in, Hero(), "face.rpc");
  Write("Save/Game/magic.ini", writers::Lzpk(writers::MagicListIni({{4, "fire.ini", 2}})));
  writers::IniText magic;
  magic.Section("Init").Key("Name", "Fire").Key("Action", 9);
  magic.Section("Level2").Key("ManaCost", 7).Key("Effect", 12);
  Write("ini/Magic/fire.ini", magic.Text());
  writers::GoodsDat dat;
  dat.horseIdx = 1;
  dat.horses[1].iniFile = "pony.ini";
  dat.horses[1].id = 3;
  dat.horses[1].name = "Pony";
  WriteGoodsDat(dat);

  gc_Player.Load("player.ini");
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_STREQ(gc_GuiState.PortraitFile(), "face.rpc");  // the state screen shows it
  EXPECT_EQ(gc_Player.m_sNpcIdx + gc_Player.m_sObjIdx + gc_Player.m_sGoodsIdx, 0);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 1);  // from Goods.dat
  EXPECT_EQ(gc_Player.m_nMagicSelect, 4);
  EXPECT_STREQ(gc_Player.m_MagicList.Get(4)->Name, "Fire");
  EXPECT_EQ(gc_Player.m_MagicList.Get(4)->ManaCost, 7);
  EXPECT_EQ(gc_Player.m_nMoney, 1234);
  EXPECT_EQ(gc_Player.m_sMaxPartners, 3);  // skill 10 at level 1

  gc_GuiState.SetPortrait("other.rpc");  // the state screen's portrait is what is saved
  gc_Player.Save("saved.ini");
  TIniFile& out = Saved("saved.ini");
  for (const auto& [k, v] : keys) {
    const std::string want = std::string(k) == "HorseIdx" ? "1" : std::string(k).ends_with("Idx") ? "0" : v;
    EXPECT_EQ(Value(out, "Init", k), want) << k;
  }
  EXPECT_EQ(Value(out, "Init", "Name"), "hero");  // the record's keys come first
  EXPECT_EQ(Value(out, "Init", "Kind"), "3");
  EXPECT_EQ(Value(out, "Face", "Image"), "other.rpc");
  TIniFile& m = Saved("magic.ini");
  EXPECT_EQ(Value(m, "Head", "Count"), "1");
  EXPECT_EQ(Value(m, "4", "IniFile"), "fire.ini");
  EXPECT_EQ(Value(m, "4", "Level"), "2");
  EXPECT_TRUE(Exists("Save/Game/partner.ini"));
  // The bag, the goods screen's boxes of 48 and 20 cells, the horses.
  EXPECT_EQ(ReadBack("Save/Game/Goods.dat").size(), 1u + 99 * 178 + (2 + 2 + 48 * 14 + 2 + 20 * 14) + 2 + 3 * 268);
}

// The player's keys follow the record's in the text a save writes, byte for byte, in their order.
TEST_F(PlayerFileTest, ThePlayersKeysAreWrittenAsTheirGoldenText) {
  writers::NpcKeys in;
  for (const auto& [k, v] : kPlayerKeys) in.Key(k, v);
  WritePlayer(in, Hero(), "face.rpc");
  gc_Player.Load("player.ini");
  ASSERT_NE(gc_Player.Npc(), nullptr);
  gc_Player.m_sHorseIdx = 2;
  gc_Player.Save("saved.ini");
  const std::string text = Saved("saved.ini").Text();
  std::string want;
  for (const auto& [k, v] : kPlayerKeys)
    want += std::string(k) + "=" +
            (std::string(k) == "HorseIdx"      ? "2"
             : std::string(k).ends_with("Idx") ? "0"
                                               : v) +
            "\r\n";
  const size_t at = text.find("NpcIdx=");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at), want + "\r\n[Face]\r\nImage=face.rpc\r\n\r\n");
  // PlayerState is the record's row: the player's keys write it once, in their place.
  EXPECT_EQ(text.find("PlayerState="), text.find("PlayerState=1\r\nPlayerStateBak="));
}

// The player's numbers are held to their fields, never wrapped, and saved back held: CanRun=-1
// forbids running rather than reading as every bit.
TEST_F(PlayerFileTest, NumbersPastTheirFieldsAreHeldAndSavedHeld) {
  struct Case {
    long file;
    int u32, i16;
  } cases[] = {
      {256, 256, 256},
      {65537, 65537, 32767},
      {-1, 0, -1},
      {2147483647, 2147483647, 32767},
  };
  const char* const kU32[] = {"CanRun", "CanJump", "CanFight", "AlwaysAttack", "RunMode"};
  const char* const kI16[] = {"PlayerStateBak", "PartChanged", "MaxArrowNum", "Skill", "UseingGoods"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::NpcKeys in;
    for (const char* k : kU32) in.Key(k, std::to_string(c.file));
    for (const char* k : kI16) in.Key(k, std::to_string(c.file));
    WritePlayer(in, Hero(), "face.rpc");
    gc_Player.Load("player.ini");
    ASSERT_NE(gc_Player.Npc(), nullptr);
    for (uint32_t v : {gc_Player.m_bCanRun, gc_Player.m_bCanJump, gc_Player.m_bCanFight, gc_Player.m_bAlwaysAttack,
                       gc_Player.m_nRunMode})
      EXPECT_EQ(v, uint32_t(c.u32));
    for (int v : {gc_Player.m_sPlayerStateBak, gc_Player.m_sPartChanged, gc_Player.m_sMaxArrowNum}) EXPECT_EQ(v, c.i16);
    gc_Player.Save("saved.ini");
    TIniFile& out = Saved("saved.ini");
    for (const char* k : kU32) EXPECT_EQ(Value(out, "Init", k), std::to_string(c.u32)) << k;
    for (const char* k : kI16) {
      // The skill-point guard lets no count below 0 stand.
      const int want = std::string(k) == "Skill" ? gc_Player.m_sSkills : c.i16;
      EXPECT_EQ(Value(out, "Init", k), std::to_string(want)) << k;
    }
  }
}

// A file without ExpPrevUp takes the record's experience less the one the player held before.
TEST_F(PlayerFileTest, AMissingExpPrevUpIsTheRecordsExperienceLessTheOneBefore) {
  struct Row {
    const char* prevUp;  // null: no ExpPrevUp key
    int exp;
    int32_t want;
  } rows[] = {{"40", 70, 40}, {nullptr, 70, 30}, {nullptr, 100, 70}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.prevUp ? r.prevUp : "none") << " " << r.exp);
    writers::NpcKeys keys;
    if (r.prevUp) keys.Key("ExpPrevUp", r.prevUp);
    LoadPlayer(keys, Hero().Key("Exp", r.exp));
    EXPECT_EQ(gc_Player.m_nExpPrevUp, r.want);
  }
}

// The load ends with the bottom bar's magic refresh: the current weapon's remembered magic link
// becomes the loaded selection (0 when none is selected), and a selection is made again from it.
TEST_F(PlayerFileTest, TheWeaponsRememberedMagicFollowsTheLoadedSelection) {
  struct Row {
    int weapon, magic;
    const char* selected;
    int swordLink;
  } rows[] = {{1, 3, "3", 3}, {1, -1, "-1", 0}, {0, -1, "-1", 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.weapon << " " << r.magic);
    LoadPlayer(writers::NpcKeys()
                   .Key("MagicSelect", -1)
                   .Key("Magic", r.magic)
                   .Key("EquipAttack", r.weapon)
                   .Key("SwordMagicLink", 2));
    EXPECT_EQ(std::to_string(gc_Player.m_nMagicSelect), r.selected);
    EXPECT_EQ(gc_Player.m_byMagicLink[0], r.swordLink);
    gc_Player.Save("player.ini");
    TIniFile& out = Saved("player.ini");
    EXPECT_EQ(Value(out, "Init", "MagicSelect"), r.selected);
    EXPECT_EQ(Value(out, "Init", "Magic"), r.selected);
  }
}

TEST_F(PlayerFileTest, MoneyIsCappedByTheSkillAndTheExcessDropped) {
  AddGoods(13, 13, "gold");
  struct Row {
    const char* money;  // null: no Money key
    int skill7;
    int32_t kept, dropped;
  } rows[] = {
      {nullptr, 0, 100, 0}, {"6000", 0, 5000, 1000}, {"50010", 1, 50000, 10}, {"-5", 0, 0, 0}, {"4999", 0, 4999, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.money ? r.money : "none");
    writers::NpcKeys keys;
    keys.Key("Skill7", r.skill7);
    if (r.money) keys.Key("Money", r.money);
    LoadPlayer(keys);
    EXPECT_EQ(gc_Player.m_nMoney, r.kept);
    int found = 0;
    for (int slot = 1; slot < Map::kGoodsSlots; ++slot) {
      const TGoodsItem* item = Map.GetGoods().Item(slot);
      if (!item || item->IsEmpty()) continue;
      ++found;
      EXPECT_EQ(item->Attack, r.dropped);
      EXPECT_EQ(Map.GetGoodsAt(item->MapX, item->MapY), slot);
      EXPECT_LE(Map::GetDistance(item->MapX, item->MapY, kHeroX, kHeroY), 1);
    }
    EXPECT_EQ(found, r.dropped ? 1 : 0);
    Map.GetGoods().Clear();
    Map.ClearGoods();
  }
}

TEST_F(PlayerFileTest, CraftedIndexesLoadSafely) {
  LoadPlayer(writers::NpcKeys()
                 .Key("Magic", -2)
                 .Key("MagicSelect", 99)
                 .Key("EquipAttack", 7)
                 .Key("SwordMagicLink", 200)
                 .Key("BowMagicLink", -3)
                 .Key("Skill7", 9)
                 .Key("Skill2", 40)
                 .Key("Money", 4000));
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_Player.m_sWeapon, 0);
  EXPECT_EQ(gc_Player.m_nMagicSelect, 0);  // the plain attack
  EXPECT_EQ(gc_Player.m_byMagicLink[0], 0);
  EXPECT_EQ(gc_Player.m_byMagicLink[2], 0);
  EXPECT_EQ(gc_Player.m_bySkill[7], 0);
  EXPECT_EQ(gc_Player.m_bySkill[2], 0);
  EXPECT_EQ(gc_Player.m_nMoney, 4000);
  EXPECT_EQ(TPlayer::MoneyCap(9), TPlayer::MoneyCap(0));
  gc_Player.SelectMagic(-2, 0);  // no variant below 0
  gc_Player.SelectMagic(300, 0);
  EXPECT_EQ(gc_Player.m_nMagicSelect, 300);
  gc_Player.CastMagic(300);  // the plain attack
  EXPECT_EQ(Hero0().m_Order.nOrder, 5);
}

// The gradual healing a save left pending goes on at its saved step; a step that would heal
// nothing or take life (0 or less, or beyond the 16-bit field) heals at the least step, 2.
TEST_F(PlayerFileTest, ASavedHealingStepThatHealsNothingHealsByTwo) {
  struct Row {
    long step;
    int32_t healed;  // by the first step
  } rows[] = {{2, 2}, {5, 5}, {1, 1}, {0, 2}, {-7, 2}, {40000, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    LoadPlayer(writers::NpcKeys().Key("AddBlood", 50).Key("AddBloodStep", r.step));
    ASSERT_NE(gc_Player.Npc(), nullptr);
    TNpc& hero = Hero0();
    hero.m_nLife = 100;
    Wait(30);
    gc_Player.Recover();
    EXPECT_EQ(hero.m_nLife, 100 + r.healed);
    for (int i = 0; i < 60; ++i) {
      Wait(30);
      gc_Player.Recover();
    }
    EXPECT_EQ(hero.m_nLife, 150) << "all of it, and no more";
    EXPECT_LE(gc_Player.m_nAddBlood, 0);
  }
}

// The horse block of Goods.dat is written back byte for byte as the writer lays it out: every
// field at its offset, the numbers little-endian. A horse's picture number is made again when it
// loads, so the horses here have none.
TEST_F(PlayerFileTest, TheHorsesAreWrittenBackByteForByte) {
  writers::GoodsDat dat;
  dat.horseIdx = 2;
  for (int i = 0; i < 3; ++i) {
    writers::HorseRecord& h = dat.horses[i];
    h.iniFile = "h" + std::to_string(i) + ".ini";
    h.name = "Horse" + std::to_string(i);
    h.info = std::string(127, char('a' + i));
    h.slot = static_cast<uint16_t>(i);
    h.level = static_cast<int16_t>(-2 - i);
    h.id = static_cast<uint16_t>(0x8001 + i);
    h.defend = static_cast<int16_t>(30 + i);
    h.maxLevel = static_cast<int16_t>(9 + i);
    h.cost = -123456 - i;
    h.life = 0x01020304 + i;
    h.lifeMax = 0x7F000000 + i;
    h.exp = -1 - i;
    h.expNext = 77 + i;
    h.face = static_cast<uint8_t>(200 + i);
    h.specialFlag = 0x80000001u + static_cast<uint32_t>(i);
  }
  const std::string whole = writers::GoodsDatBytes(dat);
  WriteGoodsDat(dat);
  LoadPlayer();
  ASSERT_EQ(gc_Player.m_sHorseIdx, 2);
  EXPECT_EQ(gc_Player.m_Horse[1].nCost, -123457);
  EXPECT_EQ(gc_Player.m_Horse[2].dwSpecialFlag, 0x80000003u);
  ASSERT_EQ(gc_Player.SaveGoodsFile("Goods.dat"), 1);
  const std::string saved = ReadBack("Save/Game/Goods.dat");
  const size_t horses = 2 + 3 * 268;
  ASSERT_GE(saved.size(), horses);
  ASSERT_GE(whole.size(), horses);
  EXPECT_EQ(saved.substr(saved.size() - horses), whole.substr(whole.size() - horses));
}

TEST_F(PlayerFileTest, GoodsDatCutAnywhereKeepsNoHalfRecord) {
  AddGoods(1, 9, "potion");
  AddGoods(2, 1, "sword");
  WritePicture("Gfx/horse.rpc");
  writers::GoodsDat dat;
  dat.bag.resize(99);
  dat.bag[0] = {1, Item(1)};
  writers::GoodsRecord sword = Item(91, 30);
  sword.solidity = 40;
  sword.solidityMax = 100;
  dat.bag[90] = {2, sword};
  dat.usableCells = 20;
  dat.boxes[0] = {{0, 1, 2, 3, 4, 5, 1}, {1, 1, 2, 3, 4, 5, 1}};
  dat.boxes[1] = {{0, 9, 9, 9, 9, 9, 0}};
  dat.horseIdx = 0;
  writers::HorseRecord& red = dat.horses[0];
  red.iniFile = "horse.ini";
  red.image = "\\Gfx\\horse.rpc";
  red.name = "Red";
  red.level = 2;
  red.id = 1;
  // A horse without a picture whose stored number is that of the other horse's picture.
  writers::HorseRecord& pony = dat.horses[1];
  pony.iniFile = "pony.ini";
  pony.name = std::string(40, 'P');
  pony.imageNumber = 1;
  pony.id = 2;
  const std::string whole = writers::GoodsDatBytes(dat);
  const size_t bag = 1 + 99 * 178;
  LoadPlayer();
  struct Row {
    const char* name;
    size_t size;
    int result, bagItems, boxes, horse;
  } rows[] = {
      // A file that is there but not whole is refused whole, and named in the log.
      {"missing", 0, 0, 0, 0, -1},
      {"cut in the bag", bag / 2, 0, 0, 0, -1},
      {"cut in the boxes", bag + 9, 0, 0, 0, -1},
      {"cut in the horses", whole.size() - 10, 0, 0, 0, -1},
      {"whole", whole.size(), 1, 2, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.size)
      Write("Save/Game/Goods.dat", whole.substr(0, r.size));
    else
      Write("Save/Game/Goods.dat", "");
    EXPECT_EQ(TPlayer::CheckGoodsFile("\\Save\\Game\\Goods.dat"), r.result);
    ClearDebugLog();
    EXPECT_EQ(gc_Player.LoadGoodsFile(r.size ? "Goods.dat" : "None.dat"), r.result);
    EXPECT_EQ(DebugLogText().find("Error Load Goods file \\save\\game\\Goods.dat") != std::string::npos,
              r.size && !r.result);
    int items = 0;
    for (int s = 1; s < TPlayer::kBagSlots; ++s) items += !gc_Player.m_Goods.Item(s)->IsEmpty();
    EXPECT_EQ(items, r.bagItems);
    // The goods screen took the box block: the potion's two cells in the character box.
    const TItemCell* origin = GoodsBox(0).GetCell(0, 0);
    EXPECT_EQ(origin->slot, r.boxes ? 1 : 0);
    EXPECT_EQ(GoodsBox(0).GetCell(1, 0)->covered, r.boxes ? 1 : 0);
    EXPECT_EQ(gc_Player.GetCurrentHorse(), r.horse);
    // The sword's wear (40 of 100) shows on its warning icon.
    EXPECT_EQ(IconLevel(0), r.bagItems ? GuiWarnIcon::LevelOf(40) : 0);
    if (r.horse < 0) {
      EXPECT_EQ(gc_Player.m_Horse[0].wId + gc_Player.m_Horse[1].wId, 0);
    }
    // The pictures held: the icons of the two goods, and the first horse's.
    int pictures = 0;
    for (int i = 1; i < TRle16Lib::kSlots; ++i) pictures += gc_Rle16Lib.GetRefCount(i);
    EXPECT_EQ(pictures, (r.bagItems ? 2 : 0) + (r.horse >= 0 ? 1 : 0));
  }
  // The whole file: the first horse holds its picture, the second none; freeing the second gives
  // nothing back, freeing the first gives its picture back.
  const THorse& loadedRed = gc_Player.m_Horse[0];
  const THorse& loadedPony = gc_Player.m_Horse[1];
  ASSERT_GT(loadedRed.wImage, 0);
  EXPECT_EQ(loadedPony.wImage, 0);
  EXPECT_EQ(std::strlen(loadedPony.szName), 31u);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(loadedRed.wImage), 1);
  const int image = loadedRed.wImage;
  gc_Player.FreeHorseSlot(1);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(image), 1);
  gc_Player.FreeHorseSlot(0);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(image), 0);
}

TEST_F(PlayerFileTest, LoadGoodsFillsAnEmptiedBag) {
  AddGoods(1, 9, "potion");
  LoadPlayer();
  gc_Player.m_Goods.Add(1, 0, 0);
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> list(99);
  list[4] = {1, Item(5)};
  list[91] = {1, Item(92)};
  Write("Save/Game/list.dat", writers::GoodsStream(list));
  ASSERT_EQ(GoodsBox(0).AddItem(gc_Player.m_Goods.Item(1)), 1);
  gc_MsgQueue.Flush();
  gc_Player.LoadGoods("list.dat");
  EXPECT_TRUE(gc_Player.m_Goods.Item(1)->IsEmpty());
  EXPECT_FALSE(gc_Player.m_Goods.Item(5)->IsEmpty());
  EXPECT_EQ(gc_Player.CountGoods(1), 2);
  EXPECT_FALSE(Holds(GoodsBox(0), 1));  // the goods screen let go of the old bag
  TMessage m;
  ASSERT_EQ(gc_MsgQueue.Pop(&m), 1);
  EXPECT_EQ(m.message, 1000u);
}

// Goods.dat's own slot numbers are not trusted: each bag item takes the slot it lies in. A spear
// whose record names the sword's slot counts when it is drawn and gives back what it gave when it
// is put away; the saved game holds the right number.
TEST_F(PlayerFileTest, BagItemsTakeTheSlotTheyLieIn) {
  AddGoods(2, 2, "spear");
  writers::GoodsDat dat;
  dat.bag.resize(99);
  writers::GoodsRecord spear = Item(91, 20);  // the sword's slot, in slot 92
  spear.solidityMax = spear.solidity = 50;
  dat.bag[91] = {2, spear};
  WriteGoodsDat(dat);
  LoadPlayer();
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_Player.m_Goods.Item(92)->Slot, 92);
  TNpc& hero = Hero0();
  const int32_t attack = hero.m_nAttack;
  ASSERT_EQ(gc_Player.ChangeWeapon(2, 1), 1);
  EXPECT_EQ(hero.m_nAttack, attack + 20);
  ASSERT_EQ(gc_Player.ChangeWeapon(2, 0), 1);
  EXPECT_EQ(hero.m_nAttack, attack);
  gc_Player.Save("player.ini");
  const std::string saved = ReadBack("Save/Game/Goods.dat");
  const size_t at = 1 + 91 * (2 + 176) + 2 + 108;  // slot 92's record, its own slot
  ASSERT_GT(saved.size(), at + 1);
  EXPECT_EQ(uint8_t(saved[at]) | uint8_t(saved[at + 1]) << 8, 92);
}

TEST_F(PlayerFileTest, AHorseWhosePictureIsMissingDrawsNothing) {
  writers::GoodsDat dat;
  dat.horseIdx = 2;
  dat.horses[2].iniFile = "h.ini";
  dat.horses[2].image = "\\Gfx\\none.rpc";
  dat.horses[2].imageNumber = 7;
  dat.horses[2].id = 5;
  WriteGoodsDat(dat);
  LoadPlayer();
  EXPECT_EQ(gc_Player.GetCurrentHorse(), 2);
  EXPECT_EQ(gc_Player.m_Horse[2].wImage, 0);
}

TEST_F(PlayerFileTest, LoadingAgainClearsTheOldPlayerAndItsPartners) {
  writers::NpcKeys partner = writers::NpcRecord("friend", 5, 0, 0);
  Write("Save/Game/partner.ini", writers::Lzpk(writers::CharacterFileIni("", {partner})));
  LoadPlayer();
  const int first = gc_Player.m_sIndex;
  ASSERT_EQ(gc_Player.CountPartners(), 1);
  const TNpc& p = g_Npc[gc_Player.m_nPartner[0]];
  // The partner stands one step behind the hero (who faces 0: behind is direction 4).
  int bx = kHeroX, by = kHeroY;
  Map::Step(bx, by, 4);
  EXPECT_EQ(std::make_pair(p.m_MapX, p.m_MapY), std::make_pair(bx, by));
  EXPECT_EQ(Map.GetNpcAt(bx, by, 0), p.m_sIndex);
  LoadPlayer();
  int live = 0;
  for (int i = 1; i < TNpc::kCount; ++i) live += g_Npc[i].IsLive();
  EXPECT_EQ(live, 2);
  EXPECT_EQ(gc_Player.m_sIndex, first);
  EXPECT_EQ(gc_Player.CountPartners(), 1);
  EXPECT_EQ(Map.GetNpcAt(kHeroX, kHeroY, 0), first);
}

TEST_F(PlayerFileTest, ALoadThatFailsStopsWithItsLine) {
  LoadPlayer();
  gc_Player.Load("missing.ini");
  EXPECT_TRUE(LogHas("Cant't open player.ini"));
  EXPECT_EQ(gc_Player.Npc(), nullptr);  // the old player is gone all the same

  for (int i = 1; i < TNpc::kCount; ++i) g_Npc[i].Init(static_cast<uint16_t>(i));
  LoadPlayer();
  EXPECT_TRUE(LogHas("No free npc index for player"));
  EXPECT_EQ(gc_Player.m_sIndex, 0);
  for (int i = 1; i < TNpc::kCount; ++i) g_Npc[i].m_sIndex = 0;

  ClearDebugLog();
  gc_Player.Save("");
  EXPECT_TRUE(LogHas("TPlayer::Save() Failed"));
  EXPECT_FALSE(Exists("Save/Game/Goods.dat"));
}

}  // namespace
