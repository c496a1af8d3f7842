/*
 * Loads a numbered table of texts into heap copies that callers look up by index. Load frees the
 * old table, points the data directory at the message folder and leaves it there, then copies each
 * value. Get hands out pointers into the table, which the next Load or Free makes invalid.
 */
#include "engine/data/messagelist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/shell/debuglog.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"

TMessageList gc_MessageList;

int TMessageList::Load() {
  Free();
  const char* set = gc_GamePath.Get("Set");
  SetDataDir(std::string(set ? set : "") + "\\Message");
  TIniFile ini;
  if (!ini.LoadPacked("Message.ini")) {
    DebugLog("Cant't open Message.ini");
    return 0;
  }
  int32_t number = 0;
  ini.GetInt("Message", "MessageNumber", 0, &number);
  const int16_t count = static_cast<int16_t>(number);
  if (count < 1) return 0;
  // Zeroed slots let Free walk all m_nCount of them after a malloc fails partway, and make Get
  // return null for those not filled.
  m_ppText = static_cast<char**>(std::calloc(static_cast<size_t>(count), sizeof(char*)));
  if (!m_ppText) return 0;
  m_nCount = count;
  for (int i = 0; i < count; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "Message%04d", i + 1);
    char text[256];
    ini.GetString("Message", key, "", text, sizeof(text));
    const size_t len = std::strlen(text);
    m_ppText[i] = static_cast<char*>(std::malloc(len + 1));
    if (!m_ppText[i]) {
      DebugLog("Player Message text Memory alloc failed!");
      return 0;
    }
    std::memcpy(m_ppText[i], text, len + 1);
  }
  return 1;
}

const char* TMessageList::Get(int16_t i) const {
  if (!m_ppText || i < 0 || i >= m_nCount) return nullptr;
  return m_ppText[i];
}

void TMessageList::Free() {
  if (m_ppText) {
    for (int i = 0; i < m_nCount; ++i) std::free(m_ppText[i]);
    std::free(m_ppText);
  }
  m_ppText = nullptr;
  m_nCount = 0;
}
