// Script variables: integers kept in [Var] of the working game.ini ("\save\game\game.ini"), so
// that they travel with the saved games. Every access reads the whole file (plain or LZPK), and
// every write also writes it back LZPK-packed; a variable that was never set reads 0.
#pragma once

// name = value; the file is created when it does not exist yet (its directory must).
void SetScriptVar(const char* name, int value);
// The value, 0 when the variable or the file is missing.
void GetScriptVar(const char* name, int* out);
