// One statement of a script and the scanners that read a command's arguments from it.
//
// There is no fixed punctuation: each scanner first skips whatever stands before its token, so
// "Cmd(3, -4, 10);" and "Cmd 3 -4 10;" read alike. The scanners move one argument cursor
// (0 at each new statement), stop at the statement's end and never look past it. A failed
// scanner reports 0 and leaves out as it was, unless said otherwise.
#pragma once

#include <cstdint>
#include <string_view>

class TScriptStatement {
 public:
  // Bytes kept of a statement, the terminating zero aside.
  static constexpr uint32_t kMax = 1023;

  // The buffer the reader fills (kMax + 1 bytes); the cursor goes back to 0.
  char* Fill() {
    m_dwCursor = 0;
    return m_szText;
  }
  void Rewind() { m_dwCursor = 0; }
  // The statement becomes text (cut to kMax bytes), the cursor 0.
  void Set(std::string_view text);

  const char* Text() const { return m_szText; }
  uint32_t Cursor() const { return m_dwCursor; }

  // The run of digits, '+' and '-' at or after the cursor, converted as atoi does (+3 is 3, 5-2
  // is 5) and held within the 32-bit range; fails on no digit or a run of 31 characters or more.
  int ReadInt(int* out);
  // The text between the next double quote and the following one (or the statement's end); at
  // most n - 2 characters, else out becomes empty and the scanner fails. No escapes.
  int ReadString(char* out, int n);
  // The letters and digits behind the next '$', at most n - 2 of them (else out empty, failed).
  int ReadVarName(char* out, int n);
  // The next '<', '=' or '>' and the character behind it (n >= 3).
  int ReadCompare(char* out, int n);
  // The next '@' with the letters and digits behind it, and ':' appended (@Loop gives @Loop:);
  // fails (out empty) when the name does not fit in n - 3 characters.
  int ReadLabel(char* out, int n);

 private:
  // Moves the cursor to the first character for which want holds; false at the end.
  template <typename Want>
  bool SkipTo(Want want);
  // Copies the run from start to the cursor into out when it fits in limit characters.
  int Take(uint32_t start, char* out, int n, int limit);

  char m_szText[kMax + 1] = {};
  uint32_t m_dwCursor = 0;
};
