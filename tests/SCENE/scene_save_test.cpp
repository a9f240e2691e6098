// Saving is all or nothing: any file that cannot be written leaves every old file as
// it was and no temporary file behind.

#include "scene_fixture.h"

#include "COMMON/camera.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/level_items.h"
#include "SCENE/scene_folder_fixture.h"
#include "platform/win/atomic_file.h"
#include "support/captured_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

// The fixture writes a fixture folder, loads a scene from it, and saves that scene once into a
// second folder. It then records the bytes of each of the six saved files as the baseline. After
// that it sets the level items' build to 7, so any later save that succeeds would change the items
// file. Each test makes a save fail in a different way and checks that only the six baseline files
// remain, with their old contents. The last test checks which limits in the items file survive a
// load and save.
const char *const kSixFiles[] = {"scene_rgraph.dat", "scene_items.dat", "scene_scene.dat",
                                 "scene_terrain.trn", "scene_skin.dds",  "scene_skin2.dds"};

class SceneSaveTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        WriteFixtureFolder(m_source);
        m_scene = std::make_unique<CScene>();
        ASSERT_EQ(m_scene->Load(SceneFileOf(m_source).c_str()), 1);
        const float eye[3] = {1.0f, 2.0f, 3.0f}, target[3] = {1.0f, 2.0f, 4.0f};
        m_camera.LookAt(eye, target, 0.0f);
        ASSERT_EQ(m_scene->Save(&m_camera, SceneFileOf(m_saved).c_str()), 1);
        for (const char *name : kSixFiles)
            m_old[name] = ReadFile(m_saved.PathOf(name));
        // What a new save would change.
        g_LevelItems.build = 7;
    }
    void TearDown() override
    {
        // Zero turns the injected failure off; resetting it here keeps a failed assertion inside
        // the loop from making later tests' commits fail.
        platform::FailAtomicCommitForTesting(0);
        m_scene.reset();
        SceneTest::TearDown();
    }

    void ExpectOldFilesOnly()
    {
        // Any extra name, such as a temporary file left behind, makes this listing differ.
        EXPECT_EQ(Listing(m_saved.Path()),
                  (std::vector<std::string>{"scene_items.dat", "scene_rgraph.dat", "scene_scene.dat",
                                            "scene_skin.dds", "scene_skin2.dds", "scene_terrain.trn"}));
        for (const char *name : kSixFiles)
            EXPECT_EQ(ReadFile(m_saved.PathOf(name)), m_old[name]) << name;
    }

    CRecordingApplication m_application;
    TempFolder m_source;
    TempFolder m_saved;
    CCamera m_camera;
    std::unique_ptr<CScene> m_scene;
    std::map<std::string, std::string> m_old;
};

TEST_F(SceneSaveTest, AnyFileFailingKeepsEveryOldFile)
{
    // The six files are written in the order of kSixFiles, each committed once.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(kSixFiles[failing - 1]);
        CapturedLog log;
        // With failing at n, the nth commit fails; for example, 3 hits scene_scene.dat after the
        // first two were written.
        platform::FailAtomicCommitForTesting(failing);
        EXPECT_EQ(m_scene->Save(&m_camera, SceneFileOf(m_saved).c_str()), 0);
        platform::FailAtomicCommitForTesting(0);
        EXPECT_TRUE(log.Contains("Cannot save scene"));
        ExpectOldFilesOnly();
    }
    // Unhindered, the save goes through.
    ASSERT_EQ(m_scene->Save(&m_camera, SceneFileOf(m_saved).c_str()), 1);
    // Only this save carries the build 7 set in SetUp, so none of the failed saves replaced the
    // file.
    EXPECT_EQ(ReadFile(m_saved.PathOf("scene_items.dat")), "BUILD\t7\nPOINTS\t0\nTIME\t300\n");
}

TEST_F(SceneSaveTest, AFolderThatCannotBeWrittenKeepsEveryOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    // Without write permission no file can be created in the folder; the permission is given back
    // before the checks, whatever the save returned.
    ASSERT_EQ(chmod(m_saved.Path().c_str(), 0555), 0);
    EXPECT_EQ(m_scene->Save(&m_camera, SceneFileOf(m_saved).c_str()), 0);
    chmod(m_saved.Path().c_str(), 0755);
    ExpectOldFilesOnly();
}

TEST_F(SceneSaveTest, AFolderThatDoesNotExistSavesNothing)
{
    // The path names a subfolder that was never made.
    EXPECT_EQ(m_scene->Save(&m_camera, m_saved.PathOf("missing/scene_scene.dat").c_str()), 0);
    ExpectOldFilesOnly();
}

TEST_F(SceneSaveTest, ASkinTheCompressorRefusesKeepsEveryOldFile)
{
    // A scene whose skins are 100 texels a side, which DXT cannot take.
    TempFolder odd;
    for (const char *name : {"info.txt", "scene_items.dat", "scene_scene.dat", "scene_rgraph.dat", "scene_terrain.trn"})
        odd.Write(name, ReadFile(m_source.PathOf(name)));
    // An 18-byte TGA header with width and height 100 at bytes 12 and 14, 32 bits per pixel and 8
    // alpha bits, followed by 100 × 100 × 4 = 40000 pixel bytes.
    std::string tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    tga[12] = 100;
    tga[14] = 100;
    tga[16] = 32;
    tga[17] = 8;
    tga += std::string(100 * 100 * 4, '\x7f');
    odd.Write("scene_skin.tga", tga);
    odd.Write("scene_skin2.tga", tga);
    CScene scene;
    if (scene.Load(SceneFileOf(odd).c_str()) != 1)
        GTEST_SKIP() << "the terrain takes no skin of that size";
    EXPECT_EQ(scene.Save(&m_camera, SceneFileOf(m_saved).c_str()), 0);
    ExpectOldFilesOnly();
}

TEST_F(SceneSaveTest, GivenZeroLimitsAreSavedAndNoneAreNot)
{
    struct t_case {
        const char *items;
        const char *saved;
    };
    // A TIME of -1 counts as no limit and is left out, a zero WATER is kept, and a lowercase build
    // with a space is written back as BUILD and a tab; an empty file saves empty.
    const t_case cases[] = {
        {"POINTS\t0\n", "POINTS\t0\n"},
        {"TIME\t-1\nWATER\t0\nbuild 2\n", "BUILD\t2\nWATER\t0\n"},
        {"", ""},
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.items);
        TempFolder folder, saved;
        CopyFolder(m_source, folder);
        folder.Write("scene_items.dat", c.items);
        CScene scene;
        ASSERT_EQ(scene.Load(SceneFileOf(folder).c_str()), 1);
        ASSERT_EQ(scene.Save(&m_camera, SceneFileOf(saved).c_str()), 1);
        EXPECT_EQ(ReadFile(saved.PathOf("scene_items.dat")), c.saved);
    }
}

}  // namespace
