// Script variables: integers kept in [Var] of the working game.ini ("\save\game\game.ini"), so
// that they travel with the saved games; a variable that was never set reads 0.
//
// Reads come from a copy of the file held in memory, read again whenever any file of the game
// changed since (plat::FileChanges): what another owner writes there (the options, the state, a
// loaded slot) is always seen. A change is written to the file (whole, LZPK-packed) at once, but
// while a TScriptVarBatch is open (the runner's step: a frame's statements) the changes are only
// kept in the copy and reach the file once, when the batch closes, so a script that counts in a
// loop costs no write per statement. Whatever reads, writes or copies game.ini besides these
// functions calls FlushScriptVars first (the save and the load do).
#pragma once

// name = value; the file is created when it does not exist yet (its directory must). A variable
// set to the value it already reads (0 for one never set) changes nothing and writes nothing.
void SetScriptVar(const char* name, int value);
// The value, 0 when the variable or the file is missing.
void GetScriptVar(const char* name, int* out);

// The changes still waiting for the file written now. 1, or 0 when the file could not be written
// (its old bytes stay; "Error Save file %s" is logged and the changes are let go).
int FlushScriptVars();

// While one is open (they nest), changes wait in the copy; the last one closed writes them.
class TScriptVarBatch {
 public:
  TScriptVarBatch();
  ~TScriptVarBatch();
  TScriptVarBatch(const TScriptVarBatch&) = delete;
  TScriptVarBatch& operator=(const TScriptVarBatch&) = delete;
};
