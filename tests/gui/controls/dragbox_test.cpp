// The drag box: picking up, dropping and ending drags of both kinds, and its layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "gui/controls/dragbox.h"
#include "tests/gui/gui_root.h"

namespace {

// One mouse event for Send, with the same codes as the button tests: 22 press, 21 release, 25
// right press, 27 move, 28 rest.
struct Input {
  uint32_t code;
  int x, y;
};

}  // namespace

class DragBoxTest : public GuiRootTest {
 protected:
  // A box at (100, 100), 40 x 40, holding item 5 with tag 9.
  void Make(TvDragBox& box, int kind, int item = 5) {
    // The kind chosen by the caller decides the way of dragging: 1 picks up with one click and
    // drops with another, 0 drags while the button is held. The mode is left as constructed.
    Place(box, 100, 100, 40, 40);
    box.m_sKind = static_cast<int16_t>(kind);
    box.m_sItem = static_cast<int16_t>(item);
    box.m_sTag = 9;
    box.m_nImage = art.AddRle("item.rpc", 40, 40);
  }
  // The owner's answer to 100: the carried words.
  static void Carry(uint16_t item, uint16_t kind, int source) {
    // The box only posts its request, so the test plays the owner and fills in the mouse's words
    // by hand. This does not start a drag, which depends on m_pDragHeld.
    gc_Mouse.m_wDragItem = item;
    gc_Mouse.m_wDragKind = kind;
    gc_Mouse.m_nDragSource = source;
  }
  std::vector<TMessage> Run(TvWindow& w, const std::vector<Input>& inputs) {
    for (const Input& i : inputs) Send(w, i.code, i.x, i.y);
    return Posted();
  }
  // Leaves out the target, so that a whole sequence can be compared as message and two parameters.
  static std::vector<std::vector<uint32_t>> Brief(const std::vector<TMessage>& m) {
    std::vector<std::vector<uint32_t>> out;
    for (const TMessage& x : m) out.push_back({x.message, x.p1, x.p2});
    return out;
  }
};

TEST_F(DragBoxTest, AClickClickBoxPicksUpAndPutsBack) {
  TvDragBox box;
  Make(box, 1);
  // Kind 1 sends its item and tag with the pick-up, here 5 and 9.
  EXPECT_EQ(Brief(Run(box, {{22, 110, 110}})), (std::vector<std::vector<uint32_t>>{{100, 5, 9}, {104, 0, 0}}));
  EXPECT_TRUE(box.m_bHeld);
  // The mouse points at the box's own flag, so clearing the flag ends the drag even though the
  // pointer stays behind.
  EXPECT_EQ(gc_Mouse.m_pDragHeld, &box.m_bHeld);
  Carry(5, 9, 3);
  // A release does nothing for kind 1; the next click puts it back.
  EXPECT_EQ(Brief(Run(box, {{21, 110, 110}, {22, 120, 120}})), (std::vector<std::vector<uint32_t>>{{101, 5, 9}}));
  EXPECT_FALSE(box.m_bHeld);

  // Something carried from elsewhere is dropped here.
  uint32_t other = 1;
  gc_Mouse.m_pDragHeld = &other;
  Carry(7, 2, 4);
  // The drop reports the carried words 7 and 2, not the box's own 5 and 9.
  EXPECT_EQ(Brief(Run(box, {{22, 110, 110}})), (std::vector<std::vector<uint32_t>>{{101, 7, 2}}));
  // A link left from a finished drag: the pick-up gives the cursor this box's picture.
  other = 0;
  // Cleared first, so that the check below can only pass if the pick-up set the picture.
  gc_Mouse.m_nDragPic = 0;
  Run(box, {{22, 110, 110}});
  EXPECT_EQ(gc_Mouse.m_nDragPic, box.m_nImage);
  EXPECT_EQ(gc_Mouse.m_pDragHeld, &box.m_bHeld);
  // Drawn while held.
  box.Draw();
  EXPECT_EQ(art.drawn.size(), 1u);
}

TEST_F(DragBoxTest, AHoldAndDragBoxEndsItsDragWhereverReleased) {
  struct Case {
    const char* what;
    int item;
    std::vector<Input> inputs;
    std::vector<std::vector<uint32_t>> want;
  };
  // Kind 0 sends zeros with its pick-up, and the 105 at the end carries the release point, (300,
  // 310), though it lies outside the box. An empty box answers a press with 101 and the carried
  // kind and source, 9 and 4. A right press puts the item in the second parameter.
  const Case cases[] = {
      {"press, move, release outside",
       5,
       {{22, 110, 110}, {27, 300, 300}, {21, 300, 310}},
       {{100, 0, 0}, {104, 0, 0}, {105, 300, 310}}},
      {"press on an empty box", 0, {{22, 110, 110}, {21, 110, 110}}, {{101, 9, 4}}},
      {"press outside", 5, {{22, 10, 10}, {21, 10, 10}}, {}},
      {"right press", 5, {{25, 110, 110}, {25, 10, 10}}, {{102, 0, 5}, {104, 0, 0}}},
      {"tip", 5, {{28, 110, 110}, {28, 110, 110}, {27, 0, 0}}, {{103, 0, 0}, {104, 0, 0}}},
  };
  for (const Case& c : cases) {
    TvDragBox box;
    Make(box, 0, c.item);
    Carry(1, 9, 4);  // the last carried words
    EXPECT_EQ(Brief(Run(box, c.inputs)), c.want) << c.what;
    EXPECT_FALSE(box.m_bHeld) << c.what;
    // The box goes at the end of each pass, so the mouse must not keep a link to its flag, nor the
    // carried words, for the next case.
    ResetMouse();
  }
  // While held a kind-0 box draws nothing: the item seems to have left it.
  TvDragBox box;
  Make(box, 0);
  std::snprintf(box.m_szCaption, sizeof(box.m_szCaption), "x3");
  box.Draw();
  ASSERT_EQ(art.written.size(), 1u);
  // The caption uses the 12-pixel font, unlike the buttons' 16.
  EXPECT_EQ(std::vector<int>({art.written[0].size, art.written[0].lineWidth}), std::vector<int>({12, 24}));
  // Forgets the first drawing, so the empty lists below speak for the held box alone.
  art.Clear();
  Send(box, 22, 110, 110);
  box.Draw();
  EXPECT_TRUE(art.drawn.empty() && art.written.empty());
  // A box whose mode is not 1 ignores the left button.
  Posted();
  TvDragBox idle;
  Make(idle, 0);
  idle.m_cMode = 0;
  EXPECT_TRUE(Run(idle, {{22, 110, 110}, {21, 110, 110}}).empty());
}

TEST_F(DragBoxTest, LayoutFromAFileOrASection) {
  const int mpc = art.AddImg("d.mpc", 30, 30);
  TvDragBox box;
  ASSERT_EQ(box.Init(Layout("ui/d.ini", writers::DragBoxIni{.rect = {1, 2, 30, 30},
                                                            .mode = 2,
                                                            .style = 4,
                                                            .dlgType = 1,
                                                            .colorStyle = 0,
                                                            .image = "d.mpc",
                                                            .color = "1,2,3"})
                         .c_str()),
            1);
  // The layout's style lands in m_sTag and its dlgType in m_sKind.
  EXPECT_EQ(std::vector<int>({box.m_cMode, box.m_sTag, box.m_sKind, box.m_nImage, box.m_Color[2]}),
            std::vector<int>({2, 4, 1, mpc, 3}));
  EXPECT_TRUE(box.m_bVisible);
  box.ReleaseImage();
  EXPECT_EQ(art.Img(mpc).refs, 0);

  writers::IniText ini;
  LayoutKeys(ini.Section("Slot3"), writers::DragBoxIni{.rect = {5, 5, 10, 10}});
  Write("ui/many.ini", ini.Text());
  TIniFile file;
  ASSERT_TRUE(file.Load("\\ui\\many.ini"));
  // Loading again over a box in use keeps its item but ends its hold, so both are set beforehand
  // to show the difference.
  box.m_sItem = 8;
  box.m_bHeld = 1;
  ASSERT_EQ(box.InitSection(&file, "Slot3"), 1);
  EXPECT_EQ(box.m_sItem, 8);  // kept
  EXPECT_FALSE(box.m_bHeld);
  EXPECT_EQ(box.m_cMode, 1);
  // A null file is refused with 0 and a log line.
  EXPECT_EQ(box.InitSection(nullptr, "Slot3"), 0);
  // Searches the log instead of comparing it whole, since it is not cleared between the two
  // failures.
  EXPECT_NE(DebugLogText().find("TvDragBox::Init Load Error"), std::string::npos);
  EXPECT_EQ(box.Init("\\ui\\none.ini"), 0);
  EXPECT_NE(DebugLogText().find("TvDragBox::Init(\\ui\\none.ini) Open Error"), std::string::npos);
}
