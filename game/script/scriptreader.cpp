#include "game/script/scriptreader.h"

#include <algorithm>
#include <cstring>

#include "engine/data/datafile.h"

namespace {

constexpr uint32_t kZeroTail = 16;

bool IsBlank(uint8_t c) { return c >= 1 && c <= 32; }

}  // namespace

int TScriptReader::Open(const char* name) {
  Close();
  TDataFile file;
  if (!name || !*name || !file.Open(name)) return 0;
  const int32_t size = file.GetSize();
  if (size < 0 || static_cast<uint32_t>(size) > UINT32_MAX - kZeroTail) return 0;
  if (!m_Text.Alloc(static_cast<uint32_t>(size) + kZeroTail)) return 0;
  if (file.Read(m_Text.Data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) {
    Close();
    return 0;
  }
  m_dwSize = static_cast<uint32_t>(size);
  m_dwEnd = m_Text.Size();
  m_dwPos = 0;
  FindCut();
  return 1;
}

int TScriptReader::Load(std::string_view text) {
  Close();
  if (text.size() > UINT32_MAX - kZeroTail) return 0;
  if (!m_Text.Alloc(static_cast<uint32_t>(text.size()) + kZeroTail)) return 0;
  if (!text.empty()) std::memcpy(m_Text.Data(), text.data(), text.size());
  m_dwSize = static_cast<uint32_t>(text.size());
  m_dwEnd = m_Text.Size();
  m_dwPos = 0;
  FindCut();
  return 1;
}

void TScriptReader::Close() {
  m_Text.Free();
  m_dwSize = m_dwEnd = m_dwPos = m_dwCut = 0;
}

uint32_t TScriptReader::PastNext(uint32_t p, uint8_t c) const {
  while (p < m_dwEnd && m_Text.Data()[p] != c) ++p;
  return p < m_dwEnd ? p + 1 : p;
}

uint32_t TScriptReader::StatementStart(uint32_t p) const {
  for (;;) {
    while (IsBlank(At(p))) ++p;
    switch (At(p)) {
      case ';': ++p; break;
      case '{': p = PastNext(p, '}'); break;
      case '/': p = PastNext(p, '\n'); break;
      case '@': p = PastNext(p, ':'); break;
      default: return p;
    }
  }
}

bool TScriptReader::ReadStatement(uint32_t& p, char* out, bool* more) const {
  uint32_t n = 0;
  bool ended = false;
  while (n < TScriptStatement::kMax && !ended) {
    const uint8_t c = At(p);
    if (c == 0) break;
    if (out) out[n] = static_cast<char>(c);
    ++n;
    ++p;
    ended = c == ';';
  }
  if (out) out[n] = 0;
  *more = !ended && n == TScriptStatement::kMax;
  return ended;
}

void TScriptReader::FindCut() {
  m_dwCut = m_dwEnd;
  uint32_t p = StatementStart(0);
  // A statement longer than kMax bytes is read in parts: a cut one is cut from its first part.
  uint32_t first = p;
  bool more = false;
  while (At(p) != 0) {
    if (!more) first = p;
    if (!ReadStatement(p, nullptr, &more) && !more) {
      m_dwCut = first;
      return;
    }
    p = StatementStart(p);
  }
  if (more) m_dwCut = first;
}

int TScriptReader::NextStatement(TScriptStatement& statement) {
  char* out = statement.Fill();
  out[0] = 0;
  m_dwPos = StatementStart(m_dwPos);
  if (At(m_dwPos) == 0 || m_dwPos >= m_dwCut) return 0;
  bool more = false;
  if (!ReadStatement(m_dwPos, out, &more) && !more) {
    // The text ends inside this statement (a jump can land where the reading from the start
    // did not go): it is not run.
    out[0] = 0;
    return 0;
  }
  return 1;
}

int TScriptReader::Find(std::string_view text) {
  if (text.empty() || !IsOpen() || text.size() > m_dwSize) return 0;
  const char* begin = reinterpret_cast<const char*>(m_Text.Data());
  const char* end = begin + m_dwSize;
  const char* hit = std::search(begin, end, text.begin(), text.end());
  if (hit == end) return 0;
  m_dwPos = static_cast<uint32_t>(hit - begin);
  return 1;
}
