// Goods-list streams (the map's .Itm files, the player's Goods.dat, goods-list save files) read
// into lists of a few sizes against a small goods tree; the items read are named, enchanted,
// mixed and written back, and clearing the lists must give every definition back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/file.h"
#include "engine/data/gamepath.h"
#include "fuzz/fuzz_root.h"
#include "tools/writers/goods_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/sprite_writer.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

namespace {

void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(FuzzRoot() + "/" + rel, bytes); }

void MakeGoodsTree() {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini");
  paths.Section("Sort").Key("Goods", "Goods");
  Put("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::RpcFile icon;
  icon.width = icon.height = 4;
  icon.frames.push_back(writers::RpcFrame(4, 4, std::vector<writers::RpcPixel>(16, {31, 0xFFFF})));
  Put("Gfx/Goods/icon.rpc", writers::BuildRpc(icon));
  writers::GoodsNameList names;
  const struct {
    int id, kind;
    long specail;
  } goods[] = {{1, 1, 0}, {2, 6, 0}, {3, 14, 2}, {4, 14, 8}, {5, 9, 0}, {13, 13, 0}};
  for (const auto& g : goods) {
    writers::GoodsDefinition d;
    d.name = "G" + std::to_string(g.id);
    d.kind = g.kind;
    d.image = g.kind == 13 ? "" : "icon.rpc";
    d.Key("Specail", g.specail).Key("Attack", 50);
    const std::string file = "g" + std::to_string(g.id) + ".ini";
    Put("ini/Goods/" + file, writers::GoodsDefinitionIni(d));
    names.files.emplace_back(g.id, file);
  }
  Put("ini/Goods.ini", writers::GoodsNameListIni(names));
  Put("ini/Mix/Prescription.ini", writers::PrescriptionIni({{{5, 5}, 1, {}}, {{3, 4, 1}, 2, {}}}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (MakeGoodsTree(), true);
  (void)ready;
  FuzzFile("in.itm", data, size);
  for (int count : {1, 2, 6}) {
    TGoodsList list;
    if (!list.Alloc(count)) continue;
    TFile in;
    if (!in.Open("\\in.itm")) return 0;
    if (list.LoadFromStream(in)) {
      int chosen[6], n = 0;
      for (int s = 1; s < count; ++s) {
        TGoodsItem* it = list.Item(s);
        TGoodsList::MakeName(it);
        if (it->Name[sizeof(it->Name) - 1] != 0) std::abort();  // the name stays in its field
        TGoodsList::Enchant(it, 0x02u << (it->Frame & 3), it->StarFrame % 8);
        if (!it->IsEmpty()) chosen[n++] = s;
      }
      if (n > 1) {
        TGoodsList::Mix(list.Items(), list.Count(), chosen + 1, n - 1, chosen[0], data[size - 1] & 1);
        // Asked on a copy, as the smelting preview does: the result's reference is the copy's.
        std::vector<TGoodsItem> copy(list.Items(), list.Items() + list.Count());
        if (TGoodsList::FindPrescription(copy.data(), count, chosen, n, 0))
          gc_GoodsKindList.Release(copy[size_t(chosen[0])].KindSlot);
        TGoodsList::FindPrescription(list.Items(), list.Count(), chosen, n, 1);
      }
      TFile out;
      if (out.Create("\\out.itm")) list.SaveToStream(out);
    }
    list.Clear();
    if (gc_GoodsKindList.GetFreeSlot() != 1) std::abort();  // a reference was lost
  }
  return 0;
}
