#pragma once

// The controls of the configuration dialog, by the ids its template gives them.
enum : int {
    kSampling2x2Radio = 1001,
    kSampling3x3Radio = 1002,
    kSampling4x4Radio = 1003,
    kResolutionList = 1004,
    kColours16Radio = 1005,
    kColours32Radio = 1006,
    kFullscreenCheck = 1007,
    kDetailPoorRadio = 1008,  // the five detail radios, levels 0 to 4, run up to 1012
    kDetailMatrixRadio = 1012,
    kAntialiasingCheck = 1013,
    kQuitButton = 1014,
    kTextureSizeList = 1015,
    kNoCompressionCheck = 1016,
    kMusicCheck = 1017,
    kSoundsCheck = 1018,
    kSwapButtonsCheck = 1019,
    kSaveButton = 1020,
    kReverseWheelCheck = 1022,
    kInvertMouseCheck = 1023,
    kSoftCursorCheck = 1024,
    kNoShadowsCheck = 1025,
    kColourMapCheck = 1028,
    kResolutionLabel = 1029,
    kVideoModeGroup = 1030,
    kAdvancedGroup = 1031,
    kTextureSizeLabel = 1032,
    kDetailGroup = 1033,
    kSoundGroup = 1034,
    kOtherGroup = 1035,
};
