#pragma once

#include "UI/recording_gfx2d.h"

#include <cstring>

// Every character the same width, and a fit that counts the same way.
class CFixedWidthGFX2D : public CRecordingGFX2D {
public:
    CFixedWidthGFX2D(CRendDevice *device, float charWidth) : CRecordingGFX2D(device), m_charWidth(charWidth) {}
    float GetTextWidth(float, const char *text) override { return m_charWidth * static_cast<float>(strlen(text)); }
    int FitTextLength(float available, float, const char *text) override
    {
        const int fits = static_cast<int>(available / m_charWidth);
        return fits < static_cast<int>(strlen(text)) ? fits : 0;  // 0: the whole text fits
    }

private:
    float m_charWidth;
};
