#pragma once

#include <cstdint>

// The four kinds of event a widget takes through OnEvent, with their records.
// Coordinates are in the 1024 x 768 virtual screen.
enum {
    UI_EVENT_POINTER = 0,  // t_ui_pointer_event
    UI_EVENT_BUTTON = 1,   // t_ui_button_event
    UI_EVENT_KEY = 2,      // t_ui_key_event
    UI_EVENT_NOTIFY = 3,   // t_event_notify
};

struct t_ui_pointer_event {
    int32_t x;
    int32_t y;
};

enum {
    UI_BUTTON_LEFT = 1,
    UI_BUTTON_RIGHT = 2,
};

struct t_ui_button_event {
    int32_t pressed;  // 1 press, 0 release
    int32_t buttons;  // UI_BUTTON_*
    int32_t x;
    int32_t y;
};

struct t_ui_key_event {
    int32_t down;  // 1 down, 0 up
    int32_t character;
    int32_t scan;
};

// What a widget reports upward; it climbs the parent chain to the root's callback.
struct t_event_notify {
    int32_t code;  // NOTIFY_*
    int32_t id;    // of the widget that sends it
    void *data;
};

enum {
    NOTIFY_ENTER = 100,           // the pointer entered (sent before NOTIFY_ENTER_AGAIN)
    NOTIFY_LEAVE = 101,           // the pointer left
    NOTIFY_CLICK = 102,           // a button, toggle, radio, spin box or combo was clicked
    NOTIFY_CLOSE = 104,           // a toolbar closed; data = the toolbar
    NOTIFY_CANCEL = 105,          // the file-name dialog was cancelled
    NOTIFY_ACCEPT = 106,          // the file-name dialog was accepted
    NOTIFY_PRESS_OUTSIDE = 107,   // a select window saw a non-left press outside its items
    NOTIFY_LEFT_OUTSIDE = 108,    // ... a left press outside its items
    NOTIFY_RELEASE_OUTSIDE = 109, // ... a release outside its items
    NOTIFY_ENTER_AGAIN = 110,     // the second notice of entering
};

// Receives the notifications that reach a root widget.
typedef void (*t_ui_callback)(t_event_notify *notify);
