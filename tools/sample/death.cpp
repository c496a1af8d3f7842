// The hero's death script (his record's DeathScript, player.cpp), in the common script directory
// so that it runs on every map: a word on the message line, a moment to see him lie there, the
// scene fading to black and the title coming back, where a new game or a saved one goes on.
#include "tools/sample/sample.h"
#include "tools/writers/script_writer.h"

SAMPLE_STEP(DeathScript, 70) {
  writers::ScriptText s;
  s.Comment("The hero has fallen.")
      .Line("ShowMessage(\"\xA4\xD6\xAB\x4C\xAD\xCB\xA4\x55\xA4\x46\xA1\x4B\xA1\x4B\");")  // 少俠倒下了……
      .Line("Sleep(1500);")
      .Line("FadeOut;")
      .Line("ReturnToTitle;")
      .Line("Return;");
  return ctx.WriteText("\\script\\common\\Death.txt", s.Text());
}
