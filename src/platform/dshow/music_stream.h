#pragma once

#include "platform/dshow/media_decoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Events of a music stream.
constexpr int32_t EC_COMPLETE = 1;  // the track has played to its end

// One music file playing on the shared audio output (audio_output.h; its user keeps
// it open): a thread decodes the file into a few short buffers queued on an OpenAL
// streaming source, the main thread's commands take a lock shared with that thread,
// and the end of the track comes back as an event in a queue, announced by a message
// posted to a window. Commands take effect before they return. Destroying the stream
// stops it.
class CMusicStream {
public:
    CMusicStream() = default;
    ~CMusicStream();
    CMusicStream(const CMusicStream &) = delete;
    CMusicStream &operator=(const CMusicStream &) = delete;

    // Opens the file (CMediaDecoder::Open) at the output's rate; the stream then waits,
    // stopped at the start. Once only. False with the reason.
    bool Open(const char *file, std::string *reason);

    // The commands below do nothing until Open has succeeded.
    // Plays from the position, or from the start after the end was reached and the
    // stream rewound. Stop pauses and keeps the position.
    void Run();
    void Stop();
    // Back to the start: playing on from there when running, else waiting there.
    void Rewind();

    // 0 silent, 1 as decoded.
    void SetGain(float gain);

    // The window (by its id, 0 for none) that gets `message` whenever an event is
    // queued.
    void SetNotifyWindow(uint32_t windowId, uint32_t message);
    // Takes the oldest event; false when there is none.
    bool GetEvent(int32_t *code);

private:
    // The thread: feeds the source and reports the end of the track. Only the thread
    // reports it, so an end can never be answered (a rewind) and reported again within
    // one pass of the message pump.
    void Loop();
    // Under the lock, while running: takes back played buffers, decodes into them and
    // keeps the source playing. An OpenAL failure stops the stream.
    void Feed();
    bool IsOpen() const { return m_thread.joinable(); }

    CMediaDecoder m_decoder;
    unsigned m_source = 0;
    std::vector<unsigned> m_buffers;  // all of them
    std::vector<unsigned> m_free;     // not queued on the source
    std::vector<int16_t> m_pcm;
    int m_rate = 0;
    bool m_running = false;
    bool m_decoded = false;  // the decoder has given its last frame
    bool m_ended = false;    // ... and the source has played it

    std::deque<int32_t> m_events;
    uint32_t m_notifyWindow = 0;
    uint32_t m_notifyMessage = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace platform
