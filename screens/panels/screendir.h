// The folders the screens read their layouts from.
#pragma once

// The data directory becomes "<Set>\<Gui>\<folder>" of the game paths (the screens' layouts).
void SetScreenDir(const char* folder);
// The data directory becomes "<Gfx>\<Gui>\<folder>" (the screens' own pictures).
void SetScreenGfxDir(const char* folder);
