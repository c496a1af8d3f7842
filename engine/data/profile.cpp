// The profile-string writer: one key changed in an INI file, everything else left as it was.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/file.h"
#include "engine/data/inifile.h"
#include "platform/ascii.h"

namespace {

// The result is a view into the caller's text and must not outlive it. Line endings are stripped
// only at the back, where the split lines carry them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Whether the line is a "[name]" header, and its name.
bool HeaderName(std::string_view line, std::string_view* name) {
  // Text after the ']' is ignored and a missing ']' takes the rest of the line: "[ Init ] x" and
  // "[Init" both name "Init".
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  size_t close = t.find(']');
  *name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

}  // namespace

int WriteProfileString(const char* section, const char* key, const char* value, const char* fullPath) {
  if (!section || !key || !fullPath || !*fullPath) return 0;
  // A null value writes "key=" and does not remove the key.
  if (!value) value = "";
  std::string text;
  {
    TFile in;
    if (in.Open(fullPath, 0)) {
      text.resize(static_cast<size_t>(in.GetSize()));
      // A short read stops here, before anything is written, so the old file keeps its content. A
      // file that does not open counts as empty and is started anew.
      if (in.Read(text.data(), static_cast<uint32_t>(text.size())) != text.size()) return 0;
    }
  }
  // Lines keep their own endings; new lines get CR LF.
  std::vector<std::string> lines;
  // Each line keeps its '\n' and so is never empty, which the back() calls below rely on. Only the
  // last one can lack the '\n'.
  for (size_t i = 0; i < text.size();) {
    size_t nl = text.find('\n', i);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.emplace_back(text.substr(i, end - i));
    i = end;
  }
  const std::string entry = std::string(key) + "=" + value + "\r\n";
  int sectionAt = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (HeaderName(lines[i], &name) && plat::EqualNoCaseAscii(name, section)) {
      sectionAt = static_cast<int>(i);
      // The first section of that name is the one edited; a later duplicate stays untouched.
      break;
    }
  }
  if (sectionAt < 0) {
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += "\r\n";
    lines.push_back(std::string("[") + section + "]\r\n");
    lines.push_back(entry);
  } else {
    size_t end = static_cast<size_t>(sectionAt) + 1;
    // The last line of the section that is not blank. A new key goes right after it, before the
    // blank lines that set off the next section: in "[A]", "x=1", "", "[B]" it lands at index 2.
    size_t lastFilled = static_cast<size_t>(sectionAt);
    bool replaced = false;
    for (; end < lines.size(); ++end) {
      std::string_view name;
      if (HeaderName(lines[end], &name)) break;
      std::string_view l = Trim(lines[end]);
      if (l.empty()) continue;
      lastFilled = end;
      size_t eq = l.find('=');
      if (eq != std::string_view::npos && plat::EqualNoCaseAscii(Trim(l.substr(0, eq)), key)) {
        // The whole line is replaced, including the key's old spelling, spacing and line ending.
        lines[end] = entry;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      std::string& after = lines[lastFilled];
      // When the section ends the file without a line break, the new key would otherwise run on in
      // the same line.
      if (after.back() != '\n') after += "\r\n";
      lines.insert(lines.begin() + static_cast<long>(lastFilled) + 1, entry);
    }
  }
  std::string out;
  for (const auto& l : lines) out += l;
  // The root's settings outlive the session: on the disk before the new file takes the old one's place.
  TFile f;
  f.CreateWhole(fullPath);
  f.Write(out.data(), static_cast<uint32_t>(out.size()));
  return f.CommitFlushed();
}
