// The in-memory debug log, written to debug.txt under the root, and the game's random numbers.
#pragma once

#include <string>

// Appends one printf-style line and CR LF. A line is dropped whole once fewer than 256 bytes
// remain, or when it does not fit in what remains; the log never grows past 64,000 bytes.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Creates or truncates "\debug.txt" under the root and writes the whole log so far. 1 or 0.
int WriteDebugLog();

// The log's text so far.
std::string DebugLogText();
// Empties the log: what is logged afterwards starts it again (and a debug.txt written later).
void ClearDebugLog();

// rand() modulo n; 0 when n is 0.
int Random(int n);
