// The talk scripts of the town's doctor and grocer (their ScriptFile in town.npc), in the town's
// script directory beside Talk.txt: the doctor talks and asks whether to cure the hero for money,
// the grocer talks and opens his shop for buying or for selling (the shop repairs as well).
#include <string>

#include "tools/sample/maps.h"
#include "tools/sample/sample.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/script_writer.h"

namespace {

constexpr int kCurePrice = 50;

}  // namespace

SAMPLE_STEP(PeopleScripts, 71) {
  writers::ScriptText healer;
  healer.Comment("The doctor: a word, then a cure for money or none.")
      .Line("Talk(\"HealerTalk\");")
      .Line("SetSelectMessage(\"HealerAsk\");")
      .Comment("Cancel answers as the second option does.")
      .Line("EnableSelectCancel(0, 2);")
      .Line("ShowSelectDlg($v);")
      .Line("If($v==1)@Cure;")
      .Line("Say(\"\xA8\xBA\xB4\x4E\xA6\x68\xAB\x4F\xAD\xAB\xA1\x43\");")  // 那就多保重。
      .Line("Return;")
      .Label("Cure")
      .Line("GetMoneyNum;")
      .Line("If($MoneyNum<=" + std::to_string(kCurePrice - 1) + ")@Poor;")
      .Line("AddMoney(-" + std::to_string(kCurePrice) + ");")
      .Line("FullLife;")
      .Line("FullThew;")
      .Line("Say(\"\xC3\xC4\xA8\xEC\xAF\x66\xB0\xA3\xA1\x41\xA4\xD6\xAB\x4C\xAB\x4F\xAD\xAB\xA1\x43\");")  // 藥到病除，少俠保重。
      .Line("Return;")
      .Label("Poor")
      .Line("Say(\"\xA4\xD6\xAB\x4C\xAA\xBA\xBB\xC8\xA8\xE2\xA4\xA3\xB0\xF7\xA1\x43\");")  // 少俠的銀兩不夠。
      .Line("Return;");

  writers::ScriptText shop;
  shop.Comment("The grocer: a word, then his shop; the script ends while the shop stays open.")
      .Line("Talk(\"GrocerTalk\");")
      .Line("SetSelectText(0, \"\xB6\x52\xAA\x46\xA6\xE8\");")                          // 買東西
      .Line("SetSelectText(1, \"\xBD\xE6\xC2\xC2\xB3\x66\xA1\x42\xAD\xD7\xA7\x4C\xBE\xB9\");")  // 賣舊貨、修兵器
      .Line("EnableSelectCancel(0, 0);")
      .Line("ShowSelectDlg($v);")
      .Line("If($v==1)@Buy;")
      .Line("If($v==2)@Sell;")
      .Line("Return;")
      .Label("Buy")
      .Line("BuyGoods(\"grocer.ini\");")
      .Line("Return;")
      .Label("Sell")
      .Line("SellGoods(\"grocer.ini\");")
      .Line("Return;");

  const std::string dir = "\\script\\map\\" + writers::MapSectionName(sample::kTownMap) + "\\";
  return ctx.WriteText(dir + "Healer.txt", healer.Text()) && ctx.WriteText(dir + "Shop.txt", shop.Text());
}
