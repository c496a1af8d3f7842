// The text of one script file and the statements read from it.
//
// A script is plain text. Whitespace is every byte from 1 to 32 (bytes of 128 and above are
// text). At a statement start, ';' is an empty statement, '{' opens a comment that runs through
// the next '}', '/' one that runs through the next line feed, and '@' a label that runs through
// the next ':'; all of them are passed over. A statement is the text from there through the next
// ';' (kept); line breaks mean nothing. Comments are seen only at a statement start, so a '{' or
// '/' inside a statement is text. A text that ends inside a statement was cut short: the reader
// stops before that statement, so a script runs no further than its last whole statement.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/data/file.h"
#include "game/script/scriptstatement.h"

class TScriptReader {
 public:
  // Reads the whole file through TDataFile (the current package, else the plain tree below
  // DataDir) and starts at its beginning. 1 or 0 (nothing is held then).
  int Open(const char* name);
  // The same from bytes in memory.
  int Load(std::string_view text);
  void Close();
  int IsOpen() const { return m_Text.Data() != nullptr; }
  // Whether the text ends (at its end or a zero byte) inside a statement.
  int IsCut() const { return m_dwCut < m_dwEnd; }

  // The next statement into out, its cursor at 0: 1, or 0 when the text is done (a zero byte,
  // or its end, where a statement would start or before its ';'). Of a statement longer than
  // TScriptStatement::kMax bytes the rest is read as the next one.
  int NextStatement(TScriptStatement& statement);
  // Moves to the first occurrence of text anywhere in the file, searched from its beginning. 1, or
  // 0 when it does not occur (or is empty) and the position stays.
  int Find(std::string_view text);

  uint32_t Pos() const { return m_dwPos; }

 private:
  // The byte at p; 0 at and past the end.
  uint8_t At(uint32_t p) const { return p < m_dwEnd ? m_Text.Data()[p] : 0; }
  // Past the next c from p (or the end when there is none).
  uint32_t PastNext(uint32_t p, uint8_t c) const;
  // From p past blanks, empty statements, comments and labels: where a statement starts.
  uint32_t StatementStart(uint32_t p) const;
  // The statement from p (at most kMax bytes) into out when given; p moves behind it. Whether it
  // ended with its ';', and in *more whether it was cut at kMax bytes.
  bool ReadStatement(uint32_t& p, char* out, bool* more) const;
  // Where the statement the text ends inside begins (m_dwEnd when none), read from the beginning.
  void FindCut();

  TMemBlock m_Text;       // the file's bytes and 16 zero bytes behind them
  uint32_t m_dwSize = 0;  // of the file's bytes
  uint32_t m_dwEnd = 0;   // of the whole block
  uint32_t m_dwPos = 0;
  uint32_t m_dwCut = 0;  // statements from here on are not read
};
