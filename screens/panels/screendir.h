// The folders the screens read their layouts from.
#pragma once

#include "engine/input/mouse.h"

class TvWindow;

// The data directory becomes "<Set>\<Gui>\<folder>" of the game paths (the screens' layouts).
void SetScreenDir(const char* folder);
// The data directory becomes "<Gfx>\<Gui>\<folder>" (the screens' own pictures).
void SetScreenGfxDir(const char* folder);
// A file name read from data, a save or a script that may be opened below a data directory: not
// empty, and with no ".." component, no drive ("X:") and no absolute host path ("/...").
bool PlainDataName(const char* name);

// What a screen's Window.ini says besides its window's own layout.
struct TScreenWindow {
  char selectBox[51] = {};  // [Init] SelectBox: the selection frame's picture, empty for none
  TPoint beside{};          // [Init] Left1, Top1: where the screen stands beside another panel
};
// The data directory becomes the screen's folder, and its Window.ini lays out the window: 1, with
// the rest of what the file says in out. A file that does not read: failLine goes to debug.txt,
// the window stays as it was and the result is 0.
int OpenScreenWindow(const char* folder, const char* failLine, TvWindow& window, TScreenWindow& out);
