// The sample's knight and his duel. The white knight stands in the town east of the hero's start
// and asks for a duel; a yes takes the hero to the arena (\Map\arena.map, a walled sand ground
// whose three lanes run between x 1 and x 11, rows 11 to 35), where the knight waits with his
// duel file. Walking up to him challenges him: the duel file sets the duel up (his style, his
// attack file \save\game\KnightAttack.ini, the start) and the arena's end scripts take it down
// and bring the hero back to the town. The roster (\ini\ui\Duel\Record\KnightRecord.ini) names
// him with his chances, a new game holds no knight records yet (\ini\GameInit\KinghtRecord.ini,
// whose Count is 0), and \ini\ui\duel\DialogWord.ini lays out the give-up question (a tick
// for OK, a cross for CANCEL).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sample/knight.h"

#include "tools/sample/controls.h"
#include "tools/sample/maps.h"
#include "tools/sample/objects.h"
#include "tools/sample/sample.h"
#include "tools/sample/scenery.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/npc_writer.h"
#include "tools/writers/script_writer.h"
#include "tools/writers/sprite_writer.h"

namespace sample {

namespace {

constexpr const char* kArenaMap = "arena.map";
constexpr const char* kKnight = "\xA5\xD5\xC3\x4D\xA4\x68";  // 白騎士
constexpr int kArenaWidth = 14, kArenaHeight = 48;
// The ground of the lanes: sand from the walls' inner side.
constexpr TileRect kSand{1, 2, 12, 45};
// Where the hero comes in and where the knight waits for him, face to face two steps north of
// him: apart, and still the one Space finds ahead (two steps at most) and his challenge reaches.
constexpr int kHeroX = 6, kHeroY = 27, kKnightX = 6, kKnightY = 23;
// Back in the town: the hero beside the knight, as he left.
constexpr int kTownKnightX = 22, kTownKnightY = 58, kTownHeroX = 20, kTownHeroY = 58;

std::string Quoted(const std::string& s) { return '"' + s + '"'; }

writers::MapFile ArenaMap() {
  writers::MapFile m = writers::MapFile::Grid(kArenaWidth, kArenaHeight);
  m.cameraX = 0;  // the lanes in the view above the bottom bar
  m.cameraY = 80;
  for (int y = 0; y < kArenaHeight; ++y)
    for (int x = 0; x < kArenaWidth; ++x) {
      writers::MapTile& t = m.At(x, y);
      t.unread[0] = static_cast<uint8_t>(x);
      t.unread[1] = static_cast<uint8_t>(y);
      if (x == 0 || x == kArenaWidth - 1 || y < 2 || y >= kArenaHeight - 2) t.flags = kWall;
    }
  return m;
}

MapLook ArenaLook() {
  MapLook l;
  l.roads = {kSand};
  return l;
}

writers::NpcKeys Knight(int kind, int x, int y) { return writers::NpcRecord(kKnight, kind, x, y).Key("NpcIni", "bandit.ini"); }

// The town's knight: he talks, and his script asks the question.
writers::NpcKeys TownKnight() {
  return Knight(0, kTownKnightX, kTownKnightY).Key("Dir", 2).Key("DialogRadius", 2).Key("ScriptFile", "Knight.txt");
}

// The arena's knight: a foe with a duel file, who sees nobody before the duel (his sight only
// counts in the duel, three tiles beyond it) and falls to a few blows.
writers::NpcKeys ArenaKnight() {
  return Knight(1, kKnightX, kKnightY)
      .Key("Dir", 0)
      .Key("Relation", 1)
      .Key("DialogRadius", 2)
      .Key("DuelFile", "Duel.txt")
      .Key("WalkSpeed", 2)
      .Key("Life", 40)
      .Key("LifeMax", 40)
      .Key("Attack", 12)
      .Key("Defend", 0)
      .Key("Level", 1)
      .Key("Exp", 20)
      .Key("AttackRadius", 4)
      .Key("AttackSpeed", 2)
      .Key("VisionRadius", 0)
      .Key("FlyIni", "slash.ini")
      .Key("BodyIni", "body.ini");
}

bool OnFreeTile(const writers::MapFile& map, int x, int y) {
  return x >= 0 && y >= 0 && x < map.width && y < map.height && !map.tiles[size_t(y) * map.width + x].flags;
}

// Back to the town after the duel, whoever won: the town as the hero left it.
void BackToTown(writers::ScriptText& s) {
  s.Line("DuelRestore(\"Life\");")
      .Line("DuelFree(\"player.ini\");")
      .Line("DisableInput;")
      .Line("FadeOut;")
      .Line(std::string("LoadMap(") + Quoted(kTownMap) + ");")
      .Line("LoadNpc(\"town.npc\");")
      .Line(std::string("LoadObj(") + Quoted(kTownObjects) + ");")
      .Line("SetPlayerPos(" + std::to_string(kTownHeroX) + ", " + std::to_string(kTownHeroY) + ");")
      .Line("SetPlayerDir(6);")
      .Line("FadeIn;")
      .Line("EnableInput;");
}

bool WriteScripts(const Context& ctx) {
  // The town's knight: a duel in the arena, or another day. The town is kept as it is left.
  writers::ScriptText ask;
  ask.Comment("The white knight by the road asks for a duel in the arena.")
      .Comment("His question stands in the message box above the answers (Talk.txt, section KnightAsk).")
      .Line("ShowMessageEx(\"KnightAsk\");")
      .Line("SetSelectText(0, \"\xA8\x4D\xB0\xAB\");")          // 決鬥
      .Line("SetSelectText(1, \"\xA7\xEF\xA4\xD1\xA7\x61\");")  // 改天吧
      .Line("EnableSelectCancel(0, 2);")
      .Line("ShowSelectDlg($Duel);")
      .Line("If($Duel<>1)@Later;")
      .Line("DisableInput;")
      .Line("FadeOut;")
      .Line(std::string("SaveNpc(\"town.npc\");"))
      .Line(std::string("SaveObj(") + Quoted(kTownObjects) + ");")
      .Line(std::string("LoadMap(") + Quoted(kArenaMap) + ");")
      .Line("LoadNpc(\"arena.npc\");")
      .Line("SetPlayerPos(" + std::to_string(kHeroX) + ", " + std::to_string(kHeroY) + ");")
      .Line("SetPlayerDir(4);")
      .Line("SetMapPos(0, 5);")
      .Line("ShowMessage(\"\xA4\xF1\xAA\x5A\xB3\xF5\xA8\xA3\xA1\x49\");")  // 比武場見！
      .Line("FadeIn;")
      .Line("EnableInput;")
      .Label("Later")
      .Line("Return;");

  // The arena knight's duel file, run when the hero challenges him.
  writers::ScriptText duel;
  duel.Comment("The white knight takes up the challenge.")
      .Line("DuelSetKnight;")
      .Line("DuelSetKnightAI(\"VALOUR\");")
      .Line("DuelSetMode(\"NORMAL\");")
      .Line("DuelLoadAttackFile(\"KnightAttack.ini\");")
      .Line("DuelLoad;")
      .Line("Return;");
  writers::ScriptText start;
  start.Comment("The duel begins: Space takes the knight ahead as the target, Ctrl defends.")
      .Comment("The view holds all three lanes.")
      .Line("SetMapPos(0, 5);")
      .Line("ShowMessage(\"\xA8\x4D\xB0\xAB\xB6\x7D\xA9\x6C\xA1\x49\");")  // 決鬥開始！
      .Line("Return;");
  writers::ScriptText end;
  end.Comment("One of the two has fallen.").Line("ShowMessage(\"\xB3\xD3\xAD\x74\xA4\x77\xA4\xC0\xA1\x43\");");  // 勝負已分。
  BackToTown(end);
  end.Line("Return;");
  writers::ScriptText retreat;
  retreat.Comment("One of the two gave up.").Line("ShowMessage(\"\xA7\xEF\xA4\xE9\xA6\x41\xBE\xD4\xA1\x49\");");  // 改日再戰！
  BackToTown(retreat);
  retreat.Line("Return;");

  const std::string town = "\\script\\map\\" + writers::MapSectionName(kTownMap) + "\\";
  const std::string arena = "\\script\\map\\" + writers::MapSectionName(kArenaMap) + "\\";
  const std::string stem = writers::MapSectionName(kArenaMap);
  return ctx.WriteText(town + "Knight.txt", ask.Text()) && ctx.WriteText(arena + "Duel.txt", duel.Text()) &&
         ctx.WriteText(arena + "DEs" + stem + ".txt", start.Text()) &&
         ctx.WriteText(arena + "DEc" + stem + ".txt", end.Text()) &&
         ctx.WriteText(arena + "DEr" + stem + ".txt", retreat.Text());
}

// A button of the give-up question, w x h: a dark rim round a blue face with a mark, a green tick
// for OK or a red cross for CANCEL, three pixels wide.
std::string MarkedButton(int w, int h, bool tick) {
  auto rgb = [](int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); };
  std::vector<writers::RpcPixel> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      px[size_t(y) * w + x] = {31, edge == 0 ? rgb(10, 12, 20) : edge <= 2 ? rgb(176, 196, 236) : rgb(70, 92, 136)};
    }
  const int cx = w / 2, cy = h / 2, r = h / 2 - 6;
  auto on = [&](double x, double y) {
    // Within 1.5 pixels of a stroke of the mark.
    auto near = [&](double x0, double y0, double x1, double y1) {
      const double dx = x1 - x0, dy = y1 - y0, t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(x - x0 - t * dx, y - y0 - t * dy) <= 1.5;
    };
    if (tick) return near(cx - r, cy, cx - r / 3.0, cy + r) || near(cx - r / 3.0, cy + r, cx + r, cy - r);
    return near(cx - r, cy - r, cx + r, cy + r) || near(cx - r, cy + r, cx + r, cy - r);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (on(x + 0.5, y + 0.5)) px[size_t(y) * w + x] = {31, tick ? rgb(90, 236, 110) : rgb(236, 70, 60)};
  writers::RpcFile f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  f.frames = {writers::RpcFrame(w, h, px)};
  return writers::BuildRpc(f);
}

// The give-up question in the screen's middle: the text at (20, 25), OK and CANCEL below it.
bool WriteDialogWord(const Context& ctx) {
  writers::IniText ini;
  ini.Section("Init").Key("Left", 250).Key("Top", 240).Key("Right", 550).Key("Bottom", 360).Key(
      "DlgBackImg", "\\Gfx\\ui\\Duel\\Back.rpc");
  ini.Section("OK").Key("Left", 40).Key("Top", 76).Key("Right", 136).Key("Bottom", 104).Key(
      "Image", "\\Gfx\\ui\\Duel\\BtnOk.rpc");
  ini.Section("CANCEL").Key("Left", 164).Key("Top", 76).Key("Right", 260).Key("Bottom", 104).Key(
      "Image", "\\Gfx\\ui\\Duel\\BtnCancel.rpc");
  const std::string back = PanelPicture(300, 120), ok = MarkedButton(96, 28, true), cancel = MarkedButton(96, 28, false);
  return ctx.WriteText("\\ini\\ui\\duel\\DialogWord.ini", ini.Text()) &&
         ctx.WriteFile("\\Gfx\\ui\\Duel\\Back.rpc", back.data(), back.size()) &&
         ctx.WriteFile("\\Gfx\\ui\\Duel\\BtnOk.rpc", ok.data(), ok.size()) &&
         ctx.WriteFile("\\Gfx\\ui\\Duel\\BtnCancel.rpc", cancel.data(), cancel.size());
}

}  // namespace

writers::NpcKeys TownKnightRecord() { return TownKnight(); }

}  // namespace sample

SAMPLE_STEP(Duel, 57) {
  const writers::MapFile arena = sample::ArenaMap();
  const writers::NpcKeys knight = sample::ArenaKnight();
  if (!sample::OnFreeTile(arena, sample::kKnightX, sample::kKnightY) ||
      !sample::OnFreeTile(arena, sample::kHeroX, sample::kHeroY))
    return false;
  const std::string map = writers::MapFileBytes(arena);
  if (!ctx.WriteFile(std::string("\\Map\\") + sample::kArenaMap, map.data(), map.size()) ||
      !sample::WriteBackground(ctx, "arena", sample::PaintScenery(arena, sample::ArenaLook())))
    return false;
  if (!ctx.WriteText("\\ini\\GameInit\\arena.npc",
                     writers::Lzpk(writers::CharacterFileIni(sample::kArenaMap, {knight}))))
    return false;

  // His blow in the duel: the attack file read into his third attack slot.
  writers::IniText attack;
  attack.Section("BANG").Key("Attack", 14).Key("AttackRadius", 2).Key("AttackLevel", 1).Key("FlyIni", "slash.ini");
  // The roster: the white knight always accepts and gives up now and then once the duel drags on.
  writers::IniText roster;
  roster.Section("Init").Key("Count", 1);
  roster.Section("Knight0")
      .Key("Name", sample::kKnight)
      .Key("Probability", 100)
      .Key("Retreat", 30)
      .Key("KnightFace", "")
      .Key("KnightImage", "")
      .Key("ResumeText",
           "\xA4\xF1\xAA\x5A\xB3\xF5\xAA\xBA\xA5\xD5\xC3\x4D\xA4\x68\xA1\x41\xA8\x43\xBE\xD4\xA5\xB2\xA6\x75\xA8\xE4\xB9"
           "\x44\xA1\x43")  // 比武場的白騎士，每戰必守其道。
      .Key("MapName", sample::kArenaMap);
  // A new game's knight records: no knight met yet, packed as the game writes them.
  writers::IniText records;
  records.Section("Init").Key("Count", 0);
  return ctx.WriteText("\\ini\\GameInit\\KnightAttack.ini", attack.Text()) &&
         ctx.WriteText("\\ini\\GameInit\\KinghtRecord.ini", writers::Lzpk(records.Text())) &&
         ctx.WriteText("\\ini\\ui\\Duel\\Record\\KnightRecord.ini", roster.Text()) && sample::WriteScripts(ctx) &&
         sample::WriteDialogWord(ctx);
}
