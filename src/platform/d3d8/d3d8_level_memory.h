#pragma once

#include "platform/d3d8/d3d8_formats.h"

#include <vector>

namespace platform {

// The memory copy of one texture level or image surface in Direct3D's layout, and its
// lock: what callers read and write, and what a texture uploads to GL.
class CLevelMemory {
public:
    CLevelMemory(D3DFORMAT format, int width, int height);

    D3DFORMAT Format() const { return m_format; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    size_t Pitch() const { return LevelPitch(m_format, m_width); }
    uint8_t *Bytes() { return m_bytes.data(); }
    const uint8_t *Bytes() const { return m_bytes.data(); }
    bool IsLocked() const { return m_locked; }

    // The whole level (rect null) or a rectangle inside it, on block edges for DXT
    // formats. D3DERR_INVALIDCALL, nothing locked, when it is locked already or the
    // rectangle is empty or reaches outside.
    HRESULT Lock(D3DLOCKED_RECT *locked, const RECT *rect, RECT *lockedRect);
    // D3DERR_INVALIDCALL when it is not locked.
    HRESULT Unlock();

    // The rectangle inside the level, or the whole level for null; false when it is
    // empty or reaches outside.
    bool Fit(const RECT *rect, RECT &out) const;

private:
    D3DFORMAT m_format;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_bytes;
    bool m_locked = false;
};

}  // namespace platform
