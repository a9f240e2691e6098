// Sky lists: which textures a load takes, and a failed load that holds nothing.

#include "sky_fixture.h"

#include "support/captured_log.h"
#include "support/growing_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SkyLoad = SkyTest<CRendDeviceDX8>;

const std::vector<std::string> kNames = {"l.tga", "r.tga", "t.tga", "b.tga", "f.tga", "k.tga", "extra.tga"};

// The words joined by the separators in turn.
std::string List(const std::vector<std::string> &words, const std::vector<std::string> &separators = {" "})
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i ? separators[i % separators.size()] : "") + words[i];
    return text;
}

TEST_F(SkyLoad, TakesTheFirstSixFacesAndTheBlackTexture)
{
    for (const std::string &name : kNames)
        WriteFace(name);
    WriteBlack();
    // CR LF, tabs and blank runs all separate words.
    m_folder.Write("DATA/SKYBOXES/sky.txt", List(kNames, {"\r\n", "\t", "   ", "\n\n"}) + "\r\n");

    ASSERT_EQ(m_sky->Load("DATA\\SKYBOXES\\sky.txt"), 1);
    for (int face = 0; face < 6; ++face) {
        t_bitmap *held = HeldFace(kNames[face]);
        ASSERT_NE(held, nullptr) << kNames[face];
        EXPECT_EQ(held->refcount, 1) << kNames[face];
    }
    EXPECT_EQ(HeldFace("extra.tga"), nullptr);
    ASSERT_NE(Held("DATA\\TEXTURES\\FX\\black.tga"), nullptr);

    // Loading again gives the old textures back before it takes the new ones.
    ASSERT_EQ(m_sky->Load("DATA\\SKYBOXES\\sky.txt"), 1);
    EXPECT_EQ(HeldFace("l.tga")->refcount, 1);
    EXPECT_EQ(Held("DATA\\TEXTURES\\FX\\black.tga")->refcount, 1);

    m_sky.reset();
    for (const std::string &name : kNames)
        EXPECT_EQ(HeldFace(name), nullptr) << name;
    EXPECT_EQ(Held("DATA\\TEXTURES\\FX\\black.tga"), nullptr);
}

// The 64 MiB read before the refusal end within the sixth name, "k.t" of "k.tga": the
// end of the file there would end the name.
TEST_F(SkyLoad, AListThatGrowsPastItsLimitWhileReadLoadsNoFace)
{
    for (const std::string &name : kNames)
        WriteFace(name);
    WriteBlack();
    const std::string path = m_folder.PathOf("sky.txt");
    std::string log;
    EXPECT_EQ(LoadGrowingTextFile(path, List({"l.tga", "r.tga", "t.tga", "b.tga", "f.tga"}) + "\t", "k.t", "ga\n",
                                  [&] { return m_sky->Load(path.c_str()); }, &log),
              0);
    EXPECT_NE(log.find("Cannot load sky list \"" + path + "\"\n"), std::string::npos) << log;
    for (const std::string &name : kNames)
        EXPECT_EQ(HeldFace(name), nullptr) << name;
}

TEST_F(SkyLoad, AMissingFaceTextureIsNoFailure)
{
    WriteBlack();
    const std::string longest(255, 'n');  // the longest name a list may hold
    m_folder.Write("sky.txt", List({"l.tga", "r.tga", "t.tga", "b.tga", "f.tga", longest}));
    WriteFace("l.tga");
    EXPECT_EQ(m_sky->Load("sky.txt"), 1);
    EXPECT_NE(HeldFace("l.tga"), nullptr);
    EXPECT_EQ(HeldFace("r.tga"), nullptr);
}

// Each list fails the load with the line naming it, and leaves no texture held, even
// when the box held a sky before.
TEST_F(SkyLoad, ABadListFailsAndHoldsNothing)
{
    for (const std::string &name : kNames)
        WriteFace(name);
    WriteBlack();
    const std::vector<std::string> six(kNames.begin(), kNames.begin() + 6);
    const std::vector<std::string> five(kNames.begin(), kNames.begin() + 5);
    std::vector<std::string> longWord = six;
    longWord[3] = std::string(300, 'w');
    std::vector<std::string> tooLong = six;
    tooLong[5] = std::string(256, 'w');
    std::vector<std::string> outside = six;
    outside[2] = "..\\..\\t.tga";

    m_folder.Write("good.txt", List(six));
    struct t_bad_list {
        const char *path;
        std::string text;  // not written when empty
    };
    const std::vector<t_bad_list> lists = {
        {"missing.txt", ""},
        {"five.txt", List(five) + "\n"},
        {"long.txt", List(longWord)},
        {"256.txt", List(tooLong)},
        {"outside.txt", List(outside)},
        {"DATA", ""},  // a folder
    };
    for (const t_bad_list &list : lists) {
        SCOPED_TRACE(list.path);
        if (!list.text.empty())
            m_folder.Write(list.path, list.text);
        ASSERT_EQ(m_sky->Load("good.txt"), 1);

        CapturedLog log;
        EXPECT_EQ(m_sky->Load(list.path), 0);
        EXPECT_TRUE(log.Contains("Cannot load sky list \"" + std::string(list.path) + "\"")) << log.str();
        for (const std::string &name : kNames)
            EXPECT_EQ(HeldFace(name), nullptr) << name;
        EXPECT_EQ(Held("DATA\\TEXTURES\\FX\\black.tga"), nullptr);
    }
}

}  // namespace
