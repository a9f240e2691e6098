/*
 * Builds the Setup dialog's layout from the control ids of setup_controls.h. Small helpers make
 * each kind of control; MakeTemplate arranges them into frames per column and a row of buttons.
 * SetupDialogTemplate builds the result once and keeps it.
 */
#include "SETUP/setup_template.h"

#include "SETUP/setup_controls.h"
#include "SETUP/setup_icon.h"

using platform::t_dialog_control;

namespace {

// The column value each frame carries: left is 0 and right is 1.
enum : int { kLeftColumn, kRightColumn };

t_dialog_control Label(int id)
{
    return {id, platform::CONTROL_LABEL, "", false, {}};
}

t_dialog_control Check(int id)
{
    return {id, platform::CONTROL_CHECK_BOX, "", false, {}};
}

t_dialog_control Radio(int id, const char *text = "", bool sameRow = false)
{
    return {id, platform::CONTROL_RADIO_BUTTON, text, sameRow, {}};
}

// The same-row flag is always set, so the list sits in the row of the control before it, its
// label.
t_dialog_control ListBeside(int id, std::vector<std::string> items)
{
    return {id, platform::CONTROL_DROP_DOWN_LIST, "", true, std::move(items)};
}

t_dialog_control Button(int id)
{
    return {id, platform::CONTROL_PUSH_BUTTON, "", false, {}};
}

platform::t_dialog_template MakeTemplate()
{
    platform::t_dialog_template setup;
    setup.title = "Setup";
    setup.icons = SetupIcons();
    // Frames are listed top to bottom within each column. The detail radios take kDetailPoorRadio
    // to kDetailPoorRadio + 3, then kDetailMatrixRadio. The 3x3 and 4x4 radios set sameRow, so all
    // three sampling choices share the row that starts with 2x2.
    setup.frames = {
        {kVideoModeGroup,
         kLeftColumn,
         {Label(kResolutionLabel),
          ListBeside(kResolutionList, {"640x480", "800x600", "1024x768", "1200x1024", "1600x1200"}),
          Radio(kColours16Radio), Radio(kColours32Radio), Check(kFullscreenCheck)}},
        {kDetailGroup,
         kLeftColumn,
         {Radio(kDetailPoorRadio), Radio(kDetailPoorRadio + 1), Radio(kDetailPoorRadio + 2),
          Radio(kDetailPoorRadio + 3), Radio(kDetailMatrixRadio)}},
        {kSoundGroup, kLeftColumn, {Check(kMusicCheck), Check(kSoundsCheck)}},
        {kAdvancedGroup,
         kRightColumn,
         {Check(kAntialiasingCheck), Radio(kSampling2x2Radio, "2x2"), Radio(kSampling3x3Radio, "3x3", true),
          Radio(kSampling4x4Radio, "4x4", true), Check(kNoCompressionCheck), Check(kNoShadowsCheck),
          Check(kColourMapCheck), Label(kTextureSizeLabel), ListBeside(kTextureSizeList, {"64", "128", "256", "512"})}},
        {kOtherGroup,
         kRightColumn,
         {Check(kSwapButtonsCheck), Check(kReverseWheelCheck), Check(kInvertMouseCheck), Check(kSoftCursorCheck)}},
    };
    setup.buttons = {Button(kSaveButton), Button(kQuitButton)};
    return setup;
}

}  // namespace

const platform::t_dialog_template &SetupDialogTemplate()
{
    // A function-local static is initialised once, on the first call, and later calls return that
    // same object.
    static const platform::t_dialog_template setup = MakeTemplate();
    return setup;
}
