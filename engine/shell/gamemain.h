// The process entry, the one top-level window, the message loop and the window procedure.
#pragma once

#include <cstdint>

#include "platform/app.h"

// The text-drawing choice read at start: 0 draws through the GDI fonts where a screen offers
// both kinds, any other value through the bitmap fonts.
extern int32_t Language;

// The program: reads --root DIR (else the program's own directory) from the arguments.
int GameMain(int argc, char** argv);

uint16_t RegisterGameClass();
int CreateGameWindow();
int MessageLoop();
intptr_t WndProc(plat::Msg message, uintptr_t wParam, intptr_t lParam);

int RestoreSurfacesOnActivate();
int HideSystemCursor();
// {0, 0, display width, display height} when the main window exists; else untouched.
void GetScreenRect(plat::Rect* rect);
void UpdateClipperWindow();
// The present destination follows the window, then the game re-enters its play view.
void OnWindowMove();
