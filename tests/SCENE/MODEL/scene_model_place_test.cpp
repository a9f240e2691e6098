/*
 * Checks what CSceneModel does once it is placed. SetMatrix recomputes the world box, the sphere
 * centre, the inverse matrix and the smoke position, and with notify set it calls the owner's
 * ReinsertModel. IntersectBox, IntersectRay and IntersectRayLocal are then tested against the
 * world box, the placed meshes and the unmoved main mesh. The last test covers the scale variation
 * and the scale matrix it fills. Each test loads cubes through ModelTest and places them with
 * SetMatrix before reading the results.
 */
#include "model_fixture.h"

#include "SCENE/FX/particle_effect.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

namespace {

// Compares each axis within 1e-4, labelling a failure with the caller's text and the axis.
void ExpectNear3(const float *actual, std::array<float, 3> expected, const char *what = "")
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[static_cast<size_t>(i)], 1e-4f) << what << " axis " << i;
}

TEST_F(ModelTest, SegmentsAgainstTheWorldBox)
{
    // The box from (-1, -1, -1) to (1, 1, 1), moved to (10, 0, 0).
    WriteCube("m.x", 2.0f);
    auto model = Load("m.x", 1);
    float m[4][4];
    SetIdentity(m);
    // The matrices keep the translation in column 3, so this moves the box to x = 10.
    m[0][3] = 10.0f;
    model->SetMatrix(m, 0);
    const struct {
        const char *name;
        float from[3], to[3];
        int hits;
    } cases[] = {
        {"a vertical pick through the box", {10.5f, 100, 0.5f}, {10.5f, -100, 0.5f}, 1},
        {"a parallel axis outside the box", {12, 100, 0}, {12, -100, 0}, 0},
        {"a parallel axis on the box's face", {11, 100, 0}, {11, -100, 0}, 0},
        {"a box behind the start", {10, 0, 5}, {10, 0, 50}, 0},
        {"a box beyond the end", {10, 0, -50}, {10, 0, -5}, 0},
        {"a segment that ends inside the box", {10, 0, -50}, {10, 0.2f, 0}, 1},
        {"a segment that starts inside the box", {10.2f, 0, 0}, {30, 20, 10}, 1},
        {"a slanted miss", {8, -5, 0}, {14, 5, 5}, 0},
    };
    // Per the table, a segment that only touches a face counts as a miss, and a segment that
    // starts or ends inside the box counts as a hit.
    for (const auto &c : cases)
        EXPECT_EQ(model->IntersectBox(c.from, c.to), c.hits) << c.name;
}

TEST_F(ModelTest, SetMatrixMovesBoxesInverseSmokeAndTellsTheOwner)
{
    Write("DATA/MODELS/OBJECTS/HOUSES/960.x",
          fixtures::XFile(fixtures::XFrame("Root", {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1},
                                           fixtures::XUnitCube({fixtures::XMaterial({1, 1, 1, 1}), fixtures::XMaterial({1, 1, 1, 1})}))));
    CSceneModel model(owner.get(), m_device.get());
    ASSERT_EQ(model.Load("DATA\\MODELS\\OBJECTS\\HOUSES\\960.x", 1), 1);
    float m[4][4];
    TurnedAndMoved(m, 100, 20, -30);
    model.SetMatrix(m, 0);
    // A move without notify never reaches the owner.
    EXPECT_TRUE(owner->reinserted.empty());

    // The box (+-0.5, +-1, +-1.5) turned: x spans the local z, z the local x.
    ExpectNear3(model.GetBoxMin(), {98.5f, 19, -30.5f}, "min");
    ExpectNear3(model.GetBoxMax(), {101.5f, 21, -29.5f}, "max");
    float localMin[3], localMax[3];
    model.GetLocalBox(localMin, localMax);
    // Bits 0, 1 and 2 of the corner index pick min or max on x, y and z. All eight transformed
    // corners must then lie inside the world box.
    for (int corner = 0; corner < 8; ++corner) {
        const float local[3] = {corner & 1 ? localMax[0] : localMin[0], corner & 2 ? localMax[1] : localMin[1],
                                corner & 4 ? localMax[2] : localMin[2]};
        float world[3];
        TransformPoint(m, local, world);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(world[i], model.GetBoxMin()[i] - 1e-4f);
            EXPECT_LE(world[i], model.GetBoxMax()[i] + 1e-4f);
        }
    }
    // The local box is centred on the origin, so the sphere centre is just the translation.
    ExpectNear3(model.GetWorldSphere(), {100, 20, -30}, "sphere");

    float product[4][4];
    // The stored inverse times M must give the identity within 1e-5.
    MultiplyMatrix(model.GetInverseMatrix(), m, product);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << r << ", " << c;

    // The smoke rises at M x (55, 150, 0).
    ExpectNear3(model.GetEffect()->GetPosition(), {100, 170, -85}, "smoke");

    // Only a notified move reaches the owner, and only while the reinsert flag is set.
    model.SetMatrix(m, 1);
    ASSERT_EQ(owner->reinserted.size(), 1u);
    EXPECT_EQ(owner->reinserted[0], &model);
    // With the flag cleared, a notified move adds nothing to the owner's list.
    model.SetReinsertFlag(0);
    model.SetMatrix(m, 1);
    EXPECT_EQ(owner->reinserted.size(), 1u);

    // A first row of near-zero length keeps the inverse it had.
    float inverse[4][4];
    std::memcpy(inverse, model.GetInverseMatrix(), sizeof inverse);
    float flat[4][4];
    SetIdentity(flat);
    flat[0][0] = 0.002f;  // squared length 0.000004
    // The inverse is left as it was, but the new matrix is still stored, as GetMatrix shows.
    model.SetMatrix(flat, 0);
    EXPECT_EQ(std::memcmp(model.GetInverseMatrix(), inverse, sizeof inverse), 0);
    float matrix[4][4];
    model.GetMatrix(matrix);
    EXPECT_EQ(matrix[0][0], 0.002f);
}

TEST_F(ModelTest, SetMatrixWithNotifyAndNoOwnerIsAProgrammingError)
{
    WriteCube("m.x");
    // No owner: placing without notify works, while notifying must trip the assertion and end the
    // process with code 255.
    CSceneModel model(nullptr, m_device.get());
    ASSERT_EQ(model.Load("DATA\\MODELS\\m.x", 1), 1);
    float m[4][4];
    SetIdentity(m);
    model.SetMatrix(m, 0);
    EXPECT_EXIT(model.SetMatrix(m, 1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(ModelTest, SegmentAgainstTheMeshByCollisionMeshAndFlag)
{
    // The main mesh is the unit cube, the collision mesh twice its size, turned so that
    // their -x faces (which come before the +x faces) face +z, at (10, 0, 0). The
    // segment runs from -z to +z: the nearest hit is on the -z side, the first face in
    // index order on the +z side.
    WriteCube("m.x", 1.0f);
    WriteCube("c.x", 1.0f);
    WriteCube("c_l1.x", 2.0f);
    const float from[3] = {10.1f, 0.2f, -5}, to[3] = {10.1f, 0.2f, 5};
    const struct {
        const char *file;
        uint32_t flags;
        int precise;
        float z;
    } cases[] = {
        {"m.x", 0, 0, -0.5f}, {"m.x", 1, 0, 0.5f}, {"m.x", 0, 1, 0.5f}, {"c.x", 0, 0, -1.0f},
        {"c.x", 1, 0, 1.0f},  {"c.x", 0, 1, -1.0f}, {"c.x", 1, 1, 1.0f},
    };
    for (const auto &c : cases) {
        auto model = Load(c.file, 1);
        float m[4][4];
        TurnedAndMoved(m, 10, 0, 0);
        model->SetMatrix(m, 0);
        model->SetFlags(c.flags);
        float hit[3] = {42, 42, 42};
        const std::string what = std::string(c.file) + " flags " + std::to_string(c.flags) + " precise " +
                                 std::to_string(c.precise);
        ASSERT_EQ(model->IntersectRay(from, to, hit, c.precise), 1) << what;
        ExpectNear3(hit, {10.1f, 0.2f, c.z}, what.c_str());

        // At x = 13 the segment passes outside both meshes. The miss returns 0 and leaves the
        // earlier hit point in place.
        const float missFrom[3] = {13, 0.2f, -5}, missTo[3] = {13, 0.2f, 5};
        EXPECT_EQ(model->IntersectRay(missFrom, missTo, hit, c.precise), 0) << what;
        ExpectNear3(hit, {10.1f, 0.2f, c.z}, what.c_str());
    }
}

TEST_F(ModelTest, IntersectRayLocalTestsTheMainMeshUnmovedAndAnswersOne)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    float m[4][4];
    TurnedAndMoved(m, 10, 0, 0);
    model->SetMatrix(m, 0);
    // The segment is given near the origin in the mesh's own coordinates. It hits at local z 0.5
    // although the model was moved to x = 10.
    const float from[3] = {0.1f, 0.2f, 5}, to[3] = {0.1f, 0.2f, -5};
    float hit[3] = {42, 42, 42};
    EXPECT_EQ(model->IntersectRayLocal(from, to, hit), 1);
    ExpectNear3(hit, {0.1f, 0.2f, 0.5f});
    const float missFrom[3] = {3, 0, 5}, missTo[3] = {3, 0, -5};
    float untouched[3] = {42, 42, 42};
    // A miss also answers 1 and leaves the output untouched, so the return value cannot tell a hit
    // from a miss.
    EXPECT_EQ(model->IntersectRayLocal(missFrom, missTo, untouched), 1);
    ExpectNear3(untouched, {42, 42, 42});
}

TEST_F(ModelTest, ScaleVariationFillsTheScaleMatrix)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    // A freshly loaded model has a scale variation of 1 on each axis.
    ExpectNear3(model->GetScaleVariation(), {1, 1, 1});
    model->SetScaleVariation(1.1f, 0.9f, 1.2f);
    ExpectNear3(model->GetScaleVariation(), {1.1f, 0.9f, 1.2f});
    const float (*scale)[4] = model->GetScaleMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(scale[r][c], r != c ? 0.0f : r == 3 ? 1.0f : model->GetScaleVariation()[r]);
}

}  // namespace
