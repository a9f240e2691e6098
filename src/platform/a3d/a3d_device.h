#pragma once

#include "platform/a3d/a3d_result.h"

#include <cstdint>
#include <list>

namespace platform {

class CA3dSource;

// The sound effects' side of the shared audio output: wave buffers, sources on them,
// the listener, a master gain over its own sources only (the music is not one of them)
// and the batching of a frame's changes. Positions are in the world's left-handed frame
// with y up; the layer turns them into OpenAL's right-handed one by negating z.
// Main thread only.
class CA3dDevice {
public:
    CA3dDevice() = default;
    ~CA3dDevice() { Close(); }
    CA3dDevice(const CA3dDevice &) = delete;
    CA3dDevice &operator=(const CA3dDevice &) = delete;

    // Takes the shared output (a silent one without a sound device), with 10 world
    // units a metre and master gain 1. Fails only when no output at all opens.
    A3dResult Open();
    // Gives the output back. Sources still alive stay valid objects but fall silent.
    void Close();

    // Changes between BeginBatch and CommitBatch are heard together, at the commit.
    A3dResult BeginBatch();
    A3dResult CommitBatch();

    // Multiplies every source's gain; 0 silences them all.
    A3dResult SetMasterGain(float gain);

    // A row-major 4 x 4 matrix: position (m[3], m[7], m[11]), front (m[2], m[6], m[10]),
    // up (m[1], m[5], m[9]).
    A3dResult SetListener(const float matrix[16]);

    // A buffer holding a wave file's sound (LoadWave); free it with DeleteBuffer once no
    // source plays it.
    A3dResult LoadBuffer(const char *file, uint32_t *buffer);
    A3dResult DeleteBuffer(uint32_t buffer);

    // A new source on the buffer: at the origin, stopped, gain 1, pitch 1, level 1 up to
    // distance 1 then falling as 1 / distance, never muted. Delete it to free it.
    A3dResult CreateSource(uint32_t buffer, CA3dSource **source);

private:
    friend class CA3dSource;

    float MasterGain() const { return m_masterGain; }
    const float *ListenerPosition() const { return m_listener; }
    std::list<CA3dSource *>::iterator Attach(CA3dSource *source);
    void Detach(std::list<CA3dSource *>::iterator entry);
    // Every source's gain again, after the master gain or the listener changed.
    A3dResult ApplyGains();

    bool m_open = false;
    float m_masterGain = 1.0f;
    float m_listener[3] = {};  // world frame
    std::list<CA3dSource *> m_sources;
};

}  // namespace platform
