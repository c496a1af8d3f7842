// The text of one script file and the statements read from it.
//
// A script is plain text. Whitespace is every byte from 1 to 32 (bytes of 128 and above are
// text). At a statement start, ';' is an empty statement, '{' opens a comment that runs through
// the next '}', '/' one that runs through the next line feed, and '@' a label that runs through
// the next ':'; all of them are passed over. A statement is the text from there through the next
// ';' (kept) or the end of the text; line breaks mean nothing. Comments are seen only at a
// statement start, so a '{' or '/' inside a statement is text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/data/file.h"
#include "game/script/scriptstatement.h"

class TScriptReader {
 public:
  // Reads the whole file through TDataFile (the current package, else the plain tree below
  // DataDir) and starts at its beginning. 1 or 0 (nothing is held then).
  int Open(const char* name);
  // The same from bytes in memory.
  int Load(std::string_view text);
  // Whether the last Open found the file but could not read it whole (a read error, a package
  // block that does not unpack), as against a file that is not there.
  int Unread() const { return m_bUnread; }
  void Close();
  int IsOpen() const { return m_Text.Data() != nullptr; }

  // The next statement into out, its cursor at 0: 1, or 0 when the text is done (a zero byte,
  // or its end, where a statement would start). Of a statement longer than
  // TScriptStatement::kMax bytes the rest is read as the next one.
  int NextStatement(TScriptStatement& statement);
  // Moves to the first occurrence of text anywhere in the file, as a search from its beginning
  // finds it. 1, or 0 when it does not occur (or is empty) and the position stays. A label's text
  // (an '@', letters and digits, a ':') is looked up in the file's labels, gathered at its first
  // search, so that a jump costs the same wherever its label stands and however often it is made.
  int Find(std::string_view text);

  uint32_t Pos() const { return m_dwPos; }
  // Back to a position read before (a statement read again).
  void Seek(uint32_t pos) { m_dwPos = std::min(pos, m_dwSize); }

 private:
  // The byte at p; 0 at and past the end.
  uint8_t At(uint32_t p) const { return p < m_dwEnd ? m_Text.Data()[p] : 0; }
  // Past the next c from p (or the end when there is none).
  uint32_t PastNext(uint32_t p, uint8_t c) const;
  // From p past blanks, empty statements, comments and labels: where a statement starts.
  uint32_t StatementStart(uint32_t p) const;
  // Every label text of the file with where it first stands.
  void GatherLabels();

  TMemBlock m_Text;       // the file's bytes and 16 zero bytes behind them
  uint32_t m_dwSize = 0;  // of the file's bytes
  uint32_t m_dwEnd = 0;   // of the whole block
  uint32_t m_dwPos = 0;
  bool m_bUnread = false;  // the last Open found the file but did not read it whole
  std::unordered_map<std::string_view, uint32_t> m_Labels;  // into m_Text
  bool m_bLabels = false;                                   // gathered
};
