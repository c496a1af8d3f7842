/*
 * Scans one script statement held in a fixed, zero-terminated buffer, using one cursor that moves
 * only forward until the statement is replaced or rewound. Each reader lets SkipTo find the
 * character its token begins with, then walks to the token's end; the text readers hand that run
 * to Take, which checks the size and copies it. Since a reader passes over everything before its
 * token, arguments must be read in the order they are written.
 */
#include "game/script/scriptstatement.h"

#include <climits>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberChar(char c) { return IsDigit(c) || c == '+' || c == '-'; }

// atoi of a run of digits and signs: one optional sign, then the digits up to the first other
// character, held within the 32-bit range.
int SaturatingAtoi(const char* s, uint32_t n) {
  // One more than INT_MAX, so that -2147483648 can still be formed by negation; a positive run
  // that reaches it is lowered to INT_MAX at the end.
  constexpr int64_t kLimit = int64_t{INT_MAX} + 1;
  uint32_t i = 0;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < n && IsDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - '0');
    // Holding v at each digit keeps v * 10 far inside 64 bits, whatever the length of the run.
    if (v > kLimit) v = kLimit;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

void TScriptStatement::Set(std::string_view text) {
  const size_t n = text.size() < kMax ? text.size() : kMax;
  std::memcpy(m_szText, text.data(), n);
  m_szText[n] = 0;
  m_dwCursor = 0;
}

template <typename Want>
bool TScriptStatement::SkipTo(Want want) {
  while (m_szText[m_dwCursor] && !want(m_szText[m_dwCursor])) ++m_dwCursor;
  return m_szText[m_dwCursor] != 0;
}

int TScriptStatement::Take(uint32_t start, char* out, int n, int limit) {
  const uint32_t length = m_dwCursor - start;
  // A negative limit (n = 1 gives -1) is refused first, as it would turn into a huge number in the
  // unsigned comparison.
  if (limit < 0 || length > static_cast<uint32_t>(limit)) {
    if (n > 0) out[0] = 0;
    return 0;
  }
  std::memcpy(out, m_szText + start, length);
  out[length] = 0;
  return 1;
}

int TScriptStatement::ReadInt(int* out) {
  if (!SkipTo(IsNumberChar)) return 0;
  const uint32_t start = m_dwCursor;
  while (IsNumberChar(m_szText[m_dwCursor])) {
    if (++m_dwCursor - start == 31) return 0;
  }
  *out = SaturatingAtoi(m_szText + start, m_dwCursor - start);
  return 1;
}

int TScriptStatement::ReadString(char* out, int n) {
  if (!SkipTo([](char c) { return c == '"'; })) return 0;
  const uint32_t start = ++m_dwCursor;
  while (m_szText[m_dwCursor] && m_szText[m_dwCursor] != '"') ++m_dwCursor;
  const int ok = Take(start, out, n, n - 2);
  // The closing quote is passed even when the copy failed, so that the next ReadString does not
  // take it for an opening one.
  if (m_szText[m_dwCursor] == '"') ++m_dwCursor;
  return ok;
}

int TScriptStatement::ReadVarName(char* out, int n) {
  if (!SkipTo([](char c) { return c == '$'; })) return 0;
  const uint32_t start = ++m_dwCursor;
  while (IsAlnum(m_szText[m_dwCursor])) ++m_dwCursor;
  return Take(start, out, n, n - 2);
}

int TScriptStatement::ReadCompare(char* out, int n) {
  if (n < 3 || !SkipTo([](char c) { return c == '<' || c == '=' || c == '>'; })) return 0;
  out[0] = m_szText[m_dwCursor++];
  out[1] = m_szText[m_dwCursor];
  out[2] = 0;
  // At the statement's end the second character is the terminator; the cursor stays on it, so
  // later scans still stop there.
  if (out[1]) ++m_dwCursor;
  return 1;
}

int TScriptStatement::ReadLabel(char* out, int n) {
  if (!SkipTo([](char c) { return c == '@'; })) return 0;
  const uint32_t start = m_dwCursor++;
  while (IsAlnum(m_szText[m_dwCursor])) ++m_dwCursor;
  // '@' and the name, then ':': the name may take n - 3 characters.
  if (!Take(start, out, n, n - 2)) return 0;
  const uint32_t length = m_dwCursor - start;
  // Take let through at most n - 2 characters, which leaves two bytes for ':' and the zero: with n
  // = 8, "@Loop1" takes 6 and the buffer is exactly full.
  out[length] = ':';
  out[length + 1] = 0;
  return 1;
}
