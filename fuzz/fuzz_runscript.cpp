// A script run by the real runner in the sample town: the input is \script\common\fuzz.txt,
// queued as a talk queues a script, and played frame by frame until the runner is idle (at most
// 120 frames of 31 ms, and no more once a frame gave back a loop without a wait). Each
// input starts from the same fresh slot.
//
// What the player does: when the input's first line starts with "//!" (a comment to the
// runner), its letters, one every 4 frames: '1' to '9' that key, 'E' Enter, 'S' Space, 'X' Esc,
// 'a' to 'e' the selection's row 1 to 5 clicked and confirmed, 'n' the selection's cancel
// button (these two wait for a selection to open), 'c' a left click in the middle of the screen, 'r' a right click
// there, anything else nothing. Without that line, and once its letters are used up, an open selection is answered with
// its first row and the talks and the boxes are taken on with a left click in the middle every 8 frames.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "engine/data/paths.h"
#include "fuzz/fuzz_town.h"
#include "screens/boxes/selection.h"

namespace {

constexpr int kFrames = 120;

// One frame's input.
struct Step {
  enum Kind { kMove, kLeft, kRight, kKey } kind;
  int a = 0, b = 0;
  bool down = false;
};

void Click(std::deque<Step>& steps, int x, int y, Step::Kind button = Step::kLeft) {
  steps.push_back({Step::kMove, x, y});
  steps.push_back({button, 0, 0, true});
  steps.push_back({button, 0, 0, false});
}

void ClickIn(std::deque<Step>& steps, const plat::Rect& r) {
  Click(steps, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Expand(char c, std::deque<Step>& steps) {
  // Scan codes: 1 to 9 are 2 to 10, Enter 28, Space 57, Esc 1.
  int key = 0;
  if (c >= '1' && c <= '9') key = c - '1' + 2;
  if (c == 'E') key = 28;
  if (c == 'S') key = 57;
  if (c == 'X') key = 1;
  if (key) {
    steps.push_back({Step::kKey, key, 0, true});
    steps.push_back({Step::kKey, key, 0, false});
    return;
  }
  const GuiSelection& s = gc_GuiSelection;
  if (c >= 'a' && c <= 'e') {
    const plat::Rect& root = s.m_Window.m_rcScreen;
    Click(steps, (root.left + root.right) / 2, root.top + s.m_sTextTop + 26 * (c - 'a') + 13);
    return ClickIn(steps, s.m_BtnYes.m_rcScreen);
  }
  if (c == 'n') return ClickIn(steps, s.m_BtnNo.m_rcScreen);
  if (c == 'c') return Click(steps, 400, 300);
  if (c == 'r') return Click(steps, 400, 300, Step::kRight);
}

void Apply(const Step& s) {
  switch (s.kind) {
    case Step::kMove: plat::FeedPointer(s.a, s.b); break;
    case Step::kLeft: plat::FeedButton(0, s.down); break;
    case Step::kRight: plat::FeedButton(1, s.down); break;
    case Step::kKey: plat::FeedKey(static_cast<uint8_t>(s.a), s.down); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_town::NoLeakCheckPerInput(argc, argv);
  if (!fuzz_town::Start()) {
    std::fprintf(stderr, "fuzz_runscript: the sample town did not start:\n%s\n", DebugLogText().c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_town::Restart()) std::abort();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view first = input.substr(0, input.find('\n'));
  const std::string_view letters = first.starts_with("//!") ? first.substr(3) : std::string_view();
  fuzz_town::Put("script/common/fuzz.txt", std::string(input));
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("fuzz.txt");
  plat::FeedPointer(400, 300);
  std::deque<Step> steps;
  size_t next = 0;
  for (int i = 0; i < kFrames && gc_ScriptRunner.IsBusy(); ++i) {
    if (steps.empty()) {
      if (next < letters.size()) {
        const char c = letters[next];
        const bool waits = (c >= 'a' && c <= 'e') || c == 'n';
        if (i % 4 == 0 && (!waits || gc_GuiSelection.m_bRunning)) Expand(letters[next++], steps);
      } else if (gc_GuiSelection.m_bRunning) {
        Expand('a', steps);
      } else if (i % 8 == 6) {
        Expand('c', steps);
      }
    }
    if (!steps.empty()) {
      Apply(steps.front());
      steps.pop_front();
    }
    fuzz_town::Play(1);
    // A script that ran into the bound of its repeated work loops without a wait: more frames of it
    // would only do the same again.
    if (DebugLogText().find("without a wait") != std::string::npos) break;
  }
  // Nothing stays held into the next input.
  plat::FeedButton(0, false);
  plat::FeedButton(1, false);
  for (const char c : std::string_view("123456789ESX")) {
    std::deque<Step> up;
    Expand(c, up);
    if (!up.empty()) Apply(up.back());
  }
  return 0;
}
