// The control tree: paint and dispatch walks, placement, links, layout reading, colours, ids and
// the input guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/paths.h"
#include "tests/gui/gui_root.h"

namespace {

// Records its name for every Draw and HandleEvent into a shared log.
class Probe : public TvWindow {
 public:
  Probe(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) { m_bVisible = 1; }
  void Draw() override { m_log.push_back("draw " + m_name); }
  void HandleEvent(TMessage* msg) override { m_log.push_back("event " + m_name + " " + std::to_string(msg->message)); }
  void Purge() override { m_log.push_back("purge " + m_name); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

}  // namespace

class WindowTest : public GuiRootTest {};

TEST_F(WindowTest, PaintAndDispatchWalkBackSelfFrontThenTheNextSibling) {
  std::vector<std::string> log;
  Probe root(log, "root"), back(log, "back"), front1(log, "front1"), front2(log, "front2"), hidden(log, "hidden"),
      under(log, "under"), sibling(log, "sibling");
  ASSERT_TRUE(root.AddBackChild(&back));
  ASSERT_TRUE(root.AddFrontChild(&front1));
  ASSERT_TRUE(root.AddFrontChild(&hidden));
  ASSERT_TRUE(root.AddFrontChild(&front2));  // the third front child comes last: on top
  ASSERT_TRUE(hidden.AddFrontChild(&under));
  ASSERT_TRUE(root.AddNext(&sibling));
  hidden.Hide();

  root.Paint();
  EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw root", "draw front1", "draw front2", "draw sibling"}));
  log.clear();
  Send(root, 27, 1, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"event back 27", "event root 27", "event front1 27", "event front2 27",
                                           "event sibling 27"}));
  // A hidden root hides its subtree but not the sibling after it.
  log.clear();
  root.Hide();
  root.Paint();
  EXPECT_EQ(log, (std::vector<std::string>{"draw sibling"}));
  // Purging walks everything, hidden or not, each control after its children and later siblings.
  log.clear();
  root.PurgeAll();
  EXPECT_EQ(log, (std::vector<std::string>{"purge back", "purge under", "purge front2", "purge hidden", "purge front1",
                                           "purge sibling", "purge root"}));
}

TEST_F(WindowTest, MovePlacesTheSubtreeFromTheParentsCorner) {
  struct Case {
    TPoint origin;
    int left, top, width, height;
    plat::Rect want;
  };
  const Case cases[] = {
      {{100, 50}, 10, 20, 30, 40, {110, 70, 140, 110}},
      {{0, 0}, -5, -6, 10, 10, {-5, -6, 5, 4}},
      {{3, 4}, 0, 0, 0, 0, {3, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    TvWindow w, child, next;
    w.m_nLeft = c.left, w.m_nTop = c.top, w.m_nWidth = c.width, w.m_nHeight = c.height;
    child.m_nLeft = 1, child.m_nTop = 2, child.m_nWidth = 3, child.m_nHeight = 4;
    next.m_nLeft = 7, next.m_nTop = 8;
    w.AddFrontChild(&child);
    w.AddNext(&next);
    w.Move(c.origin);
    EXPECT_EQ(std::vector<int>({w.m_rcScreen.left, w.m_rcScreen.top, w.m_rcScreen.right, w.m_rcScreen.bottom}),
              std::vector<int>({c.want.left, c.want.top, c.want.right, c.want.bottom}));
    EXPECT_EQ(child.m_rcScreen.left, c.want.left + 1);
    EXPECT_EQ(child.m_rcScreen.bottom, c.want.top + 2 + 4);
    EXPECT_EQ(next.m_rcScreen.left, c.origin.x + 7);
    EXPECT_EQ(next.m_rcScreen.top, c.origin.y + 8);
  }
}

TEST_F(WindowTest, HitTestTakesLeftAndTopButNotRightAndBottom) {
  TvWindow w;
  Place(w, 10, 20, 30, 40);
  EXPECT_TRUE(w.HitTest(10, 20));
  EXPECT_TRUE(w.HitTest(39, 59));
  EXPECT_FALSE(w.HitTest(40, 30));
  EXPECT_FALSE(w.HitTest(20, 60));
  EXPECT_FALSE(w.HitTest(9, 30));
  w.Hide();
  EXPECT_TRUE(w.HitTest(10, 20));
}

TEST_F(WindowTest, LinksRefuseALinkedControlAndLoopsButTakeChains) {
  TvWindow root, a, b, c, other;
  // A chain added in one go: a with b and c behind it.
  ASSERT_TRUE(a.AddNext(&b));
  ASSERT_TRUE(a.AddNext(&c));
  ASSERT_TRUE(root.AddFrontChild(&a));
  EXPECT_EQ(root.m_pFrontChild, &a);
  EXPECT_EQ(b.m_pNext, &c);
  // A control that is linked already, under another parent or the same one.
  EXPECT_FALSE(other.AddFrontChild(&b));
  EXPECT_FALSE(root.AddBackChild(&a));
  EXPECT_EQ(other.m_pFrontChild, nullptr);
  // Loops: a control under itself, an ancestor under its descendant, a chain's head behind it.
  EXPECT_FALSE(other.AddNext(&other));
  EXPECT_FALSE(c.AddFrontChild(&root));
  TvWindow x, y;
  ASSERT_TRUE(x.AddNext(&y));
  EXPECT_FALSE(y.AddNext(&x));
  EXPECT_FALSE(root.AddFrontChild(nullptr));
  // Every walk still ends.
  root.m_bVisible = a.m_bVisible = b.m_bVisible = c.m_bVisible = 1;
  root.Paint();
  Send(root, 27);
  root.Move(TPoint{});
  root.PurgeAll();
}

TEST_F(WindowTest, IdsStartAtOneAndGrowByOne) {
  TvWindow a, b;
  EXPECT_GE(a.m_dwId, 1u);
  EXPECT_EQ(b.m_dwId, a.m_dwId + 1);
}

TEST_F(WindowTest, ParseColorReadsCommaFields) {
  struct Case {
    const char* text;
    uint8_t want[3];
  };
  // Each case starts from 1, 2, 3.
  const Case cases[] = {
      {"255,128,0", {255, 128, 0}},
      {"10,20", {10, 2, 3}},
      {"7", {1, 2, 3}},
      {"", {1, 2, 3}},
      {"0,255", {0, 2, 3}},
      {",5,6", {0, 5, 6}},
      {" -1, 300 ,7x", {255, 44, 7}},
      {"a,b,c", {0, 0, 0}},
      // A field is read to 15 characters: the digits past them do not count.
      {"0000000000000000012,0000000000000000099,1", {0, 0, 1}},
  };
  for (const Case& c : cases) {
    TvWindow w;
    uint8_t rgb[3] = {1, 2, 3};
    w.ParseColor(c.text, rgb);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>(c.want, c.want + 3)) << c.text;
  }
}

TEST_F(WindowTest, InitReadsTheLayoutAndSizesFromTheImage) {
  const int image = art.AddRle("frame.rpc", 64, 32);
  const int sound = art.AddSound("click.wav");
  SetDataDir("\\ui\\");
  writers::WindowIni ini;
  ini.caption = std::string(40, 'c');
  ini.rect = {5, 6, 0, 0};
  ini.image = "frame.rpc";
  ini.sound = "click.wav";
  ini.color = "1,2,3";
  const std::string path = Layout("ui/Window.ini", ini);

  TvWindow w;
  ASSERT_EQ(w.Init("Window.ini"), 1);  // a bare name, from the data directory
  EXPECT_EQ(std::string(w.m_szCaption), std::string(31, 'c'));
  EXPECT_EQ(std::vector<int>({w.m_nLeft, w.m_nTop, w.m_nWidth, w.m_nHeight}), std::vector<int>({5, 6, 64, 32}));
  EXPECT_EQ(w.m_nImage, image);
  EXPECT_EQ(w.m_nSound, sound);
  EXPECT_EQ(std::vector<int>(w.m_Color, w.m_Color + 3), std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(w.m_bVisible && w.m_bEnabled);
  // A second Init takes a second reference; a given width stays.
  ini.rect.width = 10;
  Layout("ui/Window.ini", ini);
  ASSERT_EQ(w.Init(path.c_str()), 1);
  EXPECT_EQ(art.Rle(image).refs, 2);
  EXPECT_EQ(w.m_nWidth, 10);
  EXPECT_EQ(w.m_nHeight, 32);
  w.ReleaseImage();
  EXPECT_EQ(art.Rle(image).refs, 1);
  EXPECT_EQ(w.m_nImage, image);

  w.Move(TPoint{100, 200});
  art.Clear();
  w.Paint();
  ASSERT_EQ(art.drawn.size(), 1u);
  EXPECT_EQ(art.drawn[0].x, 105);
  EXPECT_EQ(art.drawn[0].y, 206);
  EXPECT_EQ(art.drawn[0].frame, 0);
}

TEST_F(WindowTest, AMissingFileOrImageLeavesTheControlAsConstructed) {
  TvWindow missing;
  EXPECT_EQ(missing.Init("\\ui\\none.ini"), 0);
  EXPECT_NE(DebugLogText().find("TvWindow::Init(\\ui\\none.ini) Open Error"), std::string::npos);
  EXPECT_FALSE(missing.m_bVisible);

  // No image and no size: 0 x 0, never hit; no Color: black.
  TvWindow bare;
  const std::string path = Layout("ui/bare.ini", writers::WindowIni{.rect = {4, 4, 0, 0}, .image = "gone.rpc"});
  ASSERT_EQ(bare.Init(path.c_str()), 1);
  bare.Move(TPoint{});
  EXPECT_EQ(bare.m_nImage, 0);
  EXPECT_EQ(bare.m_nWidth, 0);
  EXPECT_FALSE(bare.HitTest(4, 4));
  EXPECT_EQ(std::vector<int>(bare.m_Color, bare.m_Color + 3), std::vector<int>({0, 0, 0}));
  art.Clear();
  bare.Paint();
  EXPECT_TRUE(art.drawn.empty());
}

TEST_F(WindowTest, TheGuardHoldsForAShapeOrACarriedItem) {
  uint32_t held = 0;
  struct Case {
    uint16_t shape;
    bool link;
    uint32_t flag;
    int want;
  };
  const Case cases[] = {{0, false, 0, 0}, {1, false, 0, 1}, {3, false, 0, 1}, {0, true, 0, 0}, {0, true, 1, 1}};
  for (const Case& c : cases) {
    gc_Mouse.m_wShape = c.shape;
    held = c.flag;
    gc_Mouse.m_pDragHeld = c.link ? &held : nullptr;
    EXPECT_EQ(InputGuardHolds(), c.want) << c.shape << c.link << c.flag;
  }
}
