#pragma once

#include "platform/win/window_messages.h"

#include "COMMON/root_object.h"

#include <cstdint>

namespace platform {
class CMusicStream;
}

// The message the main window gets when the music has queued an event (the end of a
// track); its procedure answers it with HandleEvent.
constexpr uint32_t WM_MUSICNOTIFY = platform::WM_APP + 1;

// Called on the main thread, from HandleEvent, at the end of each track.
typedef void (*t_music_end_callback)();

// Plays one music file (WMA, or any format FFmpeg reads) at a time. The end of a track
// reaches the application's main window (g_AppServices) as WM_MUSICNOTIFY, on the main
// thread through the window pump; HandleEvent then calls the end-of-track
// callback, or rewinds so that the track plays again when there is none. Volumes are
// in hundredths of a decibel: 0 full, -10000 silence. The music is not affected by
// the sound system's Mute. Main thread only.
class CMusicPlayer : public CRootObject {
public:
    // The callback may be null. The player holds the audio output from here on.
    explicit CMusicPlayer(t_music_end_callback callback);
    ~CMusicPlayer() override;
    CMusicPlayer(const CMusicPlayer &) = delete;
    CMusicPlayer &operator=(const CMusicPlayer &) = delete;

    // Stops the track playing, then plays the file from its start at the volume set.
    // 1 when it plays; 0 when the file does not exist, or cannot be played (logged
    // "CMusicPlayer::Play(): cannot play "<file>": <reason>"), with no music playing.
    virtual int Play(const char *file);
    // Resumes from the position; Stop pauses and keeps it. Both return 1.
    virtual int Run();
    virtual int Stop();
    // To the start: playing on from there when running, else waiting there. Returns 1.
    virtual int Rewind();
    // Handles every queued event: at each end of a track, the callback or Rewind.
    // Returns 1.
    virtual int HandleEvent();
    // -10000..0 sets the volume of this track and the later ones and returns 1;
    // anything else returns 0 and changes nothing.
    virtual int SetVolume(long volume);
    // The volume last set (0 at first).
    virtual long GetVolume();

    // The playback of one track, made anew for every Play. CreateGraph returns 0 when
    // there is no audio output at all.
    virtual int CreateGraph();
    virtual void ReleaseGraph();

private:
    platform::CMusicStream *m_stream = nullptr;
    t_music_end_callback m_callback;
    long m_volume = 0;
    bool m_output = false;
};
