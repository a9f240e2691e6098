#pragma once

#include "OS/app_services.h"
#include "UI/editor_command.h"
#include "UI/ui_base.h"
#include "UI/ui_events.h"
#include "support/test_input.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Application services that record what the widgets ask of the application, with a game
// clock, application textures, a keyboard and chooser and modal slots the test sets.
class CRecordingAppServices : public IAppServices {
public:
    int ShowStatusMessage(const char *text) override
    {
        statusMessages.push_back(text);
        return 0;
    }
    int LockUI(int raise) override
    {
        uiLock += raise ? 1 : -1;
        return uiLock;
    }
    float GameTime() override { return now; }
    CInput *GetInput() override { return &input; }
    t_bitmap *GetAppTexture(int index) override
    {
        auto found = appTextures.find(index);
        return found == appTextures.end() ? nullptr : found->second;
    }
    CUIBase *GetChooser() override { return chooser; }
    CTextMenu *GetModal() override { return modal; }

    std::vector<std::string> statusMessages;
    int uiLock = 0;
    float now = 0.0f;
    CTestInput input;
    std::map<int, t_bitmap *> appTextures;
    CUIBase *chooser = nullptr;
    CTextMenu *modal = nullptr;
};

// Installs the recording services, a recording callback and a recording EditorCommand
// hook, and puts the cursor at the origin.
class UIFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        SetAppServices(&services);
        SetEditorCommand(&RecordEditorCommand);
        s_callbackCodes.clear();
        s_editorCodes.clear();
        s_lastNotify = {};
        g_AppCursorPos = {0.0f, 0.0f};
    }
    void TearDown() override
    {
        SetEditorCommand(nullptr);
        SetAppServices(nullptr);
    }

    static void RecordCallback(t_event_notify *notify)
    {
        s_callbackCodes.push_back(notify->code);
        s_lastNotify = *notify;
    }
    static void RecordEditorCommand(t_event_notify *notify)
    {
        s_editorCodes.push_back(notify->code);
        s_lastNotify = *notify;
    }

    // Moves the application's cursor too, as the application does before it hands the
    // move on.
    static void MovePointer(CUIBase *widget, int x, int y)
    {
        g_AppCursorPos = {static_cast<float>(x), static_cast<float>(y)};
        t_ui_pointer_event move = {x, y};
        widget->OnEvent(UI_EVENT_POINTER, &move);
    }
    // A press (pressed 1) or release of the buttons at (x, y), the cursor moved there.
    static void Click(CUIBase *widget, int pressed, int buttons, int x, int y)
    {
        g_AppCursorPos = {static_cast<float>(x), static_cast<float>(y)};
        t_ui_button_event button = {pressed, buttons, x, y};
        widget->OnEvent(UI_EVENT_BUTTON, &button);
    }
    static void Key(CUIBase *widget, int down, int scan, int character = 0xFFFF)
    {
        t_ui_key_event key = {down, character, scan};
        widget->OnEvent(UI_EVENT_KEY, &key);
    }

    CRecordingAppServices services;
    static inline std::vector<int> s_callbackCodes;
    static inline std::vector<int> s_editorCodes;
    static inline t_event_notify s_lastNotify = {};
};
