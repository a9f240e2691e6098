/*
 * Checks the application's fixed texture table and its loader. The table maps 285 indexes to
 * backslash paths under DATA\TEXTURES, plus 32 numbered caustic frames, and says for each index
 * whether it loads in game mode (0), editor mode (1), both or neither. The fixture writes a 2 x 2
 * white TGA for every path into a temporary folder and opens a device. The load tests make that
 * folder current, load, and check which slots are filled, the calls reported to the application
 * and the fatal exit on a missing file.
 */
#include "MAIN/app_textures.h"
#include "MAIN/application.h"

#include "DEVICE/d3d8_render.h"
#include "recording_application.h"
#include "scoped_directory.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two entries keep a trailing space in their names, and the table must return it byte for byte;
// HostName drops it only when the fixture writes the files.
TEST(AppTextureTable, NamesFoldersAndSuffixes)
{
    const struct {
        int index;
        const char *file;
    } cases[] = {
        {0, "DATA\\TEXTURES\\FX\\detail3.tga"},
        {9, "DATA\\TEXTURES\\progress3.tga"},
        {23, "DATA\\TEXTURES\\cursor.tga"},
        {51, "DATA\\TEXTURES\\UI\\TRACK_ED\\CURVED\\6138_left.tga"},
        {94, "DATA\\TEXTURES\\UI\\TRAIN_ED\\LOCOMOTIVES\\88.tga"},
        {129, "DATA\\TEXTURES\\UI\\TRAIN_ED\\WAGONS\\92.tga"},
        {187, "DATA\\TEXTURES\\UI\\OBJ_ED\\HOUSES\\983.tga"},
        {201, "DATA\\TEXTURES\\UI\\dlg_middle.tga"},
        {244, "DATA\\TEXTURES\\SYNTH\\synth25.tga"},
        {269, "DATA\\TEXTURES\\GAME\\train_ice.tga"},
        {278, "DATA\\TEXTURES\\UI\\TRACK_ED\\TRACKEXT\\et_deactivate.tga"},
        {279, "DATA\\TEXTURES\\UI\\TRACK_ED\\TRACKEXT\\et_rup.tga "},
        {284, "DATA\\TEXTURES\\UI\\TRACK_ED\\TRACKEXT\\et_deleteall.tga "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CAppTextures::TextureFile(c.index), c.file) << c.index;
    // Caustic frames are named with two digits: 0 gives caust00, 31 gives caust31.
    EXPECT_EQ(CAppTextures::CausticFile(0), "DATA\\TEXTURES\\FX\\caust00.tga");
    EXPECT_EQ(CAppTextures::CausticFile(31), "DATA\\TEXTURES\\FX\\caust31.tga");
}

TEST(AppTextureTable, ModeMasks)
{
    // Mode 0 is the game and 1 the editor; an index outside 0 to 284, such as 285 or -1, is loaded
    // in neither.
    const struct {
        int index;
        bool game, editor;
    } cases[] = {
        {0, true, true},    {1, true, false},   {12, false, true},  {20, true, false}, {24, true, false},
        {28, true, false},  {29, false, true},  {62, true, true},   {63, false, true}, {197, false, true},
        {201, true, true},  {219, false, true}, {252, false, true}, {253, true, true}, {256, true, false},
        {262, true, true},  {269, true, false}, {284, false, true}, {285, false, false}, {-1, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CAppTextures::LoadedInMode(c.index, 0), c.game) << c.index;
        EXPECT_EQ(CAppTextures::LoadedInMode(c.index, 1), c.editor) << c.index;
    }
}

class AppTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string tile = fixtures::Tga32(2, 2, std::vector<uint8_t>(16, 0xFF));
        // Every entry is written whatever its mode, so a load in either mode finds all the files
        // it asks for.
        for (int i = 0; i < 285; ++i)
            m_folder.Write(HostName(CAppTextures::TextureFile(i)), tile);
        for (int i = 0; i < 32; ++i)
            m_folder.Write(HostName(CAppTextures::CausticFile(i)), tile);
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
    }

    // Turns a table path into one the host resolves: backslashes become slashes and trailing
    // spaces go, so "...\TRACKEXT\et_rup.tga " is written as
    // "DATA/TEXTURES/UI/TRACK_ED/TRACKEXT/et_rup.tga".
    static std::string HostName(std::string file)
    {
        std::replace(file.begin(), file.end(), '\\', '/');
        while (file.back() == ' ')
            file.pop_back();
        return file;
    }

    TempFolder m_folder;
    CRendDeviceDX8 m_device;
    CRecordingApplication m_app;
};

// The begin call's 317 is the 285 table entries plus the 32 caustics, the same in both modes.
TEST_F(AppTextures, LoadsTheModesEntriesAndTheCaustics)
{
    ScopedDirectory directory(m_folder.Path());
    for (int editor : {0, 1}) {
        CAppTextures textures;
        m_app.calls.clear();
        textures.LoadAppTextures(&m_device, editor, m_app);
        ASSERT_EQ(m_app.calls.size(), 3u);
        EXPECT_EQ(m_app.calls[0], "init 1");
        EXPECT_EQ(m_app.calls[1], "begin 317 0");
        EXPECT_EQ(m_app.calls[2], "end");  // no time passed: no progress update
        for (int i = 0; i < 285; ++i)
            EXPECT_EQ(textures.GetAppTexture(i) != nullptr, CAppTextures::LoadedInMode(i, editor)) << i;
        EXPECT_EQ(textures.GetAppTexture(285), nullptr);
        EXPECT_EQ(textures.GetAppTexture(-1), nullptr);
        EXPECT_NE(textures.GetCausticTexture(1), nullptr);
        // Caustic lookups wrap modulo 32: 33 gives frame 1 and -1 gives frame 31, while
        // neighbouring frames stay distinct textures.
        EXPECT_EQ(textures.GetCausticTexture(33), textures.GetCausticTexture(1));
        EXPECT_EQ(textures.GetCausticTexture(-1), textures.GetCausticTexture(31));
        EXPECT_NE(textures.GetCausticTexture(0), textures.GetCausticTexture(1));
        if (editor == 0) {
            // What the scene's water asks of the application services.
            CApplication app;
            // The test's own set is released before the application's set loads on the same
            // device, then reloaded, so the release and null checks below still act on a loaded
            // set.
            textures.ReleaseAppTextures(&m_device);
            app.Textures().LoadAppTextures(&m_device, 0, m_app);
            // 35 wraps to frame 3 of the application's own set.
            EXPECT_EQ(app.GetCausticTexture(35), app.Textures().GetCausticTexture(3));
            EXPECT_NE(app.GetCausticTexture(35), nullptr);
            EXPECT_EQ(app.GetAppTexture(23), app.Textures().GetAppTexture(23));
            app.Textures().ReleaseAppTextures(&m_device);
            textures.LoadAppTextures(&m_device, 0, m_app);
        }
        textures.ReleaseAppTextures(&m_device);
        EXPECT_EQ(textures.GetAppTexture(0), nullptr);
        EXPECT_EQ(textures.GetCausticTexture(0), nullptr);
    }
}

// The loading screen is redrawn only when a quarter of a second has passed.
TEST_F(AppTextures, ProgressEveryQuarterSecond)
{
    ScopedDirectory directory(m_folder.Path());
    // Each clock read advances 0.1 seconds, so a quarter second has passed at every third read.
    struct CTickingApplication : CRecordingApplication {
        float GameTime() override { return time += 0.1f; }
    } app;
    CAppTextures textures;
    textures.LoadAppTextures(&m_device, 1, app);
    // 317 steps, a clock read per step: an update every third step.
    const long updates = std::count_if(app.calls.begin(), app.calls.end(),
                                       [](const std::string &call) { return call.rfind("progress", 0) == 0; });
    // 317 / 3 is 105; the margin of 2 allows for where the first and last updates fall.
    EXPECT_NEAR(updates, 317 / 3, 2);
    textures.ReleaseAppTextures(&m_device);
}

TEST_F(AppTextures, MissingTextureIsNamedThenFatal)
{
    ScopedDirectory directory(m_folder.Path());
    // The removed file is one the game mode loads; the loader exits with code 255 and names it by
    // the table's backslash path, which the expected pattern escapes.
    std::remove("DATA/TEXTURES/UI/dlg_top.tga");
    CAppTextures textures;
    EXPECT_EXIT(textures.LoadAppTextures(&m_device, 0, m_app), ::testing::ExitedWithCode(255),
                "Cannot load texture \"DATA\\\\TEXTURES\\\\UI\\\\dlg_top.tga\"");
}

}  // namespace
