// Every command of the script table repeated without a wait, `@L: <command>; Goto(@L);`, in the
// sample town (the program started in process on the sample tree, a new game loaded before each
// command, the held clock 31 ms a frame). BM_Command/<n> is the table's n-th command; each
// iteration is one frame of play. Its counters:
// - us_round: what one round of the loop (the command and the jump back) adds to a frame, in
//   microseconds: the frame less the same frame with the runner idle, over the rounds it ran;
// - rounds: the rounds a frame ran before the runner gave it back (0: the command waited);
// - worst_ms: the longest frame of the loop;
// - weight: the command's weight in its row of the table, which follows us_round (a weight is
//   about a microsecond of this build's work, so that the runner's bound of repeated work,
//   TScriptRunner::kFrameWeight, is well within a play tick of 31 ms).
// BM_SkippedBytes is the loop `Add($N,1); Goto(@L);` with a comment of the given bytes between
// its label and its statements, read again each round: it gives what a kilobyte read again costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>

#include "bench/bench_root.h"
#include "engine/data/paths.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "game/script/commandtable.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/hud/hud.h"
#include "screens/panels/panels.h"
#include "tests/game/sample_play.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/script_writer.h"

namespace {

uint32_t g_tick = 1000;

// The elder of the sample town (Big5).
#define ELDER "\"\xaa\xf8\xa6\xd1\""

// The statement each command is measured with: arguments that make it do its work on the town,
// or, for one that can wait, finish at once where it can. What stands before a '|' runs once
// before the loop. A command not named here runs without arguments.
const std::map<std::string, std::string>& Statements() {
  static const std::map<std::string, std::string> s = {
      {"If", "If($N<>0)@L;"},
      {"Goto", "Goto(@M); @M:"},
      {"Assign", "Assign($N, 1);"},
      {"Add", "Add($N, 1);"},
      {"RunScript", "RunScript(\"Elder.txt\");"},
      {"Sleep", "Sleep(0);"},
      {"EnableTimer", "EnableTimer(60, \"Elder.txt\");"},
      {"SetFadeLum", "SetFadeLum(31);"},
      {"FadeOut", "SetFadeLum(0);|FadeOut;"},
      {"SetMainLum", "SetMainLum(31);"},
      {"LoadGame", "LoadGame(0);"},
      {"GetGoodsNum", "GetGoodsNum(9);"},
      {"LoadMap", "LoadMap(\"town.map\");"},
      {"SetMapPos", "SetMapPos(20, 40);"},
      {"SetScreenCenter", "SetScreenCenter(20, 40);"},
      {"MoveScreen", "MoveScreen(2, 0);"},
      {"SetMoveScrSpeed", "SetMoveScrSpeed(2);"},
      {"CameraWithNpc", "CameraWithNpc(" ELDER ");"},
      {"ShockScreen", "ShockScreen(2, 100);"},
      {"SetMapTrap", "SetMapTrap(1, \"ToField.txt\");"},
      {"SetMapTime", "SetMapTime(5);"},
      {"SetMapTimeRGB", "SetMapTimeRGB(200, 180, 160);"},
      {"SetMapTimeSatur", "SetMapTimeSatur(20);"},
      {"ShowSnow", "ShowSnow(1);"},
      {"ShowFog", "ShowFog(1);"},
      {"AddEffect", "AddEffect(\"fireball.ini\", 20, 40, 1, 22, 42, 0, 5);"},
      {"ClearBarrier", "ClearBarrier(20, 40);"},
      {"PlaceBarrier", "PlaceBarrier(20, 40, 0);"},
      {"LoadObj", "LoadObj(\"town.obj\");"},
      {"SaveObj", "SaveObj(\"town.obj\");"},
      {"AddObj", "AddObj(\"chest.ini\", 21, 41, 0);"},
      {"DelObj", "DelObj(\"nothing\");"},
      {"SetObjPos", "SetObjPos(\"chest\", 21, 41);"},
      {"SetObjKind", "SetObjKind(\"chest\", 0);"},
      {"SetObjScript", "SetObjScript(\"chest\", \"Chest.txt\");"},
      {"GetObjPos", "GetObjPos(\"chest\");"},
      {"OpenBox", "OpenBox(\"chest\");"},
      {"CloseBox", "CloseBox(\"chest\");"},
      {"Say", "Say(\"a\");"},
      {"Talk", "Talk(\"ElderTalk\");"},
      {"ShowMessage", "ShowMessage(\"a\");"},
      {"ShowMessage2", "ShowMessage2(\"a\");"},
      {"ShowMessageEx", "ShowMessageEx(\"KnightAsk\");"},
      {"ShowCaption", "ShowCaption(\"Gate\");"},
      {"AddMemo", "AddMemo(\"a\");"},
      {"SetSelectText", "SetSelectText(1, \"a\");"},
      {"SetSelectMessage", "SetSelectMessage(\"HealerAsk\");"},
      {"EnableSelectCancel", "EnableSelectCancel(0, 2);"},
      {"ShowSelectDlg", "ShowSelectDlg($v);"},
      {"BuyGoods", "BuyGoods(\"grocer.ini\");"},
      {"SellGoods", "SellGoods(\"grocer.ini\");"},
      {"BuyHorse", "BuyHorse(\"stable.ini\");"},
      {"BuySoldier", "BuySoldier(\"barracks.ini\");"},
      {"Smelt", "Smelt(\"\");"},
      {"PlayMusic", "PlayMusic(\"town.wav\");"},
      {"PlaySound", "PlaySound(\"beep.wav\");"},
      {"PlayMovie", "PlayMovie(\"Story.avi\");"},
      {"DuelSetKnightAI", "DuelSetKnightAI(\"VALOUR\");"},
      {"DuelSetMode", "DuelSetMode(\"NORMAL\");"},
      {"DuelLoadAttackFile", "DuelLoadAttackFile(\"KnightAttack.ini\");"},
      {"LoadNpc", "LoadNpc(\"town.npc\");"},
      {"SaveNpc", "SaveNpc(\"town.npc\");"},
      {"AddNpc", "AddNpc(\"wolf.ini\", 21, 41, 3);"},
      {"DelNpc", "DelNpc(\"nobody\");"},
      {"AddNpcLife", "AddNpcLife(" ELDER ", 1);"},
      {"SetNpcRes", "SetNpcRes(" ELDER ", \"elder.ini\");"},
      {"SetNpcScript", "SetNpcScript(" ELDER ", \"Talk.txt\");"},
      {"SetNpcDeathScript", "SetNpcDeathScript(" ELDER ", \"Death.txt\");"},
      {"SetNpcPos", "SetNpcPos(" ELDER ", 21, 41);"},
      {"GetNpcPos", "GetNpcPos(" ELDER ");"},
      {"SetNpcDir", "SetNpcDir(" ELDER ", 2);"},
      {"SetNpcKind", "SetNpcKind(" ELDER ", 0);"},
      {"SetNpcRelation", "SetNpcRelation(" ELDER ", 0);"},
      {"SetNpcLevel", "SetNpcLevel(" ELDER ", 2);"},
      {"SetNpcAction", "SetNpcAction(" ELDER ", 0, 21, 41);"},
      {"SetNpcActionType", "SetNpcActionType(" ELDER ", 0);"},
      {"SetNpcActionFile", "SetNpcActionFile(" ELDER ", 13, \"cat_jump.mpc\");"},
      {"EnableSActionAlways", "EnableSActionAlways(" ELDER ");"},
      {"DisableSActionAlways", "DisableSActionAlways(" ELDER ");"},
      {"NpcSpecialAction", "NpcSpecialAction(" ELDER ", \"cat_jump.mpc\");"},
      {"NpcSpecialActionEx", "NpcSpecialActionEx(" ELDER ", \"cat_jump.mpc\");"},
      {"NpcGoaway", "NpcGoaway(" ELDER ", " ELDER ", 2);"},
      {"NpcGotoNearby", "NpcGotoNearby(" ELDER ", " ELDER ", 1);"},
      {"NpcGoto", "NpcGoto(\"nobody\", 21, 41);"},
      {"NpcRunto", "NpcRunto(\"nobody\", 21, 41);"},
      {"NpcGotoDir", "NpcGotoDir(\"nobody\", 2, 3);"},
      {"NpcGotoEx", "NpcGotoEx(" ELDER ", 21, 41);"},
      {"NpcRuntoEx", "NpcRuntoEx(" ELDER ", 21, 41);"},
      {"NpcAttack", "NpcAttack(\"nobody\", 21, 41);"},
      {"NpcAttackEx", "NpcAttackEx(" ELDER ", 21, 41);"},
      {"FollowNpc", "FollowNpc(" ELDER ", " ELDER ");"},
      {"FollowPlayer", "FollowPlayer(" ELDER ");"},
      {"FaceTo", "FaceTo(" ELDER ", " ELDER ");"},
      {"OpenMood", "OpenMood(" ELDER ", \"Heart.rpc\");"},
      {"CloseMood", "CloseMood(" ELDER ");"},
      {"AddLife", "AddLife(1);"},
      {"AddLifeMax", "AddLifeMax(1);"},
      {"AddThew", "AddThew(1);"},
      {"AddThewMax", "AddThewMax(1);"},
      {"AddMana", "AddMana(1);"},
      {"AddManaMax", "AddManaMax(1);"},
      {"AddAttack", "AddAttack(1);"},
      {"AddDefend", "AddDefend(1);"},
      {"AddEvade", "AddEvade(1);"},
      {"AddExp", "AddExp(1);"},
      {"SetPlayerLevel", "SetPlayerLevel(2);"},
      {"SetLevelFile", "SetLevelFile(\"level-hard.ini\");"},
      {"AddSkillsPoint", "AddSkillsPoint(1);"},
      {"AddSkillsLevel", "AddSkillsLevel(1, 1);"},
      {"SetSkillsLevel", "SetSkillsLevel(1, 1);"},
      {"AddMoney", "AddMoney(1);"},
      {"AddRandMoney", "AddRandMoney(1, 5);"},
      {"AddGoods", "AddGoods(9);"},
      {"AddRandGoods", "AddRandGoods(9, 9);"},
      {"DelGoods", "DelGoods(9);"},
      {"ThrowGoods", "ThrowGoods(9);"},
      {"SaveGoods", "SaveGoods(\"bench.itm\");"},
      {"LoadGoods", "LoadGoods(\"132132111.Itm\");"},
      {"AddMagic", "AddMagic(2, \"icering.ini\");"},
      {"DelMagic", "DelMagic(\"icering.ini\");"},
      {"SetMagicLevel", "SetMagicLevel(\"icering.ini\", 2);"},
      {"LoadPlayer", "LoadPlayer(\"player.ini\");"},
      {"SavePlayer", "SavePlayer(\"player.ini\");"},
      {"SetPlayerPos", "SetPlayerPos(20, 40);"},
      {"SetPlayerPosEx", "SetPlayerPosEx(20, 40);"},
      {"SetPlayerDir", "SetPlayerDir(2);"},
      {"SetPlayerScn", "SetPlayerScn(400, 300);"},
      {"SetPlayerLum", "SetPlayerLum(1);"},
      {"SetPlayerFace", "SetPlayerFace(\"hero.rpc\");"},
      {"SetGuiPlayerFace", "SetGuiPlayerFace(\"hero.rpc\");"},
      {"SetPlayerDefImg", "SetPlayerDefImg(\"heroS01.ini\");"},
      {"SetPlayerState", "SetPlayerState(1);"},
      {"SetPlayerStyle", "SetPlayerStyle(1);"},
      {"SetExpendThewMode", "SetExpendThewMode(1);"},
      {"PlayerGoto", "PlayerGoto(-5, -5);"},
      {"PlayerRunto", "PlayerRunto(-5, -5);"},
      {"PlayerGotoDir", "PlayerGotoDir(2, 0);"},
      {"PlayerGotoEx", "PlayerGotoEx(21, 41);"},
      {"PlayerRuntoEx", "PlayerRuntoEx(21, 41);"},
      {"PlayerJumpTo", "PlayerJumpTo(-5, -5);"},
      {"AddHorse", "AddHorse(1);"},
      {"DelHorse", "DelHorse(1);"},
  };
  return s;
}

// The command's loop.
std::string LoopOf(const char* name) {
  const auto hit = Statements().find(name);
  const std::string text = hit != Statements().end() ? hit->second : std::string(name) + ";";
  const size_t bar = text.find('|');
  const std::string prelude = bar == std::string::npos ? "" : text.substr(0, bar);
  const std::string body = bar == std::string::npos ? text : text.substr(bar + 1);
  return writers::ScriptText().Line(prelude).Label("L").Line(body + " Goto(@L);").Text();
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One frame of play on the held clock; its time in milliseconds.
double Frame() {
  plat::SetTestTick(g_tick += 31);
  const auto start = std::chrono::steady_clock::now();
  RunStateFrame();
  const double ms = Ms(std::chrono::steady_clock::now() - start);
  // A load's pause moved the held clock.
  g_tick = std::max(g_tick, plat::TickMs());
  return ms;
}

bool Started() {
  static const bool ok = [] {
    if (!bench_root::WriteSampleTree("bench_commands")) return false;
    plat::SetTestTick(g_tick);
    if (!sample_play::Start(bench_root::Dir("bench_commands"), "audio")) return false;
    for (int i = 0; i < 4; ++i) Frame();
    return GetGameState() == GS_PLAY;
  }();
  return ok;
}

// A new game in the town, in play, with nothing open and the bars shown; the fastest of a few
// frames with the runner idle.
double Fresh() {
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  GuiPanels::CloseAll();
  gc_Game.EndWideScreen();
  gc_Game.Clear();
  gc_Game.Load(0);
  if (GetGameState() != GS_PLAY) SetGameState(GS_PLAY);
  GuiHud::ShowBars();
  double idle = 1e9;
  for (int i = 0; i < 4; ++i) idle = std::min(idle, Frame());
  return idle;
}

void Measure(benchmark::State& state, const std::string& name, const std::string& text) {
  if (!Started()) {
    state.SkipWithError("the sample town could not be started");
    return;
  }
  const double idle = Fresh();
  const std::string dir = bench_root::Dir("bench_commands") + "/script/common/";
  writers::WriteHostFile(dir + name, text);
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push(name.c_str());
  Frame();  // opens it
  Frame();  // the first round, read for the first time, and the first rounds again
  double worst = 0, spent = 0;
  uint64_t rounds = 0;
  for (auto _ : state) {
    const double ms = Frame();
    worst = std::max(worst, ms);
    spent += std::max(0.0, ms - idle);
    rounds += std::max<uint32_t>(gc_ScriptRunner.Rounds(), 1);
  }
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  state.counters["us_round"] = spent * 1000 / static_cast<double>(rounds);
  state.counters["rounds"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
  state.counters["worst_ms"] = worst;
}

void BM_Command(benchmark::State& state) {
  const TScriptCommand& command = ScriptCommandTable()[static_cast<size_t>(state.range(0))];
  state.SetLabel(command.name);
  state.counters["weight"] = command.weight;
  Measure(state, "command.txt", LoopOf(command.name));
}
BENCHMARK(BM_Command)
    ->DenseRange(0, static_cast<int64_t>(ScriptCommandTable().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_SkippedBytes(benchmark::State& state) {
  writers::ScriptText script;
  script.Label("L");
  // Lines of 64 bytes with their line break.
  for (int64_t i = 0; i < state.range(0) / 64; ++i) script.Comment(std::string(60, 'x'));
  Measure(state, "skipped.txt", script.Line("Add($N, 1); Goto(@L);").Text());
}
BENCHMARK(BM_SkippedBytes)->Arg(0)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
