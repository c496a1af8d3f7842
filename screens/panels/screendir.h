// The folders the screens read their layouts from.
#pragma once

// The data directory becomes "<Set>\<Gui>\<folder>" of the game paths (the screens' layouts).
void SetScreenDir(const char* folder);
// The data directory becomes "<Gfx>\<Gui>\<folder>" (the screens' own pictures).
void SetScreenGfxDir(const char* folder);
// A file name read from data, a save or a script that may be opened below a data directory: not
// empty, and with no ".." component, no drive ("X:") and no absolute host path ("/...").
bool PlainDataName(const char* name);
