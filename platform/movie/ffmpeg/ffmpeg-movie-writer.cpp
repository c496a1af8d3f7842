// Movie files made through FFmpeg's own encoders, for the sample data and the tests. Linked to
// FFmpeg as any program is: only the tools and the tests use it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/movie.h"
#include "platform/movie_writer.h"

namespace plat {
namespace {

// Encodes generated pictures and sound into an AVI file. WriteMovie checks the spec, then drives
// one MovieWriter through Open, a Write for each picture in rising order, and Finish. Open makes
// the encoders and their streams before the header goes out. Write converts one RGB picture to YUV
// and encodes it, then encodes the sound up to that picture's end. Pictures and sound share
// Encode, which moves finished packets through a single reused packet into the muxer.
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
  void operator()(SwsContext* c) const { sws_freeContext(c); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;

// The byte stream in pb is opened on its own by avio_open, and avformat_free_context does not
// close it, so it is closed first. It is still null when Open fails before reaching the file.
struct OutputDeleter {
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

class MovieWriter {
 public:
  bool Open(const std::string& path, const MovieSpec& spec) {
    m_spec = spec;
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "avi", path.c_str()) < 0 || !raw) return false;
    m_fmt.reset(raw);
    // The header describes the streams, so both must exist, with their codec parameters filled in,
    // before avformat_write_header runs.
    if (!OpenVideo() || (spec.withSound && !OpenSound())) return false;
    if (avio_open(&raw->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    m_packet.reset(av_packet_alloc());
    return m_packet && avformat_write_header(raw, nullptr) >= 0;
  }

  // Picture index, then the sound that plays while it shows.
  bool Write(int index, const MoviePictureFn& picture, const MovieSoundFn& sound) {
    const MovieSpec& s = m_spec;
    // The buffer is not cleared between pictures: a function that draws a part of it keeps the
    // rest of the previous picture. With no function at all it stays at its initial zeros, which
    // is black.
    if (picture) picture(index, m_rgb.data());
    // The encoder may still hold a reference to the buffer of the picture sent before. This call
    // then gives the frame a new buffer, so the scaler does not draw over a picture in use.
    if (av_frame_make_writable(m_picture.get()) < 0) return false;
    const uint8_t* src[1] = {m_rgb.data()};
    int srcStride[1] = {s.width * 3};
    sws_scale(m_sws.get(), src, srcStride, 0, s.height, m_picture->data, m_picture->linesize);
    m_picture->pts = index;
    if (!Encode(m_video.get(), m_videoStream, m_picture.get())) return false;
    if (!m_audio) return true;
    // The end is computed from the start of the movie, so fractions do not add up. At 22050 Hz and
    // 12 pictures a second, picture 0 ends at sample 1837 (1837.5 cut off) and picture 1 at 3675,
    // so the second picture gets 1838 samples.
    const int64_t end = int64_t{index + 1} * kMovieAudioRate / s.fps;
    while (m_samplesDone < end) {
      // Sound goes out in blocks of at most 1024 samples: 1837 samples become blocks of 1024 and
      // 813.
      int n = static_cast<int>(std::min<int64_t>(end - m_samplesDone, 1024));
      FramePtr f(av_frame_alloc());
      if (!f) return false;
      f->format = AV_SAMPLE_FMT_S16;
      f->sample_rate = kMovieAudioRate;
      f->nb_samples = n;
      if (av_channel_layout_copy(&f->ch_layout, &m_audio->ch_layout) < 0 || av_frame_get_buffer(f.get(), 0) < 0)
        return false;
      int16_t* out = reinterpret_cast<int16_t*>(f->data[0]);
      // Silence stands wherever the sound function is null or leaves samples unwritten.
      std::fill(out, out + n, int16_t{0});
      if (sound) sound(m_samplesDone, out, n);
      f->pts = m_samplesDone;
      m_samplesDone += n;
      if (!Encode(m_audio.get(), m_audioStream, f.get())) return false;
    }
    return true;
  }

  // A null frame tells an encoder that no more input comes and brings out the packets it held
  // back. These must be written before the trailer, which completes the file. Call it once, after
  // the last Write.
  bool Finish() {
    if (!Encode(m_video.get(), m_videoStream, nullptr)) return false;
    if (m_audio && !Encode(m_audio.get(), m_audioStream, nullptr)) return false;
    return av_write_trailer(m_fmt.get()) >= 0;
  }

 private:
  bool OpenVideo() {
    const MovieSpec& s = m_spec;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return false;
    m_video.reset(avcodec_alloc_context3(codec));
    if (!m_video) return false;
    AVCodecContext* c = m_video.get();
    c->width = s.width;
    c->height = s.height;
    c->time_base = AVRational{1, s.fps};
    c->framerate = AVRational{s.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // The distance between key pictures is at most one second's worth of pictures.
    c->gop_size = s.fps;
    // A fixed small quantiser: the pictures are flat colours that tests compare.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    // The quality is given in lambda units, so the factor turns a quantiser of 2 into that scale.
    c->global_quality = FF_QP2LAMBDA * 2;
    if (avcodec_open2(c, codec, nullptr) < 0) return false;
    m_videoStream = avformat_new_stream(m_fmt.get(), nullptr);
    if (!m_videoStream || avcodec_parameters_from_context(m_videoStream->codecpar, c) < 0) return false;
    // This is a wish: writing the header may choose another time base for the stream, which is why
    // Encode rescales each packet.
    m_videoStream->time_base = c->time_base;
    m_picture.reset(av_frame_alloc());
    if (!m_picture) return false;
    m_picture->format = c->pix_fmt;
    m_picture->width = s.width;
    m_picture->height = s.height;
    if (av_frame_get_buffer(m_picture.get(), 0) < 0) return false;
    m_sws.reset(sws_getContext(s.width, s.height, AV_PIX_FMT_RGB24, s.width, s.height, AV_PIX_FMT_YUV420P,
                               SWS_BILINEAR, nullptr, nullptr, nullptr));
    m_rgb.assign(size_t(s.width) * s.height * 3, 0);
    return m_sws != nullptr;
  }

  bool OpenSound() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec) return false;
    m_audio.reset(avcodec_alloc_context3(codec));
    if (!m_audio) return false;
    AVCodecContext* c = m_audio.get();
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = kMovieAudioRate;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (av_channel_layout_copy(&c->ch_layout, &mono) < 0) return false;
    // One tick is one sample, so a block's first sample number serves directly as its timestamp.
    c->time_base = AVRational{1, kMovieAudioRate};
    if (avcodec_open2(c, codec, nullptr) < 0) return false;
    m_audioStream = avformat_new_stream(m_fmt.get(), nullptr);
    if (!m_audioStream || avcodec_parameters_from_context(m_audioStream->codecpar, c) < 0) return false;
    m_audioStream->time_base = c->time_base;
    return true;
  }

  // Sends a frame (null: the end) and writes every packet that comes out.
  bool Encode(AVCodecContext* c, AVStream* st, AVFrame* frame) {
    if (avcodec_send_frame(c, frame) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(c, m_packet.get());
      // EAGAIN means the encoder wants more input and EOF that it has been emptied; both are the
      // normal way out.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(m_packet.get(), c->time_base, st->time_base);
      m_packet->stream_index = st->index;
      // The muxer takes over the packet's data and leaves the packet blank, ready for the next
      // receive without an unref.
      if (av_interleaved_write_frame(m_fmt.get(), m_packet.get()) < 0) return false;
    }
  }

  MovieSpec m_spec;
  std::unique_ptr<AVFormatContext, OutputDeleter> m_fmt;
  CodecPtr m_video, m_audio;
  AVStream* m_videoStream = nullptr;  // owned by m_fmt
  AVStream* m_audioStream = nullptr;
  FramePtr m_picture;
  PacketPtr m_packet;
  SwsPtr m_sws;
  std::vector<uint8_t> m_rgb;
  int64_t m_samplesDone = 0;
};

}  // namespace

bool WriteMovie(const std::string& hostPath, const MovieSpec& spec, const MoviePictureFn& picture,
                const MovieSoundFn& sound) {
  // Sizes are even because YUV 4:2:0 keeps one colour sample for each 2 x 2 block of pixels. The
  // upper limit bounds the RGB buffer at 4096 * 4096 * 3 = 50331648 bytes.
  if (spec.width < 16 || spec.width > 4096 || spec.height < 16 || spec.height > 4096 || spec.width % 2 ||
      spec.height % 2 || spec.fps < 1 || spec.fps > 60 || spec.frameCount < 1)
    return false;
  av_log_set_level(AV_LOG_ERROR);
  bool ok = false;
  {
    // The inner block destroys the writer, and so closes the file, before the removal below can
    // run.
    MovieWriter w;
    ok = w.Open(hostPath, spec);
    for (int i = 0; ok && i < spec.frameCount; ++i) ok = w.Write(i, picture, sound);
    ok = ok && w.Finish();
  }
  if (!ok) std::remove(hostPath.c_str());  // no half-written file is left to be played
  return ok;
}

}  // namespace plat
