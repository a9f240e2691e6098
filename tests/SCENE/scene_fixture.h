#pragma once

#include "DEVICE/d3d8_render.h"
#include "SCENE/scene.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Scenes on an offscreen device, made in the sample data's program folder so that the
// system paths "DATA\..." find the catalogues, models and skies. Scene directories are
// written by the tests into folders of their own.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(SCENE_PROGRAM_FOLDER);
        m_device = std::make_unique<CRendDeviceDX8>();
        ASSERT_EQ(m_device->Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = m_device.get();
    }
    void TearDown() override
    {
        g_RendDevice = nullptr;
        m_device.reset();
        m_here.reset();
    }

    static std::string ReadFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The names in the folder, sorted.
    static std::vector<std::string> Listing(const std::string &folder)
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CRendDeviceDX8> m_device;
};

// Copies every file of the folder into another.
inline void CopyFolder(const TempFolder &from, const TempFolder &to)
{
    std::filesystem::copy(from.Path(), to.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Where the scene file of a directory lies, as callers name it.
inline std::string SceneFileOf(const TempFolder &folder)
{
    return folder.PathOf("scene_scene.dat");
}
