// The town's errand: the elder asks for the town's token, which lies by the pond east of him
// (maps.cpp); whoever brings it back learns to heal faster, and the story movie plays. The
// elder's script is his talk script (people.cpp), from the common script directory; his lines
// are in the town's Talk.txt (talks.cpp).
#include "tools/sample/sample.h"
#include "tools/writers/script_writer.h"

SAMPLE_STEP(ElderQuest, 70) {
  writers::ScriptText s;
  s.Comment("The elder's errand: $ElderQuest 1 asked, 2 done.")
      .Line("If($ElderQuest>=2)@Done;")
      .Line("GetGoodsNum(12);")
      .Line("If($GoodsNum>=1)@Reward;")
      .Line("Talk(\"ElderTalk\");")
      .Line("Assign($ElderQuest, 1);")
      .Line("Return;")
      .Label("Reward")
      .Comment("The token goes back to the elder; the reward is a level of healing and some experience.")
      .Line("DelGoods(12);")
      .Line("AddSkillsLevel(9, 1);")
      .Line("AddExp(50);")
      .Line("Assign($ElderQuest, 2);")
      .Line("Talk(\"ElderThanks\");")
      .Comment("The story goes on: its movie, in a wide band across the screen.")
      .Line("PlayMovie(\"Story.avi\");")
      .Label("Done")
      .Line("Return;");
  return ctx.WriteText("\\script\\common\\Elder.txt", s.Text());
}
