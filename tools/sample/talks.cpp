// The town's talk file \script\map\town\Talk.txt: the conversations its people's scripts Talk
// (odd lines show the left portrait, even lines the right one, from \Gfx\Portrait) and the
// questions their selection boxes load. Add a person's sections here.
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/screen_writer.h"

SAMPLE_STEP(Talks, 46) {
  const std::vector<writers::TalkSection> talk = {
      // The elder's errand: the hero greets him, he asks for the town's token lying by the pond,
      // the hero sets off to fetch it.
      {.name = "ElderTalk",
       .lines = {"\xAA\xF8\xA6\xD1\xA1\x41\xB1\x7A\xA6\x6E\xA1\x43",  // 長老，您好。
                 // 你好，旅人。 / 鎮上的令牌遺落在池塘邊， / 請你替我取回來。
                 "\xA7\x41\xA6\x6E\xA1\x41\xAE\xC8\xA4\x48\xA1\x43"
                 "<Enter>\xC2\xED\xA4\x57\xAA\xBA\xA5\x4F\xB5\x50\xBF\xF2\xB8\xA8\xA6\x62\xA6\xC0\xB6\xED\xC3\xE4"
                 "\xA1\x41<Enter>\xBD\xD0\xA7\x41\xB4\xC0\xA7\xDA\xA8\xFA\xA6\x5E\xA8\xD3\xA1\x43",
                 "\xA6\x6E\xA1\x41\xA7\xDA\xB3\x6F\xB4\x4E\xA5\x68\xA1\x43"},  // 好，我這就去。
       .heads = {"hero.rpc", "elder.rpc", "hero.rpc"}},
      // The elder thanks the hero who brought the token back.
      {.name = "ElderThanks",
       .lines = {"\xC1\xC2\xC1\xC2\xAA\xF8\xA6\xD1\xA1\x49",  // 謝謝長老！
                 "\xA7\x41\xB1\x61\xA6\x5E\xA4\x46\xA5\x4F\xB5\x50\xA1\x41<Enter>"
                 "\xC2\xED\xA4\x57\xC1\x60\xBA\xE2\xA5\xAD\xA6\x77\xA4\x46\xA1\x43"},  // 你帶回了令牌， / 鎮上總算平安了。
       .heads = {"hero.rpc", "elder.rpc"}},
      // The doctor offers a cure; HealerAsk holds the two answers of the selection box.
      {.name = "HealerTalk",
       .lines = {"\xA4\x6A\xA4\xD2\xA1\x41\xB1\x7A\xA6\x6E\xA1\x43",  // 大夫，您好。
                 "\xA4\xD6\xAB\x4C\xAE\xF0\xA6\xE2\xA4\xA3\xA8\xCE\xA1\x41<Enter>"
                 "\xAD\x6E\xA4\xA3\xAD\x6E\xC5\xFD\xA6\xD1\xA4\xD2\xAC\xDD\xAC\xDD\xA1\x48"},  // 少俠氣色不佳， / 要不要讓老夫看看？
       .heads = {"hero.rpc", "doctor.rpc"}},
      {.name = "HealerAsk",
       .lines = {"\xBD\xD0\xA4\x6A\xA4\xD2\xC2\xE5\xAA\x76 50 \xA8\xE2",  // 請大夫醫治 50 兩
                 "\xA4\xA3\xA5\xCE\xA4\x46"}},                            // 不用了
      // The grocer's greeting before his shop opens.
      {.name = "GrocerTalk",
       .lines = {"\xA6\xD1\xC1\xF3\xA1\x41\xA6\xB3\xAC\xC6\xBB\xF2\xA6\x6E\xB3\x66\xA1\x48",  // 老闆，有甚麼好貨？
                 "\xA4\x70\xA9\xB1\xB3\x66\xAA\xAB\xBB\xF4\xA5\xFE\xA1\x41<Enter>"
                 "\xA4\x5D\xA6\xAC\xC2\xC2\xB3\x66\xA1\x42\xAD\xD7\xB2\x7A\xA7\x4C\xBE\xB9\xA1\x43"},  // 小店貨物齊全， / 也收舊貨、修理兵器。
       .heads = {"hero.rpc", "grocer.rpc"}},
      // The white knight's question above his selection box (ShowMessageEx shows its first line).
      {.name = "KnightAsk", .lines = {"\xA8\xD3\xA4\xF1\xA4\x40\xB3\xF5\xA7\x61\xA1\x48"}},  // 來比一場吧？
  };
  return ctx.WriteText("\\script\\map\\town\\Talk.txt", writers::TalkFile(talk));
}
