// Story movies in game state 4 and the title's movie window, over the display and the sound
// layer under SDL's dummy drivers, on the test clock.
#include "engine/display/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/sound/dsound.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "tests/engine/state_entries.h"
#include "engine/input/msgqueue.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/audio/null/null-audio.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/engine/data_root.h"
#include "tests/engine/game_window.h"
#include "tests/support/test_support.h"
#include "tools/writers/movie_writer.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

std::vector<int32_t> g_entries;
void RecordEntry(int32_t n) { g_entries.push_back(n); }

// The colour a pixel of about full strength shows: 'r', 'g', 'b', 'k' (black), 'w' (white), '?'.
char Classify(int r, int g, int b) {
  auto hi = [](int v) { return v >= 220; };
  auto lo = [](int v) { return v <= 30; };
  if (hi(r) && lo(g) && lo(b)) return 'r';
  if (lo(r) && hi(g) && lo(b)) return 'g';
  if (lo(r) && lo(g) && hi(b)) return 'b';
  if (lo(r) && lo(g) && lo(b)) return 'k';
  if (hi(r) && hi(g) && hi(b)) return 'w';
  return '?';
}

char Classify565(uint16_t p) { return Classify((p >> 11) * 255 / 31, ((p >> 5) & 0x3F) * 255 / 63, (p & 0x1F) * 255 / 31); }

class MovieTest : public DataRootTest {
 protected:
  static void SetUpTestSuite() {
    OpenGameWindow();
  }
  void SetUp() override {
    DataRootTest::SetUp();
    SetScreenMode(0, 800, 600);
    ASSERT_EQ(DirectDraw::Create(), 1);
    m_tick = 1000;
    plat::SetTestTick(m_tick);
    GameState = PrevGameState = GS_PLAY;
    g_entries.clear();
    FillStateEntries(RecordEntry);
    gc_MsgQueue.Flush();
    gc_CGPlayer.Init();
    ASSERT_EQ(gc_MovieWnd.Create(), 1);
    SetDataDir("\\Movies");
  }
  void TearDown() override {
    gc_MovieWnd.Close();
    gc_CGPlayer.Stop();
    gc_CGPlayer.Init();
    DSound_Shutdown();
    FillStateEntries(nullptr);
    GameState = PrevGameState = GS_SCRIPT;
    plat::ClearTestTick();
    DirectDraw::Release();
    DataRootTest::TearDown();
  }

  // A movie below \Movies of one colour per 200 ms (10 fps).
  void MakeClip(const std::string& name, int w, int h, std::vector<uint32_t> colours, bool sound = false) {
    writers::ColourMovie m;
    m.width = w;
    m.height = h;
    m.colours = std::move(colours);
    m.framesPerColour = 2;
    m.withSound = sound;
    ASSERT_TRUE(writers::WriteColourMovie(m_root.Make("Movies/" + name), m));
  }

  // A PCM WAV file of a square tone.
  void MakeWav(const std::string& name, int ms) {
    const uint32_t samples = 22050u * ms / 1000, bytes = samples * 2;
    std::string f = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f += char(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { f += char(v); f += char(v >> 8); };
    u32(36 + bytes);
    f += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f += "data";
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(i % 50 < 25 ? 6000 : -6000));
    Write("Movies/" + name, f);
  }

  // Moves the clock on by ms and runs one frame of the current state.
  void Frame(uint32_t ms = 40) {
    m_tick += ms;
    plat::SetTestTick(m_tick);
    RunStateFrame();
  }

  static char At(int x, int y) { return Classify565(DirectDraw::GetRenderTarget()->Row(y)[x]); }
  static void FillTarget(uint16_t colour) { plat::FillRect(*DirectDraw::GetRenderTarget(), nullptr, colour); }

  uint32_t m_tick = 0;
};

TEST(VideoPlacementTest, FullWidthWithTheAspectKept) {
  struct Case {
    int full, screenW, screenH;
    plat::Rect client;
    int videoW, videoH;
    TVideoPlacement want;
  } cases[] = {
      {1, 800, 600, {0, 0, 800, 600}, 320, 240, {0, 0, 800, 600}},
      {1, 800, 600, {0, 0, 800, 600}, 640, 272, {0, 130, 800, 340}},
      // Full screen measures the screen; the window's left and right are the client's.
      {1, 800, 600, {0, 0, 1024, 768}, 640, 272, {0, 130, 1024, 340}},
      // Windowed measures the client rectangle.
      {0, 800, 600, {0, 0, 640, 480}, 640, 272, {0, 104, 640, 272}},
      {0, 800, 600, {0, 0, 800, 600}, 801, 300, {0, 150, 800, 299}},  // rounded towards zero
      {0, 800, 600, {0, 0, 800, 600}, 320, 480, {0, -300, 800, 1200}},  // taller than the window
      // No picture width: no window, and nothing divided by it.
      {1, 800, 600, {0, 0, 800, 600}, 0, 240, {0, 0, 0, 0}},
      {0, 800, 600, {0, 0, 800, 600}, -4, 240, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.videoW) + "x" + std::to_string(c.videoH) + (c.full ? " full" : " windowed"));
    TVideoPlacement p = PlaceVideoWindow(c.full, c.screenW, c.screenH, c.client, c.videoW, c.videoH);
    EXPECT_EQ(p.left, c.want.left);
    EXPECT_EQ(p.top, c.want.top);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
  }
}

TEST_F(MovieTest, IdlePlayersReportIdleAndIgnoreEndAndStop) {
  EXPECT_EQ(gc_CGPlayer.Init(), 1);
  EXPECT_EQ(gc_CGPlayer.HasNoVideo(), 1);
  EXPECT_EQ(gc_CGPlayer.IsPlaying(), 0);
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 1);
  gc_CGPlayer.End();
  gc_MovieWnd.Stop();
  gc_MsgQueue.Post(0, 12, 1);
  GameState = GS_MOVIE;
  Frame();  // Esc in state 4 with nothing playing changes nothing
  EXPECT_EQ(GameState, GS_MOVIE);
  EXPECT_TRUE(g_entries.empty());
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 1);
}

TEST_F(MovieTest, FilesThatCannotBePlayedGiveZeroAndChangeNothing) {
  Write("Movies/junk.avi", std::string(2000, 'x'));
  MakeClip("there.avi", 64, 48, {kRed});
  Write("there.avi", "");  // below the root, not below \Movies
  for (const char* name : {"missing.avi", "junk.avi", "..\\there.avi", "C:\\Movies\\there.avi"}) {
    SCOPED_TRACE(name);
    ClearDebugLog();
    EXPECT_EQ(gc_CGPlayer.Play(name), 0);
    EXPECT_EQ(gc_CGPlayer.IsPlaying(), 0);
    EXPECT_EQ(GameState, GS_PLAY);
    EXPECT_EQ(PrevGameState, GS_PLAY);
    EXPECT_TRUE(g_entries.empty());
    EXPECT_EQ(DebugLogText(), "");
    EXPECT_EQ(gc_MovieWnd.Play(name), 0);
    EXPECT_EQ(gc_MovieWnd.IsPlaying(), 0);
  }
}

TEST_F(MovieTest, PlayEntersState4AndEscReturnsToThePreviousState) {
  MakeClip("red.avi", 160, 120, {kRed, kRed, kRed});
  ASSERT_EQ(gc_CGPlayer.Play("red.avi"), 1);
  EXPECT_EQ(GameState, GS_MOVIE);
  EXPECT_EQ(PrevGameState, GS_PLAY);
  EXPECT_EQ(g_entries, std::vector<int32_t>{GS_MOVIE});
  EXPECT_EQ(gc_CGPlayer.IsPlaying(), 1);
  EXPECT_EQ(gc_CGPlayer.HasNoVideo(), 0);
  TVideoPlacement w = gc_CGPlayer.GetVideoWindow();
  EXPECT_EQ(w.top, 0);
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_EQ(At(0, 0), 'r');
  EXPECT_EQ(At(799, 599), 'r');

  // A second movie while one plays is refused and changes nothing.
  MakeClip("blue.avi", 64, 48, {kBlue});
  EXPECT_EQ(gc_CGPlayer.Play("blue.avi"), 0);
  EXPECT_EQ(GameState, GS_MOVIE);
  EXPECT_EQ(PrevGameState, GS_PLAY);
  EXPECT_EQ(g_entries.size(), 1u);
  Frame();
  EXPECT_EQ(At(400, 300), 'r');

  // Only a key-down of Esc ends it; the other messages are dropped.
  gc_MsgQueue.Post(0, 11, 1);   // Esc released
  gc_MsgQueue.Post(0, 12, 30);  // A pressed
  gc_MsgQueue.Post(0, 22, 5, 5);
  Frame();
  EXPECT_EQ(GameState, GS_MOVIE);
  TMessage m;
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  gc_MsgQueue.Post(0, 12, 30);
  gc_MsgQueue.Post(0, 12, 1);
  gc_MsgQueue.Post(0, 12, 2);
  Frame();
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_EQ(PrevGameState, GS_MOVIE);
  EXPECT_EQ(g_entries, (std::vector<int32_t>{GS_MOVIE, GS_PLAY}));  // the entry of state 1 ran again
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  EXPECT_EQ(gc_CGPlayer.IsPlaying(), 0);
  EXPECT_EQ(gc_CGPlayer.HasNoVideo(), 1);
  EXPECT_EQ(At(400, 300), 'k');  // the window is erased
  // Idle again: the next movie plays.
  EXPECT_EQ(gc_CGPlayer.Play("blue.avi"), 1);
  EXPECT_EQ(At(400, 300), 'b');
}

TEST_F(MovieTest, PicturesFollowTheClockAndTheEndEndsTheMovie) {
  MakeClip("wide.avi", 640, 272, {kRed, kGreen, kBlue});
  FillTarget(0xFFFF);  // the game's last frame, which the video window leaves around it
  ASSERT_EQ(gc_CGPlayer.Play("wide.avi"), 1);
  TVideoPlacement w = gc_CGPlayer.GetVideoWindow();
  EXPECT_EQ(w.top, 130);
  EXPECT_EQ(w.height, 340);
  struct Step {
    uint32_t ms;
    char centre;
  } steps[] = {{40, 'r'}, {120, 'r'}, {80, 'g'}, {160, 'b'}};
  for (const Step& s : steps) {
    Frame(s.ms);
    SCOPED_TRACE(m_tick);
    EXPECT_EQ(At(400, 300), s.centre);
    EXPECT_EQ(At(0, 130), s.centre);
    EXPECT_EQ(At(799, 469), s.centre);
    EXPECT_EQ(At(400, 129), 'w');
    EXPECT_EQ(At(400, 470), 'w');
    EXPECT_EQ(GameState, GS_MOVIE);
  }
  // The presented frame is the render target's.
  std::vector<uint8_t> rgb;
  int pw = 0, ph = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(rgb, pw, ph));
  ASSERT_EQ(pw, 800);
  const uint8_t* px = &rgb[(size_t(300) * 800 + 400) * 3];
  EXPECT_EQ(Classify(px[0], px[1], px[2]), 'b');
  // The last picture is due at 500 ms and shows for 100: then the movie ends as Esc would.
  Frame(100);
  EXPECT_EQ(GameState, GS_MOVIE);
  for (int i = 0; i < 10 && GameState == GS_MOVIE; ++i) Frame();
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_GE(m_tick, 1600u);
  EXPECT_LE(m_tick, 1680u);
  EXPECT_EQ(g_entries, (std::vector<int32_t>{GS_MOVIE, GS_PLAY}));
  EXPECT_EQ(gc_CGPlayer.IsPlaying(), 0);
}

TEST_F(MovieTest, ASoundOnlyMoviePlaysWithoutAVideoWindow) {
  MakeWav("tone.wav", 300);
  FillTarget(0xFFFF);
  ASSERT_EQ(gc_CGPlayer.Play("tone.wav"), 1);
  EXPECT_EQ(GameState, GS_MOVIE);
  EXPECT_EQ(gc_CGPlayer.HasNoVideo(), 1);
  EXPECT_EQ(gc_CGPlayer.GetVideoWindow().height, 0);
  Frame();
  EXPECT_EQ(At(400, 300), 'w');  // nothing drawn
  for (int i = 0; i < 20 && GameState == GS_MOVIE; ++i) Frame();
  EXPECT_EQ(GameState, GS_PLAY);
  EXPECT_GE(m_tick, 1300u);
}

TEST_F(MovieTest, TheSoundPlaysThroughTheMixerUntilTheMovieStops) {
  testing_support::ScopedEnv nullAudio("GAME_NULL", "audio");  // the test pulls the mixer's frames
  ASSERT_EQ(DSound_Init(), 1);
  auto peak = [](const std::vector<int16_t>& v) {
    int p = 0;
    for (int16_t s : v) p = std::max(p, std::abs(int{s}));
    return p;
  };
  MakeClip("tone.avi", 64, 48, {kRed, kGreen, kBlue, kRed, kGreen, kBlue}, true);
  ASSERT_EQ(gc_CGPlayer.Play("tone.avi"), 1);
  // 40 ms of output per frame: the tone comes out whole, with no gap of silence.
  std::vector<int16_t> out(2 * 882);
  int quietBlocks = 0, loudBlocks = 0;
  for (int i = 0; i < 25; ++i) {
    plat::audio::PullNullDevice(out.data(), 882);
    (peak(out) > 4000 ? loudBlocks : quietBlocks) += 1;
    Frame();
  }
  EXPECT_EQ(quietBlocks, 0);
  EXPECT_EQ(loudBlocks, 25);
  gc_MsgQueue.Post(0, 12, 1);
  Frame();
  ASSERT_EQ(GameState, GS_PLAY);
  plat::audio::PullNullDevice(out.data(), 882);
  EXPECT_EQ(peak(out), 0);
}

TEST_F(MovieTest, TheTitlesMovieFillsTheScreenAndEndsByItsPosition) {
  MakeClip("work.avi", 320, 136, {kGreen, kBlue});
  ASSERT_EQ(gc_MovieWnd.Play("work.avi"), 1);
  EXPECT_EQ(gc_MovieWnd.IsPlaying(), 1);
  EXPECT_EQ(GameState, GS_PLAY);  // no game state of its own
  EXPECT_TRUE(g_entries.empty());
  EXPECT_EQ(gc_MovieWnd.Play("work.avi"), 0);  // while playing: refused
  for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}}) EXPECT_EQ(At(x, y), 'g');
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 0);
  m_tick += 250;
  plat::SetTestTick(m_tick);
  gc_MovieWnd.PollInput();
  EXPECT_EQ(At(400, 300), 'b');
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 0);
  m_tick += 200;
  plat::SetTestTick(m_tick);
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 1);
  EXPECT_EQ(gc_MovieWnd.IsPlaying(), 0);
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 1);

  // Esc stops it; a closed window plays nothing.
  ASSERT_EQ(gc_MovieWnd.Play("work.avi"), 1);
  gc_MsgQueue.Post(0, 12, 1);
  gc_MovieWnd.PollInput();
  EXPECT_EQ(gc_MovieWnd.IsPlaying(), 0);
  EXPECT_EQ(gc_MovieWnd.IsFinished(), 1);
  gc_MovieWnd.Close();
  EXPECT_EQ(gc_MovieWnd.HasWindow(), 0);
  EXPECT_EQ(gc_MovieWnd.Play("work.avi"), 0);
}

// The sample tree's story movie played as a script plays it, and the picture on the screen.
TEST_F(MovieTest, TheSampleStoryMovieIsPresentedInState4) {
  FillStateEntries(nullptr);
  ASSERT_TRUE(testing_support::MakeSampleData(Root()));
  SetGameState(GS_TITLETEXT);
  Frame();
  ASSERT_EQ(gc_CGPlayer.Play("Story.avi"), 1);
  ASSERT_EQ(GameState, GS_MOVIE);
  // Red for a second, then green, then blue: snapshots at 0.5, 1.5 and 2.5 s.
  const char want[] = {'r', 'g', 'b'};
  for (uint32_t second = 0; second < 3; ++second) {
    SCOPED_TRACE(second);
    while (m_tick < 1000u + 1000u * second + 500u) Frame();
    std::string path = Root() + "/snap" + std::to_string(second) + ".bmp";
    ASSERT_TRUE(plat::SnapPresentedFrame(path));
    std::string bmp = testing_support::ReadHostFile(path);
    ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
    auto pixel = [&](int x, int y) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(bmp.data()) + 54 + (size_t(599 - y) * 800 + x) * 3;
      return Classify(p[2], p[1], p[0]);
    };
    // 320 x 136 across the middle: rows 130 to 469; the bar slides in its bottom quarter.
    for (int x : {0, 200, 400, 799}) {
      EXPECT_EQ(pixel(x, 129), 'k') << x;
      EXPECT_EQ(pixel(x, 131), want[second]) << x;
      EXPECT_EQ(pixel(x, 300), want[second]) << x;
      EXPECT_EQ(pixel(x, 470), 'k') << x;
    }
    int white = 0;
    for (int x = 0; x < 800; ++x) white += pixel(x, 450) == 'w';
    EXPECT_GT(white, 60);
    EXPECT_LT(white, 160);
  }
  while (GameState == GS_MOVIE && m_tick < 5000) Frame();
  EXPECT_EQ(GameState, GS_TITLETEXT);
  EXPECT_GE(m_tick, 4000u);
}

}  // namespace
