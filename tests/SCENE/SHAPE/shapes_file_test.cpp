// The shapes file: what Write puts down, what Read takes back, and bad files.

#include "shape_fixture.h"

#include "platform/win/atomic_file.h"
#include "support/growing_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using ShapesFile = ShapeTest;

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One open strip of two points, as Write puts it down.
const char kOneStrip[] =
    "1 // num shapes\n"
    "0\n"
    "\"rail.tga\"\n"
    "2\n"
    "0\n"
    "6.00000\n"
    "2.50000\n"
    "0.00000 0.00000\n"
    "100.00000 -0.25000\n";

TEST_F(ShapesFile, WriteKeepsEveryNumberOnItsOwnLine)
{
    DrawOpen({{0, 0}, {100, -0.25f}}, 6.0f, 2.5f);
    ASSERT_EQ(m_set->Write("shapes.txt"), 1);
    EXPECT_EQ(ReadText(m_folder.PathOf("shapes.txt")), kOneStrip);
}

// Read repeats a closed outline's first point and finishing drops the last again.
TEST_F(ShapesFile, ShapesWrittenAndReadBackAreTheSame)
{
    DrawClosed(kSquare, "DATA\\TEXTURES\\road.tga", 12, -3.5f);
    DrawOpen({{0, 0}, {100, 0}, {150, 75.5f}}, 6.0f, 2.0f);
    ASSERT_EQ(m_set->Write("shapes.txt"), 1);

    CShapeSet read(m_device.get(), m_tree.get());
    ASSERT_EQ(read.Read("shapes.txt"), 1);
    std::vector<CShape *> written = Shapes();
    std::vector<CShape *> again;
    for (t_list_node<CShape *> *node = FirstNode(read.GetShapes()); node; node = node->next)
        again.push_back(node->item);
    ASSERT_EQ(again.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(PointsOf(again[i]), PointsOf(written[i])) << i;
        EXPECT_EQ(again[i]->GetMode(), written[i]->GetMode()) << i;
        EXPECT_EQ(again[i]->GetName(), written[i]->GetName()) << i;
        EXPECT_EQ(again[i]->GetKindValue(), written[i]->GetKindValue()) << i;
        EXPECT_EQ(again[i]->GetWidth(), written[i]->GetWidth()) << i;
        EXPECT_EQ(again[i]->GetHeight(), written[i]->GetHeight()) << i;
        EXPECT_EQ(again[i]->GetVertexCount(), written[i]->GetVertexCount()) << i;
        EXPECT_GT(again[i]->GetLeaves().num(), 0) << i;
    }
    EXPECT_EQ(again[0]->GetMode(), kShapeClosed);
    EXPECT_EQ(read.GetEditCount(), 0);

    // Read adds to the shapes held.
    ASSERT_EQ(m_set->Read("shapes.txt"), 1);
    EXPECT_EQ(Shapes().size(), 4u);
}

TEST_F(ShapesFile, ACountBelow1IsAnEmptyFile)
{
    for (const char *count : {"0 // num shapes\n", "-4\n"}) {
        m_folder.Write("shapes.txt", count);
        EXPECT_EQ(m_set->Read("shapes.txt"), 1) << count;
        EXPECT_TRUE(Shapes().empty()) << count;
    }
}

// Each bad file stops the reading with 0 and one logged line; the first shape, read
// whole before, stays.
TEST_F(ShapesFile, ABadShapeStopsTheReadingAfterTheShapesBefore)
{
    const std::string good = "1\n\"ok.tga\"\n2\n0\n6.00000\n0.00000\n0.00000 0.00000\n50.00000 0.00000\n";
    std::string manyPoints = "3\n\"big.tga\"\n2000\n0\n6.00000\n0.00000\n";
    for (int i = 0; i < 2000; ++i)
        manyPoints += std::to_string(i) + ".00000 0.00000\n";
    struct {
        std::string second;
        const char *why;
    } cases[] = {
        {"1\n\"a.tga\"\n2\n0\n5\n0.00000\n0.00000 0.00000\n50.00000 0.00000\n", "a width written 5"},
        {"1\n\"a.tga\"\n2\n0\n5.00000\n0\n0.00000 0.00000\n50.00000 0.00000\n", "a height written 0"},
        {"1\n\"a.tga\"\n2\n0\n5.00000\n0.00000\n0.00000 0.00000\n50.00000\n", "a point short"},
        {"1\n\"a.tga\"\n2\n0\n5.00000\n0.00000\n0.00000 0.00000\n50 0.00000\n", "a coordinate written 50"},
        {"1.0\n\"a.tga\"\n2\n0\n5.00000\n0.00000\n0.00000 0.00000\n50.00000 0.00000\n", "a kind value written 1.0"},
        {"1\na.tga\n2\n0\n5.00000\n0.00000\n0.00000 0.00000\n50.00000 0.00000\n", "a name without quotes"},
        {"1\n\"a.tga\"\n2\n1.0\n5.00000\n0.00000\n0.00000 0.00000\n50.00000 0.00000\n", "a mode written 1.0"},
        {"1\n\"a.tga\"\n2\n0\n5.00000\n0.00000\n1e39 0.00000\n50.00000 0.00000\n", "a coordinate beyond a float"},
        {"1\n\"a.tga\"\n2\n0\n5.00000\n0.00000\n0.0.0 0.00000\n50.00000 0.00000\n", "a word that is no number"},
        {"1\n\"a.tga\"\n-1\n0\n5.00000\n0.00000\n", "a point count below 0"},
        {"1\n\"a.tga\"\n1024\n1\n5.00000\n0.00000\n", "a closed shape of 1,024 points"},
        {"1\n\"a.tga\"\n1025\n0\n5.00000\n0.00000\n", "an open shape of 1,025 points"},
        {manyPoints, "2,000 points"},
    };
    for (const auto &c : cases) {
        m_set->Clear();
        m_folder.Write("shapes.txt", "2 // num shapes\n" + good + c.second);
        CapturedLog log;
        EXPECT_EQ(m_set->Read("shapes.txt"), 0) << c.why;
        EXPECT_EQ(ShapeLines(log), 1u) << c.why << ": " << log.str();
        ASSERT_EQ(Shapes().size(), 1u) << c.why;
        EXPECT_EQ(Shapes()[0]->GetName(), "ok.tga") << c.why;
        EXPECT_EQ(m_set->GetEditCount(), 0) << c.why;
    }
}

// The 64 MiB read before the refusal end within the height, "2.5" of "2.51": the end of
// the file there would end the number and the file's one shape.
TEST_F(ShapesFile, AFileThatGrowsPastItsLimitWhileReadFailsWithItsLine)
{
    const std::string path = m_folder.PathOf("shapes.txt");
    std::string log;
    EXPECT_EQ(LoadGrowingTextFile(path, "1 // num shapes\n0\n\"rail.tga\"\n0\n0\n6.00000\n", "2.5", "1\n",
                                  [&] { return m_set->Read(path.c_str()); }, &log),
              0);
    EXPECT_NE(log.find("Shapes file syntax error on line 7\n"), std::string::npos) << log;
    EXPECT_TRUE(Shapes().empty());
}

// Read gives every mode but 0 its first point again and finishes the shape with the
// mode as the close mode: 1 closes, 2 closes because the last point is the first, and
// any other value leaves an open strip that ends where it began.
TEST_F(ShapesFile, TheModeFinishesTheShapeAsACloseMode)
{
    const std::string square = "100.00000 0.00000\n100.00000 100.00000\n0.00000 100.00000\n";
    std::vector<t_shape_point> ring = kSquare;
    ring.push_back(kSquare[0]);
    struct {
        const char *mode;
        int32_t readMode;
        std::vector<t_shape_point> points;
    } const cases[] = {
        {"0", kShapeOpen, kSquare},
        {"1", kShapeClosed, kSquare},
        {"2", kShapeClosed, kSquare},
        {"3", kShapeOpen, ring},
        {"-1", kShapeOpen, ring},
    };
    for (const auto &c : cases) {
        m_set->Clear();
        m_folder.Write("shapes.txt", std::string("1\n0\n\"road.tga\"\n4\n") + c.mode +
                                         "\n6.00000\n0.00000\n0.00000 0.00000\n" + square);
        ASSERT_EQ(m_set->Read("shapes.txt"), 1) << "mode " << c.mode;
        ASSERT_EQ(Shapes().size(), 1u) << "mode " << c.mode;
        EXPECT_EQ(Shapes()[0]->GetMode(), c.readMode) << "mode " << c.mode;
        EXPECT_EQ(PointsOf(Shapes()[0]), c.points) << "mode " << c.mode;
        EXPECT_GT(Shapes()[0]->GetVertexCount(), 0) << "mode " << c.mode;
    }
}

// The edit buffer holds 1,024 points: an open shape may have them all, a closed one
// 1,023, as it takes its first point again there.
TEST_F(ShapesFile, TheLargestShapesRead)
{
    const struct {
        int count;
        int mode;
    } cases[] = {{1024, kShapeOpen}, {1023, kShapeClosed}};
    for (const auto &c : cases) {
        m_set->Clear();
        std::string text = "1\n0\n\"big.tga\"\n" + std::to_string(c.count) + "\n" + std::to_string(c.mode) +
                           "\n6.00000\n0.00000\n";
        for (int i = 0; i < c.count; ++i)
            text += std::to_string(10 * (i % 2)) + ".00000 " + std::to_string(20 * i) + ".00000\n";
        m_folder.Write("shapes.txt", text);
        ASSERT_EQ(m_set->Read("shapes.txt"), 1) << c.count;
        ASSERT_EQ(Shapes().size(), 1u) << c.count;
        EXPECT_EQ(Shapes()[0]->GetPointCount(), c.count);
        EXPECT_EQ(Shapes()[0]->GetMode(), c.mode);
    }
}

TEST_F(ShapesFile, AMissingFileReadsNothing)
{
    CapturedLog log;
    EXPECT_EQ(m_set->Read("missing.txt"), 0);
    EXPECT_EQ(ShapeLines(log), 1u);
    EXPECT_TRUE(Shapes().empty());
}

// A failed write keeps the old file whole.
TEST_F(ShapesFile, AFailedWriteKeepsTheOldFile)
{
    m_folder.Write("shapes.txt", kOneStrip);
    DrawClosed(kSquare, "quoted\"name.tga");
    CapturedLog log;
    EXPECT_EQ(m_set->Write("shapes.txt"), 0);
    EXPECT_EQ(ShapeLines(log), 1u);
    EXPECT_EQ(ReadText(m_folder.PathOf("shapes.txt")), kOneStrip);

    m_set->Clear();
    DrawClosed(kSquare, std::string(256, 'n').c_str());
    EXPECT_EQ(m_set->Write("shapes.txt"), 0);
    EXPECT_EQ(ReadText(m_folder.PathOf("shapes.txt")), kOneStrip);

    m_set->Clear();
    DrawClosed(kSquare);
    platform::FailAtomicCommitForTesting(1);
    EXPECT_EQ(m_set->Write("shapes.txt"), 0);
    platform::FailAtomicCommitForTesting(0);
    EXPECT_EQ(ReadText(m_folder.PathOf("shapes.txt")), kOneStrip);

    EXPECT_EQ(m_set->Write("no-folder/shapes.txt"), 0);
}

// The longest name the file can keep reads back.
TEST_F(ShapesFile, A255CharacterNameIsKept)
{
    const std::string longest(255, 'n');
    DrawClosed(kSquare, longest.c_str());
    ASSERT_EQ(m_set->Write("shapes.txt"), 1);
    m_set->Clear();
    ASSERT_EQ(m_set->Read("shapes.txt"), 1);
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(Shapes()[0]->GetName(), longest);
}

}  // namespace
