// The movie reader over FFmpeg's libraries, which are loaded when the first movie opens.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/movie.h"
#include "platform/movie/ffmpeg/ffmpeg-api.h"

namespace plat {
namespace {

using namespace ffmpeg;

// The functions, once a movie opened (nothing below runs before).
const Api& Ff() { return *SharedApi(nullptr); }

// Plays a movie by decoding just as far as the asked time needs. Movie::Open loads the libraries,
// then Init picks at most one picture stream and one sound stream. Advance drives the rest: it
// calls ReadOne, which feeds packets to the decoders and drains them into a queue of timed
// pictures and a queue of samples. DrawFrame, ReadAudio and Ended work from what Advance left, so
// Advance comes first for each new time. A null m_video or m_audio means that the movie plays
// without that stream.
struct FormatDeleter {
  void operator()(AVFormatContext* c) const { Ff().avformat_close_input(&c); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { Ff().avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { Ff().av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { Ff().av_packet_free(&p); }
};
struct SwsDeleter {
  void operator()(SwsContext* c) const { Ff().sws_freeContext(c); }
};
struct SwrDeleter {
  void operator()(SwrContext* c) const { Ff().swr_free(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

// Any failure gives null, and a decoder that was already allocated is freed by its CodecPtr. Init
// then goes on without the stream.
CodecPtr OpenDecoder(AVStream* st) {
  const AVCodec* codec = Ff().avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return nullptr;
  CodecPtr ctx(Ff().avcodec_alloc_context3(codec));
  if (!ctx || Ff().avcodec_parameters_to_context(ctx.get(), st->codecpar) < 0) return nullptr;
  if (Ff().avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
  return ctx;
}

class FfmpegMovie final : public Movie {
 public:
  bool Init(const std::string& path) {
    AVFormatContext* raw = nullptr;
    // On failure FFmpeg frees the context itself, so m_fmt takes it over after success.
    if (Ff().avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
    m_fmt.reset(raw);
    if (Ff().avformat_find_stream_info(raw, nullptr) < 0) return false;
    m_videoIndex = Ff().av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audioIndex = Ff().av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_videoIndex >= 0) {
      AVStream* st = raw->streams[m_videoIndex];
      // Cover art and similar single pictures are not a movie picture.
      if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) m_videoIndex = -1;
      else if (!(m_video = OpenDecoder(st))) m_videoIndex = -1;
      if (m_video && (m_video->width <= 0 || m_video->height <= 0)) {
        m_video.reset();
        m_videoIndex = -1;
      }
      if (m_video) {
        // The last picture stays for one picture's time before the movie counts as ended.
        AVRational rate = Ff().av_guess_frame_rate(raw, st, nullptr);
        // One picture's time in whole milliseconds, at most a second: 25 pictures a second give
        // 40, and 30000/1001 gives 33. With an unknown rate it stays 0 and the last picture gets
        // no extra time.
        if (rate.num > 0 && rate.den > 0) m_frameMs = std::min<int64_t>(1000, Ff().av_rescale(1000, rate.den, rate.num));
      }
    }
    if (m_audioIndex >= 0) {
      // The resampler reads its input format from the opened decoder, so the decoder comes first.
      // If either fails the sound is dropped and the pictures can still play.
      if (!(m_audio = OpenDecoder(raw->streams[m_audioIndex])) || !InitResampler()) {
        m_audio.reset();
        m_audioIndex = -1;
      }
    }
    if (!m_video && !m_audio) return false;
    m_packet.reset(Ff().av_packet_alloc());
    m_scratch.reset(Ff().av_frame_alloc());
    return m_packet && m_scratch;
  }

  bool HasVideo() const override { return m_video != nullptr; }
  bool HasAudio() const override { return m_audio != nullptr; }
  int Width() const override { return m_video ? m_video->width : 0; }
  int Height() const override { return m_video ? m_video->height : 0; }

  // True when another picture became current, so the caller knows to draw again. Pictures taken
  // from the queue are not kept, so a smaller timeMs does not bring an earlier one back.
  bool Advance(uint32_t timeMs) override {
    bool changed = false;
    // Sound is decoded a little ahead of the picture so the mixer never runs dry; the pictures
    // decoded on the way wait in the queue for their time.
    const int64_t audioAhead = int64_t{timeMs} + 500;
    for (;;) {
      // Late calls skip pictures: with pictures at 0, 40 and 80 ms and a time of 90, all three
      // leave the queue and the one at 80 stays current.
      while (!m_queue.empty() && m_queue.front().ms <= timeMs) {
        m_current = std::move(m_queue.front().frame);
        m_currentMs = m_queue.front().ms;
        m_queue.pop_front();
        changed = true;
      }
      // After the loop above, a picture still queued lies in the future, which shows that the
      // current one is the latest due.
      bool videoSatisfied = !m_video || m_videoDone || !m_queue.empty();
      // At 1000 ms, sound must be decoded up to 1500 ms. The queue limit ends the search for sound
      // once 64 pictures wait, so their memory stays bounded.
      bool audioSatisfied = !m_audio || m_audioDone || m_audioDecodedMs >= audioAhead ||
                            m_queue.size() >= kMaxQueued;  // sound stored far behind the pictures
      if (videoSatisfied && audioSatisfied) break;
      if (!ReadOne()) break;
    }
    return changed;
  }

  void DrawFrame(uint16_t* pixels, int pitchBytes, int dstWidth, int dstHeight, bool is565) override {
    if (!m_current || !pixels || dstWidth <= 0 || dstHeight <= 0) return;
    AVPixelFormat dstFmt = is565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE;
    AVFrame* f = m_current.get();
    // Making a scaler is costly, so it is kept between draws and made anew when the target size or
    // either pixel format changes.
    if (!m_sws || m_swsW != dstWidth || m_swsH != dstHeight || m_swsFmt != dstFmt || m_swsSrcFmt != f->format) {
      m_sws.reset(Ff().sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), dstWidth, dstHeight, dstFmt,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr));
      m_swsW = dstWidth;
      m_swsH = dstHeight;
      m_swsFmt = dstFmt;
      m_swsSrcFmt = f->format;
    }
    if (!m_sws) return;
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
    int dstStride[4] = {pitchBytes, 0, 0, 0};
    Ff().sws_scale(m_sws.get(), f->data, f->linesize, 0, f->height, dst, dstStride);
  }

  size_t ReadAudio(int16_t* out, size_t frames) override {
    // Samples lie interleaved, left then right, so two make a frame. With 10 samples stored and 8
    // frames wanted, 5 frames are delivered; the rest of out is left untouched and the count tells
    // the caller.
    size_t n = std::min(frames, m_samples.size() / 2);
    for (size_t i = 0; i < n * 2; ++i) {
      out[i] = m_samples.front();
      m_samples.pop_front();
    }
    return n;
  }

  bool Ended(uint32_t timeMs) const override {
    // Decoding to the end is not enough: the last picture must have been taken from the queue and
    // had its time. A last picture at 2000 ms with 40 ms each ends at 2040.
    bool videoEnded = !m_video || (m_videoDone && m_queue.empty() && timeMs >= m_currentMs + m_frameMs);
    bool audioEnded = !m_audio || (m_audioDone && timeMs >= m_audioDecodedMs);
    return videoEnded && audioEnded;
  }

 private:
  // Whatever the decoder puts out becomes interleaved 16-bit stereo at the mixer's rate, the form
  // m_samples holds.
  bool InitResampler() {
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (Ff().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kMovieAudioRate, &m_audio->ch_layout,
                            m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr) < 0)
      return false;
    // Ownership passes before swr_init, so a failed init still frees the context.
    m_swr.reset(swr);
    return Ff().swr_init(swr) >= 0;
  }

  // Times count from the stream's own start. With a time base of 1/90000 and a start of 9000, a
  // stamp of 99000 becomes 90000 ticks, or 1000 ms. A missing stamp gives 0, which DrainVideo
  // raises to the time of the last queued picture.
  int64_t ToMs(int64_t pts, int streamIndex) const {
    if (pts == AV_NOPTS_VALUE) return 0;
    AVRational tb = m_fmt->streams[streamIndex]->time_base;
    int64_t start = m_fmt->streams[streamIndex]->start_time;
    if (start != AV_NOPTS_VALUE) pts -= start;
    return Ff().av_rescale_q(pts, tb, AVRational{1, 1000});
  }

  // Reads one packet (or drains the decoders at the end); false when nothing more can come.
  bool ReadOne() {
    if (m_eof) return false;
    int r = Ff().av_read_frame(m_fmt.get(), m_packet.get());
    // A read error counts as the end too, so a damaged file plays as far as it could be read.
    if (r < 0) {
      m_eof = true;
      if (m_video) {
        // A null packet makes the decoder give out the pictures it held back for reordering.
        Ff().avcodec_send_packet(m_video.get(), nullptr);
        DrainVideo();
        m_videoDone = true;
      }
      if (m_audio) {
        Ff().avcodec_send_packet(m_audio.get(), nullptr);
        DrainAudio();
        m_audioDone = true;
      }
      // True sends Advance round its loop once more, so pictures that came out of this last drain
      // and are already due get shown.
      return !m_queue.empty();
    }
    if (m_packet->stream_index == m_videoIndex && m_video) {
      // A packet the decoder refuses is skipped and reading goes on. Draining after each accepted
      // packet leaves the decoder ready for the next.
      if (Ff().avcodec_send_packet(m_video.get(), m_packet.get()) >= 0) DrainVideo();
    } else if (m_packet->stream_index == m_audioIndex && m_audio) {
      if (Ff().avcodec_send_packet(m_audio.get(), m_packet.get()) >= 0) DrainAudio();
    }
    // Packets of streams that are not played carry data as well, so the release stands outside the
    // branches.
    Ff().av_packet_unref(m_packet.get());
    return true;
  }

  void DrainVideo() {
    for (;;) {
      // Each picture needs a frame of its own, since it waits in the queue while later ones are
      // decoded.
      FramePtr f(Ff().av_frame_alloc());
      if (!f || Ff().avcodec_receive_frame(m_video.get(), f.get()) < 0) return;
      int64_t ms = std::max<int64_t>(0, ToMs(f->best_effort_timestamp, m_videoIndex));
      // A picture stamped before the last one queued is shown no earlier than that one.
      if (!m_queue.empty()) ms = std::max(ms, m_queue.back().ms);
      m_queue.push_back(Queued{ms, std::move(f)});
    }
  }

  void DrainAudio() {
    while (Ff().avcodec_receive_frame(m_audio.get(), m_scratch.get()) >= 0) {
      // An upper bound that includes samples the resampler still holds from earlier input;
      // swr_convert returns how many frames it really wrote.
      int maxOut = Ff().swr_get_out_samples(m_swr.get(), m_scratch->nb_samples);
      if (maxOut > 0) {
        std::vector<int16_t> buf(static_cast<size_t>(maxOut) * 2);
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(buf.data())};
        int got = Ff().swr_convert(m_swr.get(), outPlanes, maxOut, const_cast<const uint8_t**>(m_scratch->extended_data),
                              m_scratch->nb_samples);
        if (got > 0) {
          m_samples.insert(m_samples.end(), buf.begin(), buf.begin() + got * 2);
          m_audioFrames += got;
          // The time comes from the running total, so rounding does not build up: 33075 frames at
          // 22050 Hz are 1500 ms.
          m_audioDecodedMs = m_audioFrames * 1000 / kMovieAudioRate;
        }
      }
      Ff().av_frame_unref(m_scratch.get());
    }
  }

  std::unique_ptr<AVFormatContext, FormatDeleter> m_fmt;
  CodecPtr m_video, m_audio;
  PacketPtr m_packet;
  struct Queued {
    int64_t ms;
    FramePtr frame;
  };
  static constexpr size_t kMaxQueued = 64;
  FramePtr m_scratch, m_current;
  std::deque<Queued> m_queue;  // decoded pictures not yet due
  SwsPtr m_sws;
  SwrPtr m_swr;
  int m_swsW = 0, m_swsH = 0, m_swsSrcFmt = -1;
  AVPixelFormat m_swsFmt = AV_PIX_FMT_NONE;
  int m_videoIndex = -1, m_audioIndex = -1;
  int64_t m_currentMs = 0, m_frameMs = 0;
  int64_t m_audioFrames = 0, m_audioDecodedMs = 0;
  bool m_eof = false, m_videoDone = false, m_audioDone = false;
  std::deque<int16_t> m_samples;
};

}  // namespace

std::unique_ptr<Movie> Movie::Open(std::string_view gamePath) {
  const auto hostPath = HostPath(gamePath);
  if (!hostPath || hostPath->empty()) return nullptr;
  std::string why;
  // The libraries must be loaded before an FfmpegMovie is used, since its methods and deleters
  // reach FFmpeg through Ff.
  if (!SharedApi(&why)) {
    std::fprintf(stderr, "movie: FFmpeg cannot be loaded (%s); %s does not play\n", why.c_str(), hostPath->c_str());
    return nullptr;
  }
  auto m = std::make_unique<FfmpegMovie>();
  if (!m->Init(*hostPath)) return nullptr;
  return m;
}

}  // namespace plat
