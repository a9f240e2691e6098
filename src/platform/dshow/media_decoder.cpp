/*
 * Decodes one audio stream of a file into interleaved 16-bit stereo at a caller's rate, on demand.
 * Open connects FFmpeg to a FILE opened by the files layer through custom read and seek callbacks,
 * sets up the decoder and decodes ahead once. Read asks Refill for samples. Refill gets frames
 * from ReceiveFrame, which feeds packets and flushes the decoder at the end of input, and
 * ConvertFrame resamples each frame into m_pending through a resampler that MatchResampler
 * rebuilds when the frame's format changes. After the last frame, DrainResampler empties the
 * resampler and m_ended closes the stream until Rewind or another Open.
 */
#include "platform/dshow/media_decoder.h"

#include "platform/dshow/ffmpeg_error.h"
#include "platform/win/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Size of the buffer FFmpeg reads the track into through ReadTrack; Close frees it through
// m_trackInput->buffer.
constexpr int kInputBufferBytes = 64 * 1024;

// FFmpeg reads the track through the files layer's stream: what it takes is what any
// reader of an outside file may take, ending at the music's limit.
int ReadTrack(void *opaque, uint8_t *buffer, int size)
{
    FILE *file = static_cast<FILE *>(opaque);
    // A short read is passed on as it is; only a read of nothing becomes FFmpeg's end of file or
    // an I/O error.
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), file);
    if (count > 0)
        return static_cast<int>(count);
    return std::ferror(file) ? AVERROR(EIO) : AVERROR_EOF;
}

// Seeks the FILE for FFmpeg; with AVSEEK_SIZE it reports the size instead and puts the position
// back.
int64_t SeekTrack(void *opaque, int64_t offset, int whence)
{
    FILE *file = static_cast<FILE *>(opaque);
    if (whence & AVSEEK_SIZE) {
        // Unknown (negative) for a file that reports no end.
        const off_t here = ftello(file);
        // The size comes from seeking to the end; if the way back to the old position fails, no
        // size is given, since reads would go on from the wrong place.
        const off_t size = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
        return here >= 0 && fseeko(file, here, SEEK_SET) == 0 ? size : -1;
    }
    // AVSEEK_FORCE is masked off so that fseeko gets a plain SEEK_SET, SEEK_CUR or SEEK_END.
    if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0)
        return AVERROR(errno);
    return ftello(file);
}

}  // namespace

bool CMediaDecoder::Open(const char *file, int rate, std::string *reason)
{
    // Opening an open decoder first frees everything it held.
    Close();
    // FFmpeg would write its own complaints to standard error; ours carry the reason.
    av_log_set_level(AV_LOG_QUIET);
    std::string hostPath;
    // hostPath only names the input for FFmpeg below; the bytes themselves come from m_track.
    if (!ResolvePath(file, hostPath)) {
        *reason = "no such file";
        return false;
    }
    // Opened here, not by FFmpeg, which would wait on a pipe or read a device without end.
    m_track = OpenInputFile(file, "rb", FileKind::Music);
    if (!m_track) {
        *reason = "not a regular file, or larger than a music file may be";
        return false;
    }
    void *buffer = av_malloc(kInputBufferBytes);
    // FFmpeg gets its bytes only through ReadTrack and SeekTrack on m_track; write flag 0 and no
    // write callback make the context read-only.
    m_trackInput = buffer ? avio_alloc_context(static_cast<unsigned char *>(buffer), kInputBufferBytes, 0, m_track,
                                               ReadTrack, nullptr, SeekTrack)
                          : nullptr;
    m_format = m_trackInput ? avformat_alloc_context() : nullptr;
    if (!m_format) {
        // The buffer is freed here only when no context took it; once a context has it, Close
        // frees it.
        if (!m_trackInput)
            av_free(buffer);
        *reason = "out of memory";
        Close();
        return false;
    }
    m_format->pb = m_trackInput;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only the file itself: no name in it may lead FFmpeg to another protocol.
    std::string url = "file:" + hostPath;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure avformat_open_input frees m_format and sets it null, so Close then frees only the
    // custom input.
    int error = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error >= 0)
        error = avformat_find_stream_info(m_format, nullptr);
    if (error < 0) {
        *reason = FfmpegErrorText(error);
        Close();
        return false;
    }
    const AVCodec *codec = nullptr;
    // The decoder for the chosen stream comes back in codec; a negative result is an error code,
    // not a stream index.
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_stream < 0) {
        *reason = m_stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio" : "no audio stream";
        Close();
        return false;
    }
    m_codec = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    m_input = av_frame_alloc();
    if (!m_codec || !m_packet || !m_frame || !m_input) {
        *reason = "out of memory";
        Close();
        return false;
    }
    // The stream's parameters configure the decoder before it is opened; on failure Close frees
    // what was allocated.
    error = avcodec_parameters_to_context(m_codec, m_format->streams[m_stream]->codecpar);
    if (error >= 0)
        error = avcodec_open2(m_codec, codec, nullptr);
    if (error < 0) {
        *reason = FfmpegErrorText(error);
        Close();
        return false;
    }
    m_rate = rate;
    // Close left m_ended true; unless it is cleared, Refill would report the end at once.
    m_ended = false;
    // Decoding ahead once shows that the audio decodes; its samples wait in m_pending for the
    // first Read.
    if (!Refill()) {
        *reason = "its audio does not decode";
        Close();
        return false;
    }
    return true;
}

void CMediaDecoder::Close()
{
    swr_free(&m_resampler);
    av_frame_free(&m_input);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    // A stream of our own stays ours to free, with the buffer FFmpeg may have replaced.
    if (m_trackInput)
        av_freep(&m_trackInput->buffer);
    avio_context_free(&m_trackInput);
    if (m_track)
        std::fclose(m_track);
    m_track = nullptr;
    m_stream = -1;
    m_inputDone = false;
    // m_ended true and an empty m_pending make Read give 0 frames until the next Open.
    m_ended = true;
    m_pending.clear();
    m_pendingRead = 0;
}

// Copies whole frames from m_pending and asks Refill for more each time it runs dry. Example: 2048
// frames asked with 1000 pending copies 1000, then Refill decodes the next frame and the loop
// copies up to 1048 more.
int CMediaDecoder::Read(int16_t *out, int frames)
{
    int done = 0;
    while (done < frames && Refill()) {
        // m_pending and m_pendingRead only ever change by whole stereo frames, so dividing by
        // kChannels loses nothing.
        size_t available = (m_pending.size() - m_pendingRead) / kChannels;
        size_t take = std::min(available, static_cast<size_t>(frames - done));
        std::memcpy(out + done * kChannels, m_pending.data() + m_pendingRead, take * kChannels * sizeof(int16_t));
        m_pendingRead += take * kChannels;
        done += static_cast<int>(take);
    }
    return done;
}

bool CMediaDecoder::Rewind()
{
    // Seeks to timestamp 0 in FFmpeg's default time base (stream -1); the backward flag picks the
    // key frame at or before it.
    if (!m_format || av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // The decoder drops what it held from before the seek. The resampler is freed so that its
    // delayed samples are not played at the start; MatchResampler builds a new one for the next
    // frame.
    avcodec_flush_buffers(m_codec);
    swr_free(&m_resampler);
    m_inputDone = false;
    m_ended = false;
    m_pending.clear();
    m_pendingRead = 0;
    return true;
}

// True while unread samples wait. Once they are used up it decodes the next frame; a frame the
// resampler holds back converts to no samples, and the loop takes another. Samples left by
// DrainResampler are still given out before a later call finds m_ended and returns false.
bool CMediaDecoder::Refill()
{
    while (m_pendingRead == m_pending.size()) {
        if (m_ended)
            return false;
        m_pending.clear();
        m_pendingRead = 0;
        if (!ReceiveFrame()) {
            DrainResampler();
            m_ended = true;
        } else if (!ConvertFrame()) {
            m_ended = true;
        }
    }
    return true;
}

bool CMediaDecoder::ReceiveFrame()
{
    for (;;) {
        // Frames the decoder already has come first; a packet is read only when the decoder wants
        // more input.
        int error = avcodec_receive_frame(m_codec, m_frame);
        if (error == 0)
            return true;
        // The end, or a stream that broke: either way the track ends here.
        if (error != AVERROR(EAGAIN) || m_inputDone)
            return false;
        error = av_read_frame(m_format, m_packet);
        // Packets of other streams are dropped, and the loop reads again.
        if (error >= 0 && m_packet->stream_index == m_stream)
            error = avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
        // A read error, the end of the file or a packet the decoder refuses each end the input.
        if (error < 0) {
            // No more input: the decoder gives what it still holds, then ends.
            m_inputDone = true;
            avcodec_send_packet(m_codec, nullptr);
        }
    }
}

// Keeps the resampler while frames keep the format, rate and channel layout recorded in m_input.
// Otherwise it records the new ones and builds a resampler to stereo S16 at m_rate. m_input only
// holds those fields; no samples pass through it.
bool CMediaDecoder::MatchResampler()
{
    if (m_resampler && m_input->format == m_frame->format && m_input->sample_rate == m_frame->sample_rate &&
        av_channel_layout_compare(&m_input->ch_layout, &m_frame->ch_layout) == 0)
        return true;
    swr_free(&m_resampler);
    av_channel_layout_uninit(&m_input->ch_layout);
    m_input->format = m_frame->format;
    m_input->sample_rate = m_frame->sample_rate;
    if (av_channel_layout_copy(&m_input->ch_layout, &m_frame->ch_layout) < 0)
        return false;
    AVChannelLayout in = {};
    // A layout of unspecified order gives only a channel count, so the resampler gets the default
    // layout for that count.
    if (m_frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, m_frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &m_frame->ch_layout) < 0)
        return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    int error = swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, m_rate, &in,
                                    static_cast<AVSampleFormat>(m_frame->format), m_frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (error < 0 || swr_init(m_resampler) < 0) {
        swr_free(&m_resampler);
        return false;
    }
    return true;
}

bool CMediaDecoder::ConvertFrame()
{
    bool converted = false;
    if (MatchResampler()) {
        // An upper bound on the output frames, counting samples the resampler already holds.
        int capacity = swr_get_out_samples(m_resampler, m_frame->nb_samples);
        if (capacity >= 0) {
            // The output is interleaved, so a single plane of capacity frames times two samples
            // holds it; the vector then shrinks to the frames actually produced.
            m_pending.resize(static_cast<size_t>(capacity) * kChannels);
            uint8_t *out = reinterpret_cast<uint8_t *>(m_pending.data());
            int frames = swr_convert(m_resampler, &out, capacity,
                                     const_cast<const uint8_t **>(m_frame->extended_data), m_frame->nb_samples);
            converted = frames >= 0;
            m_pending.resize(converted ? static_cast<size_t>(frames) * kChannels : 0);
        }
    }
    // The frame is released whether or not it converted, which leaves m_frame ready for the next
    // receive.
    av_frame_unref(m_frame);
    return converted;
}

void CMediaDecoder::DrainResampler()
{
    if (!m_resampler)
        return;
    // Converting no input flushes the samples the resampler still delays; when there are none,
    // m_pending stays empty.
    int capacity = swr_get_out_samples(m_resampler, 0);
    if (capacity <= 0)
        return;
    m_pending.resize(static_cast<size_t>(capacity) * kChannels);
    uint8_t *out = reinterpret_cast<uint8_t *>(m_pending.data());
    int frames = swr_convert(m_resampler, &out, capacity, nullptr, 0);
    m_pending.resize(frames > 0 ? static_cast<size_t>(frames) * kChannels : 0);
}

}  // namespace platform
