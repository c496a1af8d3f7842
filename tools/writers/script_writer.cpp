/*
 * Collects script lines in call order, Label and Comment going through Line, and joins them in
 * Text.
 */
#include "tools/writers/script_writer.h"

namespace writers {

ScriptText& ScriptText::Line(std::string_view text) {
  m_lines.emplace_back(text);
  return *this;
}

ScriptText& ScriptText::Label(std::string_view name) {
  std::string line = "@";
  line.append(name).append(":");
  return Line(line);
}

ScriptText& ScriptText::Comment(std::string_view text) {
  std::string line = "// ";
  line.append(text);
  return Line(line);
}

std::string ScriptText::Text() const {
  std::string out;
  // The last line is terminated too; no lines give an empty string.
  for (const std::string& l : m_lines) out += l + "\r\n";
  return out;
}

}  // namespace writers
