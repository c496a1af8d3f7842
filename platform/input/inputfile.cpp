/*
 * Turns the text of an input script into events sorted by frame. Parse cuts the text into lines,
 * drops what follows '#', splits the rest into words and hands them to ParseLine, which fills one
 * Event or refuses the line. A refused line is reported in errors, and parsing goes on with the
 * next one.
 */
#include "platform/input/inputfile.h"

#include <algorithm>
#include <charconv>

#include "platform/input.h"

namespace plat::inputfile {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave an empty run here, which is not a word. The views point into the
    // caller's text and last only as long as it does.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool Number(std::string_view s, int64_t lo, int64_t hi, int64_t* out) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word has to be the number: from_chars stops early in "12x", and an empty or
  // overflowing word sets ec.
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A key name with '_' for blanks, or code:N.
uint8_t Key(std::string_view word) {
  int64_t n = 0;
  // The range starts at 1 because 0 is the answer for a bad key, which makes ParseLine refuse the
  // line.
  if (word.substr(0, 5) == "code:") return Number(word.substr(5), 1, 255, &n) ? static_cast<uint8_t>(n) : 0;
  std::string name(word);
  std::replace(name.begin(), name.end(), '_', ' ');
  return KeyCodeFromName(name);
}

bool UpDown(std::string_view word, bool* down) {
  if (word != "down" && word != "up") return false;
  *down = word == "down";
  return true;
}

bool ParseLine(const std::vector<std::string_view>& w, Event* e) {
  int64_t n = 0;
  if (w.size() < 2 || !Number(w[0], 0, UINT32_MAX, &n)) return false;
  e->frame = static_cast<uint32_t>(n);
  bool down = false;
  if (w[1] == "key" && w.size() == 4 && UpDown(w[2], &down)) {
    e->kind = down ? Kind::KeyDown : Kind::KeyUp;
    e->a = Key(w[3]);
    return e->a != 0;
  }
  if (w[1] == "move" && w.size() == 4) {
    int64_t x = 0, y = 0;
    if (!Number(w[2], -100000, 100000, &x) || !Number(w[3], -100000, 100000, &y)) return false;
    e->kind = Kind::Move;
    e->a = static_cast<int32_t>(x);
    e->b = static_cast<int32_t>(y);
    return true;
  }
  if (w[1] == "button" && w.size() == 4 && UpDown(w[2], &down) && (w[3] == "left" || w[3] == "right")) {
    e->kind = down ? Kind::ButtonDown : Kind::ButtonUp;
    e->a = w[3] == "left" ? 0 : 1;
    return true;
  }
  if (w[1] == "snap" && w.size() == 2) {
    e->kind = Kind::Snap;
    return true;
  }
  return false;
}

}  // namespace

std::vector<Event> Parse(std::string_view text, std::string* errors) {
  std::vector<Event> events;
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    std::string_view content = line.substr(0, line.find('#'));
    auto words = Words(content);
    if (words.empty()) continue;
    Event e;
    if (ParseLine(words, &e)) {
      events.push_back(e);
    } else if (errors) {
      while (!content.empty() && (content.back() == ' ' || content.back() == '\t' || content.back() == '\r'))
        content.remove_suffix(1);
      *errors += "line " + std::to_string(lineNo) + ": " + std::string(content) + "\n";
    }
  }
  // The sort must be stable: a key's down and up given for the same frame would otherwise be free
  // to change places.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return events;
}

}  // namespace plat::inputfile
