// Writer of INI text (the CR LF layout the game writes) and of LZPK files (an INI text as one
// LZO1X-1 stream behind a 12-byte header).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace writers {

class IniText {
 public:
  // Starts a section; the name is written between brackets unless it begins with '['.
  IniText& Section(std::string_view name);
  IniText& Key(std::string_view key, std::string_view value);
  IniText& Key(std::string_view key, long value);
  // Every section as "[name]", its "key=value" lines and an empty line, each ending in CR LF.
  std::string Text() const;

 private:
  struct Section_ {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<Section_> m_sections;
};

// "LZPK", u32 compressed size, u32 text size, the text compressed with LZO1X-1.
std::string Lzpk(std::string_view text);

// Writes bytes to a host path as a new file (one there, or a link, is replaced), creating the
// directories on the way.
bool WriteHostFile(const std::string& hostPath, std::string_view bytes);

}  // namespace writers
