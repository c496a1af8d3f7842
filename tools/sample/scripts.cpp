// The sample game's scripts, one step per file. Scripts are plain text below \script: common
// ones in \script\common, a map's own in \script\map\<map name>.
#include "tools/sample/sample.h"
#include "tools/writers/script_writer.h"

// Queued by a new game: the working directory takes the initial state, the hero gets the gifts
// for the road, then the story's first chapter opens with a short letterbox shot fading in from
// black. The input goes off after the load, whose map load turns it on.
SAMPLE_STEP(NewGameScript, 70) {
  writers::ScriptText s;
  s.Comment("A new game starts here.")
      .Line("HideBottomWnd;")
      .Line("SetFadeLum(0);")
      .Line("LoadGame(0);")
      .Line("DisableInput;")
      .Comment("The hero's gifts for the road: two potions, three darts, boots, money and the ice ring.")
      .Line("AddGoods(9); AddGoods(9);")
      .Line("AddGoods(8); AddGoods(8); AddGoods(8);")
      .Line("AddGoods(5);")
      .Line("AddMoney(300);")
      .Line("AddMagic(2, \"icering.ini\");")
      .Line("Assign($Chapter, 1);")
      .Line("EnableWideScreenEx;")
      .Line("FadeIn;")
      .Line("Sleep(800);")
      .Line("DisableWideScreen;")
      .Comment("From here on the hero is the player's.")
      .Line("ShowBottomWnd;")
      .Line("EnableInput;")
      .Line("Return;");
  return ctx.WriteText("\\script\\common\\NewGame.txt", s.Text());
}
