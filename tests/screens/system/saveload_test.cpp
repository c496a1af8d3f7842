// The save and load screen: rows and slots, the mode gating the buttons and keys, loading and
// saving through the play object, the screenshot, and what the list and the files may not break.
#include "screens/system/saveload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/messagelist.h"
#include "engine/shell/option.h"
#include "screens/hud/bottom.h"
#include "screens/hud/timer.h"
#include "screens/messages/message.h"
#include "tests/screens/screens_root.h"
#include "tools/writers/bmp_writer.h"
#include "world/map/map.h"

namespace {

class SaveLoadTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    writers::IniText texts;
    texts.Section("Message").Key("MessageNumber", 25);
    for (int i = 0; i < 25; ++i) {
      char key[16];
      std::snprintf(key, sizeof(key), "Message%04d", i + 1);
      texts.Key(key, i == 24 ? "Slot " : "m");
    }
    Write("ini/Message/Message.ini", texts.Text());
    ASSERT_EQ(gc_MessageList.Load(), 1);
    ScreenLayout("SaveLoad", "Window.ini", writers::WindowIni{.rect = {0, 0, 800, 600}});
    ScreenLayout("SaveLoad", "ListBox.ini",
                 writers::TextListIni{.rect = {0, 0, 100, 160}, .items = {"row ?", "row 1", "row 2", "row 3"}});
    for (const char* b : {"LoadBtn.ini", "SaveBtn.ini", "ExitBtn.ini"})
      ScreenLayout("SaveLoad", b, writers::TrackBtnIni{.rect = {0, 0, 16, 16}});
    ScreenLayout("SaveLoad", "ImageDlg.ini", writers::BitmapIni{.rect = {120, 0, 467, 348}});
    ScreenLayout("SaveLoad", "Intro.ini", writers::LabelIni{.rect = {120, 360, 300, 20}});
    // The working game's state file; slots 1 and 3 saved by the play object, each with a
    // countdown of its own by which a load shows which slot it read. No map is loaded: a map an
    // earlier test left would be named by the slots and checked by their loads.
    Map.CreateEmpty(100, 200);
    Write("Save/Game/game.ini", "[State]\r\n");
    MakeSave(1, 11);
    MakeSave(3, 33);
    // The screen is the program's own: descriptions an earlier test's slots gave it go, as no
    // slot here is read for them.
    for (char* d : screen.m_szDesc) d[0] = 0;
    Stamp(1, "12:00:00 01/02/03 one");
    Stamp(3, "13:00:00 01/02/03 three");
    Shot(0, 2, 2, 0x1234);
    GameState = GS_PANEL;
    PrevGameState = GS_PLAY;
    // The screen outlives the test: no row keeps another test's description.
    std::memset(screen.m_szDesc, 0, sizeof screen.m_szDesc);
  }
  void TearDown() override {
    screen.Close();
    gc_GuiMessage.Close();
    gc_GuiMessage.m_Label.m_szText[0] = 0;
    screen.m_ImageDlg.m_Picture.Free();
    gc_MessageList.Free();
    gc_Game.Clear();
    gc_Timer = Timer{};
    ScreensRootTest::TearDown();
  }
  // Slot n saved by the play object, the countdown showing seconds; the countdown then stopped.
  void MakeSave(int slot, int seconds) {
    gc_Timer.Start(seconds, "");
    gc_Game.Save(slot);
    gc_Timer = Timer{};
    ASSERT_TRUE(Exists("Save/s" + std::to_string(slot) + "/Save" + std::to_string(slot) + ".dat")) << DebugLogText();
  }
  // The slot whose game was loaded last, by its countdown (0: none).
  static int LoadedSlot() { return gc_Timer.m_nSeconds / 11; }
  // Slot n's GameSave.ini as the play object's save wrote it, its WriteTime.
  std::string WriteTime(int slot) {
    const std::string ini = ReadBack("Save/s" + std::to_string(slot) + "/GameSave.ini");
    const size_t at = ini.find("WriteTime=");
    return at == std::string::npos ? "" : ini.substr(at + 10, ini.find('\r', at) - at - 10);
  }
  // Slot n's GameSave.ini.
  void Stamp(int slot, const std::string& time) {
    writers::IniText ini;
    ini.Section("State").Key("WriteTime", time);
    Write("Save/s" + std::to_string(slot) + "/GameSave.ini", ini.Text());
  }
  // Row r's screenshot, w x h of one colour.
  void Shot(int row, int w, int h, uint16_t colour) {
    Write("Save/Shot/S" + std::to_string(row) + ".bmp",
          writers::Bm16File(w, h, 0xFFFF, std::vector<uint16_t>(static_cast<size_t>(w * h), colour)));
  }
  void Start(int mode) {
    if (!m_inited) {
      screen.Init();
      screen.Move(TPoint{});
      m_inited = true;
    }
    screen.SetMode(mode);
    screen.Open();
  }
  void Feed(uint32_t target, uint32_t code, int p1 = 0) {
    TMessage m{target, code, static_cast<uint32_t>(p1), 0, 0};
    screen.OnCommand(&m);
  }

  GuiSaveLoad& screen = gc_GuiSaveLoad;
  bool m_inited = false;
};

TEST_F(SaveLoadTest, RowZeroIsSlotOneAndShotZero) {
  Start(0);
  EXPECT_STREQ(screen.m_szDesc[0], "Slot 0\n12:00:00 01/02/03 one");
  EXPECT_STREQ(screen.m_szDesc[2], "Slot 2\n13:00:00 01/02/03 three");
  EXPECT_STREQ(screen.m_szDesc[1], "");
  EXPECT_STREQ(screen.m_Intro.m_szText, screen.m_szDesc[0]);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), 2);
  EXPECT_EQ(screen.ShotExists(0), 1);
  EXPECT_EQ(screen.ShotExists(1), 0);
  EXPECT_STREQ(screen.m_ListBox.m_Lines.Get(0), "row 0");
  Feed(screen.m_LoadBtn.m_dwId, 203);
  EXPECT_EQ(LoadedSlot(), 1);
}

TEST_F(SaveLoadTest, TheModeDecidesWhichInputActs) {
  OpenDisplay();  // a save draws its shot
  struct Case {
    int mode;
    bool key;  // the S or L key instead of the button
    bool save;
    bool acts;
  };
  const Case cases[] = {
      {0, false, false, true}, {0, true, false, true}, {0, false, true, false}, {0, true, true, false},
      {1, false, true, true},  {1, true, true, true},  {1, false, false, false}, {1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.key ? " key " : " button ") << (c.save ? "S" : "L"));
    // Slot 1 as the fixture saved it, its stamp marked: a save writes a stamp of its own.
    MakeSave(1, 11);
    Stamp(1, "before");
    Start(c.mode);
    EXPECT_EQ(screen.m_LoadBtn.m_bEnabled, c.mode == 0 ? 1u : 0u);
    EXPECT_EQ(screen.m_SaveBtn.m_bEnabled, c.mode == 1 ? 1u : 0u);
    if (c.key)
      Feed(0, 12, c.save ? 0x1F : 0x26);
    else
      Feed((c.save ? screen.m_SaveBtn : screen.m_LoadBtn).m_dwId, 203);
    EXPECT_EQ(WriteTime(1) != "before", c.acts && c.save);
    EXPECT_EQ(LoadedSlot(), c.acts && !c.save ? 1 : 0);
    gc_Timer = Timer{};
    screen.Close();
  }
}

TEST_F(SaveLoadTest, AFailedLoadLeavesTheScreenOpenAndAGoodOneReturnsToTheGame) {
  // Slot 1's package damaged: its load fails.
  const std::string package = ReadBack("Save/s1/Save1.dat");
  Write("Save/s1/Save1.dat", package.substr(0, package.size() / 2));
  // Slot 2 saved, but without a shot.
  MakeSave(2, 22);
  // A script running and one queued.
  Write("script/common/a.txt", "Return;\r\n");
  Write("script/common/b.txt", "Return;\r\n");
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("a.txt");
  gc_ScriptRunner.Push("b.txt");
  ASSERT_EQ(gc_ScriptRunner.IsBusy(), 1);

  Start(0);
  TOption::FadeLum = 31;
  Feed(screen.m_LoadBtn.m_dwId, 203);
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_EQ(GameState, GS_PANEL);
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(LoadedSlot(), 0);
  EXPECT_NE(DebugLogText().find("TGame::Load(1) Failed"), std::string::npos);
  // A slot without a shot is not tried at all.
  Feed(screen.m_ListBox.m_dwId, 401, 1);
  Feed(screen.m_LoadBtn.m_dwId, 203);
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_EQ(LoadedSlot(), 0);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 1);

  Write("Save/s1/Save1.dat", package);
  Feed(screen.m_ListBox.m_dwId, 401, 0);
  Feed(screen.m_LoadBtn.m_dwId, 203);
  EXPECT_FALSE(screen.IsOpen());
  EXPECT_EQ(LoadedSlot(), 1);
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(TOption::FadeLum, 0);
  EXPECT_EQ(gc_Game.m_bFadeIn, 1u);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);  // the queued script dropped
}

TEST_F(SaveLoadTest, TheListChoosesOnlyRowsOfTheSlots) {
  // A list of ten lines of 20 pixels: its last two lie past the slots.
  ScreenLayout("SaveLoad", "ListBox.ini",
               writers::TextListIni{.rect = {0, 0, 100, 200}, .items = {"row ?", "row 1", "row 2", "row 3"}});
  Shot(2, 3, 3, 0x0F0F);
  Start(0);
  // A press on a line, as the hub hands it to the list; the list's highlight afterwards.
  auto press = [&](int line) {
    gc_MsgQueue.Post(0, 22, 50, static_cast<uint32_t>(20 * line + 10));
    GuiPanels::PumpInput();
    return screen.m_ListBox.m_nSelected;
  };
  for (int bad : {9, 8}) {
    EXPECT_EQ(press(bad), 0) << bad;
    EXPECT_EQ(screen.m_sSelected, 0);
    EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), 2);
  }
  Feed(screen.m_ListBox.m_dwId, 401, -1);
  EXPECT_EQ(screen.m_sSelected, 0);
  EXPECT_EQ(screen.m_ListBox.m_nSelected, 0);
  EXPECT_EQ(press(2), 2);
  EXPECT_EQ(screen.m_sSelected, 2);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), 3);
  EXPECT_STREQ(screen.m_Intro.m_szText, screen.m_szDesc[2]);
  // The chosen row again: the preview is not read again.
  Shot(2, 5, 5, 0);
  EXPECT_EQ(press(2), 2);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), 3);
  // Past the slots: the highlight stays on the row a save would write.
  EXPECT_EQ(press(9), 2);
  // A row without a shot shows none.
  EXPECT_EQ(press(1), 1);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetPixels(), nullptr);
}

TEST_F(SaveLoadTest, ABadListOrStampOrShotBreaksNothing) {
  // A long write time is cut to the description's size on a whole character; an empty second
  // line is left alone; a shot whose header claims more pixels than it holds shows nothing.
  std::string longTime(21, 'x');
  for (int i = 0; i < 20; ++i) longTime += "\xA6\x73";  // 存
  Stamp(1, longTime);
  ScreenLayout("SaveLoad", "ListBox.ini", writers::TextListIni{.rect = {0, 0, 100, 160}, .items = {"a", ""}});
  std::string shot = writers::Bm16File(467, 348, 0xFFFF, std::vector<uint16_t>(467 * 348, 1));
  shot.resize(shot.size() / 2);
  Write("Save/Shot/S0.bmp", shot);
  Start(0);
  const size_t n = std::strlen(screen.m_szDesc[0]);
  EXPECT_LT(n, static_cast<size_t>(GuiSaveLoad::kDescSize));
  EXPECT_EQ(std::string(screen.m_szDesc[0]).substr(0, 28), "Slot 0\n" + std::string(21, 'x'));
  EXPECT_EQ((n - 28) % 2, 0u);  // whole two-byte characters only
  EXPECT_STREQ(screen.m_ListBox.m_Lines.Get(0), "a");
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetPixels(), nullptr);
  // A row whose GameSave.ini cannot be read keeps its description.
  std::strcpy(screen.m_szDesc[5], "kept");
  EXPECT_EQ(screen.ReadDescription(5), 0);
  EXPECT_STREQ(screen.m_szDesc[5], "kept");
}

// A save that fails on the disk keeps the slot as it was, shot and text, and the message line
// says so; the S key through the hub as the player saves.
TEST_F(SaveLoadTest, AFailedSaveKeepsTheSlotsShotAndTextAndSaysSo) {
  namespace fs = std::filesystem;
  OpenDisplay();
  struct Case {
    const char* name;
    int row;
    bool unreadable;  // a file of the working directory that cannot be read; else the slot's
                      // folder taken by a file
  };
  const Case cases[] = {
      {"a used slot, a file of the game that cannot be read", 0, true},
      {"an unused slot whose folder is a file", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string slotDir = "Save/s" + std::to_string(c.row + 1);
    const std::string shot = "Save/Shot/S" + std::to_string(c.row) + ".bmp";
    if (c.unreadable)
      fs::create_symlink(Root() + "/nowhere", Root() + "/Save/Game/broken.dat");
    else
      Write(slotDir, "");
    Start(1);
    gc_MsgQueue.Post(screen.m_ListBox.m_dwId, 401, static_cast<uint32_t>(c.row));
    GuiPanels::PumpInput();
    ASSERT_EQ(screen.m_sSelected, c.row);
    const std::string shotBefore = Exists(shot) ? ReadBack(shot) : "";
    const std::string descBefore = screen.m_szDesc[c.row], introBefore = screen.m_Intro.m_szText;
    const int previewBefore = screen.m_ImageDlg.m_Picture.GetWidth();
    ClearDebugLog();

    gc_MsgQueue.Post(0, 12, 0x1F);
    GuiPanels::PumpInput();
    EXPECT_NE(DebugLogText().find("TGame::Save(" + std::to_string(c.row + 1) + ") Failed"), std::string::npos)
        << DebugLogText();
    EXPECT_TRUE((Exists(shot) ? ReadBack(shot) : "") == shotBefore) << "the shot rewritten";
    EXPECT_EQ(screen.m_szDesc[c.row], descBefore);
    EXPECT_EQ(screen.m_Intro.m_szText, introBefore);
    EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), previewBefore);
    // Told, back in the game.
    EXPECT_TRUE(gc_GuiMessage.IsOpen());
    EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1\xA1\x49");  // 存檔失敗！
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(GameState, GS_PLAY);

    fs::remove(Root() + (c.unreadable ? "/Save/Game/broken.dat" : "/" + slotDir));
    gc_GuiMessage.Close();
    GameState = GS_PANEL;
  }
}

// Without a display the shot cannot be drawn: the slot is not written without it, its package,
// description and shot stay as they were, and the message line says the save failed.
TEST_F(SaveLoadTest, ASaveWhoseShotCannotBeDrawnWritesNothing) {
  const std::string package = ReadBack("Save/s1/Save1.dat"), about = ReadBack("Save/s1/GameSave.ini"),
                    shot = ReadBack("Save/Shot/S0.bmp");
  Start(1);
  ClearDebugLog();
  Feed(0, 12, 0x1F);  // S: save row 0, slot 1
  EXPECT_EQ(ReadBack("Save/s1/Save1.dat"), package);
  EXPECT_EQ(ReadBack("Save/s1/GameSave.ini"), about);
  EXPECT_EQ(ReadBack("Save/Shot/S0.bmp"), shot);
  EXPECT_NE(DebugLogText().find("Error Save file \\save\\shot\\S0.bmp"), std::string::npos) << DebugLogText();
  EXPECT_TRUE(gc_GuiMessage.IsOpen());
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1\xA1\x49");  // 存檔失敗！
  // The old shot still shown.
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), 2);
}

// The save writes the row's shot with its slot: the view drawn without the little map and the
// bottom bar (both back as they were afterwards, the bar's toggle showing the option), reduced to
// 467 x 348; the selected row's preview becomes it and its description is rebuilt from the new
// GameSave.ini, while the other rows keep theirs.
TEST_F(SaveLoadTest, ASaveWritesTheViewAloneAsTheShotAndRebuildsTheDescription) {
  OpenDisplay();
  gc_Game.m_rcView = plat::Rect{10, 20, 10 + 600, 20 + 450};
  Start(1);
  Feed(screen.m_ListBox.m_dwId, 401, 1);  // row 1: no shot yet
  ASSERT_EQ(screen.m_ImageDlg.m_Picture.GetPixels(), nullptr);
  const std::string row0 = screen.m_szDesc[0];
  TOption::ShowLittleMap = 1;
  gc_GuiBottom.m_bOpen = 1;
  gc_GuiBottom.SetMapToggle(0);

  ASSERT_FALSE(Exists("Save/s2/Save2.dat"));
  Feed(0, 12, 0x1F);  // save into the selected row 1, slot 2
  EXPECT_TRUE(Exists("Save/s2/Save2.dat"));
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(TOption::ShowLittleMap, 1);
  EXPECT_EQ(gc_GuiBottom.m_bOpen, 1u);
  EXPECT_EQ(gc_GuiBottom.m_LMapBtn.m_dwState, 1u);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetWidth(), GuiSaveLoad::kShotWidth);
  EXPECT_EQ(screen.m_ImageDlg.m_Picture.GetHeight(), GuiSaveLoad::kShotHeight);
  ASSERT_NE(WriteTime(2), "");
  EXPECT_EQ(std::string(screen.m_szDesc[1]), "Slot 1\n" + WriteTime(2));
  EXPECT_EQ(std::string(screen.m_szDesc[0]), row0);
  EXPECT_FALSE(Exists("Save/Shot/S0.bmp.tmp") || Exists("Save/Shot/S1.bmp.tmp") || Exists("Save/s2/Placing.mark"));
  const std::string file = ReadBack("Save/Shot/S1.bmp");
  ASSERT_EQ(file.size(), 16u + 467u * 348u * 2u);
  EXPECT_EQ(file.substr(0, 4), "BM16");
  uint32_t w = 0, h = 0;
  std::memcpy(&w, file.data() + 4, 4);
  std::memcpy(&h, file.data() + 8, 4);
  EXPECT_EQ(w, 467u);
  EXPECT_EQ(h, 348u);
  // The preview is the picture written.
  EXPECT_EQ(std::memcmp(file.data() + 16, screen.m_ImageDlg.m_Picture.GetPixels(), 467u * 348u * 2u), 0);
  TOption::ShowLittleMap = 0;
  gc_GuiBottom.m_bOpen = 0;
}

}  // namespace
