#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a dialog is made of, in place of the dialog templates of the original platform:
// titled frames of controls in columns, and a bottom row of push buttons. Controls are
// known by their id; positions are the toolkit's, from the order given here.

namespace platform {

enum t_control_kind : int {
    CONTROL_GROUP,           // a frame's title
    CONTROL_LABEL,
    CONTROL_PUSH_BUTTON,
    CONTROL_CHECK_BOX,
    CONTROL_RADIO_BUTTON,    // radio buttons that follow each other in a frame are one group
    CONTROL_DROP_DOWN_LIST,
};

struct t_dialog_control {
    int id;
    t_control_kind kind;
    std::string text;                // the text the control starts with
    bool same_row;                   // placed beside the control before it rather than below
    std::vector<std::string> items;  // a drop-down list's items, in order
};

struct t_dialog_frame {
    int id;      // the frame's title is a CONTROL_GROUP of this id
    int column;  // 0 is the leftmost; frames of one column stack in the order given
    std::vector<t_dialog_control> controls;
};

// A square picture of the program, rows top to bottom, 4 bytes per pixel (R, G, B, A).
struct t_dialog_icon {
    int size;
    std::vector<uint8_t> rgba;
};

struct t_dialog_template {
    std::string title;
    std::vector<t_dialog_icon> icons;  // one picture at the sizes the desktop may want
    std::vector<t_dialog_frame> frames;
    std::vector<t_dialog_control> buttons;  // the bottom row, left to right
};

}  // namespace platform
