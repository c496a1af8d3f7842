// The scripts of the sample's two maps, one step per map, and the field's people of a new game:
// the town's south gate leads to the field (snow, mist and the field's tune out there) and the
// field's north end back, the inn's door plays a short scene of the elder coming over, and the chest by the pond
// opens once.
#include <string>
#include <vector>

#include "tools/sample/maps.h"
#include "tools/sample/objects.h"
#include "tools/sample/sample.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/script_writer.h"

namespace {

// Big5 names of the scripts' characters.
constexpr const char* kElder = "\xAA\xF8\xA6\xD1";  // 長老
constexpr const char* kHero = "\xA4\xD6\xAB\x4C";   // 少俠

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

SAMPLE_STEP(TownScripts, 71) {
  // The south gate: the characters and objects of the town are kept as they are left.
  writers::ScriptText toField;
  toField.Comment("The town's south gate: down the road to the field.")
      .Line("DisableInput;")
      .Line("FadeOut;")
      .Line(std::string("LoadMap(") + Quoted(sample::kFieldMap) + ");")
      .Line("LoadNpc(\"field.npc\");")
      .Line("SetPlayerPos(11, 6);")
      .Line("SetPlayerDir(0);")
      .Comment("Out in the open it snows and the mist drifts, to the field's own tune.")
      .Line("PlayMusic(\"field.wav\");")
      .Line("ShowSnow(1);")
      .Line("ShowFog(0);")
      .Line("FadeIn;")
      .Line("EnableInput;")
      .Line("Return;");

  // The inn's door: the camera looks over to the elder, who walks up to the hero.
  writers::ScriptText inn;
  inn.Comment("The inn's door: the elder comes over before the hero goes in.")
      .Line("DisableInput;")
      .Line("EnableWideScreen;")
      .Line(std::string("CameraWithNpc(") + Quoted(kElder) + ");")
      .Line("Sleep(400);")
      .Line("SetMoveScrSpeed(2);")
      .Line("MoveScreen(2, 24);")
      .Line(std::string("NpcGoto(") + Quoted(kElder) + ", 9, 23);")
      .Line(std::string("FaceTo(") + Quoted(kElder) + ", " + Quoted(kHero) + ");")
      .Line("Sleep(600);")
      .Line("SetMoveScrSpeed(1);")
      .Line("CameraWithPlayer;")
      .Line("DisableWideScreen;")
      .Line("EnableInput;")
      .Line("Return;");

  // The chest by the pond: it opens once and holds a few coins.
  writers::ScriptText chest;
  chest.Comment("The chest by the pond opens once.")
      .Line("OpenBox(\"\");")
      .Line("SetObjScript(\"\", \"\");")
      .Line("AddMoney(50);")
      .Line("Return;");

  const std::string dir = "\\script\\map\\" + writers::MapSectionName(sample::kTownMap) + "\\";
  return ctx.WriteText(dir + "ToField.txt", toField.Text()) && ctx.WriteText(dir + "Inn.txt", inn.Text()) &&
         ctx.WriteText(dir + "Chest.txt", chest.Text());
}

SAMPLE_STEP(FieldScripts, 71) {
  // The field's north end: back up to the town's gate, where the weather clears.
  writers::ScriptText toTown;
  toTown.Comment("The field's north end: up the road to the town.")
      .Line("DisableInput;")
      .Line("FadeOut;")
      .Line(std::string("LoadMap(") + Quoted(sample::kTownMap) + ");")
      .Line("LoadNpc(\"town.npc\");")
      .Line(std::string("LoadObj(") + Quoted(sample::kTownObjects) + ");")
      .Line("SetPlayerPos(19, 75);")
      .Line("SetPlayerDir(4);")
      .Line("PlayMusic(\"town.wav\");")
      .Line("ShowSnow(0);")
      .Line("ShowFog(2);")
      .Line("FadeIn;")
      .Line("EnableInput;")
      .Line("Return;");
  const std::string dir = "\\script\\map\\" + writers::MapSectionName(sample::kFieldMap) + "\\";
  return ctx.WriteText(dir + "ToTown.txt", toTown.Text());
}

// The field's people of a new game: a traveller on the road and two wolves in the grass.
SAMPLE_STEP(FieldPeople, 56) {
  std::vector<writers::NpcKeys> people;
  people.push_back(writers::NpcRecord("\xAE\xC8\xA4\x48", 0, 12, 40)  // 旅人, the traveller
                       .Key("NpcIni", "grocer.ini")
                       .Key("Dir", 0)
                       .Key("Action", 1));
  for (auto [x, y] : {std::pair{8, 70}, std::pair{16, 120}})
    people.push_back(writers::NpcRecord("\xB3\xA5\xAF\x54", 1, x, y)  // 野狼
                         .Key("NpcIni", "wolf.ini")
                         .Key("Relation", 1)
                         .Key("Life", 60)
                         .Key("LifeMax", 60)
                         .Key("Attack", 12)
                         .Key("Exp", 15)
                         .Key("VisionRadius", 8)
                         .Key("FlyIni", "bite.ini")
                         .Key("AttackSetFile", "wolf.ini"));
  const writers::MapFile field = sample::FieldMap();
  for (const writers::NpcKeys& p : people) {
    long x = -1, y = -1;
    for (const auto& [k, v] : p.keys) {
      if (k == "MapX") x = std::stol(v);
      if (k == "MapY") y = std::stol(v);
    }
    if (x < 0 || y < 0 || x >= field.width || y >= field.height || field.tiles[size_t(y * field.width + x)].flags)
      return false;  // everybody stands on a free tile
  }
  return ctx.WriteText("\\ini\\GameInit\\field.npc",
                       writers::Lzpk(writers::CharacterFileIni(sample::kFieldMap, people)));
}
