// System fonts through the platform's text layer.
#include <cstring>
#include <string>

#include "platform/text.h"
#include "tessaly/tessaly.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void* fnOpenSystemFont(const char* face, int size, int flag) {
  // The face name is Big5 text of at most 31 bytes, as a font description holds it.
  char name[32] = {};
  if (face) std::strncpy(name, face, sizeof(name) - 1);
  std::string utf8;
  for (char32_t c : plat::DecodeText(name, plat::CodePage::Big5)) AppendUtf8(utf8, c);
  plat::TextFontPtr font = plat::OpenTextFont(utf8, size, flag != 0, flag != 0);
  return font.release();
}

int fnCloseSystemFont(void* font) {
  plat::TextFontPtr owned(static_cast<plat::TextFont*>(font));
  return 1;
}
