/*
 * Turns an FFmpeg error code into FFmpeg's message, read from a zero-filled buffer.
 */
#include "platform/dshow/ffmpeg_error.h"

extern "C" {
#include <libavutil/error.h>
}

namespace platform {

std::string FfmpegErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace platform
