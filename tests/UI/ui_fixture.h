#pragma once

#include "OS/app_services.h"
#include "UI/editor_command.h"
#include "UI/ui_base.h"
#include "UI/ui_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Application services that record what the widgets ask of the application.
class CRecordingAppServices : public IAppServices {
public:
    int ShowStatusMessage(const char *text) override
    {
        statusMessages.push_back(text);
        return 0;
    }

    std::vector<std::string> statusMessages;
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

    static void MovePointer(CUIBase *widget, int x, int y)
    {
        t_ui_pointer_event move = {x, y};
        widget->OnEvent(UI_EVENT_POINTER, &move);
    }

    CRecordingAppServices services;
    static inline std::vector<int> s_callbackCodes;
    static inline std::vector<int> s_editorCodes;
    static inline t_event_notify s_lastNotify = {};
};
