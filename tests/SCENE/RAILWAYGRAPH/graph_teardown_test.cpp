// Clearing a railway in one pass, removing a piece (splitting only its section) and
// finding positions along a section by its ranges: the end states against lists,
// scene records and sections saved from the piece-by-piece path.

#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where each piece of a row was laid, so that it can be laid again there.
struct t_laid {
    CCatalogTrack *entry;
    float x;
    float z;
    double heading;
};

class GraphTeardownTest : public TrainTest {
protected:
    // The row of Row(), remembering each piece's place.
    std::vector<CBaseTrack *> LaidRow(const std::vector<CCatalogTrack *> &entries, float x = 0.0f, float z = 0.0f,
                                      double heading = 0.0)
    {
        std::vector<CBaseTrack *> pieces;
        for (CCatalogTrack *entry : entries) {
            m_laid.push_back({entry, x, z, heading});
            pieces.push_back(Lay(entry, x, z, heading));
            const t_track_end *exit = pieces.back()->GetEnd(entry->GetLayout().routes[0].secondEnd);
            x = exit->position[0];
            z = exit->position[2];
            heading = std::atan2(-exit->direction[2], -exit->direction[0]);
        }
        return pieces;
    }

public:
    // The layouts the cases build, named by the cases' tables.
    // A closed loop of the sample track: three straights and six 30-degree curves,
    // twice.
    std::vector<CBaseTrack *> Loop()
    {
        std::vector<CCatalogTrack *> entries;
        for (int half = 0; half < 2; ++half) {
            entries.insert(entries.end(), 3, Track("6101"));
            entries.insert(entries.end(), 6, Track("6120_right"));
        }
        return LaidRow(entries);
    }

    // A point with straights on both of its routes, a semaphore ahead on one and a
    // crossing on the other.
    std::vector<CBaseTrack *> Yard()
    {
        std::vector<CBaseTrack *> pieces =
            LaidRow({m_straight.get(), m_straight.get(), m_point.get(), m_straight.get(), m_straight.get(),
                     m_straight.get(), m_semaphore.get(), m_straight.get(), m_straight.get()});
        const t_track_end *branch = pieces[2]->GetEnd(m_point->GetLayout().routes[1].secondEnd);
        double heading = std::atan2(-branch->direction[2], -branch->direction[0]);
        std::vector<CBaseTrack *> side =
            LaidRow({m_straight.get(), m_crossing.get(), m_short.get()}, branch->position[0], branch->position[2],
                    heading);
        pieces.insert(pieces.end(), side.begin(), side.end());
        return pieces;
    }

    // Bridges, tunnels and an expandable piece in one run.
    std::vector<CBaseTrack *> Specials()
    {
        return LaidRow({m_straight.get(), m_straight.get(), m_straight.get(), m_bridge.get(), m_straight.get(),
                        m_tunnel.get(), m_curve.get(), m_expandable.get(), m_straight.get(), m_bridge.get()});
    }

protected:
    CTrain *PlaceLocomotive(CBaseTrack *piece, float distance, int32_t id)
    {
        CTrain *train = graph.CreateTrain(graph.FindCatalogTrain("53_1"), id);
        EXPECT_NE(train, nullptr);
        if (!train)
            return nullptr;
        t_graph_result result;
        EXPECT_EQ(graph.PlaceTrain(train, piece, distance, 1, &result), 1) << "train " << id;
        return train;
    }

    // Every section in the graph's order: route, pieces with their direction, outer
    // ends, intervals and box.
    std::string DescribeSections()
    {
        std::ostringstream text;
        for (CTrackSection *section : Sections()) {
            text << "section route " << section->GetRoute() << " pieces";
            for (CBaseTrack *piece : Items(section->GetTracks()))
                text << " " << piece->GetId() << (piece->GetSectionDir() == 1 ? "+" : "-");
            text << " ends " << EndName(section->GetStartEnd()) << " " << EndName(section->GetEndEnd()) << " intervals";
            for (t_section_interval *interval : Items(section->GetIntervals()))
                text << " [" << interval->start << "," << interval->end << (interval->isFree ? " free" : " train")
                     << (interval->train ? " " + std::to_string(interval->train->GetId()) : "") << "]";
            float boxMin[3];
            float boxMax[3];
            section->GetBounds(boxMin, boxMax);
            text << " box";
            for (float v : {boxMin[0], boxMin[1], boxMin[2], boxMax[0], boxMax[1], boxMax[2]})
                text << " " << std::round(v * 1000.0f) / 1000.0f;
            text << "\n";
        }
        return text.str();
    }

    // An outer end as the piece's id and the end's number.
    std::string EndName(t_track_end *end)
    {
        if (!end)
            return "none";
        for (CBaseTrack *piece : Items(graph.GetTracks()))
            for (int i = 0; i < piece->GetNumEnds(); ++i)
                if (piece->GetEnd(i) == end)
                    return std::to_string(piece->GetId()) + "/" + std::to_string(i);
        return "lost";
    }

    void Relay(size_t index)
    {
        const t_laid &laid = m_laid[index];
        Lay(laid.entry, laid.x, laid.z, laid.heading);
    }

    std::vector<t_laid> m_laid;
};

int LogCount(const CRecordingScene &scene, const std::string &operation)
{
    int count = 0;
    for (const std::string &line : scene.log)
        count += line.compare(0, operation.size(), operation) == 0 &&
                 (line.size() == operation.size() || line[operation.size()] == '(');
    return count;
}

// The graph is empty, the scene holds none of the railway's models or teleports, and
// the next piece takes id 1 again.
void ExpectCleared(CRailwayGraph &graph, CRecordingScene &scene)
{
    for (TGList<CBaseTrack *> *list : {graph.GetTracks(), graph.GetOpenTracks(), graph.GetPoints(),
                                       graph.GetSemaphores(), graph.GetBridges(), graph.GetTunnels(),
                                       graph.GetMarkers(), graph.GetRemovedTracks()})
        EXPECT_EQ(list->num(), 0);
    EXPECT_EQ(graph.GetSections()->num(), 0);
    EXPECT_EQ(graph.GetTrains()->num(), 0);
    EXPECT_TRUE(scene.ListedModels().empty()) << scene.ListedModels().size() << " models left in the scene";
    EXPECT_TRUE(scene.Teleports().empty()) << scene.Teleports().size() << " teleports left in the scene";
    for (auto pair : {std::make_pair("AddModel2", "RemoveModel2"), std::make_pair("AddGameModel", "RemoveGameModel"),
                      std::make_pair("CreateTeleport", "RemoveTeleport")})
        EXPECT_EQ(LogCount(scene, pair.first), LogCount(scene, pair.second)) << pair.first;
}

TEST_F(GraphTeardownTest, ClearLeavesNothingBehindAndIdsRestart)
{
    struct t_case {
        const char *name;
        std::vector<CBaseTrack *> (GraphTeardownTest::*build)();
        std::vector<size_t> trainPieces;
        size_t removedInGame;
    } const cases[] = {
        {"loop", &GraphTeardownTest::Loop, {1, 10}, 5},
        {"yard", &GraphTeardownTest::Yard, {4}, 11},
        {"bridges and tunnels", &GraphTeardownTest::Specials, {2}, 9},
    };
    int sceneObjects = 0;
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBaseTrack *> pieces = (this->*c.build)();
        for (size_t t = 0; t < c.trainPieces.size(); ++t)
            PlaceLocomotive(pieces[c.trainPieces[t]], 50.0f, static_cast<int32_t>(t + 1));
        sceneObjects += LogCount(scene, "AddModel2") + LogCount(scene, "AddGameModel");
        t_graph_result result;
        ASSERT_EQ(graph.RemoveTrackInGame(pieces[c.removedInGame], &result), 1);
        graph.Clear();
        ExpectCleared(graph, scene);
        CBaseTrack *first = Lay(m_straight.get(), 0.0f, 0.0f);
        EXPECT_EQ(first->GetId(), 1);
        graph.Clear();
        m_laid.clear();
    }
    EXPECT_GT(sceneObjects, 0) << "the cases make models to give back";
}

// Sections after taking a piece out of the middle of each layout and laying it again,
// against those the piece-by-piece path gave (saved before the one-pass teardown and
// the section ranges).
TEST_F(GraphTeardownTest, RemovalAndRelayGiveTheSectionsOfThePieceByPiecePath)
{
    struct t_case {
        const char *name;
        std::vector<CBaseTrack *> (GraphTeardownTest::*build)();
        size_t removed;
        size_t trainPiece;  // a piece outside the removed one's section carries a train
    } const cases[] = {
        {"loop", &GraphTeardownTest::Loop, 13, 4},
        {"yard", &GraphTeardownTest::Yard, 4, 8},
        {"bridges and tunnels", &GraphTeardownTest::Specials, 6, 2},
    };
    std::ostringstream text;
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBaseTrack *> pieces = (this->*c.build)();
        std::vector<CTrain *> trains = {PlaceLocomotive(pieces[c.trainPiece], 30.0f, 1)};
        text << "== " << c.name << "\n" << DescribeSections();
        t_graph_result result;
        ASSERT_EQ(graph.RemoveTrack(pieces[c.removed], &result), 1);
        ExpectGraphConsistent(trains);
        text << "-- removed " << c.removed << "\n" << DescribeSections();
        Relay(c.removed);
        ExpectGraphConsistent(trains);
        text << "-- laid again\n" << DescribeSections();
        graph.Clear();
        m_laid.clear();
    }
    std::filesystem::path golden =
        SourceTreePath("tests/SCENE/RAILWAYGRAPH/railways/removal_sections.txt");
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != text.str())
        std::ofstream("removal_sections.actual") << text.str();
    EXPECT_EQ(text.str(), expected.str()) << "the sections differ; written to removal_sections.actual";
}

// The piece and place FindPosition gives, as the walk from the section's start finds
// them: the first piece whose range in thousandths reaches the point, the last when
// none does.
void WalkPosition(CTrackSection *section, int32_t at, int intervalDirection, CBaseTrack **piece, float *distance,
                  int *direction)
{
    int32_t start = 0;
    int32_t end = 0;
    std::vector<CBaseTrack *> pieces = Items(section->GetTracks());
    for (size_t i = 0; i < pieces.size(); ++i) {
        *piece = pieces[i];
        end = start + static_cast<int32_t>(pieces[i]->GetRouteLength(section->GetRoute()) * 1000.0);
        if (end >= at || i + 1 == pieces.size())
            break;
        start = end;
    }
    int sectionDir = (*piece)->GetSectionDir();
    *distance = static_cast<float>((sectionDir == 1 ? at - start : end - at) / 1000.0);
    *direction = intervalDirection * sectionDir;
}

TEST_F(GraphTeardownTest, FindPositionAgreesWithTheWalkOnEveryThousandth)
{
    std::vector<CBaseTrack *> pieces = LaidRow({m_straight.get(), m_curve.get(), m_short.get(), m_bridge.get(),
                                                m_curve.get(), m_tunnel.get(), m_expandable.get(), m_straight.get()});
    CTrackSection *section = pieces[0]->GetSection();
    ASSERT_EQ(section->GetTracks()->num(), static_cast<int>(pieces.size())) << "one section";
    // Taking the first piece off and laying it again puts it at the front.
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrack(pieces[0], &result), 1);
    Relay(0);
    section = Items(graph.GetTracks()).back()->GetSection();
    ASSERT_EQ(section->GetTracks()->num(), static_cast<int>(pieces.size()));
    int32_t total = Items(section->GetIntervals()).back()->end;
    for (int which : {1, 2}) {
        for (int32_t at = -1; at <= total + 1; ++at) {
            t_section_interval interval(section, which == 1 ? at : 0, which == 1 ? total : at);
            interval.direction = at % 2 ? 1 : -1;
            CBaseTrack *piece = nullptr;
            CBaseTrack *walked = nullptr;
            float distance = 0.0f;
            float walkedDistance = 0.0f;
            int direction = 0;
            int walkedDirection = 0;
            section->FindPosition(&interval, which, &piece, &distance, &direction);
            WalkPosition(section, at, interval.direction, &walked, &walkedDistance, &walkedDirection);
            ASSERT_EQ(piece, walked) << "at " << at;
            ASSERT_EQ(distance, walkedDistance) << "at " << at;
            ASSERT_EQ(direction, walkedDirection) << "at " << at;
        }
    }
}

}  // namespace
