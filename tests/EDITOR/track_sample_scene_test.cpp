// The track editor on the editor's sample scene, as a designer first meets it: pieces
// laid at the railway's free ends join them, placed pieces can be dragged.

#include "track_fixture.h"

#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

struct t_free_end {
    CBaseTrack *piece;
    int end;
};

// The track panel over the sample scene, loaded from the build's sample data.
class SampleSceneTrack : public TrackEditorTest {
protected:
    void SetUp() override
    {
        TrackEditorTest::SetUp();
        std::filesystem::create_directory_symlink(
            std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA/SCENES/USER/EDITOR", UserFolder() + "/EDITOR");
        auto *scene = new CScene();
        ASSERT_EQ(scene->Load("DATA\\SCENES\\USER\\EDITOR\\scene_scene.dat"), 1);
        m_host.ReplaceScene(scene);
    }

    std::vector<t_free_end> FreeEnds()
    {
        std::vector<t_free_end> ends;
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetTracks()); node; node = node->next)
            for (int end = 0; end < node->item->GetNumEnds(); ++end)
                if (!node->item->GetEnd(end)->linkedTrack)
                    ends.push_back({node->item, end});
        return ends;
    }
};

TEST_F(SampleSceneTrack, AStraightLaidAtAFreeEndJoinsItHoweverThePointerTurnsIt)
{
    const std::vector<t_free_end> ends = FreeEnds();
    ASSERT_FALSE(ends.empty());
    for (const t_free_end &free : ends) {
        for (float side : {-1.0f, 1.0f}) {
            const t_track_end *end = free.piece->GetEnd(free.end);
            const float at[3] = {end->position[0], end->position[1], end->position[2]};
            const float outwards[2] = {-end->direction[0], -end->direction[2]};
            SCOPED_TRACE(testing::Message() << "free end at " << at[0] << " " << at[2] << ", side " << side);
            Choose(160, 600);
            const int before = Pieces();
            // Pressed just past the end, the pointer drawn on away from the railway and
            // to one side or the other, as a hand draws it.
            Down(std::round(at[0] + 15.0f * outwards[0]), std::round(at[2] + 15.0f * outwards[1]));
            MoveTo(std::round(at[0] + 80.0f * outwards[0] + side * 40.0f * outwards[1]),
                   std::round(at[2] + 80.0f * outwards[1] - side * 40.0f * outwards[0]));
            Up();
            ExpectSettled();
            ASSERT_EQ(Pieces(), before + 1) << Message();
            EXPECT_EQ(free.piece->GetEnd(free.end)->linkedTrack, NewestPiece()) << Message();
            // Taken away again for the other side.
            t_graph_result result;
            ASSERT_EQ(Graph()->RemoveTrack(NewestPiece(), &result), 1);
        }
    }
}

TEST_F(SampleSceneTrack, ALeftDragMovesAPlacedPiece)
{
    Choose(160, 600);
    const int before = Pieces();
    Down(-700, -500);
    Up();
    ASSERT_EQ(Pieces(), before + 1) << Message();
    CBaseTrack *piece = NewestPiece();
    const float start[3] = {piece->GetEnd(0)->position[0], piece->GetEnd(0)->position[1],
                            piece->GetEnd(0)->position[2]};
    const float middleX = std::round((start[0] + piece->GetEnd(1)->position[0]) / 2);
    const float middleZ = std::round((start[2] + piece->GetEnd(1)->position[2]) / 2);
    // Grabbed in its middle, dragged 40 along x and 30 along z.
    Down(middleX, middleZ);
    MoveTo(middleX + 40, middleZ + 30);
    Up();
    ExpectSettled();
    ASSERT_EQ(Pieces(), before + 1) << Message();
    piece = NewestPiece();
    EXPECT_NEAR(piece->GetEnd(0)->position[0], start[0] + 40, 1.0f) << Message();
    EXPECT_NEAR(piece->GetEnd(0)->position[2], start[2] + 30, 1.0f) << Message();
    EXPECT_NEAR(piece->GetEnd(0)->position[1], start[1], 1e-3f);
}

}  // namespace
