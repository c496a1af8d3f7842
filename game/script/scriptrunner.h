// The script runner: a first-in first-out queue of script files, run one at a time, statement
// after statement within a frame until a command has to wait or the file ends.
//
// States: 0 idle (the next queued file is opened), 1 running, 2 waiting (the current handler is
// called once a frame, with its argument cursor kept, until it sets 1). Each statement names a
// command; its handler reads its own arguments with the statement's scanners
// (TScriptStatement), each of which skips whatever stands before its token.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/script/commandtable.h"
#include "game/script/scriptreader.h"

class TScriptRunner {
 public:
  // A script runs in the frame it starts until it waits or ends, however many statements it
  // holds, unless it repeats itself: a statement read again (after a jump back to a label already
  // passed) weighs its command's weight in the table (TScriptCommand::weight), and one more for
  // each kSkippedBytesPerWeight bytes read again with it (blanks, comments and labels passed over
  // on the way included). The frame is given back before a statement read again would take the
  // weight repeated in it past this bound (the first always runs) and the loop goes on in the
  // next frame. The weights follow what the commands cost (bench/bench_commands.cpp measures
  // them), so that repeated work gives the frame back within a play tick; the bound is a count,
  // never a time, so one script does the same on every machine.
  static constexpr uint32_t kFrameWeight = 10000;
  static constexpr uint32_t kSkippedBytesPerWeight = 1024;
  // Files queued at most: one more is dropped (and named once in debug.txt), so that a loop that
  // queues a file over and over keeps the queue's memory flat; the queued order is kept.
  static constexpr size_t kQueueMax = 256;

  // Queues a file with the current DataDir as its directory, puts the mouse cursor back to its
  // default shape, clears the player's pointed-at character and runs one step at once (unless
  // the runner is already stepping: a script that queues another simply goes on). An empty name
  // does nothing; with kQueueMax files queued the file is dropped.
  void Push(const char* name);
  // One step (called every frame by the play, panel, duel and script-only states):
  //   state 0: open the next queued file (from its directory, else from \script\common; when
  //            both fail "Script File Open Failed !" and the file is dropped; a file found
  //            there that does not read whole is named first, "Error Load Script file %s"),
  //            then reopen the little map when a trap's script had closed it. No statement runs.
  //   state 2: the current handler once.
  //   state 1: statements until the state is no longer 1 (at the end of the text, End), or until
  //            the work it repeats reaches kFrameWeight ("Script %s repeated N rounds without
  //            a wait", once a file).
  // The script variables the step changes reach game.ini once, at its end (TScriptVarBatch).
  void Run();
  // The state is not idle, or files are queued.
  int IsBusy() const { return m_dwState != 0 || !m_Queue.empty(); }
  size_t Queued() const { return m_Queue.size(); }
  // The jumps back of the last step that ran statements: the rounds of its loops.
  uint32_t Rounds() const { return m_dwRounds; }
  // Ends the current file: the owner character turns back to the direction it had when the
  // script started; owner character, direction, object and goods cleared; state 0; the
  // current handler ScriptCommand_Default. The trap fields stay.
  void End();
  // Frees every queued file.
  void ClearQueue() {
    m_Queue.clear();
    m_Dropped.clear();
  }
  // DataDir becomes "\script\map\" and the current map's name without its last four characters
  // (its extension); for a name of four characters or fewer, "\script\map\" itself.
  void SetMapScriptDir();

  // What started the script; the callers set them right before Push.
  void SetOwnerNpc(int index);
  void SetOwnerObj(int index) { m_nOwnerObj = index; }
  void SetGoods(int value) { m_nGoods = value; }
  void SetTrap(int index, const char* scriptName);
  // The trap fields back to none (index -1, name empty).
  void ResetTrap() { SetTrap(-1, ""); }

  // The scanners of the current statement (TScriptStatement), 1 or 0.
  int ReadInt(int* out) { return m_Statement.ReadInt(out); }
  int ReadString(char* out, int n) { return m_Statement.ReadString(out, n); }
  int ReadVarName(char* out, int n) { return m_Statement.ReadVarName(out, n); }
  int ReadCompare(char* out, int n) { return m_Statement.ReadCompare(out, n); }
  int ReadLabel(char* out, int n) { return m_Statement.ReadLabel(out, n); }
  // Moves the reader to the first occurrence of the label text in the whole file; the next
  // statement then passes the label over. 1, or 0 (no jump) when it does not occur or is empty.
  int GotoLabel(const char* label);
  // The current handler (and its weight) for the current command name.
  void FindCommand();

  uint32_t GetState() const { return m_dwState; }
  void SetState(uint32_t state) { m_dwState = state; }
  const char* CommandName() const { return m_szCommand; }
  const TScriptStatement& Statement() const { return m_Statement; }
  int OwnerNpc() const { return m_nOwnerNpc; }
  int OwnerObj() const { return m_nOwnerObj; }
  int Goods() const { return m_nGoods; }
  int Trap() const { return m_sTrap; }
  const std::string& TrapScript() const { return m_TrapScript; }
  // The name of the file opened last: the one running while the state is not 0.
  const std::string& File() const { return m_File; }

  // The stored point (tile x, y): written by GetObjPos and GetNpcPos, read by AddEffect; it
  // starts at (0, 0) and keeps its last value across files.
  int PointX() const { return m_nPointX; }
  int PointY() const { return m_nPointY; }
  void SetPoint(int x, int y) {
    m_nPointX = x;
    m_nPointY = y;
  }
  // The camera's scroll per step of MoveScreen: 1 at start; a speed of 0 or less is 1, and one
  // beyond the 16-bit range is held at its top (it would turn negative and never end a move).
  int CameraSpeed() const { return m_sCameraSpeed; }
  void SetCameraSpeed(int speed) { m_sCameraSpeed = static_cast<int16_t>(std::clamp(speed, 1, 32767)); }

 private:
  struct Node {
    std::string dir;
    std::string name;
  };

  void OpenNext();
  void ReopenLittleMap();
  void RunStatements();
  // The frame's repeated work reached the bound: named once a file.
  void LogBound();
  void TakeCommandName();
  // The current command is not in the table: it does nothing; named once a file in debug.txt.
  void LogUnknownCommand();

  std::deque<Node> m_Queue;
  TScriptReader m_Reader;
  uint32_t m_dwState = 0;
  TScriptStatement m_Statement;  // with the argument cursor
  char m_szCommand[32] = {};
  int m_nOwnerNpc = 0;
  uint8_t m_byOwnerDir = 0;
  int m_nOwnerObj = 0;
  int m_nGoods = 0;
  TScriptHandler m_pHandler = ScriptCommand_Default;
  uint32_t m_dwWeight = 1;  // the current command's
  uint32_t m_dwReach = 0;   // the furthest the reader read in this file
  uint32_t m_dwRounds = 0;  // jumps back in this step
  int16_t m_sTrap = -1;
  std::string m_TrapScript;
  int32_t m_nPointX = 0;
  int32_t m_nPointY = 0;
  int16_t m_sCameraSpeed = 1;
  std::string m_File;           // the file being run, for the log
  std::string m_Named;          // the same with the directory it was opened from
  std::vector<std::string> m_Unknown;  // the unknown command names this file logged
  std::vector<std::string> m_Dropped;  // the files dropped from a full queue, logged
  bool m_bStepping = false;     // inside Run
  bool m_bBoundLogged = false;  // the statement bound was logged for this file
};

extern TScriptRunner gc_ScriptRunner;

// Whether a script file (through the current DataDir) is there and reads whole: what a start
// that queues it needs. Whatever its text holds, the runner plays it (an unknown command does
// nothing, a last statement may end at the end of the text).
int ScriptFileReadable(const char* name);
