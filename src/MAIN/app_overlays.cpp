/*
 * Draws the frame's overlays and keeps their timing state: four owned info-line strings that slide
 * to the centre, the hotkey list, a looping credits scroller and a time-limited camera shake.
 * SetInfoLine stamps a line with a start time, and DrawStatusLines compares that start with the
 * frame's time, ending the slide once 0.25 s have passed. StartCredits resets the scroll, and each
 * DrawCredits call moves it by the frame length it is given. StartCameraShake records a time
 * window, and CameraShakeLift checks it on each call, ending the shake the first time it is asked
 * after the window.
 */
#include "MAIN/app_overlays.h"

#include "MAIN/screen_draw.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr float kSlideTime = 0.25f;
// The help and the credits bring their own lines: dark enough that white text drawn
// before them falls to an eighth of its brightness, so that it never reads between them.
constexpr uint32_t kHelpShade = 0xE0000000;
constexpr uint32_t kCreditsShade = 0xE0000000;
constexpr float kHelpTitleY = 100.0f, kHelpTitleCellWidth = 30.0f, kHelpTitleCellHeight = 37.5f;
// Help layout in virtual-screen units; the editor's list starts 30 units lower than the game's to
// leave room for the manual line under its title.
constexpr float kHelpLineCellWidth = 20.0f, kHelpLineCellHeight = 25.0f, kHelpLineSpacing = 30.0f;
constexpr float kHelpFirstLineGame = 160.0f, kHelpFirstLineEditor = 190.0f;
// 25 units below the 768-high virtual screen, so a freshly started scroll begins with no line on
// screen.
constexpr float kCreditsBottom = 793.0f;
constexpr float kCreditsSpacing = 25.0f;
constexpr float kCreditsSpeed = 40.0f;  // units a second
constexpr float kCreditsCellWidth = 20.0f, kCreditsCellHeight = 25.0f;
constexpr float kShakeFrequency = 78.53982f;

const char *const kHelpLinesBefore[] = {
    "F1 ... Show / hide this help screen",
    "F2 ... Enable / disable music",
    "F3 ... Enable / disable game sounds",
    "F4 ... Change music",
};
const char *const kHelpLinesGameOnly[] = {
    "F5 ... Quick SAVE game",
    "F6 ... Quick LOAD game",
};
const char *const kHelpLinesAfter[] = {
    "F7 ... Enable / disable particle systems",
    "F8 ... save screenshot",
    "F9 ... Show / hide rendering info",
    "F10 ... Decrease monitor gamma correction",
    "F11 ... Increase monitor gamma correction",
    "CTRL + ... increase graphics detail",
    "CTRL - ... decrease graphics detail",
};

}  // namespace

CAppOverlays::~CAppOverlays()
{
    for (t_info_line &line : m_lines)
        std::free(line.text);
}

void CAppOverlays::SetInfoLine(int index, const char *text, float time)
{
    ASSERT(index >= 0 && index < kInfoLines);
    t_info_line &line = m_lines[index];
    // The old copy is freed first, so replacing or clearing a line never leaves the earlier string
    // behind, and a null text leaves the slot empty for DrawStatusLines to skip.
    std::free(line.text);
    line.text = nullptr;
    if (!text)
        return;
    line.text = strdup(text);
    ASSERT(line.text);
    line.start = time;
    // Every new text restarts the slide, even when the slot already held text.
    line.sliding = true;
}

const char *CAppOverlays::GetInfoLine(int index) const
{
    ASSERT(index >= 0 && index < kInfoLines);
    return m_lines[index].text;
}

void CAppOverlays::DrawStatusLines(CGFX2D *gfx, float time, float y, float cw, float ch)
{
    for (int i = 0; i < kInfoLines; ++i) {
        t_info_line &line = m_lines[i];
        if (!line.text)
            continue;
        const float lineY = y + ch * i;
        if (!line.sliding) {
            DrawCentredText(gfx, lineY, cw, ch, line.text);
            continue;
        }
        const float width = gfx->GetTextWidth(cw, line.text);
        const float centre = (kVirtualScreenWidth - width) / 2;
        // The start point is one text width beyond the edge, so the text begins wholly off-screen.
        const float from = i % 2 == 0 ? kVirtualScreenWidth + width : -width;
        // Fraction of the slide done: with start 2.0 and time 2.1 it is 0.4, and the text sits 40%
        // of the way from its start to the centre; a time before start gives a negative fraction,
        // which the draw treats as 0.
        float done = (time - line.start) / kSlideTime;
        if (done >= 1.0f) {
            done = 1.0f;
            line.sliding = false;
        }
        // %.511s caps the drawn text at 511 characters and keeps any % inside the text from being
        // read as a format.
        gfx->DrawText(from + (centre - from) * (done > 0.0f ? done : 0.0f), lineY, cw, ch, "%.511s", line.text);
    }
}

void CAppOverlays::DrawHotkeyHelp(CGFX2D *gfx, int editor)
{
    ShadeScreen(gfx, kHelpShade);
    float y = kHelpFirstLineGame;
    if (editor) {
        DrawCentredText(gfx, kHelpTitleY, kHelpTitleCellWidth, kHelpTitleCellHeight, "Editor hotkeys");
        DrawCentredText(gfx, kHelpTitleY + kHelpTitleCellHeight, kHelpLineCellWidth, kHelpLineCellHeight,
                        "(Refer to your manual for detailed instructions)");
        y = kHelpFirstLineEditor;
    } else {
        DrawCentredText(gfx, kHelpTitleY, kHelpTitleCellWidth, kHelpTitleCellHeight, "Game hotkeys");
    }
    // y is captured by reference, so each group of lines continues 30 units below where the
    // previous group ended.
    auto drawLines = [&](const char *const *lines, size_t count) {
        for (size_t i = 0; i < count; ++i, y += kHelpLineSpacing)
            DrawCentredText(gfx, y, kHelpLineCellWidth, kHelpLineCellHeight, lines[i]);
    };
    drawLines(kHelpLinesBefore, std::size(kHelpLinesBefore));
    if (!editor)
        drawLines(kHelpLinesGameOnly, std::size(kHelpLinesGameOnly));
    drawLines(kHelpLinesAfter, std::size(kHelpLinesAfter));
}

void CAppOverlays::StartCredits()
{
    m_creditsShowing = true;
    m_creditsPosition = kCreditsBottom;
    m_creditsFirstLine = 0;
}

void CAppOverlays::DrawCredits(CGFX2D *gfx, float frameLength)
{
    ShadeScreen(gfx, kCreditsShade);
    // The list rises speed x frame length: a 0.5 s frame moves it 20 units.
    m_creditsPosition -= kCreditsSpeed * frameLength;
    // Each time the top line is more than one spacing above the screen's top, it is dropped and
    // the position moves down one spacing, so the position stays within one spacing of the top.
    while (m_creditsPosition < -kCreditsSpacing) {
        ++m_creditsFirstLine;
        m_creditsPosition += kCreditsSpacing;
    }
    // Once the last line has scrolled off, the scroll starts again from the bottom.
    if (m_creditsFirstLine >= kCreditsLineCount) {
        m_creditsFirstLine = 0;
        m_creditsPosition = kCreditsBottom;
    }
    // Only lines that have risen past the start point are drawn: at position 743, floor(50 / 25)
    // gives 2 lines.
    const int shown = static_cast<int>(std::floor((kCreditsBottom - m_creditsPosition) / kCreditsSpacing));
    for (int i = 0; i < shown && m_creditsFirstLine + i < kCreditsLineCount; ++i)
        DrawCentredText(gfx, m_creditsPosition + kCreditsSpacing * i, kCreditsCellWidth, kCreditsCellHeight,
                        kCreditsLines[m_creditsFirstLine + i]);
}

void CAppOverlays::StartCameraShake(float time, float duration, float amplitude)
{
    m_shaking = true;
    m_shakeStart = time;
    m_shakeDuration = duration;
    m_shakeAmplitude = amplitude;
}

float CAppOverlays::CameraShakeLift(float time)
{
    if (!m_shaking)
        return 0.0f;
    // The shake ends on the first call after its window; a call at exactly start + duration still
    // lifts the camera.
    if (time - m_shakeStart > m_shakeDuration) {
        m_shaking = false;
        return 0.0f;
    }
    // The phase follows absolute time rather than time since the start, so a shake may begin
    // anywhere in its cycle.
    return std::sin(time * kShakeFrequency) * m_shakeAmplitude;
}
