#pragma once

#include "UI/recording_gfx2d.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Every character the same width, a fit that counts the same way, and centred texts
// written down as DrawText ones are (x where they start).
class CFixedWidthGFX2D : public CRecordingGFX2D {
public:
    CFixedWidthGFX2D(CRendDevice *device, float charWidth) : CRecordingGFX2D(device), m_charWidth(charWidth) {}
    float GetTextWidth(float, const char *text) override { return m_charWidth * static_cast<float>(strlen(text)); }
    int FitTextLength(float available, float, const char *text) override
    {
        const int fits = static_cast<int>(available / m_charWidth);
        return fits < static_cast<int>(strlen(text)) ? fits : 0;  // 0: the whole text fits
    }
    void Printf(float y, float gw, float gh, const char *format, ...) override JQX_PRINTF(5, 6)
    {
        char text[MAX_TEXT_LENGTH];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        texts.push_back({(1024.0f - GetTextWidth(gw, text)) / 2.0f, y, gw, gh, text});
    }

private:
    float m_charWidth;
};
