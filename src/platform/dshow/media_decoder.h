#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace platform {

// A music file (WMA, or any format FFmpeg reads) decoded into interleaved 16-bit
// stereo at a chosen rate. Used by one thread at a time.
class CMediaDecoder {
public:
    static constexpr int kChannels = 2;  // samples in one frame of the decoded audio

    CMediaDecoder() = default;
    ~CMediaDecoder() { Close(); }
    CMediaDecoder(const CMediaDecoder &) = delete;
    CMediaDecoder &operator=(const CMediaDecoder &) = delete;

    // Opens the file through the files layer (backslashes, any letter case; only a
    // regular file, read no further than a music file may be), takes its first audio
    // stream and decodes its first audio. False, with FFmpeg's reason or ours in
    // *reason, for a file that does not open, has no audio stream or whose audio does
    // not decode.
    bool Open(const char *file, int rate, std::string *reason);
    void Close();

    // Up to `frames` frames (two samples each) into out; fewer only at the end of the
    // stream, which is also where a stream that breaks ends.
    int Read(int16_t *out, int frames);

    // Back to the first frame; false when the file cannot seek (the stream then stays
    // where it was).
    bool Rewind();

private:
    // Decodes until converted samples are waiting; false at the end.
    bool Refill();
    // The decoder's next frame into m_frame, feeding it packets; false once it has
    // given its last frame.
    bool ReceiveFrame();
    // m_frame into m_pending; false when the resampler cannot take it.
    bool ConvertFrame();
    // What the resampler still holds, into m_pending.
    void DrainResampler();
    bool MatchResampler();

    FILE *m_track = nullptr;              // the file, read through the files layer
    AVIOContext *m_trackInput = nullptr;  // FFmpeg's reader of m_track
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    // Made for the first frame, and again after a rewind or when the audio's format
    // changes; m_frame's format, rate and channels are kept in m_input.
    SwrContext *m_resampler = nullptr;
    AVFrame *m_input = nullptr;
    int m_stream = -1;
    int m_rate = 0;
    bool m_inputDone = false;  // no more packets: the decoder has been told to flush
    bool m_ended = true;       // decoder and resampler drained, or no file open
    std::vector<int16_t> m_pending;  // converted samples; those from m_pendingRead on are unread
    size_t m_pendingRead = 0;
};

}  // namespace platform
