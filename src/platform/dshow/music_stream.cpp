/*
 * Plays a decoded music file through an OpenAL streaming source that cycles a fixed set of
 * buffers. Open creates the decoder, the source and the buffers, then starts the thread, whose
 * Loop calls Feed every service period. Run, Rewind and SetGain work on the same state under
 * m_mutex, and Run and Rewind call Feed themselves so they take effect at once. Loop turns a fully
 * played track into an EC_COMPLETE event and a posted window message.
 */
#include "platform/dshow/music_stream.h"

#include "platform/a3d/al_check.h"
#include "platform/a3d/audio_output.h"
#include "platform/win/window_sdl.h"

#include "COMMON/reporters.h"

#include <AL/al.h>

#include <chrono>

namespace platform {

namespace {

constexpr int kBufferCount = 4;
// Each buffer holds 2048 stereo frames, which is 8192 bytes of 16-bit samples.
constexpr int kBufferFrames = 2048;  // about 46 ms at 44.1 kHz
// Four buffers give the thread several looks at the source before it runs dry.
constexpr auto kServicePeriod = std::chrono::milliseconds(10);

}  // namespace

CMusicStream::~CMusicStream()
{
    // The thread is stopped and joined before the source and buffers go, so Feed never runs on
    // deleted OpenAL names.
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    if (m_source) {
        // The source goes before the buffers, because buffers still queued on a source cannot be
        // deleted.
        ALuint source = m_source;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (!m_buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    CheckAl("CMusicStream::~CMusicStream()");
}

bool CMusicStream::Open(const char *file, std::string *reason)
{
    ASSERT(!IsOpen());
    m_rate = AudioOutputRate();
    if (!m_decoder.Open(file, m_rate, reason))
        return false;
    ALuint source = 0;
    alGenSources(1, &source);
    m_source = source;
    m_buffers.assign(kBufferCount, 0);
    alGenBuffers(kBufferCount, m_buffers.data());
    // Music is not in the world: no position, no distance.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    // On this failure the thread is not started, so IsOpen stays false; the destructor still
    // deletes the source and buffers.
    if (A3dFailed(CheckAl("CMusicStream::Open()"))) {
        *reason = "OpenAL has no source for it";
        return false;
    }
    m_free = m_buffers;
    m_pcm.resize(kBufferFrames * CMediaDecoder::kChannels);
    // Started last: IsOpen is the thread's joinability, so commands do nothing until everything
    // the thread uses exists.
    m_thread = std::thread(&CMusicStream::Loop, this);
    return true;
}

void CMusicStream::Run()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!IsOpen())
        return;
    m_running = true;
    // Feeding here starts playback before Run returns, not at the thread's next pass.
    Feed();
}

void CMusicStream::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!IsOpen())
        return;
    m_running = false;
    // Feed does nothing while the stream is not running, so the paused source keeps its queued
    // buffers and position until Run plays it again.
    alSourcePause(m_source);
    CheckAl("CMusicStream::Stop()");
}

void CMusicStream::Rewind()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!IsOpen())
        return;
    // A stopped source gives all its buffers back at once.
    alSourceStop(m_source);
    // Setting buffer 0 empties the queue, so every buffer is free again.
    alSourcei(m_source, AL_BUFFER, 0);
    CheckAl("CMusicStream::Rewind()");
    m_free = m_buffers;
    if (!m_decoder.Rewind()) {
        // Left at its end, silent; no second end is reported.
        DebugLog("%s", "CMusicStream::Rewind(): the file cannot seek");
        m_decoded = true;
        m_ended = true;
        return;
    }
    // When the stream is not running, Feed returns at once, and the first Run decodes from the
    // start.
    m_decoded = false;
    m_ended = false;
    Feed();
}

void CMusicStream::SetGain(float gain)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!IsOpen())
        return;
    alSourcef(m_source, AL_GAIN, gain);
    CheckAl("CMusicStream::SetGain()");
}

void CMusicStream::SetNotifyWindow(uint32_t windowId, uint32_t message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notifyWindow = windowId;
    m_notifyMessage = message;
}

bool CMusicStream::GetEvent(int32_t *code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.empty())
        return false;
    *code = m_events.front();
    m_events.pop_front();
    return true;
}

void CMusicStream::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        Feed();
        // Played out: the decoder has given everything, and Feed has taken every buffer back from
        // the source.
        bool playedOut = m_decoded && m_free.size() == m_buffers.size();
        // m_ended makes the report happen once; m_running keeps a stopped or failed stream from
        // reporting.
        if (m_running && !m_ended && playedOut) {
            m_ended = true;
            m_events.push_back(EC_COMPLETE);
            uint32_t window = m_notifyWindow;
            uint32_t message = m_notifyMessage;
            // SDL takes its own locks; none of ours is held meanwhile.
            lock.unlock();
            if (window)
                PostMessage(window, message, 0, 0);
            lock.lock();
        }
        // In this code only the destructor notifies, so otherwise each pass comes after the
        // service period.
        m_wake.wait_for(lock, kServicePeriod);
    }
}

void CMusicStream::Feed()
{
    if (!m_running || m_ended)
        return;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_free.push_back(buffer);
    }
    while (!m_free.empty() && !m_decoded) {
        int frames = m_decoder.Read(m_pcm.data(), kBufferFrames);
        // A short read means the decoder has reached its end; a read of 0 frames leaves the buffer
        // in m_free.
        m_decoded = frames < kBufferFrames;
        if (frames == 0)
            break;
        ALuint buffer = m_free.back();
        alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(),
                     static_cast<ALsizei>(frames * CMediaDecoder::kChannels * sizeof(int16_t)), m_rate);
        alSourceQueueBuffers(m_source, 1, &buffer);
        m_free.pop_back();
    }
    // Starts the source, resumes it after a pause, or restarts it after it ran dry.
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (queued > 0 && state != AL_PLAYING)
        alSourcePlay(m_source);
    // A failure clears m_running, so Feed stops and Loop reports no end.
    if (A3dFailed(CheckAl("CMusicStream::Feed()")))
        m_running = false;
}

}  // namespace platform
