// Inside the movie layer only: the functions of FFmpeg's libraries that the movie reader calls,
// resolved when the first movie opens. The program neither links nor loads FFmpeg until then.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

#include "platform/movie/ffmpeg/ffmpeg-libraries.h"

namespace plat::ffmpeg {

// Every function the reader calls, with the library that holds it.
#define PLAT_FFMPEG_FUNCTIONS(X)                                                                   \
  X(avutil, av_log_set_level)                                                                      \
  X(avutil, av_frame_alloc)                                                                        \
  X(avutil, av_frame_free)                                                                         \
  X(avutil, av_frame_unref)                                                                        \
  X(avutil, av_rescale)                                                                            \
  X(avutil, av_rescale_q)                                                                          \
  X(swresample, swr_alloc_set_opts2)                                                               \
  X(swresample, swr_init)                                                                          \
  X(swresample, swr_free)                                                                          \
  X(swresample, swr_get_out_samples)                                                               \
  X(swresample, swr_convert)                                                                       \
  X(swscale, sws_getContext)                                                                       \
  X(swscale, sws_scale)                                                                            \
  X(swscale, sws_freeContext)                                                                      \
  X(avcodec, avcodec_find_decoder)                                                                 \
  X(avcodec, avcodec_alloc_context3)                                                               \
  X(avcodec, avcodec_free_context)                                                                 \
  X(avcodec, avcodec_parameters_to_context)                                                        \
  X(avcodec, avcodec_open2)                                                                        \
  X(avcodec, avcodec_send_packet)                                                                  \
  X(avcodec, avcodec_receive_frame)                                                                \
  X(avcodec, av_packet_alloc)                                                                      \
  X(avcodec, av_packet_free)                                                                       \
  X(avcodec, av_packet_unref)                                                                      \
  X(avformat, avformat_open_input)                                                                 \
  X(avformat, avformat_find_stream_info)                                                           \
  X(avformat, avformat_close_input)                                                                \
  X(avformat, av_find_best_stream)                                                                 \
  X(avformat, av_guess_frame_rate)                                                                 \
  X(avformat, av_read_frame)

struct Api {
#define PLAT_FFMPEG_MEMBER(lib, fn) decltype(&::fn) fn = nullptr;
  PLAT_FFMPEG_FUNCTIONS(PLAT_FFMPEG_MEMBER)
#undef PLAT_FFMPEG_MEMBER
};

// Loads the libraries and resolves every function into api; false when a library or a function
// is missing, *why then saying which (api is left partly filled and must not be used).
bool LoadApi(const Libraries& libraries, Api& api, std::string* why);

// The table of the libraries built with, loaded at the first call; null when they cannot be
// loaded (the reason in *why, the same at every call).
const Api* SharedApi(std::string* why);

}  // namespace plat::ffmpeg
