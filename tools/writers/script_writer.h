// Writer of script files: plain text, one line each for statements, labels and comments, every
// line ending in CR LF as the game's own scripts are written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace writers {

class ScriptText {
 public:
  // A line as written: one or more statements ("Assign($Gold, 10);"), or anything else.
  ScriptText& Line(std::string_view text);
  // "@name:" on a line of its own.
  ScriptText& Label(std::string_view name);
  // "// text".
  ScriptText& Comment(std::string_view text);
  std::string Text() const;

 private:
  std::vector<std::string> m_lines;
};

}  // namespace writers
