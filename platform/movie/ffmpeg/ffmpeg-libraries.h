// Inside the movie layer only: which FFmpeg libraries the movie reader loads, without FFmpeg's
// own headers.
#pragma once

#include <string>

namespace plat::ffmpeg {

// The sonames of the libraries.
struct Libraries {
  std::string avutil, swresample, swscale, avcodec, avformat;
};
// Those of the versions this program was built with (the sonames carry each library's major
// version).
const Libraries& BuiltLibraries();

// Whether the libraries load and hold every function the reader calls; when not, *why says
// which library or function is missing.
bool CanLoad(const Libraries& libraries, std::string* why);

}  // namespace plat::ffmpeg
