// The game's numbered texts, from <Set>\Message\Message.ini: text i (from 0) is the value of the
// key "Message%04d" of i + 1 in section [Message]. Screens show them by number.
#pragma once

#include <cstdint>

class TMessageList {
 public:
  TMessageList() = default;
  ~TMessageList() { Free(); }
  TMessageList(const TMessageList&) = delete;
  TMessageList& operator=(const TMessageList&) = delete;

  // Frees the old texts, then reads Message.ini (LZPK or plain) from the game path Set +
  // "\Message": [Message] MessageNumber texts, each at most 255 characters. 0 when the file
  // cannot be read ("Cant't open Message.ini"), when the count is below 1 (nothing logged) or a
  // text cannot be kept ("Player Message text Memory alloc failed!"); else 1.
  int Load();
  // Text i, or null for i below 0, i at or past the count, or no texts loaded.
  const char* Get(int16_t i) const;
  void Free();

  int16_t GetCount() const { return m_nCount; }

 private:
  char** m_ppText = nullptr;
  int16_t m_nCount = 0;
};

extern TMessageList gc_MessageList;
