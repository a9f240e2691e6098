/*
 * Checks how LoadTrainCatalog turns catalogue text into entries and a one-line diagnostic. Each
 * case goes through the fixture's Load, which writes the text to a temporary file, rebuilds the
 * graph, captures the log while loading and keeps both the result and the log text. The tests then
 * look entries up by name with FindCatalogTrain and read back kind, lengths, axles, top speed and
 * model names. The values come back converted: lengths and axles are scaled by ten, and a top
 * speed of 36 reads as 10.
 */
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TrainCatalogReader : public ::testing::Test {
protected:
    // Loads the text into a fresh graph; the diagnostic goes to `log`.
    int Load(const std::string &text)
    {
        std::string path = m_folder.Write("trains_catalog.txt", text);
        // A fresh graph per call, so each case starts with an empty catalogue; entries found
        // through an earlier graph are destroyed with it.
        graph.reset(new CRailwayGraph(&m_scene));
        // The capture starts only after the file is written, so the log holds the output of this
        // load alone.
        CapturedLog lines;
        int result = graph->LoadTrainCatalog(path.c_str());
        log = lines.str();
        return result;
    }

    // A missing entry is flagged as a failure, but null is still returned, so callers assert
    // before dereferencing it.
    CCatalogTrain *Entry(const char *name)
    {
        CCatalogTrain *entry = graph->FindCatalogTrain(name);
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }

    std::unique_ptr<CRailwayGraph> graph;
    std::string log;

private:
    CRecordingScene m_scene;
    TempFolder m_folder;
};

// The single line that every refused text logs, whatever the fault.
const char kSyntaxError[] = "Train catalog syntax error\n";
// One locomotive with every value set; 12.5, 2 and 10 read back as 125, 20 and 100, and the top
// speed 36 reads back as 10.
const char kLocomotive[] = "TRAIN \"L\" { 1 \"l.x\" LOCOMOTIVE LENGTH = 12.5 AXLE_FRONT = 2 AXLE_BACK = 10 MAX_SPEED = 36 }\n";

TEST_F(TrainCatalogReader, TextToResultAndDiagnostic)
{
    // Result 1 means the whole file was read and 0 means it was refused; an empty file counts as
    // read and logs nothing.
    struct Case {
        const char *what;
        std::string text;
        int result;
        const char *log;
        const char *found;  // an entry that must exist afterwards, or none
    } cases[] = {
        {"empty file", "", 1, "", nullptr},
        {"one locomotive", kLocomotive, 1, "", "L"},
        {"keywords in lower case", "train \"w\" { 0 wagon length = 5 }", 1, "", "w"},
        {"no model names", "TRAIN \"W\" { 0 WAGON LENGTH = 5 AXLE_FRONT = 1 AXLE_BACK = 4 }", 1, "", "W"},
        {"ten model names", "TRAIN \"W\" { 10 \"0\" \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"9\" WAGON }", 1, "",
         "W"},
        {"eleven model names", "TRAIN \"W\" { 11 \"0\" \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"9\" \"10\" WAGON }",
         0, kSyntaxError, nullptr},
        {"a negative count", "TRAIN \"W\" { -1 WAGON }", 0, kSyntaxError, nullptr},
        {"a count that is no integer", "TRAIN \"W\" { 1.0 \"w.x\" WAGON }", 0, kSyntaxError, nullptr},
        {"fewer names than counted", "TRAIN \"W\" { 2 \"w.x\" WAGON }", 0, kSyntaxError, nullptr},
        {"a model name that is no string", "TRAIN \"W\" { 2 \"w.x\" w2 WAGON }", 0, kSyntaxError, nullptr},
        {"top speed of a wagon", "TRAIN \"W\" { 0 WAGON MAX_SPEED = 10 }", 0, kSyntaxError, nullptr},
        {"no vehicle kind", "TRAIN \"W\" { 0 LENGTH = 5 }", 0, kSyntaxError, nullptr},
        {"missing =", "TRAIN \"W\" { 0 WAGON LENGTH 5 }", 0, kSyntaxError, nullptr},
        {"a word for a value", "TRAIN \"W\" { 0 WAGON LENGTH = five }", 0, kSyntaxError, nullptr},
        {"a word instead of TRAIN", "TRACK \"W\" { 0 WAGON }", 0, kSyntaxError, nullptr},
        {"a name that is no string", "TRAIN W { 0 WAGON }", 0, kSyntaxError, nullptr},
        {"missing brace", "TRAIN \"W\" 0 WAGON }", 0, kSyntaxError, nullptr},
        {"entry cut off by the end of the file", "TRAIN \"W\" { 1 \"w.x\" WAGON LENGTH = 5", 0, kSyntaxError, nullptr},
        {"string cut off by the end of the file", "TRAIN \"W\" { 1 \"w.x", 0, kSyntaxError, nullptr},
        {"overlong symbol", "TRAIN \"W\" { 0 WAGON LENGTH = " + std::string(300, '7') + " }", 0, kSyntaxError, nullptr},
        {"an error keeps the entries before it", std::string(kLocomotive) + "TRAIN \"W\" { 0 WAGON MAX_SPEED = 1 }", 0,
         kSyntaxError, "L"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Load(c.text), c.result) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        // Every refused text names its entry W, so a case with nothing to find checks that no
        // partial W was kept.
        if (c.found)
            EXPECT_NE(graph->FindCatalogTrain(c.found), nullptr) << c.what;
        else
            EXPECT_EQ(graph->FindCatalogTrain("W"), nullptr) << c.what;
    }
}

TEST_F(TrainCatalogReader, MissingFileIsReportedWithItsPath)
{
    // The path is a folder that does not exist, so the scene is never needed; the diagnostic
    // quotes the path exactly as given, backslashes included.
    graph.reset(new CRailwayGraph(nullptr));
    CapturedLog lines;
    EXPECT_EQ(graph->LoadTrainCatalog("DATA\\NOWHERE\\trains_catalog.txt"), 0);
    EXPECT_EQ(lines.str(), "Cannot open train catalog 'DATA\\NOWHERE\\trains_catalog.txt'\n");
}

TEST_F(TrainCatalogReader, ValuesAreConvertedThroughFloats)
{
    // The wagon's 0.7 checks that a value is read into a float before scaling: the expected length
    // is 0.7f times 10 computed in double and cast back to float.
    ASSERT_EQ(Load(std::string(kLocomotive) + "TRAIN \"W\" { 2 \"w.x\" \"w_lod1.x\" WAGON LENGTH = 0.7 }"), 1);
    CCatalogTrain *locomotive = Entry("L");
    ASSERT_NE(locomotive, nullptr);
    EXPECT_EQ(locomotive->GetKind(), VEHICLE_LOCOMOTIVE);
    EXPECT_EQ(locomotive->GetLength(), 125.0f);
    EXPECT_EQ(locomotive->GetFrontAxle(), 20.0f);
    EXPECT_EQ(locomotive->GetBackAxle(), 100.0f);
    EXPECT_EQ(locomotive->GetTopSpeed(), 10.0f);
    EXPECT_EQ(locomotive->GetModelCount(), 1);
    EXPECT_STREQ(locomotive->GetModelName(0), "l.x");

    CCatalogTrain *wagon = Entry("W");
    ASSERT_NE(wagon, nullptr);
    EXPECT_EQ(wagon->GetKind(), VEHICLE_WAGON);
    EXPECT_EQ(wagon->GetLength(), static_cast<float>(0.7f * 10.0));
    EXPECT_EQ(wagon->GetModelCount(), 2);
    EXPECT_STREQ(wagon->GetModelName(1), "w_lod1.x");
}

TEST_F(TrainCatalogReader, LeftOutValuesCarryOverButModelNamesNever)
{
    // A value an entry leaves out keeps what the entry before it set. Here small inherits big's
    // length 30 and back axle 25, which read as 300 and 250, while its own front axle 1 reads as
    // 10. Its model list holds only its own single name.
    ASSERT_EQ(Load("TRAIN \"first\" { 0 WAGON }\n"
                   "TRAIN \"big\" { 3 \"a.x\" \"b.x\" \"c.x\" LOCOMOTIVE LENGTH = 20 LENGTH = 30 AXLE_FRONT = 3 "
                   "AXLE_BACK = 25 MAX_SPEED = 72 }\n"
                   "TRAIN \"small\" { 1 \"s.x\" WAGON AXLE_FRONT = 1 }\n"),
              1);
    CCatalogTrain *first = Entry("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLength(), 0.0f);  // nothing set yet
    EXPECT_EQ(first->GetBackAxle(), 0.0f);

    CCatalogTrain *big = Entry("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetLength(), 300.0f);  // the last of two

    CCatalogTrain *small = Entry("small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetLength(), 300.0f);
    EXPECT_EQ(small->GetFrontAxle(), 10.0f);
    EXPECT_EQ(small->GetBackAxle(), 250.0f);
    EXPECT_EQ(small->GetModelCount(), 1);
    EXPECT_STREQ(small->GetModelName(0), "s.x");
}

TEST_F(TrainCatalogReader, LocomotivesAreFoundBeforeWagonsOfTheSameName)
{
    // Both entries are named twin and the wagon comes first in the file, yet the lookup returns
    // the locomotive.
    ASSERT_EQ(Load("TRAIN \"twin\" { 0 WAGON }\nTRAIN \"twin\" { 0 LOCOMOTIVE }\n"), 1);
    CCatalogTrain *twin = Entry("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetKind(), VEHICLE_LOCOMOTIVE);
    // Names match whole, never by prefix.
    EXPECT_EQ(graph->FindCatalogTrain("twi"), nullptr);
    EXPECT_EQ(graph->GetCatalogList(17), nullptr);
    EXPECT_EQ(graph->GetCatalogList(18), nullptr);
}

using TrainCatalogReaderDeathTest = TrainCatalogReader;

TEST_F(TrainCatalogReaderDeathTest, ModelNamesBeyondTheCountAreNone)
{
    // The entry before "one" has a second model name. An index past "one"'s own count still trips
    // an assertion, which exits the process with code 255 instead of answering with the earlier
    // entry's name.
    ASSERT_EQ(Load("TRAIN \"two\" { 2 \"a.x\" \"b.x\" WAGON }\nTRAIN \"one\" { 1 \"c.x\" WAGON }\n"), 1);
    EXPECT_EXIT(Entry("one")->GetModelName(1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
