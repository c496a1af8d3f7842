// The settings at the top of the tree.
#include "tools/sample/sample.h"

SAMPLE_STEP(GameIni, 10) {
  // Language 1 draws text through the bitmap fonts.
  return ctx.WriteText("Game.ini",
                       "[Init]\r\n"
                       "Language=1\r\n"
                       "MP3=1\r\n"
                       "LockFrame=1\r\n"
                       "ScreenMode=0\r\n"
                       "MemoryMode=1\r\n");
}
