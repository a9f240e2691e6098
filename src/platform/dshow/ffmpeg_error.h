#pragma once

#include <string>

namespace platform {

// FFmpeg's own words for one of its error codes.
std::string FfmpegErrorText(int error);

}  // namespace platform
