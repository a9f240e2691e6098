/*
 * Keeps one level's bytes in Direct3D's layout and hands out pointers into them under a single
 * lock flag. Lock checks the rectangle with Fit before it makes any pointer, and Unlock only
 * clears the flag, so callers write straight into the bytes the level keeps.
 */
#include "platform/d3d8/d3d8_level_memory.h"

namespace platform {

CLevelMemory::CLevelMemory(D3DFORMAT format, int width, int height)
    : m_format(format), m_width(width), m_height(height), m_bytes(LevelBytes(format, width, height))
{
}

bool CLevelMemory::Fit(const RECT *rect, RECT &out) const
{
    if (!rect) {
        out = {0, 0, m_width, m_height};
        return true;
    }
    out = *rect;
    return out.left >= 0 && out.top >= 0 && out.left < out.right && out.top < out.bottom && out.right <= m_width &&
           out.bottom <= m_height;
}

HRESULT CLevelMemory::Lock(D3DLOCKED_RECT *locked, const RECT *rect, RECT *lockedRect)
{
    RECT area;
    if (m_locked || !Fit(rect, area))
        return D3DERR_INVALIDCALL;
    size_t column = static_cast<size_t>(area.left) * FormatPixelBytes(m_format);
    size_t row = static_cast<size_t>(area.top);
    // DXT rows are rows of 4x4 blocks. A rectangle at left 8, top 12 starts at block row 3, and
    // its column offset is the pitch LevelPitch gives for a level 8 pixels wide.
    if (IsBlockFormat(m_format)) {
        if ((area.left | area.top) & 3)
            return D3DERR_INVALIDCALL;
        column = LevelPitch(m_format, area.left);
        row = static_cast<size_t>(area.top / 4);
    }
    // The flag is set only after every check, so a failed Lock leaves the level unlocked.
    m_locked = true;
    locked->Pitch = static_cast<int>(Pitch());
    locked->pBits = m_bytes.data() + row * Pitch() + column;
    if (lockedRect)
        *lockedRect = area;
    return D3D_OK;
}

HRESULT CLevelMemory::Unlock()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
}

}  // namespace platform
