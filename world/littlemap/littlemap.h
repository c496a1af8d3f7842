// The little map of the play state: a picture of the whole map (at most 200 x 200 pixels, the
// LM file) in a bordered window that the player drags with the left button. Only explored cells
// are shown; a cell is explored once it falls under the part of the map on the screen, and the
// characters on the screen mark their cells with a dot for one frame. Each map's explored cells
// and the window position are kept in "\save\game" as "%x.Sen" files of runs.
//
// `LittleMap` names both the class and its one instance: LittleMap.Draw() reaches the instance.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <utility>
#include <vector>

struct TMessage;

class LittleMap {
 public:
  static constexpr int kArea = 200;  // the picture lies in a 200 x 200 area

  // Explored-mask values.
  enum : uint8_t { kUnexplored = 0, kExplored = 1, kMarkYellow = 2, kMarkRed = 3, kMarkCyan = 4 };

  LittleMap() = default;
  LittleMap(const LittleMap&) = delete;
  LittleMap& operator=(const LittleMap&) = delete;

  // The marker colours, then Window.ini of "%s\%s\LittleMap" (the Set and Gui directories):
  // Left, Top, BorderWidth, DropHeight and the frame Image; once the frame image loads, the
  // window is kept on the screen. Once at start-up.
  void Init();
  // Reads the little-map picture name from package slot 1 (the current data directory), 5-6-5
  // converted and tinted like the map picture, with an unexplored mask. 1, or 0 with no little
  // map for this map.
  int LoadPicture(const char* name);
  // Frees the picture and the mask and forgets the map's offsets, footprint and mask file name;
  // the frame image and the colours of Init stay.
  void Reset();
  // The explored mask "%x.Sen" of IniNameHash(name) in "\save\game"; the first file read after
  // start also gives the window position. A missing file leaves the map unexplored.
  // A file there that does not read whole (empty, cut, runs past the picture's cells) is a read
  // fault (engine/data/readfault.h); what it left unread stays unexplored.
  void LoadSeen(const char* name);
  // Reads every explored mask "*.Sen" of a saved game's directory (a path below the root) as
  // LoadSeen reads one, without loading anything: the one of the map named (its little-map
  // picture, as LoadPicture reads it, and mask names) must cover that picture, the others hold
  // whole runs. What does not read whole is a read fault.
  static void CheckSaved(const std::string& dir, const char* picture, const char* mask);
  // Writes the mask and the window position to its file, whole or not at all (nothing without a
  // mask or a name). 1, or 0 when the file could not be written.
  int SaveSeen();
  // The cell of tile (x, y) gets the dot of kind 0, 1 or 2 (yellow, red, cyan), 0 for others.
  void MarkSeen(int x, int y, int kind);
  // 21 ends a drag (0), 22 on the window starts one (1), 27 while dragging moves the window (1);
  // 0 for everything else.
  int OnMouse(const TMessage& message);
  // Into the locked back buffer after the map: the window, explored cells, the screen's footprint
  // and the dots while shown; while hidden only the footprint is explored when the camera moved.
  void Draw();

  int HasPicture() const { return m_pPixels && m_pMask; }
  int GetLeft() const { return m_sLeft; }
  int GetTop() const { return m_sTop; }
  int GetWidth() const { return m_sWidth; }
  int GetHeight() const { return m_sHeight; }
  int GetOffsetX() const { return m_sOffsetX; }
  int GetOffsetY() const { return m_sOffsetY; }
  int GetFootprintWidth() const { return m_sFootWidth; }
  int GetFootprintHeight() const { return m_sFootHeight; }
  const uint8_t* Mask() const { return m_pMask.get(); }
  uint8_t* Mask() { return m_pMask.get(); }
  const uint16_t* Pixels() const { return m_pPixels.get(); }
  int GetImage() const { return m_nImage; }
  int PositionLoaded() const { return m_bPositionLoaded; }
  int GetBlinkCounter() const { return m_sBlink; }
  uint16_t MarkerColour(int value) const;

  // The next ".Sen" file read places the window again (a loaded game).
  void ForgetPosition() { m_bPositionLoaded = 0; }

 private:
  void FreePicture();
  void ClampWindow();
  void ComputeFootprint();
  void FootprintPosition(int* fx, int* fy) const;
  // Draw's work; steps: the markers are used up, the footprint explored and the blink stepped.
  void DrawMap(bool steps);

  int32_t m_bPositionLoaded = 0;
  int16_t m_sLeft = 0, m_sTop = 0;
  int16_t m_sWidth = 0, m_sHeight = 0;
  int16_t m_sOffsetX = 0, m_sOffsetY = 0;
  int16_t m_sDropHeight = 200;
  std::unique_ptr<uint16_t[]> m_pPixels;
  std::unique_ptr<uint8_t[]> m_pMask;
  int16_t m_sFootWidth = 0, m_sFootHeight = 0;
  int32_t m_bDragging = 0;
  int16_t m_sBorderWidth = 0;
  char m_szImage[32] = {};
  int32_t m_nImage = 0;
  int16_t m_sGrabX = 0, m_sGrabY = 0;
  int16_t m_sBlink = 1;
  uint16_t m_wYellow = 0, m_wRed = 0, m_wCyan = 0;
  char m_szMaskFile[32] = {};
  // The marks of the people drawn at rest, for the next Draw: (cell, value).
  std::vector<std::pair<size_t, uint8_t>> m_RestMarks;
};

extern class LittleMap LittleMap;
