// The slot frame of the four resource libraries: one lifecycle table run against each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/sprite_root.h"

namespace {

// Runs one slot lifecycle over four resource libraries. The builders make tiny valid files, and
// each row of the case table wraps one library's calls in function objects, so that every
// parameterised test can drive libraries with different signatures alike. The fixture writes
// numbered files and makes the matching load names. The libraries are globals, and the tests
// expect the first load to give slot 1, so each test has to start with them empty. Two plain tests
// at the end cover the count ceiling and the accessors of empty slots.
std::string SmallMpc() {
  writers::MpcFile m;
  m.width = m.height = 2;
  m.palette = {{10, 20, 30}};
  m.frames = {writers::ByteRunFrame(2, 2, {0, 0, 0, 0})};
  return writers::BuildMpc(m);
}

std::string SmallShd() {
  writers::ShdFile s;
  s.width = s.height = 2;
  s.frames = {writers::ShadowRunFrame(2, 2, {1, 1, 1, 1})};
  return writers::BuildShd(s);
}

std::string SmallRpc() {
  writers::RpcFile r;
  r.width = r.height = 2;
  r.frames = {writers::RpcFrame(2, 2, std::vector<writers::RpcPixel>(4, {31, 0x1234}))};
  return writers::BuildRpc(r);
}

struct LibCase {
  const char* lib;
  // Counts number 0, which is the failure result and never a slot: 512 means usable slots 1 to
  // 511.
  int slots;
  const char* ext;
  std::string (*file)();
  std::function<int(const char*)> load;
  std::function<void(int)> release;
  std::function<int(int)> count;
  // The shadow row answers 1 for a slot that has been read, and tests the range itself before it
  // calls Item.
  std::function<int(int)> frames;  // an accessor: 0 out of range
  const char* failLine;            // "" for a library that logs nothing
  const char* fullLine;
};

const LibCase kCases[] = {
    {"TMpcLib", 512, "mpc", SmallMpc, [](const char* n) { return gc_MpcLib.Load(n); },
     [](int s) { gc_MpcLib.Release(s); }, [](int s) { return gc_MpcLib.GetRefCount(s); },
     [](int s) { return gc_MpcLib.GetFrameCount(s); }, "TMpcLib::Load(%s) fail", "TMpcLib reach the max number !"},
    {"TImgLib", 256, "mpc", SmallMpc, [](const char* n) { return gc_ImgLib.Load(n); },
     [](int s) { gc_ImgLib.Release(s); }, [](int s) { return gc_ImgLib.GetRefCount(s); },
     [](int s) { return gc_ImgLib.GetFrameCount(s); }, "TImgLib::Load(%s) fail", "TImgLib reach the max number !"},
    {"TRle16Lib", 512, "rpc", SmallRpc, [](const char* n) { return gc_Rle16Lib.Load(n, 1); },
     [](int s) { gc_Rle16Lib.Release(s); }, [](int s) { return gc_Rle16Lib.GetRefCount(s); },
     [](int s) { return gc_Rle16Lib.GetFrameCount(s); }, "", ""},
    {"TShdLib", 200, "shd", SmallShd, [](const char* n) { return gc_ShdLib.Load(n); },
     [](int s) { gc_ShdLib.Release(s); }, [](int s) { return gc_ShdLib.GetRefCount(s); },
     [](int s) { return s >= 1 && s < 200 && gc_ShdLib.Item(s)->IsRead() ? 1 : 0; }, "TShdLib::Load(%s) fail",
     "TShdLib reach the max number !"},
};

// The format must hold exactly one %s. Results over 255 characters are cut.
std::string Format(const char* f, const std::string& name) {
  char buf[256];
  std::snprintf(buf, sizeof(buf), f, name.c_str());
  return buf;
}

}  // namespace

class ResLibTest : public SpriteRootTest, public ::testing::WithParamInterface<LibCase> {
 protected:
  // Must name the file that WriteFiles puts at the same index: for 0 and "mpc", \s\f0.mpc here and
  // s/f0.mpc there.
  std::string Name(int i) const { return "\\s\\f" + std::to_string(i) + "." + GetParam().ext; }
  void WriteFiles(int n) {
    const std::string bytes = GetParam().file();
    for (int i = 0; i < n; ++i) Write("s/f" + std::to_string(i) + "." + GetParam().ext, bytes);
  }
};

TEST_P(ResLibTest, SlotsAreSharedCountedReleasedAndReused) {
  const LibCase& c = GetParam();
  TOption::DynamicLoad = 0;
  WriteFiles(3);
  const int a = c.load(Name(0).c_str());
  ASSERT_EQ(a, 1);
  EXPECT_EQ(c.load(Name(0).c_str()), a);
  EXPECT_EQ(c.count(a), 2);
  const int b = c.load(Name(1).c_str());
  EXPECT_EQ(b, 2);
  c.release(a);
  EXPECT_EQ(c.count(a), 1);
  EXPECT_EQ(c.frames(a), 1);
  c.release(a);
  EXPECT_EQ(c.count(a), 0);
  EXPECT_EQ(c.frames(a), 0);
  // A free slot stays free however often it is released.
  c.release(a);
  EXPECT_EQ(c.count(a), 0);
  EXPECT_EQ(c.load(Name(2).c_str()), a);  // the lowest free slot
  // The second name kept its slot while slot 1 was emptied and refilled, so this load only raises
  // its count from 1 to 2.
  EXPECT_EQ(c.load(Name(1).c_str()), b);
  EXPECT_EQ(c.count(b), 2);
  EXPECT_EQ(DebugLogText(), "");
}

TEST_P(ResLibTest, EmptyAndMissingNamesGiveZero) {
  const LibCase& c = GetParam();
  EXPECT_EQ(c.load(""), 0);
  EXPECT_EQ(c.load(nullptr), 0);
  EXPECT_EQ(DebugLogText(), "");
  const std::string missing = "none." + std::string(c.ext);
  EXPECT_EQ(c.load(missing.c_str()), 0);
  EXPECT_EQ(DebugLogText(), *c.failLine ? Format(c.failLine, missing) + "\r\n" : "");
  // The failed load took no slot.
  EXPECT_EQ(c.count(1), 0);
  // Names stay below the root.
  WriteFiles(1);
  // With the dots resolved this leads to a file that exists, so the 0 comes from the form of the
  // name and not from a missing file.
  const std::string outside = "\\s\\..\\s\\f0." + std::string(c.ext);
  EXPECT_EQ(c.load(outside.c_str()), 0);
  EXPECT_EQ(c.load((Root() + "/s/f0." + c.ext).c_str()), 0);
  // The plain name still gets slot 1, so the file is loadable and the refusals used up nothing.
  EXPECT_EQ(c.load(Name(0).c_str()), 1);
}

TEST_P(ResLibTest, AFullLibraryRefusesNewNamesOnly) {
  const LibCase& c = GetParam();
  // One file more than there are usable slots, so the name refused below does exist on disk.
  WriteFiles(c.slots);
  for (int i = 1; i < c.slots; ++i) ASSERT_EQ(c.load(Name(i - 1).c_str()), i);
  ClearDebugLog();
  EXPECT_EQ(c.load(Name(c.slots - 1).c_str()), 0);
  EXPECT_EQ(DebugLogText(), *c.fullLine ? std::string(c.fullLine) + "\r\n" : "");
  // File 5 went into slot 6 in the loop, and a full library still shares it.
  EXPECT_EQ(c.load(Name(5).c_str()), 6);
  EXPECT_EQ(c.count(6), 2);
}

TEST_P(ResLibTest, SlotsOutOfRangeDoNothing) {
  const LibCase& c = GetParam();
  WriteFiles(1);
  ASSERT_EQ(c.load(Name(0).c_str()), 1);
  // Zero, a negative, the first number past the end and one well beyond it.
  for (int s : {0, -1, c.slots, c.slots + 7}) {
    EXPECT_EQ(c.count(s), 0) << s;
    EXPECT_EQ(c.frames(s), 0) << s;
    c.release(s);
  }
  EXPECT_EQ(c.count(1), 1);
}

// The library name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Libraries, ResLibTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LibCase>& i) { return std::string(i.param.lib); });

// A 16-bit count would wrap back to 0 with a slot in use: the load that would do it fails.
TEST_F(SpriteRootTest, ReferenceCountsStopAtTheirLargestValue) {
  Write("a.mpc", SmallMpc());
  const int s = gc_MpcLib.Load("a.mpc");
  ASSERT_EQ(s, 1);
  // The first load already counts 1, so 65534 more bring the count to 65535.
  for (int i = 1; i < 65535; ++i) ASSERT_EQ(gc_MpcLib.Load("a.mpc"), s);
  EXPECT_EQ(gc_MpcLib.GetRefCount(s), 65535);
  ClearDebugLog();
  EXPECT_EQ(gc_MpcLib.Load("a.mpc"), 0);
  EXPECT_EQ(DebugLogText(), "TMpcLib::Load(a.mpc) fail\r\n");
  EXPECT_EQ(gc_MpcLib.GetRefCount(s), 65535);
  // 65534 releases leave one reference, and the frames must still be there.
  for (int i = 1; i < 65535; ++i) gc_MpcLib.Release(s);
  EXPECT_EQ(gc_MpcLib.GetRefCount(s), 1);
  EXPECT_EQ(gc_MpcLib.GetFrameCount(s), 1);
}

TEST_F(SpriteRootTest, AccessorsOfEmptySlots) {
  // An empty slot's interval is 1 in this library but 0 in the two checked below.
  EXPECT_EQ(gc_MpcLib.GetInterval(0), 1);
  EXPECT_EQ(gc_MpcLib.GetInterval(512), 1);
  EXPECT_EQ(gc_MpcLib.GetDirFrames(0), 0);
  EXPECT_EQ(gc_ImgLib.GetInterval(0), 0);
  EXPECT_EQ(gc_Rle16Lib.GetInterval(0), 0);
  EXPECT_EQ(gc_MpcLib.GetFrameRise(0, 0), 0);
  // Non-zero filler, so that the zeros show GetBox wrote all four values.
  uint32_t box[4] = {9, 9, 9, 9};
  gc_ImgLib.GetBox(0, box);
  EXPECT_EQ(box[0] | box[1] | box[2] | box[3], 0u);
  gc_ImgLib.GetBox(1, nullptr);
  // Three different values, so a write or a swap through any of the pointers would show.
  int x = 5, y = 6, d = 7;
  gc_ImgLib.GetDrawPos(0, &x, &y);
  gc_Rle16Lib.CenterPos(0, &x, &y);
  gc_Rle16Lib.GetDepthDrawPos(0, &x, &y, &d);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(d, 7);
}
