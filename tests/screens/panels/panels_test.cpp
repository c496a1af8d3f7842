// The panel base and the panel hub: what an open and a closed panel see, the hub's own reactions,
// the fixed orders, the open combinations and game state 5's frames.
#include "screens/panels/panels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/display/blendlog.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/display/snap.h"
#include "engine/sound/wavlib.h"
#include "gui/controls/simple.h"
#include "platform/pixelblend.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/guisound.h"
#include "screens/hud/timer.h"
#include "screens/panels/panel.h"
#include "screens/panels/panelslots.h"
#include "screens/option/optionscreen.h"
#include "screens/shops/horseequip.h"
#include "screens/shops/smelt.h"
#include "screens/state/statescreen.h"
#include "screens/system/saveload.h"
#include "screens/system/systemscreens.h"
#include "world/goods/goodskind.h"
#include "tests/screens/screens_root.h"

namespace {

std::vector<std::string> g_log;

void Log(const std::string& s) { g_log.push_back(s); }

const char* const kNames[GuiPanels::kPanelCount] = {
    "State",    "System",  "Sys",   "Goods",   "Equip",        "HorseEquip",     "Option", "SaveLoad",
    "ItemInfo", "BuySell", "YesNo", "Message", "HorseBuySell", "SoldierBuySell", "Smelt"};

// A panel that logs what the hub does with it.
class LogPanel : public GuiPanel {
 public:
  std::string name;
  void Init() override {
    GuiPanel::Init();
    Log(name + " init");
  }
  int Open() override {
    Log(name + " open");
    return GuiPanel::Open();
  }
  int Close() override {
    Log(name + " close");
    return GuiPanel::Close();
  }
  void Draw() override {
    if (m_bOpen) Log(name + " draw" + Waiting());
  }
  void Move(const TPoint& o) override { Log(name + " move " + std::to_string(o.x) + "," + std::to_string(o.y)); }
  void OnCommand(TMessage* m) override { Log(name + " hears " + std::to_string(m->message) + Waiting()); }
  void PurgeImages() override { Log(name + " purge"); }
  // A queued script that has not had its step yet is noted.
  static std::string Waiting() { return gc_ScriptRunner.IsBusy() ? " (script waiting)" : ""; }
};

}  // namespace

class PanelsTest : public ScreensRootTest {
 protected:
  void SetUp() override {
    ScreensRootTest::SetUp();
    g_log.clear();
    for (int i = 0; i < GuiPanels::kPanelCount; ++i) {
      m_panels[i].name = kNames[i];
      g_PanelSlots[i] = &m_panels[i];
    }
    // The screen sounds: pick-up 7, put-down 8, menu 9.
    gc_GuiSound = GuiSound{};
    gc_GuiSound.m_nSlot[0] = 7;
    gc_GuiSound.m_nSlot[1] = 8;
    gc_GuiSound.m_nSlot[2] = 9;
  }
  void TearDown() override {
    gc_GuiSound = GuiSound{};
    gc_Timer = Timer{};
    gc_Player.m_Goods.Item(83)->Zero();
    gc_GoodsKindList.Edit(3)->Icon = 0;
    gc_GoodsKindList.Edit(3)->IniFile[0] = 0;
    ForgetShown();
    gc_Player.m_sIndex = 0;
    g_Npc[1].Init(0);
    gc_Player.m_nMoney = 0;
    ScreensRootTest::TearDown();
  }
  // What the hub asks of the screens themselves, seen in them: the goods screen's first link
  // shows quick slot 83 (a potion of icon kIcon), the smelting screen the money (321), the
  // equipment screen the hero's LifeMax (77), the option screen the people's boards switch.
  static constexpr int kIcon = 45;
  void HeroWithAPotion() {
    gc_GoodsKindList.Edit(3)->Icon = kIcon;
    std::snprintf(gc_GoodsKindList.Edit(3)->IniFile, sizeof(TGoodsKind::IniFile), "potion.ini");
    TGoodsItem* potion = gc_Player.m_Goods.Item(83);
    potion->KindSlot = 3;
    potion->Slot = 83;
    gc_Player.m_nMoney = 321;
    g_Npc[1].Init(1);
    g_Npc[1].m_nLifeMax = 77;
    gc_Player.m_sIndex = 1;
  }
  static void ForgetShown() {
    gc_GuiGoods.m_Link[0].m_nImage = 0;
    gc_GuiSmelt.m_Gold.m_szText[0] = 0;
    gc_Equip.m_Info[0].m_szText[0] = 0;
    gc_GuiState.m_Gold.m_szText[0] = 0;
  }
  LogPanel& P(int id) { return m_panels[id]; }
  void OpenQuietly(std::initializer_list<int> ids) {
    for (int id : ids) P(id).GuiPanel::Open();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }

  LogPanel m_panels[GuiPanels::kPanelCount];
};

TEST_F(PanelsTest, ThePanelBaseOpensClosesAndHearsOnlyWhileOpen) {
  struct Counting : GuiPanel {
    int heard = 0;
    void OnCommand(TMessage*) override { ++heard; }
  } p;
  Place(p.m_Window, 10, 10, 50, 20);
  p.m_Window.m_nImage = art.AddRle("w.rpc", 50, 20);
  TMessage m{0, 27, 20, 20, 0};
  p.Dispatch(&m);
  p.Draw();
  p.PurgeImages();
  EXPECT_EQ(p.heard, 0);
  EXPECT_EQ(p.HitTest(20, 20), 0);
  EXPECT_TRUE(art.drawn.empty());
  EXPECT_EQ(art.Rle(p.m_Window.m_nImage).purges, 0);
  EXPECT_EQ(p.Close(), 0);

  EXPECT_EQ(p.Open(), 1);
  EXPECT_EQ(p.Open(), 0);
  p.Dispatch(&m);
  p.Draw();
  p.PurgeImages();
  EXPECT_EQ(p.heard, 1);
  EXPECT_EQ(p.HitTest(20, 20), 1);
  EXPECT_EQ(art.drawn.size(), 1u);
  EXPECT_EQ(art.Rle(p.m_Window.m_nImage).purges, 1);
  EXPECT_EQ(p.Close(), 1);
  EXPECT_FALSE(p.IsOpen());
}

TEST_F(PanelsTest, AMessageReachesTheOpenPanelsInOrderAndTheHubReactsWhateverIsOpen) {
  HeroWithAPotion();
  OpenQuietly({GuiPanels::kSmelt, GuiPanels::kGoods, GuiPanels::kMessage, GuiPanels::kYesNo});
  TMessage m{0, 1000, 0, 0, 0};
  GuiPanels::DispatchAll(&m);
  // The yes/no box runs its own state and is not among them.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Goods hears 1000", "Message hears 1000", "Smelt hears 1000"}));
  // The goods screen's quick slots and the smelting screen's money shown again.
  EXPECT_EQ(gc_GuiGoods.m_Link[0].m_nImage, kIcon);
  EXPECT_STREQ(gc_GuiSmelt.m_Gold.m_szText, "321");

  for (LogPanel& p : m_panels) p.GuiPanel::Close();
  // 1002: the skill points held within their bound, then the values shown again.
  gc_Player.m_nSkillsBak = 3;
  gc_Player.m_sSkills = 9;
  const uint32_t board = TOption::ShowPeopleBoard ? 1 : 0;
  ForgetShown();
  gc_GuiOption.m_ShowBoardY.m_bChecked = 1 - board;
  m = {0, 1002, 0, 0, 0};
  GuiPanels::DispatchAll(&m);
  EXPECT_TRUE(Take().empty());
  EXPECT_STREQ(gc_GuiState.m_Gold.m_szText, "321");
  EXPECT_STREQ(gc_Equip.m_Info[0].m_szText, "77");
  EXPECT_EQ(gc_GuiOption.m_ShowBoardY.m_bChecked, board);
  EXPECT_EQ(gc_Player.m_sSkills, 4);
  gc_Player.m_sSkills = -2;
  GuiPanels::DispatchAll(&m);
  EXPECT_EQ(gc_Player.m_sSkills, 0);
  gc_Player.m_nSkillsBak = gc_Player.m_sSkills = 0;
  Take();

  // 100 with an item carried: the pick-up sound; 105: the drag dropped and the put-down sound.
  uint32_t held = 1;
  gc_Mouse.m_nDragPic = 4;
  gc_Mouse.m_pDragHeld = &held;
  gc_Mouse.m_wDragItem = 12;
  m = {5, 100, 0, 0, 0};
  GuiPanels::DispatchAll(&m);
  m = {5, 105, 0, 0, 0};
  GuiPanels::DispatchAll(&m);
  EXPECT_EQ(art.played, (std::vector<int>{7, 8}));
  EXPECT_EQ(held, 0u);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_EQ(gc_Mouse.m_wDragItem, 0);
  // Nothing carried: neither sounds.
  art.Clear();
  GuiPanels::DispatchAll(&m);
  m = {5, 100, 0, 0, 0};
  GuiPanels::DispatchAll(&m);
  EXPECT_TRUE(art.played.empty());
  EXPECT_TRUE(Take().empty());
}

TEST_F(PanelsTest, ScrollLockTakesASnapshot) {
  OpenDisplay();
  m_root.Make("snap/x");  // the folder the shots go to
  char name[32];
  std::snprintf(name, sizeof(name), "snap/snap%02d.bmp", TSnapShot::s_nShotNumber);
  TMessage m{0, 12, 70, 0, 0};
  GuiPanels::DispatchAll(&m);
  EXPECT_TRUE(Exists(name));
  m.message = 11;  // the release does nothing
  const int next = TSnapShot::s_nShotNumber;
  GuiPanels::DispatchAll(&m);
  EXPECT_EQ(TSnapShot::s_nShotNumber, next);
}

TEST_F(PanelsTest, CloseAllClearsThePanelRectangleAndDropsADragEvenWithNothingOpen) {
  OpenDisplay();
  GuiPanels::MoveAll(plat::Rect{100, 50, 300, 250});
  Take();
  DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  DirectDraw::Clear(0x1234);
  uint32_t held = 1;
  gc_Mouse.m_nDragPic = 4;
  gc_Mouse.m_pDragHeld = &held;
  EXPECT_EQ(GuiPanels::CloseAll(), 0);
  EXPECT_EQ(BackPx(100, 50), 0);
  EXPECT_EQ(BackPx(299, 249), 0);
  EXPECT_EQ(BackPx(300, 250), 0x1234);
  EXPECT_EQ(BackPx(99, 50), 0x1234);
  EXPECT_EQ(held, 0u);
  EXPECT_EQ(art.played, std::vector<int>{8});
  // Every panel is asked, in the fixed order.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Option close", "Equip close", "BuySell close", "HorseEquip close",
                                              "Goods close", "HorseBuySell close", "SoldierBuySell close",
                                              "Smelt close", "ItemInfo close", "SaveLoad close", "State close",
                                              "Sys close", "System close", "YesNo close", "Message close"}));

  // A picture carried without a source slot: dropped without writing through a missing link.
  gc_Mouse.m_nDragPic = 4;
  gc_Mouse.m_pDragHeld = nullptr;
  OpenQuietly({GuiPanels::kState});
  EXPECT_EQ(GuiPanels::CloseAll(), 1);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
  EXPECT_FALSE(P(GuiPanels::kState).IsOpen());
}

TEST_F(PanelsTest, InitMoveAndPurgeGoInTheirOrders) {
  Write("ini/ui/Sound/Sound.ini", writers::SoundFile({.names = {"up.wav", "off.wav", "menu.wav"}}));
  art.AddSound("up.wav");
  art.AddSound("off.wav");
  GuiPanels::InitAll();
  std::vector<std::string> expected;
  for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}) expected.push_back(std::string(kNames[id]) + " init");
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(gc_GuiSound.m_nSlot[0], 1);
  EXPECT_EQ(gc_GuiSound.m_nSlot[1], 2);
  EXPECT_EQ(gc_GuiSound.m_nSlot[2], 0);  // not found

  GuiPanels::MoveAll(plat::Rect{20, 30, 820, 630});
  EXPECT_EQ(Take().size(), size_t{GuiPanels::kPanelCount});
  EXPECT_EQ(GuiPanels::Origin().right, 820);
  TPoint seen;
  struct Where : GuiPanel {
    TPoint* seen;
    void Move(const TPoint& o) override { *seen = o; }
  } where;
  where.seen = &seen;
  g_PanelSlots[GuiPanels::kMessage] = &where;
  GuiPanels::MoveAll(plat::Rect{20, 30, 820, 630});
  EXPECT_EQ(seen.x, 20);
  EXPECT_EQ(seen.y, 30);

  Take();
  GuiPanels::PurgeImages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"System purge", "Sys purge", "State purge", "Goods purge", "Option purge",
                                              "SaveLoad purge", "Equip purge", "HorseEquip purge", "BuySell purge",
                                              "HorseBuySell purge", "SoldierBuySell purge", "Smelt purge"}));
  EXPECT_EQ(GuiPanels::Panel(-1), nullptr);
}

TEST_F(PanelsTest, TheOpenCombinations) {
  // What each combination sets in the screens themselves (-1: left as it was): the goods
  // screen's shop mode, the tab bar's buttons, its state page, the save screen's load mode, the
  // horse screen opened beside the horse shop; and whether the goods screen's quick slots and
  // the smelting screen's money are shown again.
  struct Seen {
    int beside = -1, full = -1, statePage = 0, loadMode = 0, horseBeside = 0, quickSlots = 0, smeltMoney = 0;
  };
  struct Case {
    const char* name;
    void (*open)();
    std::vector<int> openBefore;
    bool fadeOff;
    std::vector<std::string> log;
    Seen seen;
  };
  // clang-format off
  const Case cases[] = {
      {"goods", GuiPanels::OpenGoodsScreen, {}, true, {"Goods open", "Equip open", "System open"},
       {.beside = 0, .full = 1, .quickSlots = 1}},
      {"state", GuiPanels::OpenStateScreen, {}, true, {"System open", "State open"},
       {.full = 1, .statePage = 1, .quickSlots = 1}},
      {"close state", GuiPanels::CloseStateScreen, {}, false, {"System close", "State close"}, {}},
      {"load", GuiPanels::ToggleLoadScreen, {}, true, {"System close", "State close", "SaveLoad open"},
       {.loadMode = 1}},
      {"load again", GuiPanels::ToggleLoadScreen, {GuiPanels::kSaveLoad}, false, {"SaveLoad close"}, {}},
      {"option", GuiPanels::OpenOption, {}, true, {"System close", "State close", "Option open"}, {}},
      {"shop", GuiPanels::OpenShop, {}, false, {"System open", "State close", "Goods open", "BuySell open"},
       {.beside = 1, .full = 0, .quickSlots = 1}},
      {"smelt", GuiPanels::OpenSmelt, {}, false, {"System open", "State close", "Goods open", "Smelt open"},
       {.beside = 1, .full = 0, .quickSlots = 1, .smeltMoney = 1}},
      {"horse shop", GuiPanels::OpenHorseShop, {}, false,
       {"System open", "State close", "Goods close", "HorseBuySell open"}, {.full = 0, .horseBeside = 1}},
      {"soldier shop", GuiPanels::OpenSoldierShop, {}, false,
       {"System close", "State close", "Goods close", "SoldierBuySell open"}, {}},
  };
  // clang-format on
  HeroWithAPotion();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (LogPanel& p : m_panels) p.GuiPanel::Close();
    for (int id : c.openBefore) P(id).GuiPanel::Open();
    TOption::Dimmed = 1;
    TOption::FadeLum = 5;
    gc_Mouse.m_wShape = 2;
    ForgetShown();
    gc_GuiGoods.m_bBesideShop = 7;
    gc_GuiSystem.m_bFull = 7;
    gc_GuiSystem.m_Attrib.m_bChecked = 0;
    gc_GuiSaveLoad.m_sMode = 5;
    gc_GuiSaveLoad.m_bPreviewLoaded = 1;
    gc_GuiHorseEquip.m_bOpen = 0;
    Take();
    c.open();
    EXPECT_EQ(Take(), c.log);
    EXPECT_EQ(TOption::Dimmed, c.fadeOff ? 0 : 1);
    EXPECT_EQ(TOption::FadeLum, c.fadeOff ? 31 : 5);
    EXPECT_EQ(gc_GuiGoods.m_bBesideShop, c.seen.beside < 0 ? 7u : static_cast<uint32_t>(c.seen.beside));
    EXPECT_EQ(gc_GuiSystem.m_bFull, c.seen.full < 0 ? 7u : static_cast<uint32_t>(c.seen.full));
    EXPECT_EQ(gc_GuiSystem.m_Attrib.m_bChecked, static_cast<uint32_t>(c.seen.statePage));
    EXPECT_EQ(gc_GuiSaveLoad.m_sMode, c.seen.loadMode ? 0 : 5);
    // Closing the save screen lets its slot pictures go.
    EXPECT_EQ(gc_GuiSaveLoad.m_bPreviewLoaded, std::string(c.name) == "load again" ? 0u : 1u);
    EXPECT_EQ(gc_GuiHorseEquip.IsOpen(), c.seen.horseBeside == 1);
    EXPECT_EQ(gc_GuiGoods.m_Link[0].m_nImage, c.seen.quickSlots ? kIcon : 0);
    EXPECT_STREQ(gc_GuiSmelt.m_Gold.m_szText, c.seen.smeltMoney ? "321" : "");
  }
  gc_GuiHorseEquip.m_bOpen = 0;
  // The goods and state screens also put the cursor back.
  GuiPanels::OpenStateScreen();
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  // Closing the state screen sounds the menu.
  art.Clear();
  GuiPanels::CloseStateScreen();
  EXPECT_EQ(art.played, std::vector<int>{9});
}

TEST_F(PanelsTest, TheFrameDrawsTheOpenPanelsInTheFixedOrderWhateverOrderTheyOpenedIn) {
  OpenDisplay();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  for (int id : {GuiPanels::kYesNo, GuiPanels::kMessage, GuiPanels::kGoods, GuiPanels::kEquip, GuiPanels::kSystem})
    P(id).GuiPanel::Open();
  Take();
  gc_Mouse.m_wShape = 2;
  GuiPanels::DrawFrame();
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"System draw", "Equip draw", "Goods draw", "Message draw", "YesNo draw"}));
  EXPECT_EQ(gc_Mouse.m_wShape, 0);
  // The repair shape stays.
  gc_Mouse.m_wShape = 3;
  GuiPanels::DrawFrame();
  EXPECT_EQ(gc_Mouse.m_wShape, 3);
  // A frame the play object skips draws nothing.
  gc_Game.m_sSkipTarget = 1;
  Take();
  GuiPanels::DrawFrame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(PanelsTest, TheFrameDimsWhileFadingAndClearsUnderTheFullScreenPanels) {
  OpenDisplay();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  const uint16_t grey = MakeColor16(200, 200, 200);
  uint16_t dimmed = grey;
  DimPixels(&dimmed, 1, 8);
  struct Case {
    int dimmed, fade;
    int openPanel;  // -1 none
    uint16_t expected;
  };
  const Case cases[] = {
      {0, 8, -1, grey},                  // not fading: the world's frame as it was
      {1, 8, -1, dimmed},                // dimmed by 8 / 32
      {0, 31, GuiPanels::kSaveLoad, 0},  // cleared under the full-screen panel
      {0, 31, GuiPanels::kSoldierBuySell, 0},
  };
  for (const Case& c : cases) {
    for (LogPanel& p : m_panels) p.GuiPanel::Close();
    if (c.openPanel >= 0) P(c.openPanel).GuiPanel::Open();
    DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
    DirectDraw::Clear(grey);
    TOption::Dimmed = c.dimmed;
    TOption::FadeLum = c.fade;
    GuiPanels::DrawFrame();
    EXPECT_EQ(BackPx(400, 300), c.expected);
  }
}

// A see-through panel: its rectangle blended toward its colour by a / 32 of the way, per 5-6-5
// channel, through the engine's blend of a pixel; its colour chosen from outside.
class SeeThroughPanel : public GuiPanel {
 public:
  plat::Rect rect{100, 100, 300, 200};
  uint16_t colour = 0;
  int alpha = 8;
  static constexpr uint32_t kPairs565 = 0x07E0F81F;
  static uint16_t Blend(uint16_t s, uint16_t d, int a) {
    plat::pixel::Put(&d, plat::pixel::Alpha(s, uint32_t(a), kPairs565));
    return d;
  }
  void Draw() override {
    if (!m_bOpen) return;
    const int stride = DirectDraw::g_lPitch / 2;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        BlendPixel(&DirectDraw::g_pPixels[y * stride + x], colour, uint32_t(alpha), kPairs565);
  }
};

// The panels draw over the world frozen as they came up, not over their last frame: a see-through
// panel shows at once the look that drawing it again and again over the world settles on, the
// same frame after frame; a change of its colour shows the new colour's look over the world, not
// over the old colour; and once it closes the world is as it was.
TEST_F(PanelsTest, APanelsSeeThroughPartShowsItsSettledLookOverTheFrozenWorld) {
  OpenDisplay();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  SeeThroughPanel glass;
  g_PanelSlots[GuiPanels::kGoods] = &glass;
  const uint16_t grey = MakeColor16(120, 120, 120);
  DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  DirectDraw::Clear(grey);
  GuiPanels::FreezeWorld(GS_MOVIE);  // a state without a world: the world is the back buffer
  // The look of repeated drawing over the world: blended until it no longer changes.
  auto settled = [&](uint16_t colour) {
    uint16_t d = grey;
    for (uint16_t next; (next = SeeThroughPanel::Blend(colour, d, glass.alpha)) != d;) d = next;
    return d;
  };
  for (uint16_t colour : {MakeColor16(200, 40, 40), MakeColor16(40, 40, 200)}) {
    SCOPED_TRACE(colour);
    glass.colour = colour;
    glass.GuiPanel::Open();
    for (int frame = 0; frame < 3; ++frame) {
      GuiPanels::DrawFrame();
      EXPECT_EQ(BackPx(200, 150), settled(colour)) << frame;
      EXPECT_EQ(BackPx(50, 50), grey);
    }
    ASSERT_NE(settled(colour), SeeThroughPanel::Blend(colour, grey, glass.alpha)) << "once is not settled";
  }
  glass.GuiPanel::Close();
  GuiPanels::DrawFrame();
  EXPECT_EQ(BackPx(200, 150), grey);
}

// A see-through panel with an image that loops at every draw (interval 0): its colour changed
// every frame, every frame draws the panels again to settle their look, and the loop still
// steps once a frame, both draws showing the frame the loop stood at.
TEST_F(PanelsTest, AnImageLoopStepsOnceAFrameWhenThePanelsAreDrawnAgain) {
  OpenDisplay();
  GuiPanels::MoveAll(plat::Rect{0, 0, W, H});
  struct LoopPanel : SeeThroughPanel {
    TvImage image;
    void Draw() override {
      SeeThroughPanel::Draw();
      if (m_bOpen) image.Draw();
    }
  } panel;
  constexpr int kFrames = 4;
  panel.image.m_nImage = art.AddImg("loop.mpc", 16, 16, kFrames, 0);
  panel.image.m_bPlayLoop = 1;
  g_PanelSlots[GuiPanels::kGoods] = &panel;
  DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  DirectDraw::Clear(MakeColor16(120, 120, 120));
  GuiPanels::FreezeWorld(GS_MOVIE);
  panel.GuiPanel::Open();
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    panel.colour = MakeColor16(uint8_t(40 * frame), 40, 200);
    art.drawn.clear();
    const int draws = GuiPanels::PanelDraws();
    GuiPanels::DrawFrame();
    EXPECT_EQ(GuiPanels::PanelDraws() - draws, 2) << "the look changed";
    ASSERT_EQ(art.drawn.size(), 2u);
    for (const RecordingArt::Drawn& d : art.drawn) EXPECT_EQ(d.frame, frame % kFrames);
    EXPECT_EQ(panel.image.m_sFrame, (frame + 1) % kFrames);
  }
  panel.GuiPanel::Close();
}

TEST_F(PanelsTest, StateFiveUpdatesTheScreensAndScriptsButNotTheWorld) {
  OpenDisplay();
  // A script queued and opened, whose one statement the frame's step runs before the draw.
  Write("script/common/step.txt", "Return;\r\n");
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("step.txt");
  ASSERT_EQ(gc_ScriptRunner.IsBusy(), 1);
  gc_Timer.Start(30, "");
  plat::SetTestTick(1400);
  SetGameState(GS_PANEL);
  EXPECT_EQ(gc_Timer.m_bPaused, 1u);
  P(GuiPanels::kGoods).GuiPanel::Open();
  gc_Player.m_nMoney = 1400;
  Post(0, 1000);
  Take();
  plat::SetTestTick(5000);
  g_GameLayers.states[GS_PANEL].frame();
  EXPECT_EQ(gc_Game.m_dwNow, 5000u);
  std::vector<std::string> log = Take();
  std::erase(log, "Goods hears 28 (script waiting)");  // the mouse at rest, from the input poll
  EXPECT_EQ(log, (std::vector<std::string>{"Goods hears 1000 (script waiting)", "Goods draw"}));
  EXPECT_STREQ(gc_GuiSmelt.m_Gold.m_szText, "1400");  // the hub's own answer to 1000
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  EXPECT_EQ(gc_Timer.m_nSeconds, 30);
  // The other states that hide the world pause it too.
  for (int s : {GS_MOVIE, GS_YESNO, GS_SELECTION}) {
    gc_Timer.Resume();
    SetGameState(s);
    EXPECT_EQ(gc_Timer.m_bPaused, 1u) << s;
  }
}

// The hub's panels are described once, a row each; a row must give a place (or none) for every
// order, and the table must give whole orders.
template <class Row, class... Places>
concept RowBuilds = requires(Places... at) {
  Row{GuiPanels::kState, nullptr, at...};
};
static_assert(RowBuilds<GuiPanels::PanelRow, int, int, int, int, int, int>);
static_assert(!RowBuilds<GuiPanels::PanelRow, int, int, int, int, int>);

TEST(PanelRowsTest, ATableThatLeavesAnOrderOpenOrTwoPanelsInOnePlaceIsRefused) {
  using GuiPanels::HubOrder;
  using GuiPanels::PanelRow;
  using GuiPanels::Place;
  // The program's own rows, as its orders give them.
  std::vector<PanelRow> rows;
  for (int id = 0; id < GuiPanels::kPanelCount; ++id)
    rows.push_back({static_cast<GuiPanels::PanelId>(id), g_PanelSlots[id], Place::kNone, Place::kNone, Place::kNone,
                    Place::kNone, Place::kNone, Place::kNone});
  for (HubOrder o :
       {HubOrder::kInit, HubOrder::kMove, HubOrder::kDispatch, HubOrder::kDraw, HubOrder::kClose, HubOrder::kPurge}) {
    const std::span<const GuiPanels::PanelId> order = GuiPanels::InOrder(o);
    for (size_t at = 0; at < order.size(); ++at) {
      if (order[at] >= GuiPanels::kPanelCount) continue;  // the caption and the sound
      PanelRow& r = rows[size_t(order[at])];
      Place* places[] = {&r.init, &r.move, &r.dispatch, &r.draw, &r.close, &r.purge};
      *places[static_cast<int>(o)] = Place(static_cast<int>(at));
    }
  }
  // The yes/no box is in neither the dispatch nor the purge, the message box not in the init.
  EXPECT_EQ(rows[GuiPanels::kYesNo].dispatch.at, Place::kNone);
  EXPECT_EQ(rows[GuiPanels::kYesNo].purge.at, Place::kNone);
  EXPECT_EQ(rows[GuiPanels::kMessage].init.at, Place::kNone);

  // Another whole table, not the program's: the state screen and the game menu take each
  // other's places in every order. It is accepted, and each fault below spoils it.
  PanelRow& state = rows[GuiPanels::kState];
  PanelRow& menu = rows[GuiPanels::kSys];
  for (Place PanelRow::*order :
       {&PanelRow::init, &PanelRow::move, &PanelRow::dispatch, &PanelRow::draw, &PanelRow::close, &PanelRow::purge})
    std::swap(state.*order, menu.*order);
  EXPECT_EQ(GuiPanels::PanelRowsFault(rows), nullptr);

  struct Case {
    const char* name;
    void (*spoil)(std::vector<PanelRow>&);
  };
  const Case cases[] = {
      {"a row missing", [](std::vector<PanelRow>& t) { t.pop_back(); }},
      {"two rows swapped", [](std::vector<PanelRow>& t) { std::swap(t[0], t[1]); }},
      {"two panels in one place",
       [](std::vector<PanelRow>& t) { t[GuiPanels::kState].draw = t[GuiPanels::kSys].draw; }},
      {"a panel left out of an order", [](std::vector<PanelRow>& t) { t[GuiPanels::kSmelt].close = Place::kNone; }},
      {"a place past the end", [](std::vector<PanelRow>& t) { t[GuiPanels::kYesNo].purge = 40; }},
      {"a panel in the caption's place",
       [](std::vector<PanelRow>& t) { t[GuiPanels::kMessage].init = GuiPanels::kCaptionInitAt; }},
      {"a place below none", [](std::vector<PanelRow>& t) { t[GuiPanels::kState].move = -2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PanelRow> spoilt = rows;
    c.spoil(spoilt);
    EXPECT_NE(GuiPanels::PanelRowsFault(spoilt), nullptr);
  }
}
