/*
 * Collects sections and keys in order and joins them into INI text, which Lzpk can pack and
 * WriteHostFile can put on disk. Neither sections nor keys are merged or sorted, so duplicates
 * come out twice.
 */
#include "tools/writers/ini_writer.h"

#include <lzo/lzo1x.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace writers {

IniText& IniText::Section(std::string_view name) {
  std::string n(name);
  if (n.empty() || n[0] != '[') n = "[" + n + "]";
  m_sections.push_back({n, {}});
  return *this;
}

IniText& IniText::Key(std::string_view key, std::string_view value) {
  // back() needs a non-empty vector, so a key given before any section opens [Default].
  if (m_sections.empty()) Section("Default");
  m_sections.back().keys.emplace_back(std::string(key), std::string(value));
  return *this;
}

IniText& IniText::Key(std::string_view key, long value) { return Key(key, std::to_string(value)); }

std::string IniText::Text() const {
  std::string t;
  for (const auto& s : m_sections) {
    t += s.name + "\r\n";
    for (const auto& [k, v] : s.keys) t += k + "=" + v + "\r\n";
    t += "\r\n";
  }
  return t;
}

std::string Lzpk(std::string_view text) {
  // lzo_init runs once, on the first call; if it fails, each call returns an empty string without
  // a header.
  static const bool ready = lzo_init() == LZO_E_OK;
  if (!ready) return {};
  std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
  // LZO1X can grow data that doesn't compress, so this is room for its worst case: 1600 + 100 + 67
  // = 1767 bytes for a 1600-byte text.
  std::vector<unsigned char> out(text.size() + text.size() / 16 + 64 + 3);
  lzo_uint len = 0;
  lzo1x_1_compress(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data(), &len, work.data());
  std::string file = "LZPK";
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(len));
  put(static_cast<uint32_t>(text.size()));
  file.append(reinterpret_cast<const char*>(out.data()), len);
  return file;
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path p(hostPath);
  // ec keeps file-system errors here from throwing; if the path stays unusable, the open below
  // fails and gives false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // A new file: one linked to another tree's is replaced, never written through.
  std::filesystem::remove(p, ec);
  std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace writers
