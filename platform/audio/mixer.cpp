/*
 * Plays PCM buffers into one 16-bit stereo stream. A sound id names a Voice, which has its own
 * position, gains and notification points but may share its Samples with duplicates. Control calls
 * look the voice up and change it under m_mutex; Render takes the same lock, lets Mix add each
 * playing voice into a float accumulator, then rounds and clips the sums. Sample data is edited
 * through Lock and Unlock on a staging copy, so a refill in progress is not heard until it is
 * committed.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/bytes.h"

namespace plat::audio {
namespace {

constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFFu;

// Numbers are unique across every mixer the process makes, so a number kept from a closed
// mixer never names a buffer of a later one.
std::atomic<SoundId> g_nextId{1};
SoundId NextId() { return g_nextId.fetch_add(1); }

bool Playable(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate >= 1 && f.rate <= 192000;
}

}  // namespace

// Kept apart from the voices so that duplicates use one copy; the memory goes when the last voice
// holding it does.
struct Mixer::Samples {
  PcmFormat format;
  uint32_t blockAlign = 0;
  uint32_t frames = 0;
  std::vector<uint8_t> bytes;

  // f must be below frames. Both widths land on the 16-bit scale: an 8-bit sample is unsigned
  // around 128, so 255 gives 127 * 256 = 32512 and 0 gives -32768. Mono feeds both sides.
  void Fetch(uint32_t f, float& l, float& r) const {
    const uint8_t* p = bytes.data() + size_t{f} * blockAlign;
    if (format.bits == 8) {
      l = static_cast<float>((p[0] - 128) * 256);
      r = format.channels == 2 ? static_cast<float>((p[1] - 128) * 256) : l;
    } else {
      l = static_cast<float>(static_cast<int16_t>(Le16(p)));
      r = format.channels == 2 ? static_cast<float>(static_cast<int16_t>(Le16(p + 2))) : l;
    }
  }
};

struct Mixer::Voice {
  struct Point {
    uint32_t frame;
    EventHandle event;
  };

  SoundId id = 0;
  std::shared_ptr<Samples> samples;
  uint64_t pos = 0;   // frames, 32.32 fixed point
  uint64_t step = 0;  // source frames per output frame, 32.32
  bool playing = false;
  bool looping = false;
  int32_t volume = 0;
  int32_t pan = 0;
  float gainL = 1.0f, gainR = 1.0f;
  SoundId notifyId = 0;
  std::vector<Point> points;  // ascending frames
  bool locked = false;
  uint32_t lockOffset = 0;
  std::vector<uint8_t> staging;

  // Pan only attenuates the side it moves away from. With volume -600 and pan 2000, the right gain
  // is about 0.501 and the left a tenth of that, about 0.05. Cached here so that Mix needs no pow
  // per frame.
  void UpdateGains() {
    float g = GainOf(volume);
    gainL = g * (pan > 0 ? GainOf(-pan) : 1.0f);
    gainR = g * (pan < 0 ? GainOf(pan) : 1.0f);
  }

  // Signals the points whose frames lie in [from, to), lowest first.
  void Reach(uint64_t from, uint64_t to) const {
    for (const Point& p : points)
      if (p.frame >= from && p.frame < to) SetEvent(p.event);
  }
};

Mixer::Mixer(uint32_t outputRate) : m_outputRate(outputRate ? outputRate : kAudioRate) {}
Mixer::~Mixer() = default;

float Mixer::GainOf(int32_t v) {
  if (v <= -10000) return 0.0f;
  if (v >= 0) return 1.0f;
  return std::pow(10.0f, static_cast<float>(v) / 2000.0f);
}

Mixer::Voice* Mixer::Find(SoundId id) {
  if (id == 0) return nullptr;
  auto it = m_voices.find(id);
  return it == m_voices.end() ? nullptr : it->second.get();
}

SoundId Mixer::Create(const PcmFormat& format, uint32_t bytes) {
  if (!Playable(format)) return 0;
  const uint32_t align = format.channels * (format.bits / 8u);
  if (bytes < 4 || bytes < align || bytes > kMaxBufferBytes) return 0;
  auto s = std::make_shared<Samples>();
  s->format = format;
  s->blockAlign = align;
  // A trailing partial frame is stored but never played: 10 bytes of 16-bit stereo make 2 frames.
  // The size checks above ensure at least one frame, which Mix relies on.
  s->frames = bytes / align;
  // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
  s->bytes.assign(bytes, format.bits == 8 ? 0x80 : 0x00);
  auto v = std::make_unique<Voice>();
  v->id = NextId();
  v->samples = std::move(s);
  // Resampling ratio: 11025 Hz into 22050 Hz gives 0.5, stored as 0x80000000; 44100 Hz gives 2.0.
  // The shift is done in 64 bits, as the rate would not fit otherwise.
  v->step = (uint64_t{format.rate} << 32) / m_outputRate;
  SoundId id = v->id;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_voices.emplace(id, std::move(v));
  return id;
}

SoundId Mixer::Duplicate(SoundId source) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* src = Find(source);
  if (!src) return 0;
  auto v = std::make_unique<Voice>();
  v->id = NextId();
  // Shared, not copied: an Unlock through either id changes what both play.
  v->samples = src->samples;
  v->step = src->step;
  SoundId id = v->id;
  m_voices.emplace(id, std::move(v));
  return id;
}

bool Mixer::Release(SoundId buffer) {
  std::unique_ptr<Voice> gone;  // freed outside the lock
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_voices.find(buffer);
  if (buffer == 0 || it == m_voices.end()) return false;
  gone = std::move(it->second);
  m_voices.erase(it);
  return true;
}

// Hands out a copy of the range, cut at the buffer's end with no wrap: 100 bytes asked at offset
// 950 of 1000 yields 50. The pointer holds until Unlock or Release, and a second Lock before
// Unlock fails.
uint8_t* Mixer::Lock(SoundId buffer, uint32_t offset, uint32_t bytes, uint32_t* locked) {
  if (locked) *locked = 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v || v->locked || bytes == 0) return nullptr;
  const std::vector<uint8_t>& data = v->samples->bytes;
  if (offset >= data.size()) return nullptr;
  uint32_t n = std::min<uint32_t>(bytes, static_cast<uint32_t>(data.size()) - offset);
  v->staging.assign(data.begin() + offset, data.begin() + offset + n);
  v->locked = true;
  v->lockOffset = offset;
  if (locked) *locked = n;
  return v->staging.data();
}

// data must be the pointer Lock returned; it serves only as a check. The first bytes of staging
// are committed, at most the locked length, and a smaller count drops the rest.
bool Mixer::Unlock(SoundId buffer, const uint8_t* data, uint32_t bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v || !v->locked || data != v->staging.data()) return false;
  size_t n = std::min<size_t>(bytes, v->staging.size());
  std::memcpy(v->samples->bytes.data() + v->lockOffset, v->staging.data(), n);
  v->locked = false;
  v->staging.clear();  // keeps its capacity for the next refill
  return true;
}

bool Mixer::Play(SoundId buffer, bool loop) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->playing = true;
  v->looping = loop;
  return true;
}

bool Mixer::Stop(SoundId buffer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->playing = false;
  return true;
}

bool Mixer::SetPosition(SoundId buffer, uint32_t offset) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v || offset >= v->samples->bytes.size()) return false;
  // Rounds down to a whole frame and clears the fraction: byte 7 with 4-byte frames becomes frame
  // 1.
  v->pos = uint64_t{offset / v->samples->blockAlign} << 32;
  return true;
}

bool Mixer::GetPosition(SoundId buffer, uint32_t* offset) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v || !offset) return false;
  *offset = static_cast<uint32_t>(v->pos >> 32) * v->samples->blockAlign;
  return true;
}

bool Mixer::SetVolume(SoundId buffer, int32_t hundredthsDb) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->volume = std::clamp(hundredthsDb, -10000, 0);
  v->UpdateGains();
  return true;
}

bool Mixer::SetPan(SoundId buffer, int32_t pan) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->pan = std::clamp(pan, -10000, 10000);
  v->UpdateGains();
  return true;
}

uint32_t Mixer::Status(SoundId buffer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  return v && v->playing ? kAudioPlaying : 0;
}

SoundId Mixer::SetNotify(SoundId buffer, const NotifyPoint* points, int count) {
  if (!points || count <= 0 || count > 16) return 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  Voice* v = Find(buffer);
  if (!v) return 0;
  // Built aside, so one bad point returns 0 and leaves the voice's earlier points and id in force.
  std::vector<Voice::Point> set;
  for (int i = 0; i < count; ++i) {
    if (!points[i].event || points[i].offset >= v->samples->bytes.size()) return 0;
    set.push_back({points[i].offset / v->samples->blockAlign, points[i].event});
  }
  std::stable_sort(set.begin(), set.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  v->points = std::move(set);
  v->notifyId = NextId();
  return v->notifyId;
}

bool Mixer::ReleaseNotify(SoundId notify) {
  if (notify == 0) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& [id, v] : m_voices) {
    if (v->notifyId == notify) {
      v->points.clear();
      v->notifyId = 0;
      return true;
    }
  }
  return false;
}

// Expects the lock held, m_accum sized and zeroed, and v.pos below end, which each path here
// restores before it leaves an iteration.
void Mixer::Mix(Voice& v, size_t frames) {
  const Samples& s = *v.samples;
  const uint64_t end = uint64_t{s.frames} << 32;
  float* acc = m_accum.data();
  for (size_t i = 0; i < frames; ++i) {
    const uint32_t f = static_cast<uint32_t>(v.pos >> 32);
    const float t = static_cast<float>(v.pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    // The last frame blends towards the first when looping, so the seam is smooth; otherwise it
    // blends with itself and never reads past the end.
    const uint32_t f2 = f + 1 < s.frames ? f + 1 : (v.looping ? 0 : f);
    float l0, r0, l1, r1;
    s.Fetch(f, l0, r0);
    s.Fetch(f2, l1, r1);
    acc[2 * i] += (l0 + (l1 - l0) * t) * v.gainL;
    acc[2 * i + 1] += (r0 + (r1 - r0) * t) * v.gainR;

    uint64_t next = v.pos + v.step;
    // A point fires once the position moves past its frame. At step 0.5 the first output frame
    // covers [0, 0) and signals nothing; the second covers [0, 1) and signals frame 0. The cap
    // leaves frames beyond the end to the wrap below.
    if (!v.points.empty()) v.Reach(f, std::min<uint64_t>(next >> 32, s.frames));
    if (next >= end) {
      if (!v.looping) {
        v.playing = false;
        // Rewound, so the next Play starts from the beginning; Stop, by contrast, keeps the
        // position.
        v.pos = 0;
        return;
      }
      next -= end;
      while (next >= end) {  // a buffer shorter than one step
        v.Reach(0, s.frames);
        next -= end;
      }
      // Signals what the wrap skipped over: in 100 frames, a next of 101.5 becomes 1.5 and reaches
      // frame 0.
      if (!v.points.empty()) v.Reach(0, next >> 32);
    }
    v.pos = next;
  }
}

void Mixer::Render(int16_t* out, size_t frames) {
  if (!out || frames == 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Grows to the largest request and is then reused, so steady rendering allocates nothing here.
  if (m_accum.size() < 2 * frames) m_accum.resize(2 * frames);
  std::fill(m_accum.begin(), m_accum.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
  for (auto& [id, v] : m_voices)
    if (v->playing) Mix(*v, frames);
  for (size_t i = 0; i < 2 * frames; ++i) {
    float x = std::nearbyint(m_accum[i]);
    // Clipped only after all voices are summed, so loud voices of opposite sign can cancel first.
    int s = x > 32767.0f ? 32767 : (x < -32768.0f ? -32768 : static_cast<int>(x));
    out[i] = static_cast<int16_t>(s);
  }
}

}  // namespace plat::audio
