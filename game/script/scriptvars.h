// Script variables: integers kept in [Var] of the working game.ini ("\save\game\game.ini"), so
// that they travel with the saved games; a variable that was never set reads 0. Every change is
// written to the file at once (the whole file, LZPK-packed), so a save or a crash finds it there.
// Reads come from a copy of the file held in memory, read again whenever any file of the game
// changed since (plat::FileChanges): what another owner writes there (the options, the state, a
// loaded slot) is always seen.
#pragma once

// name = value; the file is created when it does not exist yet (its directory must).
void SetScriptVar(const char* name, int value);
// The value, 0 when the variable or the file is missing.
void GetScriptVar(const char* name, int* out);
