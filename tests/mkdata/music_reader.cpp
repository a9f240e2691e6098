/*
 * Opens a music file with FFmpeg and records the container, codec, rate, channel count, bit rate
 * and duration of its best audio stream. It then decodes that stream into a single mono float
 * track. One holder owns the FFmpeg objects and frees them together whenever ReadMusic returns.
 * The decode loop drains frames first and feeds a packet only when the decoder asks for more; at
 * end of input it flushes with a null packet and stops on end-of-file. A failure returns whatever
 * was filled so far, with error set.
 */
#include "mkdata/music_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// FFmpeg's objects for one file, freed together.
struct t_decoding {
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    // The packet and frame are allocated as the holder is built, so ReadMusic checks them for null
    // before anything else.
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();

    ~t_decoding()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// The frame's samples, channels averaged, appended to `mono`; false for a sample format
// the checks do not expect.
bool AppendMono(const AVFrame *frame, std::vector<float> &mono)
{
    int channels = frame->ch_layout.nb_channels;
    // Only 32-bit float samples are accepted, planar or interleaved.
    if (channels <= 0 || (frame->format != AV_SAMPLE_FMT_FLTP && frame->format != AV_SAMPLE_FMT_FLT))
        return false;
    bool planar = frame->format == AV_SAMPLE_FMT_FLTP;
    for (int i = 0; i < frame->nb_samples; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += planar ? reinterpret_cast<const float *>(frame->extended_data[c])[i]
                          : reinterpret_cast<const float *>(frame->data[0])[i * channels + c];
        mono.push_back(sum / static_cast<float>(channels));
    }
    return true;
}

}  // namespace

t_music_file ReadMusic(const std::string &hostPath)
{
    t_music_file music;
    t_decoding d;
    if (!d.packet || !d.frame)
        return music.error = "out of memory", music;
    if (avformat_open_input(&d.format, hostPath.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(d.format, nullptr) < 0)
        return music.error = "FFmpeg cannot open it", music;
    int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        return music.error = "no audio stream", music;
    const AVCodecParameters *parameters = d.format->streams[stream]->codecpar;
    music.container = d.format->iformat->name;
    music.codec = avcodec_get_name(parameters->codec_id);
    music.rate = parameters->sample_rate;
    music.channels = parameters->ch_layout.nb_channels;
    music.bitRate = parameters->bit_rate;
    // The duration is in AV_TIME_BASE units, so 80,000,000 gives 80 seconds; an unknown duration
    // records 0.
    music.seconds = d.format->duration == AV_NOPTS_VALUE ? 0 : static_cast<double>(d.format->duration) / AV_TIME_BASE;

    const AVCodec *decoder = avcodec_find_decoder(parameters->codec_id);
    d.codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!d.codec || avcodec_parameters_to_context(d.codec, parameters) < 0 || avcodec_open2(d.codec, decoder, nullptr) < 0)
        return music.error = "no decoder for " + music.codec, music;
    bool input = true;
    while (true) {
        int result = avcodec_receive_frame(d.codec, d.frame);
        if (result == 0) {
            if (!AppendMono(d.frame, music.mono))
                return music.error = "an unexpected sample format", music;
            continue;
        }
        if (result == AVERROR_EOF)
            break;
        if (result != AVERROR(EAGAIN))
            return music.error = "the audio does not decode", music;
        // Once the flush packet has been sent, a further EAGAIN ends decoding instead of asking
        // for more input.
        if (!input)
            break;
        if (av_read_frame(d.format, d.packet) < 0) {
            input = false;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        // Packets of other streams are dropped without decoding, and each packet is unreferenced
        // before av_read_frame fills it again.
        if (d.packet->stream_index == stream && avcodec_send_packet(d.codec, d.packet) < 0) {
            av_packet_unref(d.packet);
            return music.error = "the audio does not decode", music;
        }
        av_packet_unref(d.packet);
    }
    return music;
}
