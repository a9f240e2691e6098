#pragma once

class CUIToolbar;
struct t_input_event;

// The parts of the game that are built on top of the application and that it calls at
// fixed points: start-up, every input event, shutdown. The program's main file fills
// them in; until then each does nothing (BuildEditorUI succeeds).
struct t_app_entry_points {
    // Builds the editor's toolbars, hidden; 0 is fatal.
    int (*buildEditorUI)();
    // The editor's handling of every input event the UI lock lets through.
    void (*editorInputRouter)(t_input_event *event);
    // Creates the first game module (SetGameModule).
    void (*startGame)();
    // Deletes the last game module.
    void (*stopGame)();
    // Deletes the main menu screen.
    void (*deleteMainMenu)();
    // Opens the options menu (Escape in the editor).
    void (*optionsMenu)();
    // The editor's root toolbar, which the editor's module shows; null without one.
    CUIToolbar *(*editorToolbar)();
};

// The entry points of this run; each null member is replaced by its idle default.
void SetAppEntryPoints(const t_app_entry_points &points);
const t_app_entry_points &AppEntryPoints();
