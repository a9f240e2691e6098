/*
 * Signs a level folder by hashing its scene, rgraph and items files and writing the combined value
 * to a marker file as "0x" and eight hex digits. ComputeLevelHash gives the combined value without
 * writing anything, and HashFile hashes one file. A missing level file, a failed commit, or a
 * marker path in a folder that does not exist writes nothing and returns 0. The old marker
 * survives a failed commit.
 */
#include "GAME/level_signature.h"

#include "platform/win/atomic_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A level folder with its three files; the marker goes beside them.
class LevelSignature : public ::testing::Test {
protected:
    void WriteLevel(const std::string &scene, const std::string &rgraph, const std::string &items)
    {
        m_folder.Write("level/scene_scene.dat", scene);
        m_folder.Write("level/scene_rgraph.dat", rgraph);
        m_folder.Write("level/scene_items.dat", items);
    }
    // The level directory is passed with a trailing backslash.
    std::string Directory() const { return m_folder.PathOf("level") + "\\"; }
    std::string Marker() const { return m_folder.PathOf("level/signature.dat"); }
    int Sign() { return WriteLevelSignature(Directory().c_str(), Marker().c_str()); }
    std::string MarkerText() const
    {
        std::ifstream in(Marker(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return in ? text.str() : "<none>";
    }

    TempFolder m_folder;
};

TEST_F(LevelSignature, ThreeEmptyFilesSignZero)
{
    WriteLevel("", "", "");
    ASSERT_EQ(Sign(), 1);
    // Three equal hashes XOR to that same hash, so a result of zero also shows that an empty file
    // hashes to zero, as HashFile below confirms.
    EXPECT_EQ(MarkerText(), "0x00000000");
}

// MD4("abc") is a448017a af21d852 5fc10ae8 7aa6729d (RFC 1320); its four little-endian
// words XORed give 0x5DA10E2E, and the XOR of the three files is order-free.
TEST_F(LevelSignature, TheHashIsTheXorOfTheFilesHashesInAnyOrder)
{
    WriteLevel("abc", "", "");
    ASSERT_EQ(Sign(), 1);
    EXPECT_EQ(MarkerText(), "0x5DA10E2E");

    WriteLevel("first", "second", "third");
    ASSERT_EQ(Sign(), 1);
    const std::string signature = MarkerText();
    // Moving the same three contents between the files keeps the signature, because XOR does not
    // depend on order.
    WriteLevel("third", "first", "second");
    ASSERT_EQ(Sign(), 1);
    EXPECT_EQ(MarkerText(), signature);
    WriteLevel("third", "first", "changed");
    ASSERT_EQ(Sign(), 1);
    EXPECT_NE(MarkerText(), signature);
}

TEST_F(LevelSignature, AMissingLevelFileWritesNoMarker)
{
    m_folder.Write("level/scene_scene.dat", "scene");
    m_folder.Write("level/scene_rgraph.dat", "rgraph");
    uint32_t hash = 7;
    EXPECT_EQ(ComputeLevelHash(Directory().c_str(), &hash), 0);
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(MarkerText(), "<none>");
}

TEST_F(LevelSignature, AFailedWriteKeepsTheOldMarker)
{
    WriteLevel("a", "b", "c");
    m_folder.Write("level/signature.dat", "0x12345678");
    // Makes the atomic commit fail, and turns that off again before checking, so the failure does
    // not carry into later tests.
    platform::FailAtomicCommitForTesting(1);
    EXPECT_EQ(Sign(), 0);
    platform::FailAtomicCommitForTesting(0);
    EXPECT_EQ(MarkerText(), "0x12345678");
    // A marker in a folder that does not exist is refused too.
    EXPECT_EQ(WriteLevelSignature(Directory().c_str(), m_folder.PathOf("none/signature.dat").c_str()), 0);
}

TEST(HashFile, AnUnreadableFileHashesToZeroAndFails)
{
    TempFolder folder;
    uint32_t hash = 7;
    EXPECT_EQ(HashFile(folder.PathOf("missing").c_str(), &hash), 0);
    // The hash, preset to 7, is set to 0 even though the call fails.
    EXPECT_EQ(hash, 0u);
    EXPECT_EQ(HashFile(folder.Path().c_str(), &hash), 0) << "a folder is not a file";
    EXPECT_EQ(HashFile(folder.Write("empty", "").c_str(), &hash), 1);
    EXPECT_EQ(hash, 0u);
}

}  // namespace
