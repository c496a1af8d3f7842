#include "screens/system/saveload.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/play/saveslot.h"
#include "game/script/scriptrunner.h"
#include "platform/files.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/bottom.h"
#include "screens/hud/hud.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"

GuiSaveLoad gc_GuiSaveLoad;

namespace {

constexpr uint32_t kKeyEscape = 1, kKeyS = 0x1F, kKeyL = 0x26;
constexpr int kWriteTimeChars = 32;
constexpr char kSaveFailed[] = "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1\xA1\x49";  // 存檔失敗！
// The text of Message.ini that a refused load shows.
constexpr int kLoadRefusedText = 3;

bool ValidRow(int row) { return row >= 0 && row < GuiSaveLoad::kRows; }

// Row r is slot r + 1, its shot "\save\shot\S<r>.bmp".
std::string ShotName(int row) { return save_slot::ShotName(row + 1); }

// The length of text that fits in limit bytes without splitting a two-byte character.
size_t WholeLength(const char* text, size_t limit) {
  size_t i = 0;
  while (text[i] && i < limit) {
    const size_t step = static_cast<unsigned char>(text[i]) >= 0x81 && text[i + 1] ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// "<text 24><row>\n<write time>" into a row's description, cut on a whole character.
void BuildDescription(char* out, int row, const char* writeTime) {
  const char* label = gc_MessageList.Get(24);
  std::string full = std::string(label ? label : "") + std::to_string(row) + "\n" +
                     std::string(writeTime, WholeLength(writeTime, kWriteTimeChars));
  const size_t n = WholeLength(full.c_str(), GuiSaveLoad::kDescSize - 1);
  std::memcpy(out, full.data(), n);
  out[n] = '\0';
}

// The preview shows the file: its picture when it exists, else none (an unused slot is no error).
void ShowShot(TvBitmap& preview, const std::string& name) {
  preview.m_Picture.Free();
  if (!name.empty() && FileExists(ResolvePath(name))) {
    preview.SetBitmap(name.c_str(), 0);
  } else {
    std::snprintf(preview.m_szFile, sizeof(preview.m_szFile), "%s", name.c_str());
    preview.m_bGrey = 0;
    preview.Show();
  }
}

void TipAtCursor(const char* text) {
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  gc_GuiItemInfo.ShowText(text, x, y);
}

}  // namespace

void GuiSaveLoad::Init() {
  GuiPanel::Init();
  m_sSelected = 0;
  SetScreenDir("SaveLoad");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_ListBox, "ListBox.ini");
  m_Window.InitFrontChild(m_LoadBtn, "LoadBtn.ini");
  m_Window.InitFrontChild(m_SaveBtn, "SaveBtn.ini");
  m_Window.InitFrontChild(m_ExitBtn, "ExitBtn.ini");
  m_Window.InitBackChild(m_ImageDlg, "ImageDlg.ini");
  m_Window.InitFrontChild(m_Intro, "Intro.ini");
  m_Window.InitFrontChild(m_TitleImgS, "TitleImgS.ini");
  m_Window.InitFrontChild(m_TitleImgL, "TitleImgL.ini");
  SetMode(0);
  SetDataDir("\\");
  for (int r = 0; r < kRows; ++r) ReadDescription(r);

  // The first line shows the second one's text ending in '0' (the rows count from 0); a list
  // with fewer lines, or an empty second line, stays as it is.
  TMemoList& lines = m_ListBox.m_Lines;
  if (lines.Count() >= 2 && lines.Get(1)[0]) {
    std::vector<std::string> kept;
    for (int i = 0; i < lines.Count(); ++i) kept.emplace_back(lines.Get(i));
    kept[0] = kept[1];
    kept[0].back() = '0';
    lines.Clear();
    for (const std::string& s : kept) lines.Add(s.c_str());
  }
  ShowPreview(0);
}

int GuiSaveLoad::ReadDescription(int row) {
  if (!ValidRow(row)) return 0;
  // A slot a kill or a refused placement left between its writes is made whole before it is
  // shown. One the disk still will not finish shows what its files show (ReadShownDescription),
  // whatever the recovery gave.
  static_cast<void>(save_slot::RecoverSlot(row + 1));
  return ReadShownDescription(row);
}

int GuiSaveLoad::ReadShownDescription(int row) {
  std::string writeTime;
  if (!ValidRow(row) || !save_slot::ShownWriteTime(row + 1, &writeTime)) return 0;
  BuildDescription(m_szDesc[row], row, writeTime.c_str());
  return 1;
}

void GuiSaveLoad::SetMode(int mode) {
  m_sMode = static_cast<int16_t>(mode);
  if (mode != 0 && mode != 1) return;
  TvTrackBtn& off = mode == 0 ? m_SaveBtn : m_LoadBtn;
  TvTrackBtn& on = mode == 0 ? m_LoadBtn : m_SaveBtn;
  off.m_bEnabled = 0;
  off.m_bDown = off.m_bPressed = 0;
  off.m_bHover = off.m_bTracking = 0;
  on.m_bEnabled = 1;
  (mode == 0 ? m_TitleImgS : m_TitleImgL).Hide();
  (mode == 0 ? m_TitleImgL : m_TitleImgS).Show();
}

void GuiSaveLoad::ShowPreview(int row) {
  if (!ValidRow(row)) return;
  ShowShot(m_ImageDlg, ShotName(row));
  m_Intro.SetText(m_szDesc[row]);
  m_bPreviewLoaded = 1;
}

void GuiSaveLoad::ReloadPreview() {
  if (m_bPreviewLoaded) return;
  ShowShot(m_ImageDlg, m_ImageDlg.m_szFile);
  m_bPreviewLoaded = 1;
}

void GuiSaveLoad::PurgeImages() {
  GuiPanel::PurgeImages();
  m_ImageDlg.ReleaseImage();
  m_bPreviewLoaded = 0;
}

int GuiSaveLoad::ShotExists(int row) const {
  return ValidRow(row) && FileExists(ResolvePath(ShotName(row))) ? 1 : 0;
}

void GuiSaveLoad::Leave() {
  Close();
  ReturnToPreviousState();
}

void GuiSaveLoad::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const uint32_t t = msg->target;
  switch (msg->message) {
    case 12:
      if (msg->p1 == kKeyEscape) {
        GuiPanels::PurgeImages();
        Leave();
      } else if (msg->p1 == kKeyS && m_sMode == 1) {
        Save();
      } else if (msg->p1 == kKeyL && m_sMode == 0) {
        Load();
      }
      break;
    case 103:
      if (t == m_LoadBtn.m_dwId) TipAtCursor("\xC5\xAA\xA8\xFA\xA6\x73\xC0\xC9");  // 讀取存檔
      if (t == m_SaveBtn.m_dwId) TipAtCursor("\xA6\x73\xC0\xC9");                  // 存檔
      if (t == m_ExitBtn.m_dwId) TipAtCursor("\xAA\xF0\xA6\x5E");                  // 返回
      break;
    case 203:
      if (t == m_LoadBtn.m_dwId && m_sMode == 0) Load();
      if (t == m_SaveBtn.m_dwId && m_sMode == 1) Save();
      if (t == m_ExitBtn.m_dwId) Leave();
      break;
    case 401: {
      if (t != m_ListBox.m_dwId) break;
      // The list reports the line under the cursor, which may lie past the slots: for a line the
      // screen ignores its highlight goes back to the selected row, the one saved or loaded.
      const int row = static_cast<int32_t>(msg->p1);
      if (!ValidRow(row) || row == m_sSelected) {
        m_ListBox.m_nSelected = m_sSelected;
        break;
      }
      m_sSelected = static_cast<int16_t>(row);
      ShowShot(m_ImageDlg, ShotName(row));
      m_Intro.SetText(m_szDesc[row]);
      break;
    }
    default: break;
  }
}

void GuiSaveLoad::Load() {
  const int r = m_sSelected;
  // The slot made whole first, and the row shown as it then is (a save refused part way through
  // its placements is finished now). A missing shot leaves the screen and the running game as
  // they were; so does a failed load, which says so on the message line (a full disk, a slot
  // that does not unpack whole, or one the disk will not finish).
  ShowRowAgain(r);
  if (!ShotExists(r)) return;
  if (!gc_Game.Load(r + 1)) {
    gc_GuiMessage.ShowLine(gc_MessageList.Get(kLoadRefusedText));
    return;
  }
  Close();
  gc_ScriptRunner.ClearQueue();
  SetGameState(GS_PLAY);
  GuiPanels::CloseAll();
  GuiHud::ShowBars();
  TOption::SetFadeLum(0);
  gc_Game.SetFadeIn(1);
}

void GuiSaveLoad::Save() {
  const int r = m_sSelected;
  Close();
  // The shot is drawn first and goes into the slot with its package and description, all three
  // or none: a save that failed before its first placement keeps the slot's shot and
  // description, which still tell its old save; one the disk refused part way through its
  // placements (or whose directory flush failed after one), and that the play object's save
  // did not finish, is finished at the next look at the slot. A failed save shows the row as its
  // files show it, without that look: the stamp and the shot of one save, the old one while the
  // new shot waits beside its place (its stamp kept by the slot's mark), the new one once that
  // shot is in (the preview's own picture took the new one, so the shot is read again).
  TsBmp16 temporary;
  TsBmp16* shot = DrawShot(r, temporary);
  if (!shot) DebugLog("Error Save file %s", ShotName(r).c_str());
  const int saved = shot && gc_Game.Save(r + 1, shot);
  if (saved) {
    ShotWritten(r);
  } else {
    ReadShownDescription(r);
    m_Intro.SetText(m_szDesc[r]);
    ShowShot(m_ImageDlg, ShotName(r));
  }
  GuiPanels::CloseAll();
  GuiHud::ShowBars();
  SetGameState(GS_PLAY);
  // After the panels closed, which closes the message line too.
  if (!saved) gc_GuiMessage.ShowLine(kSaveFailed);
}

TsBmp16* GuiSaveLoad::DrawShot(int row, TsBmp16& temporary) {
  if (!ValidRow(row)) return nullptr;
  // The map alone: no little map, no bottom bar.
  const plat::Rect view = gc_Game.m_rcView;
  const int littleMap = TOption::ShowLittleMap;
  const uint32_t bar = gc_GuiBottom.m_bOpen;
  TOption::ShowLittleMap = 0;
  gc_GuiBottom.m_bOpen = 0;
  DirectDraw::SetClipRect(plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()});
  DirectDraw::Clear(0);
  const int locked = DirectDraw::Lock(&view);
  if (locked) {
    MapRes.DrawPicture(Map.GetCameraX(), Map.GetCameraY());
    MapRes.DrawLayerObjects();
    Map.Draw();
    DirectDraw::Unlock();
  }
  TOption::ShowLittleMap = littleMap;
  gc_GuiBottom.m_bOpen = bar;
  gc_GuiBottom.SetMapToggle(static_cast<uint32_t>(littleMap));
  if (!locked) return nullptr;

  const plat::Rect shot{view.left, view.top, view.left + kShotWidth, view.top + kShotHeight};
  DirectDraw::CopyRect(shot, view);

  TsBmp16& picture = row == m_sSelected ? m_ImageDlg.m_Picture : temporary;
  if (!picture.New(kShotWidth, kShotHeight)) return nullptr;
  if (!DirectDraw::Lock(nullptr)) return nullptr;
  const int width = DirectDraw::GetScreenWidth(), height = DirectDraw::GetScreenHeight();
  const int stride = DirectDraw::g_lPitch / 2;
  uint16_t* out = picture.GetPixels();
  for (int y = 0; y < kShotHeight; ++y)
    for (int x = 0; x < kShotWidth; ++x) {
      const int sx = view.left + x, sy = view.top + y;
      // A view near the screen's edge leaves the rest of the picture black.
      out[y * kShotWidth + x] =
          sx >= 0 && sx < width && sy >= 0 && sy < height ? DirectDraw::g_pPixels[sy * stride + sx] : 0;
    }
  DirectDraw::Unlock();
  return &picture;
}

void GuiSaveLoad::ShowRowAgain(int row) {
  if (ReadDescription(row) && row == m_sSelected) m_Intro.SetText(m_szDesc[row]);
  if (row == m_sSelected) ShowShot(m_ImageDlg, ShotName(row));
}

void GuiSaveLoad::ShotWritten(int row) {
  if (row == m_sSelected) {
    m_ImageDlg.m_nWidth = kShotWidth;
    m_ImageDlg.m_nHeight = kShotHeight;
  }
  if (ReadDescription(row)) m_Intro.SetText(m_szDesc[row]);
}
