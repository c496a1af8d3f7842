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
  return 1;
}

void TScriptReader::Close() {
  m_Text.Free();
  m_dwSize = m_dwEnd = m_dwPos = 0;
}

void TScriptReader::SkipThrough(uint8_t c) {
  while (m_dwPos < m_dwEnd && m_Text.Data()[m_dwPos] != c) ++m_dwPos;
  if (m_dwPos < m_dwEnd) ++m_dwPos;
}

int TScriptReader::NextStatement(TScriptStatement& statement) {
  char* out = statement.Fill();
  out[0] = 0;
  for (;;) {
    while (IsBlank(At(m_dwPos))) ++m_dwPos;
    const uint8_t c = At(m_dwPos);
    if (c == 0) return 0;
    if (c == ';') {
      ++m_dwPos;
    } else if (c == '{') {
      SkipThrough('}');
    } else if (c == '/') {
      SkipThrough('\n');
    } else if (c == '@') {
      SkipThrough(':');
    } else {
      break;
    }
  }
  uint32_t n = 0;
  while (n < TScriptStatement::kMax) {
    const uint8_t c = At(m_dwPos);
    if (c == 0) break;
    out[n++] = static_cast<char>(c);
    ++m_dwPos;
    if (c == ';') break;
  }
  out[n] = 0;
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
