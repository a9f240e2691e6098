/*
 * Checks the setup dialog's template as data, without showing it. The first test flattens its
 * frames and bottom buttons into one map from id to kind and frame, and compares that map with a
 * table. The second checks which column each frame sits in, the order of the bottom buttons and
 * the items of both drop-down lists. The third checks the pixel buffers of the icons. Controls and
 * Find read the frames in template order, and Find looks only inside frames, never among the
 * bottom buttons.
 */
#include "SETUP/setup_template.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace platform;

// One control's kind and the frame that holds it, as the tests compare them.
struct t_placed {
    t_control_kind kind;
    int frame;  // 0 for the bottom row
};

// Flattens the template into a map from id to placement. A frame enters itself as a CONTROL_GROUP
// under its own id, so frame 1030 maps to {CONTROL_GROUP, 1030}. A repeated id overwrites the
// earlier entry, which makes the map smaller than the table, and the size check catches that.
std::map<int, t_placed> Controls(const t_dialog_template &dialog)
{
    std::map<int, t_placed> controls;
    for (const t_dialog_frame &frame : dialog.frames) {
        controls[frame.id] = {CONTROL_GROUP, frame.id};
        for (const t_dialog_control &control : frame.controls)
            controls[control.id] = {control.kind, frame.id};
    }
    // Buttons go in last, under frame 0, so a button that shared an id with a frame control would
    // replace it.
    for (const t_dialog_control &button : dialog.buttons)
        controls[button.id] = {button.kind, 0};
    return controls;
}

// Returns the first frame control with this id, or nullptr. Bottom buttons are not searched, so
// Find(setup, 1020) gives nullptr.
const t_dialog_control *Find(const t_dialog_template &dialog, int id)
{
    for (const t_dialog_frame &frame : dialog.frames) {
        for (const t_dialog_control &control : frame.controls) {
            if (control.id == id)
                return &control;
        }
    }
    return nullptr;
}

TEST(SetupTemplate, HoldsEveryControlOfTheDialogInItsFrame)
{
    const t_dialog_template &setup = SetupDialogTemplate();
    EXPECT_EQ(setup.title, "Setup");
    // Every control expected, with the frame each should be in; frames list themselves under their
    // own id.
    const struct {
        int id;
        t_control_kind kind;
        int frame;
    } expected[] = {
        {1030, CONTROL_GROUP, 1030},        {1029, CONTROL_LABEL, 1030},        {1004, CONTROL_DROP_DOWN_LIST, 1030},
        {1005, CONTROL_RADIO_BUTTON, 1030}, {1006, CONTROL_RADIO_BUTTON, 1030}, {1007, CONTROL_CHECK_BOX, 1030},
        {1033, CONTROL_GROUP, 1033},        {1008, CONTROL_RADIO_BUTTON, 1033}, {1009, CONTROL_RADIO_BUTTON, 1033},
        {1010, CONTROL_RADIO_BUTTON, 1033}, {1011, CONTROL_RADIO_BUTTON, 1033}, {1012, CONTROL_RADIO_BUTTON, 1033},
        {1031, CONTROL_GROUP, 1031},        {1013, CONTROL_CHECK_BOX, 1031},    {1001, CONTROL_RADIO_BUTTON, 1031},
        {1002, CONTROL_RADIO_BUTTON, 1031}, {1003, CONTROL_RADIO_BUTTON, 1031}, {1016, CONTROL_CHECK_BOX, 1031},
        {1025, CONTROL_CHECK_BOX, 1031},    {1028, CONTROL_CHECK_BOX, 1031},    {1032, CONTROL_LABEL, 1031},
        {1015, CONTROL_DROP_DOWN_LIST, 1031}, {1034, CONTROL_GROUP, 1034},      {1017, CONTROL_CHECK_BOX, 1034},
        {1018, CONTROL_CHECK_BOX, 1034},    {1035, CONTROL_GROUP, 1035},        {1019, CONTROL_CHECK_BOX, 1035},
        {1022, CONTROL_CHECK_BOX, 1035},    {1023, CONTROL_CHECK_BOX, 1035},    {1024, CONTROL_CHECK_BOX, 1035},
        {1020, CONTROL_PUSH_BUTTON, 0},     {1014, CONTROL_PUSH_BUTTON, 0},
    };
    std::map<int, t_placed> controls = Controls(setup);
    // Equal size plus every expected id being present means the template holds no control that the
    // table lacks.
    EXPECT_EQ(controls.size(), std::size(expected));
    for (const auto &row : expected) {
        // ASSERT ends the test before controls[row.id] could insert a default entry for a missing
        // id.
        ASSERT_EQ(controls.count(row.id), 1u) << row.id;
        EXPECT_EQ(controls[row.id].kind, row.kind) << row.id;
        EXPECT_EQ(controls[row.id].frame, row.frame) << row.id;
    }
}

TEST(SetupTemplate, TwoColumnsTheListsItemsAndTheSaveButtonFirst)
{
    const t_dialog_template &setup = SetupDialogTemplate();
    std::map<int, std::vector<int>> columns;
    // Frames enter their column in template order, so the vectors also check the order within each
    // column.
    for (const t_dialog_frame &frame : setup.frames)
        columns[frame.column].push_back(frame.id);
    EXPECT_EQ(columns, (std::map<int, std::vector<int>>{{0, {1030, 1033, 1034}}, {1, {1031, 1035}}}));
    // Checked first so that both index reads below stay within the vector.
    ASSERT_EQ(setup.buttons.size(), 2u);
    EXPECT_EQ(setup.buttons[0].id, 1020);
    EXPECT_EQ(setup.buttons[1].id, 1014);
    // Items must match in both content and order.
    EXPECT_EQ(Find(setup, 1004)->items,
              (std::vector<std::string>{"640x480", "800x600", "1024x768", "1200x1024", "1600x1200"}));
    EXPECT_EQ(Find(setup, 1015)->items, (std::vector<std::string>{"64", "128", "256", "512"}));
}

// The icon is drawn at the sizes a desktop asks for, and is not empty.
TEST(SetupTemplate, IconsAreDrawnSquareAndOpaqueInTheMiddle)
{
    const t_dialog_template &setup = SetupDialogTemplate();
    ASSERT_FALSE(setup.icons.empty());
    for (const t_dialog_icon &icon : setup.icons) {
        // Each pixel takes four bytes, so an icon of size 32 needs 32*32*4 = 4096 bytes.
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(icon.size * icon.size * 4)) << icon.size;
        // Byte offset of the centre pixel. For size 32, row 16 and column 16 give (16*32+16)*4 =
        // 2112, and +3 is that pixel's alpha byte.
        const size_t middle = (static_cast<size_t>(icon.size / 2) * icon.size + icon.size / 2) * 4;
        EXPECT_EQ(icon.rgba[middle + 3], 255) << icon.size;
        // rgba[3] is the alpha of the top-left pixel, which must be fully transparent.
        EXPECT_EQ(icon.rgba[3], 0) << "a rounded corner " << icon.size;
    }
}

}  // namespace
