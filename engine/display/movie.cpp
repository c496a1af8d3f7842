#include "engine/display/movie.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/sound/dsound.h"
#include "engine/shell/gamestate.h"
#include "engine/input/msgqueue.h"
#include "engine/data/paths.h"
#include "platform/movie.h"
#include "platform/system.h"
#include "platform/video.h"

TCGPlayer gc_CGPlayer;
TMovieWnd gc_MovieWnd;

namespace {

constexpr uint32_t kKeyDown = 12;
constexpr uint32_t kKeyEsc = 1;

// The movie's sound: a looping stereo buffer of two halves at the mixer's rate. Each half is
// refilled from the decoded sound when playback enters the other one; the decoder keeps half a
// second ahead of the clock, which covers the half that is being written.
class MovieSound {
 public:
  void Start(plat::Movie& movie) {
    if (!movie.HasAudio() || !DSound_IsAvailable()) return;
    TWaveFormat f;
    f.wFormatTag = 1;
    f.nChannels = 2;
    f.nSamplesPerSec = plat::kMovieAudioRate;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = plat::kMovieAudioRate * 4;
    f.wBitsPerSample = 16;
    if (!DSound_CreateBuffer(&f, &m_buffer, 2 * kHalfBytes, SBCAPS_CTRLPOSITIONNOTIFY | SBCAPS_GETCURRENTPOSITION2))
      return;
    TNotifyPosition points[2];
    for (int i = 0; i < 2; ++i) {
      m_events[i] = plat::CreateEvent();
      points[i].dwOffset = i * kHalfBytes;
      points[i].hEvent = m_events[i];
    }
    if (!DSound_SetNotify(m_buffer, points, &m_notify)) {
      Stop();
      return;
    }
    // The second half is filled when playback enters the first.
    Fill(movie, 0);
    DSound_Replay(m_buffer, SBPLAY_LOOPING);
  }

  void Feed(plat::Movie& movie) {
    if (!m_buffer) {
      // Silent: the decoded sound is dropped so that it does not pile up.
      int16_t scratch[2 * 1024];
      while (movie.ReadAudio(scratch, 1024) == 1024) {
      }
      return;
    }
    for (int n = 0; n < 2; ++n) {
      int entered = plat::WaitForAnyEvent(m_events, 2, 0);
      if (entered < 0) break;
      Fill(movie, entered == 0 ? 1 : 0);
    }
  }

  void Stop() {
    if (m_buffer) DSound_ReleaseBuffer(&m_buffer);
    DSound_Release(&m_notify);
    m_buffer = 0;
    m_notify = 0;
    m_events[0].reset();
    m_events[1].reset();
  }

 private:
  static constexpr uint32_t kHalfFrames = 4096;  // 186 ms
  static constexpr uint32_t kHalfBytes = kHalfFrames * 4;

  void Fill(plat::Movie& movie, uint32_t half) {
    uint8_t* p = nullptr;
    uint32_t n = DSound_Lock(m_buffer, half * kHalfBytes, kHalfBytes, &p);
    if (!n) return;
    m_pcm.assign(size_t(kHalfFrames) * 2, 0);  // what the decoder has not got yet plays as silence
    movie.ReadAudio(m_pcm.data(), n / 4);
    std::memcpy(p, m_pcm.data(), n);
    DSound_Unlock(m_buffer, p, n);
  }

  TSoundBuffer m_buffer = 0;
  TSoundNotify m_notify = 0;
  TSoundEvent m_events[2];
  std::vector<int16_t> m_pcm;
};

// One open movie with its clock, its sound and its video window.
class Playback {
 public:
  bool Open(const std::string& fullPath) {
    Close();
    m_movie = plat::Movie::Open(fullPath);
    return m_movie != nullptr;
  }

  plat::Movie* Get() { return m_movie.get(); }

  void SetWindow(const TVideoPlacement& window, bool visible) {
    m_window = window;
    m_visible = visible && window.width > 0 && window.height > 0;
  }

  void Run() {
    m_start = plat::TickMs();
    m_movie->Advance(0);  // the sound's first half is filled at once
    m_sound.Start(*m_movie);
    Pump();
  }

  // Decodes up to the clock, keeps the sound fed and shows a new picture in the video window.
  void Pump() {
    if (!m_movie) return;
    bool changed = m_movie->Advance(Position());
    m_sound.Feed(*m_movie);
    if (m_visible && (changed || !m_shown)) Show();
  }

  bool Ended() const { return m_movie && m_movie->Ended(Position()); }

  void Close() {
    m_sound.Stop();
    m_movie.reset();
    m_picture.reset();
    m_visible = false;
    m_shown = false;
  }

 private:
  uint32_t Position() const { return plat::TickMs() - m_start; }

  // The picture is scaled into a surface of the window's size, which is then copied onto the
  // render target clipped to the screen (a tall movie's window reaches past it).
  void Show() {
    plat::Surface* target = DirectDraw::GetRenderTarget();
    if (!target) return;
    if (!m_picture || m_picture->width != m_window.width || m_picture->height != m_window.height ||
        m_picture->format != target->format)
      m_picture = plat::CreateSurface(m_window.width, m_window.height, target->format);
    if (!m_picture) return;
    m_movie->DrawFrame(m_picture->pixels, m_picture->pitch, m_picture->width, m_picture->height,
                       target->format == plat::PixelFormat::Rgb565);
    plat::CopyRect(*target, m_window.left, m_window.top, *m_picture,
                   plat::Rect{0, 0, m_picture->width, m_picture->height}, false);
    DirectDraw::Flip();
    m_shown = true;
  }

  std::unique_ptr<plat::Movie> m_movie;
  uint32_t m_start = 0;
  MovieSound m_sound;
  TVideoPlacement m_window;
  bool m_visible = false, m_shown = false;
  plat::SurfacePtr m_picture;
};

Playback g_story;  // gc_CGPlayer's
Playback g_title;  // gc_MovieWnd's

// The full path of a movie: ResolvePath, else the same name on drive "C:"; "" when neither exists.
std::string FindMovieFile(const char* name) {
  std::string path = ResolvePath(name);
  if (FileExists(path)) return path;
  path = CdPath(name);
  return FileExists(path) ? path : std::string();
}

// Pops every queued message; true when one was a key-down of Esc.
bool PopEscape() {
  bool esc = false;
  TMessage m;
  while (gc_MsgQueue.Pop(&m))
    if (m.message == kKeyDown && m.p1 == kKeyEsc) esc = true;
  return esc;
}

// The game window's client rectangle in its own coordinates; in full screen the screen's mode.
plat::Rect GameClientRect() {
  if (DirectDraw::IsFullScreen() == 1 || !plat::MainWindowExists())
    return plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
  plat::Rect r = plat::MainWindowClientRect();
  return plat::Rect{0, 0, r.right - r.left, r.bottom - r.top};
}

}  // namespace

TVideoPlacement PlaceVideoWindow(int fullScreen, int screenWidth, int screenHeight, const plat::Rect& client,
                                 int videoWidth, int videoHeight) {
  TVideoPlacement p;
  if (videoWidth <= 0) return p;  // no picture to place, and nothing to divide by
  const int64_t width = fullScreen ? screenWidth : client.right - client.left;
  const int64_t areaHeight = fullScreen ? screenHeight : client.bottom - client.top;
  const int64_t height = width * videoHeight / videoWidth;
  p.left = client.left;
  p.top = static_cast<int32_t>((areaHeight - height) / 2);
  p.width = client.right;
  p.height = static_cast<int32_t>(height);
  return p;
}

// ---- TCGPlayer ----

int TCGPlayer::Init() {
  m_bNoVideo = 1;
  m_bPlaying = 0;
  return 1;
}

int TCGPlayer::Play(const char* name) {
  // A second movie while one plays would record state 4 as the state to return to.
  if (m_bPlaying || !name) return 0;
  std::string path = FindMovieFile(name);
  if (path.empty()) return 0;
  if (!g_story.Open(path)) return 0;
  plat::Movie& movie = *g_story.Get();
  m_bNoVideo = movie.HasVideo() && movie.Width() > 0 ? 0 : 1;
  m_Window = TVideoPlacement{};
  if (!m_bNoVideo) {
    plat::Rect client = GameClientRect();
    m_Window = PlaceVideoWindow(DirectDraw::IsFullScreen() == 1, DirectDraw::GetScreenWidth(),
                                DirectDraw::GetScreenHeight(), client, movie.Width(), movie.Height());
  }
  g_story.SetWindow(m_Window, !m_bNoVideo);
  g_story.Run();
  SetGameState(GS_MOVIE);
  m_bPlaying = 1;
  return 1;
}

void TCGPlayer::Stop() {
  g_story.Close();
  m_bNoVideo = 1;
  // The whole game window is erased to its black background and repainted by the current state.
  if (plat::Surface* target = DirectDraw::GetRenderTarget()) {
    plat::FillRect(*target, nullptr, 0);
    DirectDraw::Flip();
  }
  if (plat::MainWindowExists()) plat::PostMsg(plat::Message{plat::Msg::Paint, 0, 0});
}

void TCGPlayer::End() {
  if (!m_bPlaying) return;
  Stop();
  ReturnToPreviousState();
  m_bPlaying = 0;
}

void TCGPlayer::Frame() {
  ::PollInput();
  HandleKeys();
  if (!m_bPlaying) return;
  g_story.Pump();
  // A story movie that has run out ends as Esc would end it, rather than stay on screen.
  if (g_story.Ended()) End();
}

void TCGPlayer::HandleKeys() {
  if (PopEscape()) End();
}

// ---- TMovieWnd ----

int TMovieWnd::Create() {
  m_bWindow = plat::MainWindowExists() ? 1 : 0;
  return m_bWindow;
}

void TMovieWnd::Close() {
  g_title.Close();
  m_bWindow = 0;
  m_bPlaying = 0;
}

int TMovieWnd::Play(const char* name) {
  if (!m_bWindow || m_bPlaying || !name) return 0;
  std::string path = FindMovieFile(name);
  if (path.empty()) return 0;
  if (!g_title.Open(path)) return 0;
  g_title.SetWindow(TVideoPlacement{0, 0, 800, 600}, g_title.Get()->HasVideo());
  g_title.Run();
  m_bPlaying = 1;
  return 1;
}

void TMovieWnd::Stop() {
  if (!m_bPlaying) return;
  g_title.Close();
  m_bPlaying = 0;
}

int TMovieWnd::IsFinished() {
  if (!m_bPlaying) return 1;
  g_title.Pump();
  if (!g_title.Ended()) return 0;
  Stop();
  return 1;
}

void TMovieWnd::PollInput() {
  ::PollInput();
  HandleKeys();
  if (m_bPlaying) g_title.Pump();
}

void TMovieWnd::HandleKeys() {
  if (PopEscape()) Stop();
}
