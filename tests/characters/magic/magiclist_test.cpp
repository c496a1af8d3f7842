/*
 * Exercises the list of magics a character holds, numbered slots 1 to 14, and the player's
 * operations built on it. Each test writes spell and flight files into a temporary game root,
 * changes the list through adding, levelling, loading or saving, then reads the slots back. Shared
 * state is checked alongside: reference counts in the picture library, the pool of flight
 * definitions, the message line and the message queue. Since those are global, the fixture puts
 * them back after each test.
 */
#include "characters/magic/magiclist.h"

#include <filesystem>
#include <string>

#include "characters/magic/playermagic.h"
#include "engine/input/msgqueue.h"
#include "screens/messages/message.h"
#include "tests/characters/fly/fly_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/player_writer.h"

namespace {

class MagicListTest : public FlyRootTest {
 protected:
  void SetUp() override {
    FlyRootTest::SetUp();
    for (const char* f : {"fire.ini", "ice.ini", "wind.ini"}) {
      WriteFlight(f, writers::FlightDef().Key("MoveKind", 2));
      writers::MagicInfo m;
      m.name = std::string("N-") + f;
      m.intro = "intro";
      m.image = "icon.rpc";
      m.action = 9;
      // Every number follows from the level, so a wrong or stale reading shows at once: level 4
      // gives effect 40, mana cost 5 and life frame 24.
      for (int l = 1; l <= 14; ++l) m.levels.push_back({l, 10L * l, l + 1L, 20L + l});
      Write(std::string("ini/Magic/") + f, writers::MagicInfoIni(m));
    }
    writers::RpcFile icon;
    icon.width = icon.height = 2;
    icon.frames.push_back(writers::RpcFrame(2, 2, std::vector<writers::RpcPixel>(4, {31, 0x07E0})));
    Write("Gfx/Magic/icon.rpc", writers::BuildRpc(icon));
    // Starts the queue empty, so that Posted1001 counts only what the test itself causes.
    gc_MsgQueue.Flush();
  }
  void TearDown() override {
    // The list lets go of its icons and definitions while the root is still set up; the base
    // teardown comes last.
    m_list.Clear();
    gc_GuiMessage.m_Label.SetText("");
    gc_GuiMessage.Close();
    gc_MsgQueue.Flush();
    FlyRootTest::TearDown();
  }
  // Sums the references over the whole run-length library, slot 0 left out, so a leaked icon shows
  // wherever it was loaded. The flights written here name no pictures that could add to the sum.
  static int IconRefs() {
    int n = 0;
    for (int i = 1; i < TRle16Lib::kSlots; ++i) n += gc_Rle16Lib.GetRefCount(i);
    return n;
  }
  // Empties the queue while counting, dropping other messages too; each call therefore covers only
  // what was posted since the one before.
  static int Posted1001() {
    int n = 0;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) n += m.message == 1001;
    return n;
  }
  TMagicList m_list;
};

TEST_F(MagicListTest, AddReadsTheLevelAndRaisesAMagicItHoldsWithoutLimit) {
  EXPECT_EQ(m_list.Add(3, "fire.ini"), 3);
  const TMagicSlot& s = *m_list.Get(3);
  EXPECT_STREQ(s.Name, "N-fire.ini");
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.Effect, 10);
  EXPECT_EQ(s.ManaCost, 2);
  EXPECT_EQ(s.LifeFrame, 21);
  EXPECT_EQ(s.Action, 9);
  EXPECT_NE(s.Icon, 0u);
  EXPECT_NE(gc_FlyDrsLib.Find("fire.ini"), 0);
  // Slot 7 is ignored because slot 3 already holds the file: each call raises that slot and
  // returns 3. Twelve calls on level 1 give 13, past the 10 at which LevelUp stops, and effect
  // 130.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m_list.Add(7, "fire.ini"), 3);
  EXPECT_EQ(s.Level, 13);
  EXPECT_EQ(s.Effect, 130);
  EXPECT_EQ(IconRefs(), 1);  // a re-read keeps one reference of its icon
  EXPECT_EQ(m_list.Count(), 1);
  EXPECT_EQ(m_list.FindByName("fire.ini"), 3);
}

// SpecialKind is a set of bits and keeps every bit it is written with; Action names the action
// that casts the magic and is held to its 16 bits.
TEST_F(MagicListTest, SpecialKindKeepsItsBitsAndActionIsHeld) {
  // The same number goes into both keys: 65537 stays whole as SpecialKind but is held to 65535 as
  // Action, and -1 sets all 32 bits of the one and gives 0 for the other.
  struct Case {
    long file;
    uint32_t specialKind;
    int action;
  } cases[] = {
      {-1, 0xFFFFFFFFu, 0}, {0, 0, 0}, {1, 1, 1}, {65537, 65537, 65535}, {-2147483647 - 1, 0x80000000u, 0},
  };
  WriteFlight("bits.ini", writers::FlightDef().Key("MoveKind", 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::MagicInfo m;
    m.name = "bits";
    m.action = c.file;
    m.specialKind = c.file;
    m.levels.push_back({1, 10, 2, 20});
    Write("ini/Magic/bits.ini", writers::MagicInfoIni(m));
    ASSERT_EQ(m_list.Add(5, "bits.ini"), 5);
    EXPECT_EQ(m_list.Get(5)->SpecialKind, c.specialKind);
    EXPECT_EQ(m_list.Get(5)->Action, c.action);
    // Without this the next Add would find bits.ini already held and raise its level, and the file
    // defines only level 1.
    m_list.Clear();
  }
}

TEST_F(MagicListTest, AddChecksItsSlotAndLetsGoOfWhatTheSlotHeld) {
  for (const int bad : {0, 15, -1, 99}) EXPECT_EQ(m_list.Add(bad, "fire.ini"), 0) << bad;
  EXPECT_EQ(m_list.Count(), 0);
  EXPECT_EQ(m_list.Add(2, "fire.ini"), 2);
  EXPECT_EQ(m_list.Add(2, "ice.ini"), 2);
  // Both magics use the same icon file, so a single reference means the first was given back when
  // the second took the slot; a leak would make it 2.
  EXPECT_EQ(IconRefs(), 1);
  EXPECT_EQ(gc_FlyDrsLib.Find("fire.ini"), 0);
  EXPECT_STREQ(m_list.Get(2)->IniFile, "ice.ini");
  m_list.Remove("ice.ini");
  EXPECT_EQ(IconRefs(), 0);
  EXPECT_EQ(gc_FlyDrsLib.Find("ice.ini"), 0);
  EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(MagicListTest, LevelUpStopsAtTenAndSetLevelAtFourteen) {
  ASSERT_EQ(m_list.Add(1, "wind.ini"), 1);
  int ups = 0;
  while (m_list.LevelUp(1)) ++ups;
  // Nine raises lead from level 1 to 10; the tenth call returns 0 and ends the loop.
  EXPECT_EQ(ups, 9);
  EXPECT_EQ(m_list.Get(1)->Level, 10);
  EXPECT_EQ(m_list.LevelUp(2), 0);  // free
  EXPECT_EQ(m_list.SetLevel(1, 14), 1);
  EXPECT_EQ(m_list.Get(1)->Effect, 140);
  // A refused level leaves the slot as it was, still at 14.
  EXPECT_EQ(m_list.SetLevel(1, 15), 0);
  EXPECT_EQ(m_list.Get(1)->Level, 14);
  EXPECT_EQ(m_list.SetLevel(15, 3), 0);
  EXPECT_EQ(m_list.SetLevel(0, 3), 0);
}

TEST_F(MagicListTest, MagicIniWithAGapAndABrokenFile) {
  Write("Save/Game/magic.ini",
        writers::Lzpk(writers::MagicListIni({{1, "fire.ini", 4}, {3, "gone.ini", 2}, {5, "ice.ini", 1}}, 99)));
  ASSERT_EQ(m_list.Load("\\Save\\Game\\magic.ini"), 1);
  // Slot 3 counts although its file does not exist: a broken magic keeps its place, so it also
  // survives the save and reload below. The 99 given to the writer has no effect on the count.
  EXPECT_EQ(m_list.Count(), 3);
  EXPECT_EQ(m_list.Get(1)->Level, 4);
  EXPECT_EQ(m_list.Get(1)->Effect, 40);
  EXPECT_EQ(m_list.Get(2)->IniFile[0], 0);
  EXPECT_STREQ(m_list.Get(3)->Name, "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E");   // 名字錯誤
  EXPECT_STREQ(m_list.Get(3)->Intro, "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6");  // 沒有簡介
  EXPECT_EQ(m_list.Get(3)->Effect, 0);
  // The definitions enter the pool only when first launched.
  EXPECT_EQ(gc_FlyDrsLib.Find("fire.ini"), 0);

  ASSERT_EQ(m_list.Save("\\Save\\Game\\out.ini"), 1);
  TIniFile ini;
  ASSERT_EQ(ini.LoadPacked("\\Save\\Game\\out.ini"), 1);
  EXPECT_EQ(Value(ini, "Head", "Count"), "3");
  EXPECT_EQ(Value(ini, "5", "IniFile"), "ice.ini");
  EXPECT_EQ(Value(ini, "1", "Level"), "4");
  // A free slot gets no section at all, which keeps the gap between 1 and 3 when the list is read
  // back.
  EXPECT_EQ(Value(ini, "2", "IniFile"), "(missing)");
  TMagicList back;
  ASSERT_EQ(back.Load("\\Save\\Game\\out.ini"), 1);
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Get(1)->Level, 4);
  back.Clear();
  EXPECT_EQ(m_list.Load("\\Save\\Game\\missing.ini"), 0);
  EXPECT_TRUE(LogHas("TMagicList::Load() Failed !"));
}

// magic.ini as a save writes it, key by key; a level past what SetLevel gives is held to 0..14
// and written back held.
TEST_F(MagicListTest, MagicIniIsWrittenAsItsGoldenTextAndLevelsAreHeld) {
  struct Case {
    long file;
    int level;
  } cases[] = {{256, 14}, {65537, 14}, {-1, 0}, {2147483647, 14}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write("Save/Game/magic.ini", writers::Lzpk(writers::MagicListIni({{2, "fire.ini", c.file}, {9, "ice.ini", 3}})));
    ASSERT_EQ(m_list.Load("\\Save\\Game\\magic.ini"), 1);
    EXPECT_EQ(m_list.Get(2)->Level, c.level);
    ASSERT_EQ(m_list.Save("\\Save\\Game\\out.ini"), 1);
    TIniFile ini;
    ASSERT_EQ(ini.LoadPacked("\\Save\\Game\\out.ini"), 1);
    // Comparing the whole text pins the order of sections and keys, the CRLF line ends and the
    // blank line after each section. A level of -1 comes back as Level=0, and its slot is still
    // written.
    EXPECT_EQ(ini.Text(), "[Head]\r\nCount=2\r\n\r\n[2]\r\nIniFile=fire.ini\r\nLevel=" + std::to_string(c.level) +
                              "\r\n\r\n[9]\r\nIniFile=ice.ini\r\nLevel=3\r\n\r\n");
    m_list.Clear();
  }
}

TEST_F(MagicListTest, ThePlayersOperationsTellTheScreens) {
  // The game's message line.
  const auto shown = [] { return std::string(gc_GuiMessage.m_Label.m_szText); };
  gc_GuiMessage.m_Label.SetText("");
  int32_t select = 2;
  uint8_t links[3] = {1, 2, 3};
  // The player object works on the caller's list, selection and links, so the test sees its
  // changes in these locals. MagicLevelUp raises the selected slot, here 2.
  TPlayerMagic player{m_list, select, links};
  EXPECT_EQ(player.AddMagic(2, "fire.ini"), 2);
  // Finding the name at position 0 tests only how the line begins; the wording after it is left
  // open.
  EXPECT_EQ(shown().rfind("N-fire.ini", 0), 0u);
  EXPECT_TRUE(gc_GuiMessage.IsOpen());
  EXPECT_EQ(Posted1001(), 1);
  EXPECT_EQ(player.AddMagic(0, "ice.ini"), 0);
  EXPECT_EQ(Posted1001(), 0);
  gc_GuiMessage.m_Label.SetText("");
  player.MagicLevelUp();
  EXPECT_EQ(m_list.Get(2)->Level, 2);
  EXPECT_EQ(shown().rfind("N-fire.ini", 0), 0u);
  EXPECT_EQ(Posted1001(), 1);
  player.SetMagicLevel("fire.ini", 7);
  EXPECT_EQ(m_list.Get(2)->Level, 7);
  player.SetMagicLevelAt(15, 3);  // nothing written past the list
  // The queue was last emptied before SetMagicLevel, so this one message is the total for both
  // level calls.
  EXPECT_EQ(Posted1001(), 1);
  player.DelMagic("fire.ini");
  EXPECT_EQ(m_list.Count(), 0);
  EXPECT_EQ(Posted1001(), 1);
  player.AddMagic(4, "wind.ini");
  player.ClearMagic();
  EXPECT_EQ(m_list.Count(), 0);
  EXPECT_EQ(select, -1);
  // The bytes are added as int and cannot wrap, so a sum of 0 means that each link is 0.
  EXPECT_EQ(links[0] + links[1] + links[2], 0);
}

// A magic file that no longer opens when its slot is read again (a level raised by the player)
// leaves the slot its file, its level and the two names for a bad file, and nothing of what the
// earlier reading gave it.
TEST_F(MagicListTest, AFileThatNoLongerOpensLeavesZeroValues) {
  // Every value is non-zero and differs between the levels, so a leftover can be told from a fresh
  // reading: effect 30 would be the old level, 60 the new one, and 0 is expected.
  writers::MagicInfo m;
  m.name = "bolt";
  m.image = "icon.rpc";
  m.action = 9;
  m.specialKind = 5;
  m.levels = {{1, 30, 4, 25}, {2, 60, 8, 50}};
  Write("ini/Magic/bolt.ini", writers::MagicInfoIni(m));
  WriteFlight("bolt.ini", writers::FlightDef().Key("MoveKind", 2));
  int32_t select = 1;
  uint8_t links[3] = {};
  TPlayerMagic player{m_list, select, links};
  ASSERT_EQ(player.AddMagic(1, "bolt.ini"), 1);
  ASSERT_EQ(m_list.Get(1)->Effect, 30);
  ASSERT_EQ(IconRefs(), 1);
  std::filesystem::remove(m_root.Make("ini/Magic/bolt.ini"));
  // The level goes up to 2 before or despite the failed reading, and the slot stays occupied.
  player.MagicLevelUp();
  const TMagicSlot& s = *m_list.Get(1);
  EXPECT_STREQ(s.IniFile, "bolt.ini");
  EXPECT_EQ(s.Level, 2);
  EXPECT_STREQ(s.Name, "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E");   // 名字錯誤
  EXPECT_STREQ(s.Intro, "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6");  // 沒有簡介
  EXPECT_EQ(s.Effect, 0);
  EXPECT_EQ(s.ManaCost, 0);
  EXPECT_EQ(s.LifeFrame, 0);
  EXPECT_EQ(s.Action, 0);
  EXPECT_EQ(s.SpecialKind, 0u);
  EXPECT_STREQ(s.Image, "");
  EXPECT_EQ(s.Icon, 0u);
  // The icon taken by the first reading must be given back even though no new one replaces it.
  EXPECT_EQ(IconRefs(), 0);
}

}  // namespace
