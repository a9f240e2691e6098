/*
 * Checks CBaseTrack, a placed piece of track built from a CCatalogTrack entry. It covers the
 * piece's ends, routes and route records, the frames derived from end 0, kind tests, marker types
 * and the signal. It also checks reservation by a CTrain and how models and sounds reach the scene
 * and the application through the recording doubles. Death tests expect out-of-range indices and
 * bad reservations to stop the process through the assertion handler. The last test shows
 * g_RailwayApp answering with fallback values while no recording application is installed.
 */
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One catalogue entry of every kind, with plausible parameters.
std::vector<std::unique_ptr<CCatalogTrack>> EveryKind()
{
    std::vector<std::unique_ptr<CCatalogTrack>> entries;
    double a = 30 * kDegree;
    // Entries are stored in this order and later indexed by kind, so the rows must follow the kind
    // numbering.
    const t_track_params params[TRACK_KIND_COUNT] = {
        {TRACK_STRAIGHT, {87}},
        {TRACK_CURVED, {261, a}},
        {TRACK_SINGLE_POINT_LEFT, {87, a, 261}},
        {TRACK_SINGLE_POINT_RIGHT, {87, a, 261}},
        {TRACK_CROSSING, {87, a}},
        {TRACK_CROSSING_LEFT, {87, a}},
        {TRACK_CROSSING_RIGHT, {87, a}},
        {TRACK_DOUBLE_SLIP_LEFT, {87, a, 261}},
        {TRACK_DOUBLE_SLIP_RIGHT, {87, a, 261}},
        {TRACK_CURVED_POINT_LEFT, {a, 261, a, 300}},
        {TRACK_CURVED_POINT_RIGHT, {a, 261, a, 300}},
        {TRACK_Y_POINT, {a, 261, a, 261}},
        {TRACK_THREE_WAY_POINT, {87, a, 261, a, 261}},
        {TRACK_BRIDGE_STRAIGHT, {}},
        {TRACK_TUNNEL_STRAIGHT, {}},
        {TRACK_SEMAPHORE_STRAIGHT, {87}},
        {TRACK_EXPANDABLE, {}},
    };
    for (const t_track_params &p : params)
        entries.emplace_back(new CCatalogTrack("entry", p));
    return entries;
}

TEST(BaseTrack, NewStraightPieceLiesAtItsPositionInCatalogueOrientation)
{
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_STRAIGHT, 87));
    const float position[3] = {10, 5, -20};
    // A straight piece of 87 placed at (10, 5, -20) has its second end 87 along x, at (97, 5,
    // -20). That end's direction points back along -x, with its side along +z.
    CBaseTrack piece(entry.get(), 42, position);

    EXPECT_EQ(piece.GetId(), 42);
    EXPECT_EQ(piece.GetCatalogTrack(), entry.get());
    ASSERT_EQ(piece.GetNumEnds(), 2);
    EXPECT_EQ(piece.GetNumRoutes(), 1);
    const float expected[2][3] = {{10, 5, -20}, {97, 5, -20}};
    for (int i = 0; i < 2; ++i) {
        t_track_end *end = piece.GetEnd(i);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(end->position[k], expected[i][k]) << "end " << i;
        EXPECT_EQ(end->linkedTrack, nullptr);
        EXPECT_EQ(end->linkedEnd, nullptr);
        EXPECT_EQ(piece.GetLinkedTrack(i), nullptr);
    }
    EXPECT_EQ(piece.GetEnd(1)->direction[0], -1.0f);
    EXPECT_EQ(piece.GetEnd(1)->side[2], 1.0f);
    EXPECT_EQ(piece.GetRoute(), 0);
    EXPECT_EQ(piece.GetRouteLength(0), 87.0);
    // The height is the y of the position.
    EXPECT_EQ(piece.GetHeight(), 5.0f);
    EXPECT_EQ(piece.IsSignalOff(), 0);
    // Any non-null pointer will do, so that the call can be seen clearing it to null.
    CTrain *train = reinterpret_cast<CTrain *>(&piece);  // any non-null value, to see it cleared
    EXPECT_EQ(piece.GetReservingTrain(&train), 0);
    EXPECT_EQ(train, nullptr);
    EXPECT_EQ(piece.GetGeometrySize(), 0);
    EXPECT_EQ(piece.GetSection(), nullptr);
    EXPECT_EQ(piece.GetMark1(), nullptr);
    EXPECT_EQ(piece.GetMark4(), nullptr);
    EXPECT_EQ(piece.HasModel(), 0);
    EXPECT_EQ(piece.HasMarker(), 0);
    train = reinterpret_cast<CTrain *>(&piece);
    EXPECT_EQ(piece.GetOccupyingTrain(&train), 0);
    EXPECT_EQ(train, nullptr);
}

TEST(BaseTrack, RouteInfoPointsIntoTheEndArray)
{
    // A Y point with a 30° arc of radius 261 and a 20° arc of radius 300.
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_Y_POINT, 30 * kDegree, 261, 20 * kDegree, 300));
    CBaseTrack piece(entry.get(), 1, kOrigin);
    t_track_end *first;
    t_track_end *second;
    int type;
    float angle;
    float radius;
    // The route ends are handed out as pointers into the piece's own end array. Route 1 runs from
    // end 0 to end 2, is reported as an arc of 30°, and has its radius given with a negative sign.
    piece.GetRouteInfo(1, &first, &second, &type, &angle, &radius);
    EXPECT_EQ(first, piece.GetEnd(0));
    EXPECT_EQ(second, piece.GetEnd(2));
    EXPECT_EQ(type, ROUTE_ARC);
    EXPECT_EQ(angle, static_cast<float>(30 * kDegree));
    EXPECT_EQ(radius, -261.0f);
    EXPECT_EQ(piece.GetRouteLength(0), entry->GetLayout().routes[0].length);
}

// A piece turned by t about y and sloped by s, by setting end 0 as moving it would.
void TurnAndSlope(CBaseTrack *piece, const float position[3], double t, double s)
{
    // End 0 alone is written. Direction is the heading t tilted up by slope s, and side stays
    // horizontal and perpendicular to the heading.
    t_track_end *end = piece->GetEnd(0);
    float direction[3] = {static_cast<float>(std::cos(t) * std::cos(s)), static_cast<float>(std::sin(s)),
                          static_cast<float>(std::sin(t) * std::cos(s))};
    float side[3] = {static_cast<float>(std::sin(t)), 0, static_cast<float>(-std::cos(t))};
    for (int k = 0; k < 3; ++k) {
        end->position[k] = position[k];
        end->direction[k] = direction[k];
        end->side[k] = side[k];
    }
}

TEST(BaseTrack, FramesFollowEndZero)
{
    struct Case {
        const char *what;
        CCatalogTrack *entry;
        float centre[2];  // forward, across, for the centre frame
    } cases[] = {
        {"semaphore", NewEntry(TRACK_SEMAPHORE_STRAIGHT, 87), {43.5f, 0}},
        {"curve", NewEntry(TRACK_CURVED, -261, 30 * kDegree), {0, 0}},
        {"bridge: half its length", NewEntry(TRACK_BRIDGE_STRAIGHT), {25.0f, 0}},
    };
    // The curve's expected centre comes from its catalogue layout; the other two centres are
    // fixed: half of 87 for the semaphore and 25 for the bridge.
    cases[1].centre[0] = cases[1].entry->GetLayout().centerOffset[0];
    cases[1].centre[1] = cases[1].entry->GetLayout().centerOffset[1];
    const float position[3] = {100, 20, -50};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CCatalogTrack> entry(c.entry);
        CBaseTrack piece(entry.get(), 1, kOrigin);
        TurnAndSlope(&piece, position, 40 * kDegree, 10 * kDegree);
        const t_track_end &end = *piece.GetEnd(0);
        const float *d = end.direction;
        const float *s = end.side;
        // Up is direction × side, the frame's second column.
        const float up[3] = {d[1] * s[2] - d[2] * s[1], d[2] * s[0] - d[0] * s[2], d[0] * s[1] - d[1] * s[0]};

        // The frame's columns are direction, up and minus side, with end 0's position as the
        // translation and a bottom row of 0, 0, 0, 1.
        float frame[4][4];
        piece.GetMatrix(frame);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(frame[k][0], d[k]);
            EXPECT_FLOAT_EQ(frame[k][1], up[k]);
            EXPECT_EQ(frame[k][2], -s[k]);
            EXPECT_EQ(frame[k][3], position[k]);
            EXPECT_EQ(frame[3][k], 0.0f);
        }
        EXPECT_EQ(frame[3][3], 1.0f);

        float model[4][4];
        piece.GetModelMatrix(model);
        const float *offset = entry->GetLayout().modelOffset;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float expected = frame[row][column];
                // The model offset moves only the x and z of the translation, forward along the
                // direction column and across along the third column; y is left alone even on a
                // slope.
                if (column == 3 && (row == 0 || row == 2))
                    expected += offset[0] * frame[row][0] + offset[1] * frame[row][2];
                EXPECT_NEAR(model[row][column], expected, 1e-4) << row << ", " << column;
            }
        }

        float centreFrame[4][4];
        piece.GetCenterMatrix(centreFrame);
        for (int k = 0; k < 3; ++k) {
            // The centre frame shares the rotation of the frame and is shifted by the centre
            // forward along the direction and across against the side.
            EXPECT_NEAR(centreFrame[k][3], position[k] + c.centre[0] * d[k] - c.centre[1] * s[k], 1e-4);
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(centreFrame[k][column], frame[k][column]);
        }

        float sphere[3];
        float radius;
        // The sphere radius is 200 for every case here, and its centre always uses the catalogue's
        // centre offset.
        piece.GetBoundingSphere(sphere, &radius);
        EXPECT_EQ(radius, 200.0f);
        const float *catalogueCentre = entry->GetLayout().centerOffset;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sphere[k], position[k] + catalogueCentre[0] * d[k] - catalogueCentre[1] * s[k], 1e-4);
    }
}

TEST(BaseTrack, KindTestsForEveryKind)
{
    // straight, curved, point, semaphore, crossing, bridge, tunnel, expandable, junction or signal
    const int expected[TRACK_KIND_COUNT][9] = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 1},
        {0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 1},
        {0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 1},
        {0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 1},
        {0, 0, 1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1, 0},
    };
    std::vector<std::unique_ptr<CCatalogTrack>> entries = EveryKind();
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        CBaseTrack piece(entries[kind].get(), 1, kOrigin);
        const int answers[9] = {piece.IsPlainStraight(), piece.IsCurved(),   piece.IsPoint(),
                                piece.IsSemaphore(),     piece.IsCrossing(), piece.IsBridge(),
                                piece.IsTunnel(),        piece.IsExpandable(), piece.IsJunctionOrSignal()};
        for (int test = 0; test < 9; ++test)
            EXPECT_EQ(answers[test], expected[kind][test]) << "kind " << kind << ", test " << test;
    }
}

TEST(BaseTrack, MarkerValidityAndReset)
{
    std::vector<std::unique_ptr<CCatalogTrack>> entries = EveryKind();
    struct Case {
        int32_t kind;
        int32_t type;
        int valid;
        int32_t afterReset;
    } cases[] = {
        {TRACK_CURVED, 10, 1, -1},           {TRACK_CURVED, 5, 0, -1},          {TRACK_STRAIGHT, 10, 1, -1},
        {TRACK_STRAIGHT, 0, 0, -1},          {TRACK_EXPANDABLE, 10, 1, -1},     {TRACK_TUNNEL_STRAIGHT, 5, 1, -1},
        {TRACK_TUNNEL_STRAIGHT, 10, 0, -1},  {TRACK_BRIDGE_STRAIGHT, 5, 1, -1}, {TRACK_BRIDGE_STRAIGHT, 8, 1, 2},
        {TRACK_BRIDGE_STRAIGHT, 10, 1, 4},   {TRACK_BRIDGE_STRAIGHT, 3, 0, 3},  {TRACK_BRIDGE_STRAIGHT, 11, 0, 11},
        {TRACK_BRIDGE_STRAIGHT, -1, 0, -1},  {TRACK_SINGLE_POINT_LEFT, 5, 1, -1}, {TRACK_DOUBLE_SLIP_RIGHT, 5, 1, -1},
        {TRACK_THREE_WAY_POINT, 10, 0, -1},  {TRACK_CROSSING, 5, 1, -1},        {TRACK_CROSSING_LEFT, 10, 0, -1},
        {TRACK_SEMAPHORE_STRAIGHT, 5, 0, -1}, {TRACK_SEMAPHORE_STRAIGHT, 10, 0, -1}, {TRACK_CURVED, -1, 0, -1},
    };
    for (const Case &c : cases) {
        CBaseTrack piece(entries[c.kind].get(), 1, kOrigin);
        piece.SetMarkerType(c.type);
        // Any type but -1 counts as a marker, whether valid or not.
        EXPECT_EQ(piece.HasMarker(), c.type != -1) << "kind " << c.kind << ", type " << c.type;
        // Validity depends on the kind. Curved, straight and expandable pieces take 10 but not 5,
        // a tunnel takes 5 but not 10, a bridge takes 5, 8 and 10, and a semaphore takes neither 5
        // nor 10.
        EXPECT_EQ(piece.IsMarkerTypeValid(), c.valid) << "kind " << c.kind << ", type " << c.type;
        piece.ResetMarkerType();
        // Reset gives -1 except on a bridge, where 8 and 10 become 2 and 4 while 3 and 11 stay as
        // they were.
        EXPECT_EQ(piece.GetMarkerType(), c.afterReset) << "kind " << c.kind << ", type " << c.type;
    }
}

TEST(BaseTrack, SetRouteLeavesOnlyItsRecordActive)
{
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_THREE_WAY_POINT, 87, 30 * kDegree, 261, 30 * kDegree, 261));
    CBaseTrack piece(entry.get(), 1, kOrigin);
    // The order 2, 0, 1 makes each call clear the record that the previous call set.
    for (int route : {2, 0, 1}) {
        piece.SetRoute(route);
        EXPECT_EQ(piece.GetRoute(), route);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(piece.GetRouteGeometry(r).active, r == route) << "route " << route << ", record " << r;
        // Setting a route never changes the route code here.
        EXPECT_EQ(piece.GetRouteCode(), 0);
    }
}

// The scene shows a point's current route from its record; a crossing's route follows
// the train on it and is never shown, nor is a one-route piece's.
TEST(BaseTrack, OnlyAPointMarksItsCurrentRouteActive)
{
    for (const std::unique_ptr<CCatalogTrack> &entry : EveryKind()) {
        CBaseTrack piece(entry.get(), 1, kOrigin);
        // Choosing the last route makes a point's active record differ from route 0. On a
        // one-route piece, last is 0.
        const int last = piece.GetNumRoutes() - 1;
        piece.SetRoute(last);
        for (int r = 0; r <= last; ++r)
            EXPECT_EQ(piece.GetRouteGeometry(r).active, piece.IsPoint() && r == last)
                << "kind " << entry->GetKind() << ", record " << r;
    }
}

TEST(BaseTrack, SignalToggles)
{
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_SEMAPHORE_STRAIGHT, 87));
    CBaseTrack piece(entry.get(), 1, kOrigin);
    EXPECT_EQ(piece.IsSignalOff(), 0);
    piece.ToggleSignal(0);
    EXPECT_EQ(piece.IsSignalOff(), 1);
    // The argument makes no difference: each call flips the state.
    piece.ToggleSignal(12345);
    EXPECT_EQ(piece.IsSignalOff(), 0);
}

// Owns a locomotive entry and a single left point entry. Trains are built on the recording scene,
// and pieces are built at the origin.
class BaseTrackWithTrain : public ::testing::Test {
protected:
    BaseTrackWithTrain()
    {
        m_locomotive.reset(NewLocomotiveEntry());
        m_entry.reset(NewEntry(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, 261));
    }

    std::unique_ptr<CTrain> NewTrain(int32_t id) { return std::make_unique<CTrain>(&scene, m_locomotive.get(), id); }
    std::unique_ptr<CBaseTrack> NewPiece() { return std::make_unique<CBaseTrack>(m_entry.get(), 1, kOrigin); }

    CRecordingScene scene;

private:
    std::unique_ptr<CCatalogTrain> m_locomotive;
    std::unique_ptr<CCatalogTrack> m_entry;
};

TEST_F(BaseTrackWithTrain, ReservationJoinsTheTrainsListAndEndsWithTheTrain)
{
    std::unique_ptr<CBaseTrack> first = NewPiece();
    std::unique_ptr<CBaseTrack> second = NewPiece();
    {
        std::unique_ptr<CTrain> train = NewTrain(7);
        EXPECT_EQ(train->GetId(), 7);
        // Reserving adds the piece to the train's list in call order, so the first piece is at the
        // head.
        first->Reserve(train.get());
        second->Reserve(train.get());
        CTrain *holder = nullptr;
        EXPECT_EQ(first->GetReservingTrain(&holder), 1);
        EXPECT_EQ(holder, train.get());
        TGList<CBaseTrack *> *reserved = train->GetReservedTracks();
        ASSERT_EQ(reserved->num(), 2);
        reserved->to_head();
        EXPECT_EQ(reserved->copy_item(), first.get());

        // Clearing leaves the train's list to the caller.
        second->ClearReservation();
        EXPECT_EQ(second->GetReservingTrain(&holder), 0);
        EXPECT_EQ(holder, nullptr);
        EXPECT_EQ(reserved->num(), 2);
        second->Reserve(train.get());
    }
    // Destroying the train cleared the reservation on both pieces.
    CTrain *holder = nullptr;
    EXPECT_EQ(first->GetReservingTrain(&holder), 0);
    EXPECT_EQ(second->GetReservingTrain(&holder), 0);
}

using BaseTrackDeathTest = BaseTrackWithTrain;

TEST_F(BaseTrackDeathTest, ASecondReservationOrNoTrainIsAnAssertionFailure)
{
    std::unique_ptr<CBaseTrack> piece = NewPiece();
    std::unique_ptr<CTrain> train = NewTrain(1);
    std::unique_ptr<CTrain> other = NewTrain(2);
    piece->Reserve(train.get());
    // A second reservation, by another train or by the same one, must fail. The reservation is
    // cleared before the null case so that only the null train triggers that failure.
    EXPECT_EXIT(piece->Reserve(other.get()), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->Reserve(train.get()), ::testing::ExitedWithCode(255), "ASSERTION failed");
    piece->ClearReservation();
    EXPECT_EXIT(piece->Reserve(nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(BaseTrackDeathTest, OutOfRangeEndOrRouteIsAnAssertionFailure)
{
    // Valid indices run 0 to 2 for ends and 0 to 1 for routes.
    std::unique_ptr<CBaseTrack> piece = NewPiece();  // 3 ends, 2 routes
    t_track_end *first;
    t_track_end *second;
    int type;
    float angle;
    float radius;
    EXPECT_EXIT(piece->GetEnd(3), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->GetEnd(-1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->GetLinkedTrack(3), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->SetRoute(2), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->SetRoute(-1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->GetRouteLength(2), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(piece->GetRouteInfo(4, &first, &second, &type, &angle, &radius), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
}

TEST_F(BaseTrackWithTrain, ModelsArePlacedThroughTheSceneModelInterface)
{
    std::unique_ptr<CBaseTrack> piece = NewPiece();
    IRailwayModel *model = scene.AddModel2("DATA\\MODELS\\SEMAPHORES\\s_go.x", 1);
    IRailwayModel *marker = scene.AddGameModel("DATA\\MODELS\\FLAGS\\Finish\\finish.x");
    piece->SetModel(model);
    piece->SetMarkerModel(marker);
    EXPECT_EQ(piece->HasModel(), 1);

    float frame[4][4];
    piece->GetModelMatrix(frame);
    // SetModel and SetMarkerModel log nothing; each state call passes its matrix to the scene
    // model's SetMatrix. The bytes checked below show the matrices arrive unchanged.
    piece->SetModelState(frame);
    float centre[4][4];
    piece->GetCenterMatrix(centre);
    piece->SetMarkerState(centre);

    EXPECT_EQ(scene.log, (std::vector<std::string>{"AddModel2(DATA\\MODELS\\SEMAPHORES\\s_go.x, 1)",
                                                    "AddGameModel(DATA\\MODELS\\FLAGS\\Finish\\finish.x)",
                                                    "model1.SetMatrix(1, 0)", "model2.SetMatrix(1, 0)"}));
    EXPECT_EQ(std::memcmp(static_cast<CRecordingModel *>(model)->lastMatrix, frame, sizeof(frame)), 0);
    EXPECT_EQ(std::memcmp(static_cast<CRecordingModel *>(marker)->lastMatrix, centre, sizeof(centre)), 0);
}

TEST_F(BaseTrackWithTrain, TheSoundIsReleasedWithThePiece)
{
    CRecordingApplication application;
    t_sound_handle sound = application.CreateSound("DATA\\SOUNDS\\MACHINES\\standing.wav", 0);
    // A piece without a sound makes no call when destroyed.
    NewPiece().reset();  // no sound: nothing to release
    std::unique_ptr<CBaseTrack> piece = NewPiece();
    piece->SetSound(sound);
    // Destroying the piece releases its sound through the application, as handle 1.
    piece.reset();
    EXPECT_EQ(application.log,
              (std::vector<std::string>{"CreateSound(DATA\\SOUNDS\\MACHINES\\standing.wav, 0)", "ReleaseSound(1)"}));
}

TEST(RailwayApplication, ServicesAreSilentUntilTheApplicationInstallsItself)
{
    // With no recording application alive, the global answers with no sound, 0 for play and detail
    // level 4.
    EXPECT_EQ(g_RailwayApp->CreateSound("DATA\\SOUNDS\\MACHINES\\standing.wav", 0), nullptr);
    EXPECT_EQ(g_RailwayApp->PlaySound(nullptr, 1, 1), 0);
    EXPECT_EQ(g_RailwayApp->GetDetailLevel(), 4);
    {
        CRecordingApplication application;
        application.detailLevel = 2;
        // Constructing a recording application installs it as the global. Destroying it puts back
        // a non-null global that answers 4 again.
        EXPECT_EQ(g_RailwayApp, &application);
        EXPECT_EQ(g_RailwayApp->GetDetailLevel(), 2);
    }
    EXPECT_NE(g_RailwayApp, nullptr);
    EXPECT_EQ(g_RailwayApp->GetDetailLevel(), 4);
}

}  // namespace
