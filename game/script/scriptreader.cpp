#include "game/script/scriptreader.h"

#include <algorithm>
#include <cstring>

#include "engine/data/datafile.h"

namespace {

constexpr uint32_t kZeroTail = 16;

bool IsBlank(uint8_t c) { return c >= 1 && c <= 32; }

bool IsAlnum(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An '@', letters and digits, a ':': the text a label scanner gives.
bool IsLabelText(std::string_view text) {
  if (text.size() < 2 || text.front() != '@' || text.back() != ':') return false;
  return std::all_of(text.begin() + 1, text.end() - 1, [](char c) { return IsAlnum(static_cast<uint8_t>(c)); });
}

}  // namespace

int TScriptReader::Open(const char* name) {
  Close();
  TDataFile file;
  if (!name || !*name || !file.Open(name)) return 0;
  // Found: from here on a failure is a file that does not read whole.
  m_bUnread = true;
  const int32_t size = file.GetSize();
  if (size < 0 || static_cast<uint32_t>(size) > UINT32_MAX - kZeroTail) return 0;
  if (!m_Text.Alloc(static_cast<uint32_t>(size) + kZeroTail)) return 0;
  if (file.Read(m_Text.Data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) {
    Close();
    m_bUnread = true;
    return 0;
  }
  m_bUnread = false;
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
  m_Labels.clear();
  m_bLabels = false;
  m_Text.Free();
  m_dwSize = m_dwEnd = m_dwPos = 0;
  m_bUnread = false;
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

int TScriptReader::NextStatement(TScriptStatement& statement) {
  char* out = statement.Fill();
  out[0] = 0;
  m_dwPos = StatementStart(m_dwPos);
  if (At(m_dwPos) == 0) return 0;
  // Through the next ';' or the end of the text (a zero byte), at most kMax bytes.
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

void TScriptReader::GatherLabels() {
  m_bLabels = true;
  const char* text = reinterpret_cast<const char*>(m_Text.Data());
  // An '@' is neither a letter nor a digit, so each label text starts at an '@' and runs over the
  // letters and digits behind it to a ':'; the first of each text is kept.
  for (uint32_t p = 0; p < m_dwSize; ++p) {
    if (text[p] != '@') continue;
    uint32_t q = p + 1;
    while (q < m_dwSize && IsAlnum(static_cast<uint8_t>(text[q]))) ++q;
    if (q < m_dwSize && text[q] == ':') m_Labels.try_emplace(std::string_view(text + p, q + 1 - p), p);
    p = q - 1;
  }
}

int TScriptReader::Find(std::string_view text) {
  if (text.empty() || !IsOpen() || text.size() > m_dwSize) return 0;
  if (IsLabelText(text)) {
    if (!m_bLabels) GatherLabels();
    const auto hit = m_Labels.find(text);
    if (hit == m_Labels.end()) return 0;
    m_dwPos = hit->second;
    return 1;
  }
  const char* begin = reinterpret_cast<const char*>(m_Text.Data());
  const char* end = begin + m_dwSize;
  const char* hit = std::search(begin, end, text.begin(), text.end());
  if (hit == end) return 0;
  m_dwPos = static_cast<uint32_t>(hit - begin);
  return 1;
}
