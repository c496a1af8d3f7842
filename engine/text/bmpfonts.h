// The game's four bitmap fonts (the font library's classes), shared by everything that draws
// text. Start-up loads their files from \font and shutdown frees them.
#pragma once

#include "velmora/font.h"

extern TFont12 gc_BmpFont12;
extern TFont16 gc_BmpFont16;
extern TFont20 gc_BmpFont20;
extern TFont32 gc_BmpFont32;
