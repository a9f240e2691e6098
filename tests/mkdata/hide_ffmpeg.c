/* Preloaded into runs of mkdata that test a missing FFmpeg part: with
   MKDATA_HIDE_FFMPEG=encoder FFmpeg seems to lack every encoder, with =muxer every
   muxer; otherwise FFmpeg's own lookups answer. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

struct AVCodec;
struct AVOutputFormat;

static int Hidden(const char *part)
{
    const char *hidden = getenv("MKDATA_HIDE_FFMPEG");
    return hidden && strcmp(hidden, part) == 0;
}

const struct AVCodec *avcodec_find_encoder_by_name(const char *name)
{
    if (Hidden("encoder"))
        return NULL;
    const struct AVCodec *(*lookup)(const char *) = (const struct AVCodec *(*)(const char *))dlsym(RTLD_NEXT, __func__);
    return lookup ? lookup(name) : NULL;
}

const struct AVOutputFormat *av_guess_format(const char *name, const char *file, const char *mime)
{
    if (Hidden("muxer"))
        return NULL;
    const struct AVOutputFormat *(*lookup)(const char *, const char *, const char *) =
        (const struct AVOutputFormat *(*)(const char *, const char *, const char *))dlsym(RTLD_NEXT, __func__);
    return lookup ? lookup(name, file, mime) : NULL;
}
