/*
 * Plays music through a platform::CMusicStream made anew for each track. The constructor takes the
 * audio output and makes a first stream. Play replaces the stream, opens the file, applies the
 * kept volume, directs end-of-track events to the main window and starts playback. Run, Stop and
 * Rewind forward to the stream when there is one. Without audio output, CreateGraph leaves the
 * stream null, so these calls do nothing.
 */
#include "SOUND/music_player.h"

#include "OS/app_services.h"

#include "platform/a3d/audio_output.h"
#include "platform/dshow/music_stream.h"
#include "platform/win/files.h"
#include "platform/win/window_sdl.h"

#include <cmath>
#include <string>

namespace {

constexpr long kSilentVolume = -10000;

// Hundredths of a decibel as an amplitude factor.
float VolumeGain(long volume)
{
    // 1/2000 of the value as a power of ten: -2000 gives 0.1, and -600 gives about 0.5. -10000
    // gives exactly 0 rather than 10^-5.
    return volume <= kSilentVolume ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0));
}

}  // namespace

CMusicPlayer::CMusicPlayer(t_music_end_callback callback) : m_callback(callback)
{
    m_output = platform::AcquireAudioOutput();
    // Construction goes on without output; m_output then stays false, which makes every
    // CreateGraph return 0.
    if (!m_output)
        DebugLog("%s", "CMusicPlayer::CMusicPlayer(): no audio output, no music");
    CreateGraph();
}

CMusicPlayer::~CMusicPlayer()
{
    ReleaseGraph();
    if (m_output)
        platform::ReleaseAudioOutput();
}

int CMusicPlayer::Play(const char *file)
{
    // The old stream is released first, so a Play that fails leaves no music playing.
    ReleaseGraph();
    if (!CreateGraph())
        return 0;
    std::string hostPath;
    // A name the files layer cannot resolve fails here, before any stream is opened.
    if (!platform::ResolvePath(file, hostPath))
        return 0;
    std::string reason;
    if (!m_stream->Open(file, &reason)) {
        DebugLog("CMusicPlayer::Play(): cannot play \"%s\": %s", file, reason.c_str());
        return 0;
    }
    m_stream->SetGain(VolumeGain(m_volume));
    platform::HWND mainWindow = g_AppServices->GetMainWindow();
    // Before a main window exists, window id 0 is passed.
    m_stream->SetNotifyWindow(mainWindow ? platform::GetWindowId(mainWindow) : 0, WM_MUSICNOTIFY);
    m_stream->Run();
    return 1;
}

int CMusicPlayer::Run()
{
    if (m_stream)
        m_stream->Run();
    return 1;
}

int CMusicPlayer::Stop()
{
    if (m_stream)
        m_stream->Stop();
    return 1;
}

int CMusicPlayer::Rewind()
{
    if (m_stream)
        m_stream->Rewind();
    return 1;
}

int CMusicPlayer::HandleEvent()
{
    // The callback may start another track: the stream is looked up again each time.
    int32_t code = 0;
    while (m_stream && m_stream->GetEvent(&code)) {
        if (code != platform::EC_COMPLETE)
            continue;
        // With no callback, Rewind sends the same track round again.
        if (m_callback)
            m_callback();
        else
            Rewind();
    }
    return 1;
}

int CMusicPlayer::SetVolume(long volume)
{
    // -10001 and 1 are both refused and leave m_volume as it was.
    if (volume < kSilentVolume || volume > 0)
        return 0;
    m_volume = volume;
    if (m_stream)
        m_stream->SetGain(VolumeGain(volume));
    return 1;
}

long CMusicPlayer::GetVolume()
{
    return m_volume;
}

int CMusicPlayer::CreateGraph()
{
    if (!m_output)
        return 0;
    // The stream is made without releasing an old one; Play and the constructor reach here with
    // m_stream null.
    m_stream = new platform::CMusicStream;
    return 1;
}

void CMusicPlayer::ReleaseGraph()
{
    delete m_stream;
    m_stream = nullptr;
}
