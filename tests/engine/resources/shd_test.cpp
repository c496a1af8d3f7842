// SHD shadows (TShd, TShdLib): the origin, the two blitters chosen by ShadowTrans, deferred
// reading and the file checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/debuglog.h"
#include "tests/engine/sprite_root.h"

using writers::ShdFile;

namespace {

// A 96 x 48 shadow with anchor 8; its one frame 4 x 2, the first row covered.
ShdFile Shadow(int dx = 0, int dy = 0) {
  ShdFile s;
  s.width = 96;
  s.height = 48;
  s.anchor = 8;
  s.frames = {writers::ShadowRunFrame(4, 2, {1, 1, 1, 1, 0, 0, 0, 0}, dx, dy)};
  return s;
}

}  // namespace

class ShdTest : public SpriteRootTest {
 protected:
  int LoadShadow(const ShdFile& s) {
    Write("a.shd", writers::BuildShd(s));
    return gc_ShdLib.Load("a.shd");
  }
};

TEST_F(ShdTest, OriginAndTheBlitterOfEachDraw) {
  const int s = LoadShadow(Shadow(3, -2));
  ClearScreen(0xFFFF);
  // ShadowTrans on: halved where the depth test passes, at the origin plus the frame offsets.
  gc_ShdLib.Draw(s, 200, 100, 0, 0);
  Box b = Changed(0xFFFF);
  EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom, b.count}),
            std::vector<int>({184 + 3, 92 - 2, 187 + 3, 90, 4}));
  EXPECT_EQ(Px(187, 90), 0x7BEF);
  ClearScreen(0xFFFF);
  FillDepth(10);
  gc_ShdLib.Draw(s, 200, 100, 0, 9);
  EXPECT_EQ(Changed(0xFFFF).count, 0);
  // Off: black and no depth test; switched between draws without a reload.
  TOption::ShadowTrans = 0;
  gc_ShdLib.Draw(s, 200, 100, 0, 9);
  b = Changed(0xFFFF);
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(Px(187, 90), 0);
  TOption::ShadowTrans = 1;
  ClearScreen(0xFFFF);
  gc_ShdLib.Draw(s, 200, 100, 0, 10);
  EXPECT_EQ(Px(187, 90), 0x7BEF);
  for (int f : {1, -1}) gc_ShdLib.Draw(s, 200, 100, f, 10);
  EXPECT_EQ(Changed(0xFFFF).count, 4);
}

TEST_F(ShdTest, DeferredReadingAndDamagedFiles) {
  // Deferred, a file that opens loads; the first draw finds no mark and nothing is drawn after.
  Write("x.shd", "not a shadow at all");
  const int t = gc_ShdLib.Load("x.shd");
  ASSERT_NE(t, 0);
  ClearDebugLog();
  gc_ShdLib.Draw(t, 200, 100, 0, 0);
  EXPECT_EQ(gc_ShdLib.Item(t)->FrameCount(), 0);
  Write("x.shd", writers::BuildShd(Shadow()));
  gc_ShdLib.Draw(t, 200, 100, 0, 0);
  EXPECT_EQ(Changed().count, 0);
  // The failure at the first draw names the file, once.
  EXPECT_EQ(DebugLogText(), "Error Load SHD file \\x.shd\r\n");
  EXPECT_EQ(gc_ShdLib.Load("missing.shd"), 0);
  // Whole at load, a damaged file fails the load.
  TOption::DynamicLoad = 0;
  ShdFile bad = Shadow();
  bad.mark = "SHX";
  ShdFile many = Shadow();
  many.frameCount = 30000;
  ShdFile off = Shadow();
  off.offsets = {static_cast<uint32_t>(off.frames[0].size()) - 19};
  for (const ShdFile& f : {bad, many, off}) EXPECT_EQ(LoadShadow(f), 0);
  Write("a.shd", writers::BuildShd(Shadow()).substr(0, 127));
  EXPECT_EQ(gc_ShdLib.Load("a.shd"), 0);
  // Read whole at load, a damaged file is named by the library's own line alone.
  EXPECT_EQ(DebugLogText().find("Error Load SHD file \\a.shd"), std::string::npos) << DebugLogText();
  EXPECT_NE(DebugLogText().find("TShdLib::Load(a.shd) fail"), std::string::npos) << DebugLogText();
  // A negative frame count (low 16 bits) means no frames.
  ShdFile neg = Shadow();
  neg.frameCount = 0xFFFF;
  const int n = LoadShadow(neg);
  ASSERT_NE(n, 0);
  gc_ShdLib.Draw(n, 200, 100, 0, 0);
  EXPECT_EQ(Changed().count, 0);
  // Runs cut short stay inside the file and the screen.
  std::string cut = writers::BuildShd(Shadow());
  cut.resize(cut.size() - 1);
  Write("a.shd", cut);
  const int c = gc_ShdLib.Load("a.shd");
  ASSERT_NE(c, 0);
  gc_ShdLib.Draw(c, 200, 100, 0, 0);
  EXPECT_TRUE(GuardIntact());
}

TEST_F(ShdTest, FreeAllEmptiesEverySlot) {
  const int s = LoadShadow(Shadow());
  EXPECT_EQ(gc_ShdLib.Load("a.shd"), s);
  gc_ShdLib.FreeAll();
  EXPECT_EQ(gc_ShdLib.GetRefCount(s), 0);
  EXPECT_EQ(gc_ShdLib.Item(s)->Name(), "");
  EXPECT_EQ(gc_ShdLib.Load("a.shd"), s);
  EXPECT_EQ(gc_ShdLib.GetRefCount(s), 1);
}
