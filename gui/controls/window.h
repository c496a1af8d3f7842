// TvWindow: the base of every GUI control and the root window of every screen. A control has a
// place relative to its parent, a rectangle on the screen, an optional RPC image and sound, a
// colour, and three links that build the tree: the back children (drawn under the control's own
// image), the next sibling, and the front children (drawn over it). The links do not own what
// they point at: the controls of a tree are members of one screen object.
//
// Controls report what the user did by posting GUI messages into gc_MsgQueue with target = the
// control's id (codes: 100 to 107 items and tips, 201 to 203 buttons, 301 scroll bars, 401 lists,
// 601 check boxes, 701 toggle and check buttons).
#pragma once

#include <cstdint>

#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "platform/rect.h"

class TIniFile;

// The screen rectangle of a box at left, top of width x height, from origin: a window's own, and
// that of the boxes that are not windows (the loading window and its bar).
plat::Rect PlacedRect(const TPoint& origin, int32_t left, int32_t top, int32_t width, int32_t height);

class TvWindow {
 public:
  TvWindow();
  virtual ~TvWindow();
  TvWindow(const TvWindow&) = delete;
  TvWindow& operator=(const TvWindow&) = delete;

  // Reads section "Init" of the INI file (a bare name is found in the data directory): Caption,
  // Left, Top, Width, Height, Image (gc_Rle16Lib, frames on demand), Sound, Color. A width or
  // height of 0 takes the image's. Visible and enabled then. An unreadable file logs
  // "TvWindow::Init(%s) Open Error" and changes nothing. 1 or 0.
  virtual int Init(const char* path);
  // When visible: the back children, Draw, the front children; then the next sibling, visible
  // or not.
  virtual void Paint();
  // Frame 0 of the image at the screen rectangle's top-left corner.
  virtual void Draw();
  // The walk of Paint with HandleEvent in place of Draw. Every visible control sees every message.
  virtual void Dispatch(TMessage* msg);
  virtual void HandleEvent(TMessage* msg);
  // Screen rectangle = origin + (left, top), width x height; the children placed from its
  // top-left corner, the next sibling from the same origin.
  virtual void Move(const TPoint& origin);
  // Append c (with the siblings that follow it) to the end of a chain. A control that is linked
  // already, or one that would close a loop, is refused: 0.
  virtual int AddBackChild(TvWindow* c);
  virtual int AddNext(TvWindow* c);
  virtual int AddFrontChild(TvWindow* c);
  // A screen's control: c reads its layout file, then becomes a front (back) child. Init's result.
  int InitFrontChild(TvWindow& c, const char* file);
  int InitBackChild(TvWindow& c, const char* file);
  // Left and top inside, right and bottom outside; visibility is not looked at.
  virtual int HitTest(int x, int y) const;
  virtual void Show();
  virtual void Hide();
  // "r,g,b": each field (at most 15 characters are read) as a decimal number stored in a byte.
  // Without a first comma nothing is stored; without a second one only red.
  virtual void ParseColor(const char* text, uint8_t rgb[3]);
  // One reference of the image given back to its library; the number stays.
  virtual void ReleaseImage();
  // The back children, the front children, the next sibling, then the own Purge.
  virtual void PurgeAll();
  // Drops the image's decoded frames (decoded again at the next draw).
  virtual void Purge();
  // The library the image number belongs to, for ReleaseImage and Purge: kRleImage (the
  // base's), kImgImage, or kNoImageLib for an image that only its control gives back.
  enum : uint8_t { kImgImage = 0, kRleImage = 1, kNoImageLib = 2 };
  virtual uint8_t ImageLibrary() const { return kRleImage; }

  char m_szCaption[32] = {};
  uint32_t m_dwId;
  int32_t m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
  int32_t m_nImage = 0;  // gc_Rle16Lib slot, 0 none
  int32_t m_nSound = 0;  // gc_WavLib slot, 0 none
  plat::Rect m_rcScreen;
  uint32_t m_bVisible = 0;
  uint32_t m_bEnabled = 1;
  uint8_t m_Color[3] = {0, 0, 0};
  TvWindow* m_pBackChild = nullptr;
  TvWindow* m_pNext = nullptr;
  TvWindow* m_pFrontChild = nullptr;

  // Left, Top, Width and Height (0 when missing).
  void ReadRect(const TIniFile& ini, const char* section = "Init");
  // "Color" through ParseColor.
  void ReadColor(const TIniFile& ini, const char* section = "Init");

 protected:
  // The screen rectangle from the origin.
  void PlaceRect(const TPoint& origin);
  // The children moved from the screen rectangle's corner, the next sibling from origin.
  void MoveLinks(const TPoint& origin);
  // {id, code, p1, p2, p3} into gc_MsgQueue.
  void Post(uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0) const;
  // The tips of the controls that show one: with a tip shown (hover set) it is hidden, 104;
  // resting inside with none shown: hover set, 103.
  void HideTip(uint32_t& hover) const;
  void ShowTip(uint32_t& hover, int x, int y) const;

  // Reads the layout file path; when it can't be read, logs "<className>::Init(%s) Open Error".
  static int OpenLayout(TIniFile& ini, const char* path, const char* className);

 private:
  int Link(TvWindow** slot, TvWindow* holder, TvWindow* c);

  // The control whose link points here (the previous sibling, or the parent for a chain's
  // first control); null while unlinked.
  TvWindow* m_pLinkedFrom = nullptr;
};

// The mouse input the buttons, meters, drag boxes and item boxes ignore: a cursor shape other
// than 0, or an item carried (the carried-item link set and the held flag it points at not 0).
int InputGuardHolds();
// An item is carried: the carried-item link is set and its flag is not 0.
int ItemCarried();
