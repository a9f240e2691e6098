// Loading and saving user scenes from the editor's root toolbar, on the test's own
// data root.

#include "editor_fixture.h"

#include "SCENE/level_items.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using t_snapshot = std::map<std::string, std::string>;

// Every file under the folder (links not followed) with its bytes, by relative path.
t_snapshot Snapshot(const std::string &folder)
{
    // Keys are paths relative to the folder, so two snapshots of the same tree compare equal;
    // folders and links get marker values, so a created or removed empty folder also shows up as a
    // difference.
    t_snapshot files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), folder).string();
        // The link test comes before the folder test because is_directory follows links; a link to
        // a folder is recorded as a link, not listed as a folder.
        if (it->is_symlink()) {
            files[relative] = "<link>";
            continue;
        }
        if (it->is_directory()) {
            files[relative] = "<folder>";
            continue;
        }
        // Bytes are read in binary mode, so files compare exactly, line endings included.
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[relative] = bytes.str();
    }
    return files;
}

// A scene whose save fails, as a full disk or a read-only folder makes it.
class CFailingSaveScene : public CScene {
public:
    // Ignores its camera and path and returns 0; the editor then reports "Error saving" for the
    // target file, as the tests below expect.
    int Save(CCamera *, const char *) override { return 0; }
};

class EditorSceneFiles : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // No panel table is given; the tests here only use the root toolbar's load and save
        // buttons.
        ASSERT_EQ(BuildEditorShell(nullptr, 0), 1);
    }

    // The round-trip fixture scene as user scene `name`.
    void WriteUserScene(const std::string &name)
    {
        TempFolder fixture;
        WriteFixtureFolder(fixture);
        // A recursive copy gives each named user scene its own full set of fixture files.
        fs::copy(fixture.Path(), SceneFolder(name), fs::copy_options::recursive);
    }
    bool Load(const std::string &name)
    {
        // The chooser answers with the queued name; an empty name acts as a cancelled chooser.
        m_host.loadNames = {name};
        // Press's result does not mean success: a good load returns false too, so tests judge by
        // messages and the scene pointer.
        return Press(10);
    }
    bool Save(const std::string &name)
    {
        m_host.saveNames = {name};
        return Press(11);
    }
    // The app's message line is separate from m_host.messages; it is cleared before each refused
    // name so a stale text cannot satisfy the check.
    std::string AppMessage() { return m_app.Modules().GetMessage(); }
};

TEST_F(EditorSceneFiles, RefusedNamesTouchNothingAndOddOnesAreKept)
{
    WriteUserScene("old");
    const t_snapshot before = Snapshot(m_root.Path());
    CScene *scene = m_host.scene;
    // Names with a backslash, a slash, a drive colon, a parent reference or a trailing dot are
    // each refused by both save and load.
    for (const char *name : {"..\\x", "a/b", "C:x", "..", "x."}) {
        m_app.Modules().ShowMessage(0, "%s", "");
        // A yes is queued in case an overwrite question comes; questions staying empty shows the
        // refusal happens before any question.
        m_host.answers = {1};
        EXPECT_FALSE(Save(name));
        EXPECT_EQ(AppMessage(), std::string("Invalid scene name : ") + name);
        EXPECT_FALSE(Load(name));
        EXPECT_EQ(AppMessage(), std::string("Invalid scene name : ") + name);
        EXPECT_EQ(m_host.scene, scene);
        EXPECT_TRUE(m_host.questions.empty()) << name;
    }
    // The whole data root, not only the user folder, must be byte for byte as before.
    EXPECT_EQ(Snapshot(m_root.Path()), before);
    EXPECT_TRUE(m_host.messages.empty());

    // A percent sign and a space are kept: the save writes its scene file under that exact name,
    // and the load replaces the scene.
    EXPECT_FALSE(Save("100% track"));
    EXPECT_TRUE(fs::exists(SceneFolder("100% track") + "/scene_scene.dat"));
    EXPECT_FALSE(Load("100% track"));
    EXPECT_NE(m_host.scene, scene);
    EXPECT_TRUE(m_host.messages.empty());
}

// The items file loads (its limits would replace the current ones), the railway file
// does not: the load fails inside the scene and the old scene keeps its limits.
TEST_F(EditorSceneFiles, AFailedLoadKeepsTheSceneAndItsLimits)
{
    WriteUserScene("bad");
    // The items file is valid, so its BUILD limit of 7 could load; only the railway file is
    // malformed.
    std::ofstream(SceneFolder("bad") + "/scene_items.dat", std::ios::binary) << "BUILD\t7\n";
    std::ofstream(SceneFolder("bad") + "/scene_rgraph.dat", std::ios::binary) << "TRACK { \"6101\", oops";
    // g_LevelItems is global, so it is restored at the end and later tests see it unchanged.
    const t_level_items saved = g_LevelItems;
    g_LevelItems.build = 3;
    g_LevelItems.time = 120;
    CScene *scene = m_host.scene;
    EXPECT_FALSE(Load("bad"));
    // The error names the scene file even though the railway file failed.
    EXPECT_EQ(Message(), "Error loading : DATA\\SCENES\\USER\\bad\\scene_scene.dat");
    EXPECT_EQ(m_host.scene, scene);
    EXPECT_EQ(g_LevelItems.build, 3);
    EXPECT_EQ(g_LevelItems.time, 120);

    // A folder without a scene file fails before any scene is made.
    fs::create_directory(SceneFolder("empty"));
    EXPECT_FALSE(Load("empty"));
    EXPECT_EQ(Message(), "Error loading : DATA\\SCENES\\USER\\empty\\scene_scene.dat");
    EXPECT_EQ(m_host.scene, scene);
    // Restores the limits saved before the test changed them.
    g_LevelItems = saved;
}

TEST_F(EditorSceneFiles, NoToTheOverwriteQuestionWritesNothing)
{
    WriteUserScene("old");
    const t_snapshot before = Snapshot(UserFolder());
    // Answers no to the overwrite question.
    m_host.answers = {0};
    EXPECT_FALSE(Save("old"));
    EXPECT_EQ(m_host.questions, std::vector<std::string>({"\"old\" File already exists, overwrite ?"}));
    EXPECT_EQ(Snapshot(UserFolder()), before);
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(EditorSceneFiles, AFailedSaveLeavesNoNewFolderAndTheOldSceneWhole)
{
    WriteUserScene("old");
    // The host owns its scene, so the old one is deleted before being replaced.
    delete m_host.scene;
    m_host.scene = new CFailingSaveScene();
    const t_snapshot before = Snapshot(UserFolder());

    EXPECT_FALSE(Save("fresh"));
    EXPECT_EQ(Message(), "Error saving : DATA\\SCENES\\USER\\fresh\\scene_scene.dat");
    // A failed save into a new name leaves no folder behind.
    EXPECT_FALSE(fs::exists(SceneFolder("fresh")));

    // Yes to overwriting "old"; after the failed save, every file in "old" must be unchanged.
    m_host.answers = {1};
    EXPECT_FALSE(Save("old"));
    EXPECT_EQ(Message(), "Error saving : DATA\\SCENES\\USER\\old\\scene_scene.dat");
    EXPECT_EQ(Snapshot(UserFolder()), before);
}

TEST_F(EditorSceneFiles, ASavedSceneKeepsItsInfoAndLoadsBackEqual)
{
    WriteUserScene("source");
    WriteUserScene("old");
    std::ofstream(SceneFolder("old") + "/info.txt", std::ios::binary) << "\"Someone\"\n\"Kept\"\n";
    // A good load also returns false, so success is checked through the empty message list.
    ASSERT_FALSE(Load("source"));
    ASSERT_TRUE(m_host.messages.empty()) << Message();

    // The camera stands where the scene's start camera does, at its height above ground.
    float origin[3], direction[3], position[3];
    m_host.scene->GetCamera(origin, direction);
    m_host.camera.GetPosition(position);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(position[k], origin[k], 0.01f);
    // Height above ground is the start camera's y minus the terrain height under its x and z.
    EXPECT_NEAR(m_host.heightAboveGround, origin[1] - m_host.scene->GetTerrainHeight(origin[0], origin[2]), 0.01f);

    m_host.answers = {1};
    EXPECT_FALSE(Save("old"));
    EXPECT_TRUE(m_host.messages.empty()) << Message();
    t_snapshot saved = Snapshot(SceneFolder("old"));
    // Overwriting keeps the info.txt that was already in the target folder.
    EXPECT_EQ(saved["info.txt"], "\"Someone\"\n\"Kept\"\n");

    ASSERT_FALSE(Load("old"));
    // "again" had no info.txt, so after erasing it from the first save the two saves must match,
    // six entries each.
    EXPECT_FALSE(Save("again"));
    t_snapshot again = Snapshot(SceneFolder("again"));
    saved.erase("info.txt");
    EXPECT_EQ(again.size(), 6u);
    EXPECT_EQ(again, saved);
}

TEST_F(EditorSceneFiles, ACancelledChooserDoesNothing)
{
    const t_snapshot before = Snapshot(UserFolder());
    CScene *scene = m_host.scene;
    // An empty name is a cancelled chooser for both load and save.
    EXPECT_FALSE(Load(""));
    EXPECT_FALSE(Save(""));
    EXPECT_EQ(m_host.scene, scene);
    EXPECT_EQ(Snapshot(UserFolder()), before);
    EXPECT_TRUE(m_host.messages.empty());
}

}  // namespace
