#include "game/script/scriptrunner.h"

#include <cstring>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "game/script/scriptvars.h"
#include "screens/hud/bottom.h"
#include "world/map/map.h"

TScriptRunner gc_ScriptRunner;

namespace {

bool IsCharacter(int index) { return index > 0 && index < TNpc::kCount; }

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The command name that leads a statement: its letters and digits, at most 31 of them.
void CommandNameOf(const char* text, char (&name)[32]) {
  uint32_t n = 0;
  while (n < sizeof(name) - 1 && IsAlnum(text[n])) {
    name[n] = text[n];
    ++n;
  }
  name[n] = 0;
}

}  // namespace

int ScriptFileReadable(const char* name) {
  TScriptReader reader;
  return reader.Open(name);
}

void TScriptRunner::Push(const char* name) {
  if (!name || !*name) return;
  if (m_Queue.size() >= kQueueMax) {
    // Once a name while the queue stays busy: a loop that queues it would fill the log.
    if (std::find(m_Dropped.begin(), m_Dropped.end(), name) == m_Dropped.end()) {
      m_Dropped.emplace_back(name);
      DebugLog("Script queue full (%zu files): %s dropped", m_Queue.size(), name);
    }
    return;
  }
  m_Queue.push_back({GetDataDir(), name});
  gc_Mouse.SetDefaultShape();
  gc_Player.m_sNpcIdx = 0;
  Run();
}

void TScriptRunner::Run() {
  // A command that queues a file runs inside this call; the loop below goes on by itself.
  if (m_bStepping) return;
  m_bStepping = true;
  m_dwRounds = 0;
  // The step's variable changes reach game.ini once, at its end.
  TScriptVarBatch batch;
  switch (m_dwState) {
    case 0:
      OpenNext();
      ReopenLittleMap();
      break;
    case 2: m_pHandler(); break;
    case 1: RunStatements(); break;
    default: break;
  }
  m_bStepping = false;
}

void TScriptRunner::OpenNext() {
  if (m_Queue.empty()) {
    m_Dropped.clear();
    return;
  }
  Node node = std::move(m_Queue.front());
  m_Queue.pop_front();
  SetDataDir(node.dir);
  if (!m_Reader.Open(node.name.c_str())) {
    const bool unread = m_Reader.Unread();
    const std::string first = DataRelativeName(node.name);
    SetDataDir("\\script\\common");
    if (!m_Reader.Open(node.name.c_str())) {
      // A file there that does not read whole is named; one that is nowhere is not.
      if (unread) DebugLog("Error Load Script file %s", first.c_str());
      if (m_Reader.Unread()) DebugLog("Error Load Script file %s", DataRelativeName(node.name).c_str());
      DebugLog("Script File Open Failed !");
      return;
    }
  }
  m_Named = DataRelativeName(node.name);
  m_Unknown.clear();
  m_File = std::move(node.name);
  m_dwReach = 0;
  m_bBoundLogged = false;
  m_dwState = 1;
}

void TScriptRunner::ReopenLittleMap() {
  if (!TOption::LittleMapClosedByScript) return;
  TOption::LittleMapClosedByScript = 0;
  Map.ToggleDisplayFlag();
  TOption::ShowLittleMap = 1;
  gc_GuiBottom.SetMapToggle(1);
}

void TScriptRunner::RunStatements() {
  // What this step read again: its commands' weights and its bytes.
  uint64_t weights = 0, bytes = 0;
  do {
    const uint32_t from = m_Reader.Pos();
    if (!m_Reader.NextStatement(m_Statement)) {
      End();
      return;
    }
    TakeCommandName();
    FindCommand();
    if (from < m_dwReach) {
      // Read again: from where the last statement ended through this one, or as far as the reader
      // had read before.
      const uint64_t again = std::min(m_Reader.Pos(), m_dwReach) - from;
      const uint64_t before = weights + bytes / kSkippedBytesPerWeight;
      if (before > 0 && weights + m_dwWeight + (bytes + again) / kSkippedBytesPerWeight > kFrameWeight) {
        // Read again in the next frame.
        m_Reader.Seek(from);
        LogBound();
        return;
      }
      weights += m_dwWeight;
      bytes += again;
    }
    m_dwReach = std::max(m_dwReach, m_Reader.Pos());
    if (m_pHandler == ScriptCommand_Default) LogUnknownCommand();
    m_pHandler();
  } while (m_dwState == 1);
}

void TScriptRunner::LogBound() {
  if (m_bBoundLogged) return;
  m_bBoundLogged = true;
  DebugLog("Script %s repeated %u rounds without a wait: the rest runs in the next frame", m_File.c_str(), m_dwRounds);
}

void TScriptRunner::LogUnknownCommand() {
  // Once a name a file: a loop over it would fill the log.
  if (std::find(m_Unknown.begin(), m_Unknown.end(), m_szCommand) != m_Unknown.end()) return;
  m_Unknown.emplace_back(m_szCommand);
  DebugLog("Unknown script command \"%s\" in %s", m_szCommand, m_Named.c_str());
}

void TScriptRunner::TakeCommandName() { CommandNameOf(m_Statement.Text(), m_szCommand); }

void TScriptRunner::FindCommand() {
  const TScriptCommand& entry = FindScriptEntry(m_szCommand);
  m_pHandler = entry.handler;
  m_dwWeight = entry.weight;
}

void TScriptRunner::End() {
  if (IsCharacter(m_nOwnerNpc)) g_Npc[m_nOwnerNpc].SetDir(m_byOwnerDir);
  m_Statement.Rewind();
  m_nOwnerNpc = 0;
  m_byOwnerDir = 0;
  m_nOwnerObj = 0;
  m_nGoods = 0;
  m_dwState = 0;
  m_pHandler = ScriptCommand_Default;
  m_Reader.Close();
}

void TScriptRunner::SetMapScriptDir() {
  std::string base = Map.GetName();
  base.resize(base.size() > 4 ? base.size() - 4 : 0);
  SetDataDir("\\script\\map\\" + base);
}

void TScriptRunner::SetOwnerNpc(int index) {
  m_nOwnerNpc = index;
  m_byOwnerDir = IsCharacter(index) ? g_Npc[index].m_byDir : 0;
}

void TScriptRunner::SetTrap(int index, const char* scriptName) {
  m_sTrap = static_cast<int16_t>(index);
  m_TrapScript = scriptName ? scriptName : "";
}

int TScriptRunner::GotoLabel(const char* label) {
  if (!label) return 0;
  const uint32_t at = m_Reader.Pos();
  if (!m_Reader.Find(label)) return 0;
  if (m_Reader.Pos() < at) ++m_dwRounds;
  return 1;
}
