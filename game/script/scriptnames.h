// File names that script text hands to the player's files, pictures and magic. The file layer
// refuses a name that leaves the game's root; the commands refuse it before they act, so that
// a refused name is never stored in the player (body file, portrait, magic slot) or leaves it
// half changed. A refusal is logged as "<command>: file name refused: <name>".
#pragma once

// No component "..", no drive ("X:") and no host path from the file system's root ("/...").
int ScriptNameInRoot(const char* name);
// As ScriptNameInRoot, and not from the game's root ("\..."): the name stays below the
// directory it is written to (the working save directory).
int ScriptNameInDir(const char* name);
