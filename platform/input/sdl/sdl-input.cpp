/*
 * Keeps one locked record of keys, pointer, motion, buttons and focus, written by events and read
 * by the game's polling calls. Once OpenInput has set the hooks, the pump calls PlayInputFile,
 * which pushes due script events into SDL's queue, and hands events to HandleInputEvent, which
 * translates them for the Apply functions; the Feed functions reach these directly. Reading a
 * device needs OpenInput, then OpenKeyboard or OpenMouse, then the matching Acquire call, which
 * has to be repeated after the focus was lost.
 */
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/input/inputfile.h"
#include "platform/app/sdl/sdl-window.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {
namespace {

constexpr int32_t kScreenW = 800, kScreenH = 600;

// SDL's scancodes (the physical keys) and their PC scan codes. The keypad keeps its own
// scancodes whatever NumLock says, and so its codes 71 to 83.
struct KeyPair {
  SDL_Scancode sc;
  uint8_t code;
};
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},             {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},            {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},            {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},            {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},            {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},   {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_NONUSHASH, 43},  {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},            {SDL_SCANCODE_C, 46},          {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},            {SDL_SCANCODE_N, 49},          {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},        {SDL_SCANCODE_PERIOD, 52},     {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},       {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},        {SDL_SCANCODE_CAPSLOCK, 58},   {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},           {SDL_SCANCODE_F3, 61},         {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},           {SDL_SCANCODE_F6, 64},         {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},           {SDL_SCANCODE_F9, 67},         {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},         {SDL_SCANCODE_KP_9, 73},       {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},         {SDL_SCANCODE_KP_5, 76},       {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},      {SDL_SCANCODE_KP_1, 79},       {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},         {SDL_SCANCODE_KP_0, 82},       {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},      {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},         {SDL_SCANCODE_F14, 101},       {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_KP_EQUALS, 141},   {SDL_SCANCODE_KP_ENTER, 156},  {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_COMMA, 179},    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},        {SDL_SCANCODE_PAUSE, 197},     {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},          {SDL_SCANCODE_PAGEUP, 201},    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},       {SDL_SCANCODE_END, 207},       {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},    {SDL_SCANCODE_INSERT, 210},    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},        {SDL_SCANCODE_RGUI, 220},      {SDL_SCANCODE_APPLICATION, 221},
};

uint8_t CodeOf(SDL_Scancode sc) {
  for (const auto& k : kKeys)
    if (k.sc == sc) return k.code;
  return 0;
}

// The first match wins where two scancodes share a code: 43 gives SDL_SCANCODE_BACKSLASH, which
// stands before SDL_SCANCODE_NONUSHASH in the table.
SDL_Scancode ScancodeOf(uint8_t code) {
  for (const auto& k : kKeys)
    if (k.code == code) return k.sc;
  return SDL_SCANCODE_UNKNOWN;
}

// The fields are read and written under mutex. It is not recursive, so a function that holds it
// must not call another that locks it, such as PointerPos. An open device is not yet readable: its
// acquired flag must be set too, which the Acquire calls do only while active is true.
struct InputState {
  std::mutex mutex;
  bool open = false, keyboardOpen = false, mouseOpen = false, exclusive = false;
  bool keyboardAcquired = false, mouseAcquired = false;
  bool active = true;  // the window starts active; focus events change it
  uint8_t keys[256] = {};
  int32_t x = 0, y = 0;    // pointer on the game screen
  int32_t dx = 0, dy = 0;  // motion since the last read
  uint8_t buttons[2] = {0, 0};
};
InputState g_in;

// hi is inclusive, so callers pass the size less one: with hi 799, 805 becomes 799 and -5 becomes
// 0.
int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// The updates of one host event, shared by the pump and the hand-made input.
void ApplyKey(uint8_t code, bool down) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  // CodeOf gives 0 for a key outside the table; skipping it keeps such keys from sharing the byte
  // keys[0].
  if (code) g_in.keys[code] = down ? 0x80 : 0;
}

// Only the position is clamped. The motion is added as it came, so a pointer at the edge still
// yields motion: x 805 with dx 10 stores 799 and adds 10. It is counted whether or not the mouse
// is acquired.
void ApplyPointer(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  g_in.x = Clamp(x, kScreenW - 1);
  g_in.y = Clamp(y, kScreenH - 1);
  g_in.dx += dx;
  g_in.dy += dy;
}

void ApplyButton(int button, bool down) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  // buttons has two bytes, so any other index must not reach the write.
  if (button == 0 || button == 1) g_in.buttons[button] = down ? 0x80 : 0;
}

void ApplyFocus(bool active) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  g_in.active = active;
  // Gaining the focus acquires nothing; the game has to call the Acquire functions again.
  if (active) return;
  g_in.keyboardAcquired = g_in.mouseAcquired = false;
  // With the state cleared here, a key held when the focus went does not read as down after the
  // next acquire, even if its release never arrives.
  std::memset(g_in.keys, 0, sizeof(g_in.keys));
  g_in.buttons[0] = g_in.buttons[1] = 0;
}

void SetExclusive(bool on) {
  // The dummy driver has no relative mode; the pointer is then simply left as it is.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

// unique_ptr does not call its deleter on null, so a failed fopen does not reach fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Declared ahead of their definitions because OpenInput passes both as hooks.
void HandleInputEvent(const SDL_Event& e);
void PlayInputFile();

}  // namespace

bool OpenInput() {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  // This only asks whether SDL's event subsystem is running and does not start it, so SDL has to
  // be initialised before.
  g_in.open = !NullBackendChosen("input") && SDL_WasInit(SDL_INIT_EVENTS) != 0;
  // From now on the pump hands over the host's input events, and plays GAME_INPUT before each pump.
  if (g_in.open) sdl::SetPumpHooks(PlayInputFile, HandleInputEvent);
  return g_in.open;
}

void CloseInput() {
  bool exclusive;
  {
    std::lock_guard<std::mutex> lock(g_in.mutex);
    // Worked out before the flags are cleared below, and kept in a local so that SDL is called
    // after the lock is released.
    exclusive = g_in.mouseOpen && g_in.exclusive;
    g_in.open = g_in.keyboardOpen = g_in.mouseOpen = g_in.exclusive = false;
    g_in.keyboardAcquired = g_in.mouseAcquired = false;
  }
  if (exclusive) SetExclusive(false);
}

bool OpenKeyboard() {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (!g_in.open) return false;
  g_in.keyboardOpen = true;
  // Opening again drops an earlier acquisition, so the keyboard reads nothing until
  // AcquireKeyboard succeeds.
  g_in.keyboardAcquired = false;
  return true;
}

bool OpenMouse(bool exclusive) {
  bool was;
  {
    std::lock_guard<std::mutex> lock(g_in.mutex);
    if (!g_in.open || !MainWindowExists()) return false;
    // The pointer mode in force before this call. Opening again with the same mode then makes no
    // SDL call, while a change from exclusive to shared gives the pointer back.
    was = g_in.mouseOpen && g_in.exclusive;
    g_in.mouseOpen = true;
    g_in.mouseAcquired = false;
    g_in.exclusive = exclusive;
  }
  if (exclusive != was) SetExclusive(exclusive);
  return true;
}

bool AcquireKeyboard() {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (!g_in.keyboardOpen || !g_in.active) return false;
  g_in.keyboardAcquired = true;
  return true;
}

bool AcquireMouse() {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (!g_in.mouseOpen || !g_in.active) return false;
  // ApplyPointer also counts while the mouse is not acquired, and that motion would come out as a
  // jump at the first read. A repeated acquire leaves the sums alone, so motion not yet read is
  // kept.
  if (!g_in.mouseAcquired) g_in.dx = g_in.dy = 0;
  g_in.mouseAcquired = true;
  return true;
}

bool ReadKeyboard(uint8_t state[256]) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (!g_in.keyboardOpen || !g_in.keyboardAcquired) return false;
  std::memcpy(state, g_in.keys, 256);
  return true;
}

// Motion is handed out once: after steps of 3 and 4 one read gives 7 and the next 0, so two
// readers would split it between them. The buttons show their present state and are not reset.
bool ReadMouse(MouseReading* out) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (!g_in.mouseOpen || !g_in.mouseAcquired || !out) return false;
  out->dx = g_in.dx;
  out->dy = g_in.dy;
  out->buttons[0] = g_in.buttons[0];
  out->buttons[1] = g_in.buttons[1];
  g_in.dx = g_in.dy = 0;
  return true;
}

// Needs no open or acquired mouse, and either pointer may be null.
void PointerPos(int32_t* x, int32_t* y) {
  std::lock_guard<std::mutex> lock(g_in.mutex);
  if (x) *x = g_in.x;
  if (y) *y = g_in.y;
}

uint8_t KeyCodeFromName(std::string_view name) {
  // SDL wants a terminated string, which a string_view does not promise.
  std::string s(name);
  SDL_Scancode sc = SDL_GetScancodeFromName(s.c_str());
  return sc == SDL_SCANCODE_UNKNOWN ? 0 : CodeOf(sc);
}

void FeedKey(uint8_t code, bool down) { ApplyKey(code, down); }

void FeedPointer(int32_t x, int32_t y) {
  int32_t ox, oy;
  // ApplyPointer takes the step as well as the place, so the old position is read first: from (10,
  // 20) to (15, 18) the motion is (5, -2).
  PointerPos(&ox, &oy);
  ApplyPointer(x, y, x - ox, y - oy);
}

void FeedButton(int button, bool down) { ApplyButton(button, down); }

void FeedFocus(bool active) { ApplyFocus(active); }

void TraceMessage(uint32_t target, uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3) {
  static std::mutex mutex;
  static std::unique_ptr<std::FILE, FileCloser> file;
  static bool opened = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (!opened) {
    // Records the attempt, not its success: when the variable is unset or fopen fails, later calls
    // find no file and return without trying again.
    opened = true;
    std::string path = GetEnv("GAME_TRACE");
    if (!path.empty()) file.reset(std::fopen(path.c_str(), "wb"));
  }
  if (!file) return;
  std::fprintf(file.get(), "%u %u %u %u %u %u\n", FrameCount(), target, code, p1, p2, p3);
  // Flushed at each line so that the trace reaches up to the last message even if the program ends
  // abnormally.
  std::fflush(file.get());
}

namespace {

// Keeps the keyboard, pointer and focus state from one host event; others are ignored.
void HandleInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The host's key repeat arrives as further SDL_KEYDOWN events, which just write 0x80 again.
      ApplyKey(CodeOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      ApplyPointer(e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The middle and extra buttons match neither test and change nothing.
      if (e.button.button == SDL_BUTTON_LEFT) ApplyButton(0, e.type == SDL_MOUSEBUTTONDOWN);
      if (e.button.button == SDL_BUTTON_RIGHT) ApplyButton(1, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplyFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplyFocus(false);
      break;
    default:
      break;
  }
}

// events is sorted by frame, so next only moves forward and what lies before it has been played. x
// and y can run ahead of g_in, which changes only when the pump hands a pushed move back.
struct Player {
  bool loaded = false;
  std::vector<inputfile::Event> events;
  size_t next = 0;       // the next event to play
  int32_t x = 0, y = 0;  // where the queued moves leave the pointer
};
Player g_player;

void Load() {
  // Set before anything can fail, so a missing variable or an unreadable file is not tried again
  // at each pump.
  g_player.loaded = true;
  std::string path = GetEnv("GAME_INPUT");
  if (path.empty()) return;
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "GAME_INPUT: cannot read %s\n", path.c_str());
    return;
  }
  std::ostringstream text;
  text << f.rdbuf();
  std::string errors;
  g_player.events = inputfile::Parse(text.str(), &errors);
  // A code can be within 1 to 255 and still belong to no key in the table, as 255 does. PushKey
  // could only send SDL_SCANCODE_UNKNOWN for it, so the event is dropped. The events carry no line
  // number, hence the frame in the message.
  std::erase_if(g_player.events, [&](const inputfile::Event& e) {
    bool key = e.kind == inputfile::Kind::KeyDown || e.kind == inputfile::Kind::KeyUp;
    if (!key || ScancodeOf(static_cast<uint8_t>(e.a)) != SDL_SCANCODE_UNKNOWN) return false;
    errors += "frame " + std::to_string(e.frame) + ": no key has code " + std::to_string(e.a) + "\n";
    return true;
  });
  if (!errors.empty()) std::fprintf(stderr, "GAME_INPUT: %s: lines skipped:\n%s", path.c_str(), errors.c_str());
  // The first scripted move measures its motion from where the pointer is at loading.
  PointerPos(&g_player.x, &g_player.y);
}

void PushKey(uint8_t code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // HandleInputEvent turns the scancode back with CodeOf, and the round trip keeps the code: 43
  // becomes SDL_SCANCODE_BACKSLASH and then 43 again.
  e.key.keysym.scancode = ScancodeOf(code);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  // The Alt state the pump reads, as the keys held (this one included) make it.
  uint8_t keys[256];
  {
    std::lock_guard<std::mutex> lock(g_in.mutex);
    std::memcpy(keys, g_in.keys, sizeof(keys));
  }
  keys[code] = down ? 0x80 : 0;
  uint16_t mod = 0;
  if (keys[42]) mod |= KMOD_LSHIFT;
  if (keys[54]) mod |= KMOD_RSHIFT;
  if (keys[29]) mod |= KMOD_LCTRL;
  if (keys[157]) mod |= KMOD_RCTRL;
  if (keys[56]) mod |= KMOD_LALT;
  if (keys[184]) mod |= KMOD_RALT;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// Window id 0: the coordinates are game-screen pixels already, not to be scaled as the
// window's own pointer events are.
void PushMove(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  // The step counts from the last queued move, not from g_in, which has not seen it yet: from (0,
  // 0), moves to (10, 0) and (30, 0) in one frame give 10 and 20, together the 30 travelled.
  e.motion.xrel = x - g_player.x;
  e.motion.yrel = y - g_player.y;
  g_player.x = x;
  g_player.y = y;
  SDL_PushEvent(&e);
}

void PushButton(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // The place of the last queued move, so a click scripted after a move in the same frame lands
  // where that move ends.
  e.button.x = g_player.x;
  e.button.y = g_player.y;
  SDL_PushEvent(&e);
}

// Queues the GAME_INPUT events that are due by the current frame as host events, and asks for
// the snapshots of the frames that have been presented.
void PlayInputFile() {
  if (!g_player.loaded) Load();
  uint32_t frame = FrameCount();
  auto& ev = g_player.events;
  // Frames that passed without a call are caught up: with events at 3, 5 and 6 and FrameCount() at
  // 5, the first two go out now, in order, and the third waits.
  for (; g_player.next < ev.size() && ev[g_player.next].frame <= frame; ++g_player.next) {
    const inputfile::Event& e = ev[g_player.next];
    switch (e.kind) {
      case inputfile::Kind::KeyDown: PushKey(static_cast<uint8_t>(e.a), true); break;
      case inputfile::Kind::KeyUp: PushKey(static_cast<uint8_t>(e.a), false); break;
      case inputfile::Kind::Move: PushMove(e.a, e.b); break;
      case inputfile::Kind::ButtonDown: PushButton(e.a, true); break;
      case inputfile::Kind::ButtonUp: PushButton(e.a, false); break;
      case inputfile::Kind::Snap:
        // Asked for at once rather than queued, and with the event's own frame, which may lie
        // behind the current one.
        SnapFrameIfAsked(e.frame);  // the picture the first e.frame frames left on the screen
        break;
    }
  }
}

}  // namespace
}  // namespace plat
