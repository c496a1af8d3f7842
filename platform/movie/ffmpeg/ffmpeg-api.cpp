/*
 * Loads FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * SharedApi does this once for the libraries that BuiltLibraries names, while CanLoad runs the
 * same LoadApi on a table it throws away, just for the verdict.
 */
#include "platform/movie/ffmpeg/ffmpeg-api.h"

#include <mutex>

#include "platform/system/host-library.h"

namespace plat::ffmpeg {

const Libraries& BuiltLibraries() {
  // FFmpeg's sonames carry the major version of each library's interface.
  static const Libraries libs = {
      "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
      "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
      "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
      "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
  };
  return libs;
}

bool LoadApi(const Libraries& libraries, Api& api, std::string* why) {
  struct Loaded {
    void *avutil, *swresample, *swscale, *avcodec, *avformat;
  } lib{};
  std::string reason;
  // In the order they depend on each other.
  for (auto [slot, soname] : {std::pair{&lib.avutil, &libraries.avutil}, {&lib.swresample, &libraries.swresample},
                              {&lib.swscale, &libraries.swscale}, {&lib.avcodec, &libraries.avcodec},
                              {&lib.avformat, &libraries.avformat}}) {
    *slot = host::LoadLibrary(soname->c_str(), &reason);
    if (!*slot) {
      if (why) *why = reason;
      return false;
    }
  }
// Expands to one lookup for each entry of the function list: #fn gives the symbol's name and
// api.fn the slot to fill. The first function not found ends LoadApi.
#define PLAT_FFMPEG_RESOLVE(library, fn)                               \
  if (!host::FindFunction(lib.library, #fn, api.fn, &reason)) {        \
    if (why) *why = libraries.library + ": " + reason;                 \
    return false;                                                      \
  }
  PLAT_FFMPEG_FUNCTIONS(PLAT_FFMPEG_RESOLVE)
#undef PLAT_FFMPEG_RESOLVE
  return true;
}

bool CanLoad(const Libraries& libraries, std::string* why) {
  Api api;
  return LoadApi(libraries, api, why);
}

const Api* SharedApi(std::string* why) {
  static std::once_flag once;
  static Api api;
  static bool loaded = false;
  static std::string reason;
  // Threads that come during the first call wait here until it has finished, so loaded, api and
  // reason are complete when read below and do not change afterwards.
  std::call_once(once, [] {
    loaded = LoadApi(BuiltLibraries(), api, &reason);
    if (loaded) api.av_log_set_level(AV_LOG_ERROR);
  });
  if (!loaded && why) *why = reason;
  return loaded ? &api : nullptr;
}

}  // namespace plat::ffmpeg
