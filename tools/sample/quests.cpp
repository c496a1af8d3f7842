// The town's errand: the elder asks for the town's token, which lies by the pond east of him
// (maps.cpp); whoever brings it back learns to heal faster, and the story movie plays. The
// player's memo (筆記 on the bottom bar) keeps the errand from his ask on, and its end. The
// elder's script is his talk script (people.cpp), from the common script directory; his lines
// are in the town's Talk.txt (talks.cpp).
#include <string>

#include "tools/sample/sample.h"
#include "tools/writers/script_writer.h"

namespace {

// The memo's notes of the errand, each line whole in the memo's twelve characters:
// 長老託我找回鎮上的令牌。 / 它遺落在池塘邊。 when the elder asks, and 令牌已交還，鎮上平安了。
// when the token is back.
constexpr const char* kErrandNote =
    "\xAA\xF8\xA6\xD1\xB0\x55\xA7\xDA\xA7\xE4\xA6\x5E\xC2\xED\xA4\x57\xAA\xBA\xA5\x4F\xB5\x50\xA1\x43"
    "\xA5\xA6\xBF\xF2\xB8\xA8\xA6\x62\xA6\xC0\xB6\xED\xC3\xE4\xA1\x43";
constexpr const char* kErrandDoneNote =
    "\xA5\x4F\xB5\x50\xA4\x77\xA5\xE6\xC1\xD9\xA1\x41\xC2\xED\xA4\x57\xA5\xAD\xA6\x77\xA4\x46\xA1\x43";

}  // namespace

SAMPLE_STEP(ElderQuest, 70) {
  writers::ScriptText s;
  s.Comment("The elder's errand: $ElderQuest 1 asked, 2 done.")
      .Line("If($ElderQuest>=2)@Done;")
      .Line("GetGoodsNum(12);")
      .Line("If($GoodsNum>=1)@Reward;")
      .Line("Talk(\"ElderTalk\");")
      .Comment("The errand goes into the player's memo the first time the elder asks.")
      .Line("If($ElderQuest>=1)@Asked;")
      .Line(std::string("AddMemo(\"") + kErrandNote + "\");")
      .Line("Assign($ElderQuest, 1);")
      .Label("Asked")
      .Line("Return;")
      .Label("Reward")
      .Comment("The token goes back to the elder; the reward is a level of healing and some experience.")
      .Line("DelGoods(12);")
      .Line("AddSkillsLevel(9, 1);")
      .Line("AddExp(50);")
      .Line("Assign($ElderQuest, 2);")
      .Line("Talk(\"ElderThanks\");")
      .Line(std::string("AddMemo(\"") + kErrandDoneNote + "\");")
      .Comment("The story goes on: its movie, in a wide band across the screen.")
      .Line("PlayMovie(\"Story.avi\");")
      .Label("Done")
      .Line("Return;");
  return ctx.WriteText("\\script\\common\\Elder.txt", s.Text());
}
