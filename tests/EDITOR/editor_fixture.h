#pragma once

#include "recording_editor_host.h"

#include "EDITOR/editor_shell.h"
#include "MAIN/application.h"

#include "DEVICE/d3d8_render.h"
#include "SCENE/scene_folder_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The editor over the recording host, with the offscreen device, an application (for
// the name check's message) and a data root of the test's own: the sample data's
// catalogues, models and textures linked in, and an empty DATA/SCENES/USER. The
// current scene is a fresh one (flat terrain, empty railway).
class EditorTest : public ::testing::Test {
protected:
    EditorTest() : m_app([] { return 0.0; }) {}

    void SetUp() override
    {
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = &m_device;
        namespace fs = std::filesystem;
        const fs::path sample = fs::path(SCENE_PROGRAM_FOLDER) / "DATA";
        fs::create_directories(UserFolder());
        for (const fs::directory_entry &entry : fs::directory_iterator(sample))
            if (entry.path().filename() != "SCENES")
                fs::create_directory_symlink(entry.path(), fs::path(m_root.PathOf("DATA")) / entry.path().filename());
        m_here = std::make_unique<CurrentDirectory>(m_root.Path());
        SetRailwayApplication(&m_host);
        SetEditorHost(&m_host);
        m_host.scene = new CScene();
    }
    void TearDown() override
    {
        DestroyEditorUI();
        SetEditorHost(nullptr);
        delete m_host.scene;
        m_host.scene = nullptr;
        SetRailwayApplication(nullptr);
        m_here.reset();
        g_RendDevice = nullptr;
    }

    std::string UserFolder() const { return m_root.PathOf("DATA/SCENES/USER"); }
    std::string SceneFolder(const std::string &name) const { return UserFolder() + "/" + name; }

    // Sends the notification to the shell; true when it restarted the main loop.
    bool Command(int code, int id)
    {
        t_event_notify notify = {code, id, nullptr};
        try {
            m_lastResult = EditorShellCommand(&notify);
        } catch (const t_test_restart &) {
            return true;
        }
        return false;
    }
    bool Press(int id) { return Command(NOTIFY_CLICK, id); }

    CRendDeviceDX8 m_device;
    CApplication m_app;
    CRecordingEditorHost m_host;
    TempFolder m_root;
    std::unique_ptr<CurrentDirectory> m_here;
    int m_lastResult = 0;
};
