/*
 * Encodes interleaved 16-bit samples as WMA version 2 in an ASF container through FFmpeg and
 * writes them to a host file. WriteWmaFile makes a CWmaEncoder and calls Open, then Write. Open
 * finds the encoder and sets up the codec, muxer, stream, packet and one reusable planar-float
 * frame, then opens the file and writes the header. Write fills that frame frame_size samples at a
 * time, encodes it, flushes the encoder and writes the trailer. Every failure comes back as a
 * negative FFmpeg code. The destructor frees whatever was allocated, and the file is removed only
 * when Open got as far as opening it.
 */
#include "platform/dshow/wma_writer.h"

#include "platform/dshow/ffmpeg_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cstdio>

namespace platform {

namespace {

// Target bit rate in bits per second, handed to the encoder.
constexpr int64_t kBitRate = 128000;

// The encoder, the muxer and their buffers for one file.
class CWmaEncoder {
public:
    // Each free call here accepts null, so a partly finished Open is torn down the same way. The
    // file is closed before the muxer is freed, since avformat_free_context does not close pb.
    ~CWmaEncoder()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        if (m_muxer && m_muxer->pb)
            avio_closep(&m_muxer->pb);
        avformat_free_context(m_muxer);
    }

    int Open(const std::string &hostPath, int channels, int rate)
    {
        const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (!codec)
            return AVERROR_ENCODER_NOT_FOUND;
        // No file name is given here: the "asf" short name alone picks the muxer, and the file is
        // opened separately below.
        int error = avformat_alloc_output_context2(&m_muxer, nullptr, "asf", nullptr);
        if (error < 0)
            return error;
        m_codec = avcodec_alloc_context3(codec);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        AVStream *stream = avformat_new_stream(m_muxer, nullptr);
        // One check covers all four allocations; whatever was made before a failure is freed by
        // the destructor.
        if (!m_codec || !m_packet || !m_frame || !stream)
            return AVERROR(ENOMEM);
        m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_codec->sample_rate = rate;
        m_codec->bit_rate = kBitRate;
        // One tick per sample, so a frame's pts is the index of its first sample.
        m_codec->time_base = AVRational{1, rate};
        av_channel_layout_default(&m_codec->ch_layout, channels);
        if (m_muxer->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((error = avcodec_open2(m_codec, codec, nullptr)) < 0 ||
            (error = avcodec_parameters_from_context(stream->codecpar, m_codec)) < 0)
            return error;
        stream->time_base = AVRational{1, rate};
        m_stream = stream;
        m_frame->format = m_codec->sample_fmt;
        m_frame->sample_rate = rate;
        // The encoder's fixed frame size; av_frame_get_buffer then allocates planes of that many
        // samples per channel.
        m_frame->nb_samples = m_codec->frame_size;
        if ((error = av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout)) < 0 ||
            (error = av_frame_get_buffer(m_frame, 0)) < 0)
            return error;
        // The file: prefix keeps avio_open from reading a colon in the host path as the name of
        // another protocol.
        std::string url = "file:" + hostPath;
        if ((error = avio_open(&m_muxer->pb, url.c_str(), AVIO_FLAG_WRITE)) < 0)
            return error;
        // This is set before the header is written, so a failed header still leads WriteWmaFile to
        // delete the file.
        m_fileMade = true;
        return avformat_write_header(m_muxer, nullptr);
    }

    // Every sample, the last frame padded with silence, then the trailer.
    bool FileMade() const { return m_fileMade; }

    // Samples are scaled by 1/32768, so -32768 becomes -1.0. Example: with a frame_size of 2048
    // and 5000 frames, start takes the values 0, 2048 and 4096. The last frame holds 904 samples
    // followed by 1144 zeros.
    int Write(const int16_t *samples, int frames, int channels)
    {
        int frameSize = m_codec->frame_size;
        for (int start = 0; start < frames; start += frameSize) {
            // The encoder may still reference the previous frame's buffers; this gives the frame
            // buffers of its own before they are overwritten.
            int error = av_frame_make_writable(m_frame);
            if (error < 0)
                return error;
            for (int c = 0; c < channels; ++c) {
                float *plane = reinterpret_cast<float *>(m_frame->extended_data[c]);
                for (int i = 0; i < frameSize; ++i)
                    plane[i] = start + i < frames ? samples[(start + i) * channels + c] / 32768.0f : 0.0f;
            }
            m_frame->pts = start;
            if ((error = Encode(m_frame)) < 0)
                return error;
        }
        // A null frame flushes the encoder, which may still hold packets back. Only after they are
        // written does the trailer go out.
        int error = Encode(nullptr);
        return error < 0 ? error : av_write_trailer(m_muxer);
    }

private:
    // Sends one frame, or null to flush, then writes every packet the encoder has ready. EAGAIN
    // means the encoder wants more input, and EOF means a flush is done; both count as success.
    // Any other negative code, from sending, receiving or writing, is returned.
    int Encode(const AVFrame *frame)
    {
        int error = avcodec_send_frame(m_codec, frame);
        while (error >= 0) {
            error = avcodec_receive_packet(m_codec, m_packet);
            if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
                return 0;
            if (error < 0)
                break;
            // avformat_write_header may change the stream's time base from the one set in Open, so
            // packet times are rescaled.
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            error = av_interleaved_write_frame(m_muxer, m_packet);
        }
        return error;
    }

    AVFormatContext *m_muxer = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVStream *m_stream = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    bool m_fileMade = false;
};

}  // namespace

bool WriteWmaFile(const std::string &hostPath, const int16_t *samples, int frames, int channels, int rate,
                  std::string *reason)
{
    bool fileMade = false;
    int error = 0;
    {
        // The encoder lives in its own block, so its destructor closes the file before std::remove
        // runs.
        CWmaEncoder encoder;
        error = encoder.Open(hostPath, channels, rate);
        if (error >= 0)
            error = encoder.Write(samples, frames, channels);
        fileMade = encoder.FileMade();
    }
    if (error >= 0)
        return true;
    *reason = FfmpegErrorText(error);
    if (fileMade)
        std::remove(hostPath.c_str());
    return false;
}

}  // namespace platform
