// System fonts through the platform's text layer.
#include <cstring>
#include <string>

#include "platform/text.h"
#include "tessaly/tessaly.h"

void* fnOpenSystemFont(const char* face, int size, int flag) {
  // The face name is Big5 text of at most 31 bytes, as a font description holds it.
  char name[32] = {};
  if (face) std::strncpy(name, face, sizeof(name) - 1);
  const std::string utf8 = plat::EncodeUtf8(plat::DecodeText(name, plat::CodePage::Big5));
  plat::TextFontPtr font = plat::OpenTextFont(utf8, size, flag != 0, flag != 0);
  return font.release();
}

int fnCloseSystemFont(void* font) {
  plat::TextFontPtr owned(static_cast<plat::TextFont*>(font));
  return 1;
}
