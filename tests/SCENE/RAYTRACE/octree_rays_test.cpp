#include "octree_fixture.h"

#include "platform/win/crt_rand.h"

#include <cmath>

namespace {

float Random(float low, float high)
{
    return low + (high - low) * static_cast<float>(platform::CrtRand()) / platform::kCrtRandMax;
}

float Distance(const float a[3], const float b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A tree of 400 units a side with planes at x, z = -100, 0, 100 and y = 0.
std::unique_ptr<CSceneOctree> SmallTree()
{
    const float centre[3] = {0, 0, 0}, size[3] = {400, 400, 400};
    const int splits[3] = {2, 1, 2};
    return std::make_unique<CSceneOctree>(centre, size, splits);
}

TEST_F(OctreeTest, ASegmentInASplitPlaneFindsModelsOnBothSides)
{
    auto tree = SceneTree();
    // Boxes reaching 0.2 over the plane x = 0 from either side; the segment runs in it.
    const float low[3] = {-4.8f, 0, 100}, high[3] = {4.8f, 0, -100};
    CSceneModel *lowModel = Cube(low, 5);
    CSceneModel *highModel = Cube(high, 5);
    tree->InsertModel(lowModel);
    tree->InsertModel(highModel);
    const float from[3] = {0, 0, 300}, to[3] = {0, 0, -300};
    float hit[3];
    EXPECT_EQ(tree->RayQueryNearest(tree->GetRoot(), from, to, hit), lowModel);
    EXPECT_EQ(tree->RayQuery(tree->GetRoot(), from, to, 0), 1);
    tree->RemoveModel(lowModel);
    EXPECT_EQ(tree->RayQueryNearest(tree->GetRoot(), from, to, hit), highModel);
    EXPECT_EQ(tree->RayQuery(tree->GetRoot(), from, to, 4), 1);
    tree->RemoveModel(highModel);
    EXPECT_EQ(tree->RayQuery(tree->GetRoot(), from, to, 0), 0);
}

TEST_F(OctreeTest, TheFirstLeafWithAHitAnswersEvenWhenALaterOneHoldsANearerHit)
{
    auto tree = SmallTree();
    // The segment starts inside a box that spans the plane x = 0 and leaves it at
    // x = 0.9; a box beyond the plane starts at x = 0.6. The low leaf comes first.
    const float spanning[3] = {-2.05f, 0.5f, 50}, beyond[3] = {1.6f, 0.5f, 50};
    CSceneModel *first = Cube(spanning, 2.95f);
    CSceneModel *nearer = Cube(beyond, 1.0f);
    tree->InsertModel(first);
    tree->InsertModel(nearer);
    const float from[3] = {-3, 0.5f, 50}, to[3] = {10, 0.5f, 50};
    float hit[3] = {42, 42, 42};
    EXPECT_EQ(tree->RayQueryNearest(tree->GetRoot(), from, to, hit), first);
    EXPECT_NEAR(hit[0], 0.9f, 1e-4f);
}

TEST_F(OctreeTest, NearestMatchesABruteForceSearchOverRandomBoxesAndSegments)
{
    // Boxes keep at least one unit from every split plane, so each sits in one leaf
    // and its hits lie in that leaf's cell: the first leaf along a segment with a hit
    // then holds the nearest hit of all, and the oracle is the nearest over all models.
    auto tree = SmallTree();
    const float planes[3][3] = {{-100, 0, 100}, {0, 0, 0}, {-100, 0, 100}};
    platform::CrtSrand(26);
    while (models.size() < 150) {
        const float half = Random(1, 20);
        const float centre[3] = {Random(-230, 230), Random(-230, 230), Random(-230, 230)};
        bool nearPlane = false;
        for (int axis = 0; axis < 3; ++axis)
            for (float plane : planes[axis])
                nearPlane |= std::fabs(centre[axis] - plane) < half + 1;
        if (!nearPlane)
            tree->InsertModel(Cube(centre, half));
    }
    int hits = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const float from[3] = {Random(-250, 250), Random(-250, 250), Random(-250, 250)};
        const float to[3] = {Random(-250, 250), Random(-250, 250), Random(-250, 250)};
        CSceneModel *oracle = nullptr;
        float oracleDistance = 1e9f;
        for (const auto &model : models) {
            float point[3];
            if (model->IntersectBox(from, to) && model->IntersectRay(from, to, point, 0) &&
                Distance(from, point) < oracleDistance) {
                oracleDistance = Distance(from, point);
                oracle = model.get();
            }
        }
        float hit[3] = {42, 42, 42};
        CSceneModel *answer = tree->RayQueryNearest(tree->GetRoot(), from, to, hit);
        EXPECT_EQ(tree->RayQuery(tree->GetRoot(), from, to, 0), oracle != nullptr) << "trial " << trial;
        if (!oracle) {
            EXPECT_EQ(answer, nullptr) << "trial " << trial;
            continue;
        }
        ++hits;
        ASSERT_NE(answer, nullptr) << "trial " << trial;
        // The table square root may order two almost equal hits the other way.
        if (answer != oracle)
            EXPECT_NEAR(Distance(from, hit), oracleDistance, oracleDistance / 128) << "trial " << trial;
        else
            EXPECT_NEAR(Distance(from, hit), oracleDistance, 1e-2f) << "trial " << trial;
    }
    EXPECT_GT(hits, 40);
}

TEST_F(OctreeTest, RayQueryFlagBitOneIsAProgrammingError)
{
    auto tree = SmallTree();
    const float from[3] = {0, 0, 0}, to[3] = {1, 1, 1};
    EXPECT_EXIT(tree->RayQuery(tree->GetRoot(), from, to, 2), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
