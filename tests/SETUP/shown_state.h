#pragma once

#include "platform/dialog/dialog.h"
#include "setup_fixture.h"

#include <string>

// What the configuration dialog shows, as one line of words, so that a failure shows
// the whole state: the list items, the checked radio of each group ("-" for none, "?"
// for more than one), the check boxes, and whether Antialiasing and the sampling radios
// take clicks.
inline std::string ShownState(platform::IDialog &dialog)
{
    auto radio = [&dialog](int first, int count, int firstValue) {
        std::string shown = "-";
        for (int index = 0; index < count; ++index) {
            if (dialog.GetCheck(first + index))
                shown = shown == "-" ? std::to_string(firstValue + index) : "?";
        }
        return shown;
    };
    auto check = [&dialog](int id) { return std::to_string(dialog.GetCheck(id)); };
    auto enabled = [&dialog](int id) { return std::to_string(dialog.IsEnabled(id)); };
    const std::string bits = dialog.GetCheck(ids::k16Bit) ? (dialog.GetCheck(ids::k32Bit) ? "?" : "16")
                                                          : (dialog.GetCheck(ids::k32Bit) ? "32" : "-");
    std::string samplingEnabled;
    for (int id : {ids::k2x2, ids::k3x3, ids::k4x4})
        samplingEnabled += enabled(id);
    return "resolution " + std::to_string(dialog.GetSelection(ids::kResolution)) +
           " bits " + bits + " fullscreen " + check(ids::kFullscreen) +
           " detail " + radio(ids::kPoorPC, 5, 0) + " music " + check(ids::kMusic) +
           " sounds " + check(ids::kSounds) + " aa " + check(ids::kAntialiasing) +
           " aa-enabled " + enabled(ids::kAntialiasing) + " sampling " + radio(ids::k2x2, 3, 2) +
           " sampling-enabled " + samplingEnabled + " no-compression " + check(ids::kNoCompression) +
           " texture " + std::to_string(dialog.GetSelection(ids::kTextureSize)) +
           " swap " + check(ids::kSwapButtons) + " wheel " + check(ids::kReverseWheel) +
           " invert " + check(ids::kInvertMouse) + " soft " + check(ids::kSoftCursor) +
           " shadows " + check(ids::kNoShadows) + " colourmap " + check(ids::kColourMap);
}
