// The exported MP3 interface over the front end, the Layer III decoder and the synthesis.
#include "velmora/mp3.h"

#include <memory>
#include <new>

#include "platform/system.h"
#include "velmora/mp3_layer3.h"
#include "velmora/mp3_stream.h"
#include "velmora/mp3_synth.h"

namespace {

// Everything of the open stream; one per library.
struct TMp3Front {
  // The declaration order matters on destruction, which runs in reverse: layer3 goes first, since
  // it holds references to the stream, header and output and plain pointers to both synths.
  std::unique_ptr<TMp3BitStream> stream;
  std::unique_ptr<TMp3Header> header;
  std::unique_ptr<TMp3Synth> left, right;
  std::unique_ptr<TMp3Output> output;
  std::unique_ptr<TMp3Layer3> layer3;
  int layer = 0;
  int mode = 0;
  int choice = 0;
  // Handed to both synths in Open, so a change takes effect with the next open.
  float scale = 32768.0f;
  bool seekRequest = false;
  int seekTarget = 0;
  bool ended = false;
  // Stays 0 until Mp3SetBufferSize accepts a size, and Mp3LoadBuffer returns -1 as long as it is
  // 0.
  int framesPerLoad = 0;
  bool haveFrame = false;  // the frame buffer holds a frame not decoded yet

  bool Open(const char* path, TMp3Format* format);
  // Drops the decoder before the objects it points into. With output gone, later loads stop at
  // their first check and return -1, while g_state stays 1 until MP3Close or the next MP3Open.
  void FreeDecoder() {
    layer3.reset();
    output.reset();
    left.reset();
    right.reset();
  }
};

int g_state = 0;
std::unique_ptr<TMp3Front> g_front;

// A false return may leave members half built; MP3Open then destroys the whole front.
bool TMp3Front::Open(const char* path, TMp3Format* format) {
  if (!path || !format) return false;
  seekRequest = false;
  seekTarget = 0;
  ended = false;
  stream.reset();
  stream = std::make_unique<TMp3BitStream>(path);
  header = std::make_unique<TMp3Header>();
  if (!header->Read(*stream)) {
    plat::MessageBox("No header found!", "File format error", plat::kMbIconError);
    return false;
  }
  // The first frame has already been read to learn the format, so the first load decodes it before
  // reading another one.
  haveFrame = true;
  layer = header->layer;
  mode = header->mode;
  choice = mode == 3 ? 1 : 0;
  left = std::make_unique<TMp3Synth>(0, scale);
  // Single-channel files get no right synth, so uses of right have to test for null.
  if (mode != 3 && choice == 0) right = std::make_unique<TMp3Synth>(1, scale);
  if (layer != 3) {
    left.reset();
    right.reset();
    return false;
  }
  const int c = mode == 3 ? 1 : 2;
  output = std::make_unique<TMp3Output>(c, header->SamplesPerFrame());
  layer3 = std::make_unique<TMp3Layer3>(*stream, *header, left.get(), right.get(), *output, choice);
  left->Reset();
  if (right) right->Reset();
  layer3->Reset();

  const uint32_t rate = static_cast<uint32_t>(header->SampleRate());
  format->formatTag = 1;
  format->channels = static_cast<uint16_t>(c);
  format->samplesPerSec = rate;
  // Stereo at 44100 Hz gives 2 x 44100 x 2 = 176400 bytes a second, a blockAlign of 4 and a
  // twoSecondBytes of 352800.
  format->avgBytesPerSec = static_cast<uint32_t>(c) * rate * 2;
  format->blockAlign = static_cast<uint16_t>(c * 2);
  format->bitsPerSample = 16;
  format->extraSize = 0;
  format->highestFrame = static_cast<uint32_t>(stream->HighestFrame());
  format->twoSecondBytes = static_cast<uint32_t>(c) * rate * 4;
  return true;
}

}  // namespace

int MP3Open(const char* path, TMp3Format* format) {
  try {
    if (g_state) MP3Close();
    g_state = 1;
    g_front.reset(new (std::nothrow) TMp3Front);
    if (!g_front) {
      g_state = 0;
      return 0;
    }
    // A failed open frees what it made, so its file is closed at once.
    if (!g_front->Open(path, format)) {
      g_front.reset();
      g_state = 0;
    }
    return 1;
  } catch (...) {
    g_front.reset();
    g_state = 0;
    return 0;
  }
}

void MP3Close() {
  if (g_state == 1) g_front.reset();
  g_state = 0;
}

int MP3GetState() { return g_state; }

void MP3Rewind() {
  if (!g_state || !g_front) return;
  // The seek is just noted here; Mp3LoadBuffer carries it out before it decodes anything.
  g_front->seekRequest = true;
  g_front->seekTarget = 0;
  if (g_front->output) g_front->output->ResetPosition();
}

int MP3SetPosition(int frame) {
  if (!g_state || !g_front || !g_front->stream) return 0;
  if (frame < 0 || frame > g_front->stream->HighestFrame()) return 0;
  g_front->seekRequest = true;
  g_front->seekTarget = frame;
  return 1;
}

int Mp3SetBufferSize(int bytes) {
  if (!g_state || !g_front || !g_front->output) return 0;
  const int frameBytes = g_front->output->FrameBytes();
  if (bytes < frameBytes) return 0;
  // Half of the 44.1 kHz stereo streaming buffer, 175104 bytes, holds 38 frames of 4608 bytes, and
  // the limit passed on is then 37.
  g_front->framesPerLoad = bytes / frameBytes;
  g_front->output->SetLimit(g_front->framesPerLoad - 1);
  return 1;
}

int Mp3LoadBuffer(void* buffer) {
  try {
    TMp3Front* f = g_front.get();
    if (!buffer || !g_state || !f || !f->output || f->framesPerLoad <= 0) return -1;
    f->output->SetDestination(static_cast<uint8_t*>(buffer));
    // Frames that bring no samples (main data not yet in the reservoir) do not count, so a
    // load that returns 0 has filled the whole buffer.
    int written = 0;
    for (;;) {
      if (f->seekRequest) {
        f->output->Clear();
        // Cleared before the seek is tried, so a failed seek is not repeated by the next load.
        f->seekRequest = false;
        if (!f->header->Seek(*f->stream, f->seekTarget)) {
          f->FreeDecoder();
          return -1;
        }
        f->haveFrame = true;
        // The synth history, the overlaps and the bit reservoir all belong to the old position and
        // would leak into the new one.
        f->left->Reset();
        if (f->right) f->right->Reset();
        f->layer3->Reset();
      }
      if (!f->haveFrame) {
        // The stream ended at the last load's last frame.
        f->ended = true;
        return 1;
      }
      if (f->layer3->DecodeFrame()) ++written;
      // Reads one frame ahead, after the current one is decoded, because the decoder works on the
      // stream's current frame. When the buffer is full, that frame waits in haveFrame for the
      // next load.
      f->haveFrame = f->header->Read(*f->stream) != 0;
      if (f->haveFrame && written < f->framesPerLoad) continue;
      // A buffer filled by the stream's very last frame still returns 0; the next load then finds
      // no frame and returns 1 without writing samples.
      if (written >= f->framesPerLoad) return 0;
      f->ended = true;
      return 1;
    }
  } catch (...) {
    return -1;
  }
}
