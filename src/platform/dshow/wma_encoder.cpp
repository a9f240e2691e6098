/*
 * Encodes stereo float samples to WMA bytes in memory with FFmpeg. EncodeWma checks the channel
 * lengths and drives one CWmaTrackWriter. Open sets up the wmav2 encoder and an ASF muxer whose
 * custom output writes into the caller's vector through WriteToMemory and SeekInMemory, then
 * writes the header. Write cuts the samples into encoder-sized frames, flushes the encoder and
 * writes the trailer. The writer's destructor frees the FFmpeg objects, and a failure leaves the
 * vector empty.
 */
#include "platform/dshow/wma_encoder.h"

#include "platform/dshow/ffmpeg_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr int64_t kBitRate = 128000;
constexpr int kIoBufferSize = 1 << 16;

// The muxer writes into memory; it seeks back at the end to complete the header with
// the file's size and duration, so the file is seekable like one on disk.
struct t_memory_file {
    std::vector<uint8_t> *bytes;
    int64_t position = 0;
};

// Writes at the current position, growing the vector when the write runs past its end and
// overwriting in place otherwise. Example: with size 100, position 10 and 20 bytes, end is 30, so
// there is no resize, bytes 10 to 29 are replaced and the position becomes 30.
int WriteToMemory(void *opaque, uint8_t *buffer, int size)
{
    auto *file = static_cast<t_memory_file *>(opaque);
    size_t end = static_cast<size_t>(file->position) + static_cast<size_t>(size);
    if (file->bytes->size() < end)
        file->bytes->resize(end);
    std::memcpy(file->bytes->data() + file->position, buffer, static_cast<size_t>(size));
    file->position = static_cast<int64_t>(end);
    return size;
}

// A seek past the end is allowed; a later write fills the gap with zeros when it resizes.
int64_t SeekInMemory(void *opaque, int64_t offset, int whence)
{
    auto *file = static_cast<t_memory_file *>(opaque);
    auto size = static_cast<int64_t>(file->bytes->size());
    int64_t position;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = file->position + offset; break;
    case SEEK_END: position = size + offset; break;
    // AVSEEK_SIZE asks only for the size and leaves the position unchanged.
    case AVSEEK_SIZE: return size;
    default: return AVERROR(EINVAL);
    }
    if (position < 0)
        return AVERROR(EINVAL);
    file->position = position;
    return position;
}

// The encoder, the muxer and their buffers for one track; every step returns FFmpeg's
// result (negative on failure).
class CWmaTrackWriter {
public:
    explicit CWmaTrackWriter(std::vector<uint8_t> *bytes) : m_file{bytes} {}
    CWmaTrackWriter(const CWmaTrackWriter &) = delete;
    CWmaTrackWriter &operator=(const CWmaTrackWriter &) = delete;

    // With custom output the muxer does not free its I/O context, so the buffer, which FFmpeg may
    // have replaced, and the context are freed here first.
    ~CWmaTrackWriter()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        if (m_muxer) {
            if (m_muxer->pb)
                av_freep(&m_muxer->pb->buffer);
            avio_context_free(&m_muxer->pb);
            avformat_free_context(m_muxer);
        }
    }

    int Open(int rate)
    {
        const AVCodec *codec = avcodec_find_encoder_by_name(kWmaEncoderName);
        // When both lookups fail, the muxer's error is the one returned.
        int error = avformat_alloc_output_context2(&m_muxer, nullptr, kWmaMuxerName, nullptr);
        if (!codec || error < 0)
            return error < 0 ? error : AVERROR_ENCODER_NOT_FOUND;
        m_muxer->flags |= AVFMT_FLAG_BITEXACT;
        m_codec = avcodec_alloc_context3(codec);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        m_stream = avformat_new_stream(m_muxer, nullptr);
        if (!m_codec || !m_packet || !m_frame || !m_stream)
            return AVERROR(ENOMEM);
        // Planar float: Write fills each channel into its own plane of the frame.
        m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_codec->sample_rate = rate;
        m_codec->bit_rate = kBitRate;
        // A time base of one over the rate makes timestamps count samples.
        m_codec->time_base = AVRational{1, rate};
        m_codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // Containers that keep codec headers globally need the encoder to put them in its
        // extradata.
        if (m_muxer->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if ((error = av_channel_layout_copy(&m_codec->ch_layout, &stereo)) < 0 ||
            (error = avcodec_open2(m_codec, codec, nullptr)) < 0 ||
            (error = avcodec_parameters_from_context(m_stream->codecpar, m_codec)) < 0)
            return error;
        m_stream->time_base = m_codec->time_base;

        m_frame->format = m_codec->sample_fmt;
        m_frame->sample_rate = rate;
        // Every frame sent has exactly the encoder's frame size, which is why Write pads the last
        // one.
        m_frame->nb_samples = m_codec->frame_size;
        if ((error = av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout)) < 0 ||
            (error = av_frame_get_buffer(m_frame, 0)) < 0)
            return error;

        auto *buffer = static_cast<uint8_t *>(av_malloc(kIoBufferSize));
        if (!buffer)
            return AVERROR(ENOMEM);
        // Write flag 1 and no read callback; m_file's position starts at 0.
        m_muxer->pb = avio_alloc_context(buffer, kIoBufferSize, 1, &m_file, nullptr, WriteToMemory, SeekInMemory);
        if (!m_muxer->pb) {
            av_free(buffer);
            return AVERROR(ENOMEM);
        }
        m_muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
        return avformat_write_header(m_muxer, nullptr);
    }

    // Every sample, the last frame padded with silence, then the trailer.
    int Write(const std::vector<float> &left, const std::vector<float> &right)
    {
        const std::vector<float> *channels[2] = {&left, &right};
        const int frameSize = m_codec->frame_size;
        // Example with frame size 1024 and 2500 samples: frames start at 0, 1024 and 2048, and the
        // last holds 452 samples and 572 zeros. With no samples there are no frames, only the
        // flush and the trailer.
        for (size_t start = 0; start < left.size(); start += static_cast<size_t>(frameSize)) {
            // The encoder may still hold a reference to the frame's buffers; this gives the frame
            // buffers of its own before they are overwritten.
            int error = av_frame_make_writable(m_frame);
            if (error < 0)
                return error;
            for (int c = 0; c < 2; ++c) {
                auto *plane = reinterpret_cast<float *>(m_frame->extended_data[c]);
                for (int i = 0; i < frameSize; ++i)
                    plane[i] = start + i < channels[c]->size() ? (*channels[c])[start + i] : 0.0f;
            }
            // The pts is in samples, matching the codec's time base.
            m_frame->pts = static_cast<int64_t>(start);
            if ((error = Encode(m_frame)) < 0)
                return error;
        }
        // A null frame flushes the packets the encoder still holds.
        int error = Encode(nullptr);
        if (error >= 0)
            error = av_write_trailer(m_muxer);
        if (error >= 0)
            avio_flush(m_muxer->pb);
        return error;
    }

private:
    int Encode(const AVFrame *frame)
    {
        // Sends one frame, or the flush, and writes every packet the encoder has ready. EAGAIN
        // (wants input) and EOF (fully flushed) both count as success.
        int error = avcodec_send_frame(m_codec, frame);
        while (error >= 0) {
            error = avcodec_receive_packet(m_codec, m_packet);
            if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
                return 0;
            if (error < 0)
                break;
            // The muxer may set its own stream time base when it writes the header, so timestamps
            // are converted from the codec's.
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            error = av_interleaved_write_frame(m_muxer, m_packet);
        }
        return error;
    }

    t_memory_file m_file;
    AVFormatContext *m_muxer = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVStream *m_stream = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
};

}  // namespace

bool EncodeWma(const std::vector<float> &left, const std::vector<float> &right, int rate,
               std::vector<uint8_t> *bytes, std::string *reason)
{
    // Cleared first so that the vector holds only this track.
    bytes->clear();
    if (left.size() != right.size()) {
        *reason = "the two channels differ in length";
        return false;
    }
    int error;
    {
        // The writer is scoped so its FFmpeg objects are freed before the result is checked.
        CWmaTrackWriter writer(bytes);
        error = writer.Open(rate);
        if (error >= 0)
            error = writer.Write(left, right);
    }
    if (error >= 0)
        return true;
    // Partial output is discarded on failure.
    bytes->clear();
    *reason = FfmpegErrorText(error);
    return false;
}

}  // namespace platform
