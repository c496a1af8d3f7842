// The title screen of state 3.
#include "game/title/title.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/movie.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/sound/music.h"
#include "engine/sound/wavlib.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "platform/system.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"

TTitleScreen gc_TitleScreen;

namespace {

constexpr const char* kButtonFiles[TTitleScreen::kButtons] = {"NewGameBtn.ini", "LoadGameBtn.ini", "OptionBtn.ini",
                                                              "QuitGameBtn.ini", "WorkGroupBtn.ini"};
// The order in which the buttons join the root window.
constexpr int kLinkOrder[TTitleScreen::kButtons] = {TTitleScreen::kNewGame, TTitleScreen::kLoadGame,
                                                    TTitleScreen::kWorkGroup, TTitleScreen::kQuit,
                                                    TTitleScreen::kOption};

// "<a>\<b>\title" of two directories of the table.
std::string TitleDir(const char* a, const char* b) {
  // A null entry counts as empty text, because building a std::string from a null pointer is
  // undefined; the separators stay in the path.
  const char* x = gc_GamePath.Get(a);
  const char* y = gc_GamePath.Get(b);
  return std::string(x ? x : "") + "\\" + (y ? y : "") + "\\title";
}

// A control's size: its own, else its image's.
int ImageWidth(const TvImage& img) {
  // Only style 1 reads the size from library 1; every other style reads it from library 0.
  return img.m_nWidth > 0 ? img.m_nWidth : LibImageWidth(img.m_sStyle == 1 ? 1 : 0, img.m_nImage);
}
int ImageHeight(const TvImage& img) {
  return img.m_nHeight > 0 ? img.m_nHeight : LibImageHeight(img.m_sStyle == 1 ? 1 : 0, img.m_nImage);
}

// Draws the image with its screen rectangle's corner at (left, top).
void DrawAt(TvImage& img, int left, int top) {
  // The special images are not moved by Update, so their rectangle is worked out anew at each
  // draw.
  img.m_rcScreen = plat::Rect{left, top, left + ImageWidth(img), top + ImageHeight(img)};
  img.Draw();
}

// Base "TrackImg" and index 3 give "TrackImg03.ini"; a result longer than the buffer is cut and
// still terminated.
void NewIniName(char* out, size_t n, const char* base, int i) { std::snprintf(out, n, "%s%02d.ini", base, i); }

}  // namespace

void TTitleScreen::Init() {
  // Comes first because every .ini name below is given without a directory.
  SetDataDir(TitleDir("Set", "Gui"));
  TIniFile ini;
  if (!ini.Load("Window.ini")) return;
  ini.GetString("Init", "Music", "", m_szMusic, sizeof m_szMusic);
  ini.Close();
  m_Root.Init("Window.ini");
  m_Bitmap.Init("Bitmap.ini");
  for (int i = 0; i < kButtons; ++i) m_Btn[i].Init(kButtonFiles[i]);
  for (int i : kLinkOrder) m_Root.AddFrontChild(&m_Btn[i]);
  m_sHover = -1;
  char name[32];
  for (int i = 0; i < kButtons; ++i) {
    NewIniName(name, sizeof name, "TrackImg", i);
    m_TrackImg[i].Init(name);
    NewIniName(name, sizeof name, "ButtonImg", i);
    m_ButtonImg[i].Init(name);
  }
  for (int i = 0; i < 2; ++i) {
    NewIniName(name, sizeof name, "SpecialImg", i);
    m_SpecialImg[i].Init(name);
  }
  // Kept as the pointer image's distance from the left edge of a button; Draw adds it to whichever
  // button is hovered.
  m_nSpecialLeft = m_SpecialImg[0].m_nLeft;
  m_bMovie = 0;
}

void TTitleScreen::Enter() {
  m_Bitmap.m_Picture.LoadBmp((TitleDir("Gfx", "Gui") + "\\title.bmp").c_str());
  m_nLevel = 31;
  m_Bitmap.m_Picture.SetAlpha(31);
  // Dimmed doubles as the mark that the fade-out is running: while it is set, Update takes no
  // messages and only steps the fade, so it must be cleared here for the buttons to respond.
  TOption::Dimmed = 0;
  m_bFading = 0;
  // A line the game showed (the hero's last words) is not the title's, nor its last frame.
  gc_GuiMessage.Close();
  GuiPanels::ForgetWorld();
  gc_Duel.Clear();
  gc_WavLib.StopAll();
  gc_Music.Play(m_szMusic);
}

void TTitleScreen::Update() {
  gc_Music.Update();
  if (m_bMovie) {
    if (gc_MovieWnd.IsFinished()) {
      plat::SleepMs(1000);
      m_bMovie = 0;
      // The fade-out that led to the movie left the level at 0 with both fade flags set; entering
      // again resets them, reloads the picture and restarts the music.
      Enter();
    } else {
      gc_MovieWnd.PollInput();
    }
    return;
  }
  GetScreenRect(&m_rcScreen);
  // The controls are placed from the screen's current corner on each frame, before the hit test
  // below, so hovering is judged by where they stand now.
  const TPoint corner{m_rcScreen.left, m_rcScreen.top};
  m_Root.Move(corner);
  m_Bitmap.Move(corner);
  for (int i = 0; i < kButtons; ++i) {
    m_TrackImg[i].Move(corner);
    m_ButtonImg[i].Move(corner);
  }
  PollInput();
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  // Found afresh on each frame; where buttons overlap, the one with the lowest index wins.
  m_sHover = -1;
  for (int i = 0; i < kButtons; ++i)
    if (m_Btn[i].HitTest(x, y)) {
      m_sHover = static_cast<int16_t>(i);
      break;
    }
  // Messages stay queued during the fade, so a later press cannot replace the button whose action
  // is due.
  if (TOption::Dimmed) {
    FadeStep();
    return;
  }
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
    // The loop goes on after a press, so of several presses waiting in one frame the last decides
    // the action.
    if (m.message == 201) {
      m_dwPressed = m.target;
      TOption::Dimmed = 1;
    }
    m_Root.Dispatch(&m);
  }
}

// From 31 the level falls 29, 27 and so on to 1, then is held at 0 on the sixteenth call; the
// seventeenth runs the action.
void TTitleScreen::FadeStep() {
  if (m_nLevel > 0) {
    m_nLevel = std::max(0, m_nLevel - 2);
    m_Bitmap.m_Picture.SetAlpha(m_nLevel);
    m_bFading = 1;
    if (m_dwPressed == m_Btn[kNewGame].m_dwId) {
      // The offset from the player's volume is 0 at level 31, (87 - 93) * 20 = -120 at level 29
      // and (15 - 93) * 20 = -1560 at level 5.
      if (m_nLevel >= 5)
        gc_Music.SetVolume(TOption::MuiscVolume + (3 * m_nLevel - 93) * 20);
      else
        gc_Music.Stop();
    }
    return;
  }
  RunAction();
  // Cleared after the action, which reads it, so that a further call at level 0 does not repeat
  // that action.
  m_dwPressed = 0;
}

void TTitleScreen::RunAction() {
  const uint32_t id = m_dwPressed;
  if (id == m_Btn[kNewGame].m_dwId) {
    gc_Music.Stop();
    // FadeStep lowered the volume for the fade, so the player's setting is put back; the music is
    // stopped first, so it is not heard at full volume again.
    gc_Music.SetVolume(TOption::MuiscVolume);
    gc_ScriptRunner.ClearQueue();
    Release();
    SetGameState(GS_NEWGAME);
  } else if (id == m_Btn[kLoadGame].m_dwId) {
    gc_ScriptRunner.ClearQueue();
    SetGameState(GS_PANEL);
    Release();
    GuiPanels::MoveAll(gc_Game.m_rcView);
    GuiPanels::ToggleLoadScreen();
  } else if (id == m_Btn[kOption].m_dwId) {
    gc_ScriptRunner.ClearQueue();
    Release();
    SetGameState(GS_PANEL);
    GuiPanels::MoveAll(gc_Game.m_rcView);
    GuiPanels::OpenOption();
  } else if (id == m_Btn[kQuit].m_dwId) {
    SetGameState(GS_EXIT);
    gc_ScriptRunner.ClearQueue();
  } else if (id == m_Btn[kWorkGroup].m_dwId) {
    // The title's pictures are not released for the movie. Once it plays, m_bMovie makes Update
    // wait for its end and Draw return at once; if it cannot start, the title state is set again.
    if (gc_MovieWnd.Play("\\Movies\\WorkTeam.avi"))
      m_bMovie = 1;
    else
      SetGameState(GS_TITLE);
  }
}

void TTitleScreen::Release() {
  m_Root.PurgeAll();
  // Enter loads this picture again, so the title can be shown after a release.
  m_Bitmap.m_Picture.Free();
  for (int i = 0; i < kButtons; ++i) {
    m_TrackImg[i].Purge();
    m_ButtonImg[i].Purge();
  }
  for (TvImage& img : m_SpecialImg) img.Purge();
}

void TTitleScreen::Draw() {
  // Draw follows Update within the same frame, and at level 0 the action may already have released
  // the pictures, so nothing may be drawn from them.
  if (m_bMovie || (m_bFading && m_nLevel == 0)) return;
  DirectDraw::Clear(0);
  DirectDraw::SetClipRect(m_rcScreen);
  if (!DirectDraw::Lock(nullptr)) {
    DirectDraw::BltToTarget(0);
    UpdateClipperWindow();
    DirectDraw::Flip();
    return;
  }
  // Without its layout the background control is hidden; the picture shows all the same.
  if (m_Bitmap.m_bVisible)
    m_Bitmap.Paint();
  else
    m_Bitmap.m_Picture.Draw(m_rcScreen.left, m_rcScreen.top);
  m_Root.Paint();
  for (int i = 0; i < kButtons; ++i) {
    // The hovered button's image is left for later, so that it lies over the ring and shows its
    // own frame.
    if (i == m_sHover) continue;
    TvImage& img = m_ButtonImg[i];
    // The resting frame is lent for this one draw and the image's own frame put back, ready for
    // when the button is hovered.
    const int16_t own = img.m_sFrame;
    img.m_sFrame = kRestFrame;
    img.Draw();
    img.m_sFrame = own;
  }
  if (m_sHover >= 0 && m_sHover < kButtons) {
    const TvTrackBtn& b = m_Btn[m_sHover];
    const int bw = b.m_rcScreen.right - b.m_rcScreen.left, bh = b.m_rcScreen.bottom - b.m_rcScreen.top;
    TvImage& ring = m_SpecialImg[1];
    // Centres the ring on the button: a top of 100, a height of 40 and a ring 60 high give 100 +
    // 20 - 30 = 90.
    const int ringTop = b.m_rcScreen.top + bh / 2 - ImageHeight(ring) / 2;
    DrawAt(ring, b.m_rcScreen.left + bw / 2 - ImageWidth(ring) / 2, ringTop);
    m_ButtonImg[m_sHover].Draw();
    TvImage& pointer = m_SpecialImg[0];
    // The pointer is centred on the ring's height and then raised by 10 pixels: with the ring's
    // top at 90, its height 60 and a pointer 20 high, its top is 90 + 30 - 10 - 10 = 100.
    DrawAt(pointer, b.m_rcScreen.left + m_nSpecialLeft,
           ringTop + ImageHeight(ring) / 2 - ImageHeight(pointer) / 2 - 10);
    m_TrackImg[m_sHover].Draw();
  }
  gc_Mouse.Draw();
  // Done after all other drawing and still under the lock, so the cursor darkens with the rest.
  if (TOption::Dimmed)
    DimPixels(DirectDraw::g_pPixels, DirectDraw::GetScreenWidth() * DirectDraw::GetScreenHeight(), m_nLevel);
  DirectDraw::Unlock();
  DirectDraw::BltToTarget(0);
  UpdateClipperWindow();
  DirectDraw::Flip();
}

int TTitleScreen::DrawRegion(int x, int y, int width, int height) {
  // The caller is in the middle of its own drawing, so its clip rectangle is kept and put back.
  // The picture is drawn from (0, 0), not from the corner in m_rcScreen.
  plat::Rect kept{};
  DirectDraw::GetClipRect(&kept);
  DirectDraw::SetClipRect(plat::Rect{x, y, x + width, y + height});
  m_Bitmap.m_Picture.Draw(0, 0);
  DirectDraw::SetClipRect(kept);
  return 1;
}
