// The town's services, each opened by the talk script of its keeper (people.cpp): the groom's
// stable sells horses (\ini\HorseBuySell\stable.ini), the officer's barracks hires soldiers
// (\ini\SoldierBuySell\barracks.ini) and the smith's forge smelts. On the first visit the smith
// gives the hero an old spear and an ice stone to try the forge with.
#include <string>

#include "tools/sample/maps.h"
#include "tools/sample/sample.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/script_writer.h"

SAMPLE_STEP(ServiceScripts, 71) {
  writers::ScriptText stable;
  stable.Comment("The groom's stable: horses to buy and sell.")
      // 歡迎光臨，來看看我的好馬吧！
      .Line("ShowMessage(\"\xC5\x77\xAA\xEF\xA5\xFA\xC1\x7B\xA1\x41\xA8\xD3\xAC\xDD\xAC\xDD\xA7\xDA\xAA\xBA\xA6\x6E"
            "\xB0\xA8\xA7\x61\xA1\x49\");")
      .Line("BuyHorse(\"stable.ini\");")
      .Line("Return;");

  writers::ScriptText barracks;
  barracks.Comment("The officer's barracks: soldiers who follow the hero.")
      // 想找幫手嗎？這些人都能替你打仗。
      .Line("ShowMessage(\"\xB7\x51\xA7\xE4\xC0\xB0\xA4\xE2\xB6\xDC\xA1\x48\xB3\x6F\xA8\xC7\xA4\x48\xB3\xA3\xAF\xE0"
            "\xB4\xC0\xA7\x41\xA5\xB4\xA5\x4D\xA1\x43\");")
      .Line("BuySoldier(\"barracks.ini\");")
      .Line("Return;");

  writers::ScriptText smithy;
  smithy.Comment("The smith's forge; the first visit brings a spear and an ice stone to try it with.")
      .Line("If($SmithGift>=1)@Forge;")
      .Line("AddGoods(2);")
      .Line("AddGoods(14);")
      .Line("Assign($SmithGift, 1);")
      // 這柄舊槍和一塊冰晶石送你，拿去試試我的熔爐吧。
      .Line("ShowMessage(\"\xB3\x6F\xAC\x60\xC2\xC2\xBA\x6A\xA9\x4D\xA4\x40\xB6\xF4\xA6\x42\xB4\xB9\xA5\xDB\xB0\x65"
            "\xA7\x41\xA1\x41\xAE\xB3\xA5\x68\xB8\xD5\xB8\xD5\xA7\xDA\xAA\xBA\xBA\xB2\xC4\x6C\xA7\x61\xA1\x43\");")
      .Label("Forge")
      .Line("Smelt(\"\");")
      .Line("Return;");

  const std::string dir = "\\script\\map\\" + writers::MapSectionName(sample::kTownMap) + "\\";
  return ctx.WriteText(dir + "Stable.txt", stable.Text()) && ctx.WriteText(dir + "Barracks.txt", barracks.Text()) &&
         ctx.WriteText(dir + "Smithy.txt", smithy.Text());
}
