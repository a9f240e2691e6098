// Level 6 (L10): one train to save and three teleport activators. The train's only way
// runs through three teleport pairs, all inactive at the start: each line ends in a
// teleport whose partner starts the next line. Each activator waits on a spur that
// joins a line through a point set against it, and opens its pair by running into the
// teleport at the line's end. The last line leads to the gate.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

namespace {

// One line from a teleport's partner (or the train's siding) to the next teleport: the
// point where an activator's spur joins it, and the activator's spur.
struct t_teleport_line {
    CBaseTrack *start;
    CBaseTrack *point;
    CBaseTrack *end;
    std::vector<CBaseTrack *> spur;
};

// From the lay point: the partner teleport piece, straights, the joining point, more
// straights and the teleport at the end.
t_teleport_line TeleportLine(CTrackLayer &track, t_lay_point at)
{
    t_teleport_line line;
    line.start = track.Lay("6101", at);
    track.Repeat(at, "6101", 3);
    line.point = track.LayTrailing("6171", at);
    track.Repeat(at, "6101", 4);
    line.end = track.Lay("6101", at);
    t_lay_point spur = CTrackLayer::Leaving(line.point, 2);
    track.Lay("6120_left", spur);
    line.spur = track.Repeat(spur, "6101", 3);
    return line;
}

}  // namespace

void BuildLevel06(CSceneBuilder &b)
{
    namespace ids = tutorial_level6;

    // The pieces the script does not name.
    constexpr int32_t kFirstPartner = 17;
    constexpr int32_t kSecondPartner = 31;
    constexpr int32_t kThirdPartner = 45;
    constexpr int32_t kGatePiece = 51;
    constexpr int kActivators = 3;
    // The teleport pairs, by marker type.
    constexpr int kFirstPair = 2;
    constexpr int kSecondPair = 3;
    constexpr int kThirdPair = 4;

    CLandscape &land = b.Land();
    land.AddRolling(50.0f, 1600.0f);
    land.AddRolling(15.0f, 420.0f);
    land.AddHill({0.0f, 400.0f}, 900.0f, 360.0f);
    land.AddHill({2600.0f, -2600.0f}, 1300.0f, 320.0f);
    land.AddRiver({{-5200.0f, 3400.0f}, {0.0f, 3200.0f}, {5200.0f, 3500.0f}}, 300.0f, 200.0f, -190.0f);

    CTrackLayer &track = b.Track();
    // The first line starts at the train's siding, west of the first point.
    t_lay_point at = CTrackLayer::Start(-2400.0f, -1600.0f, 1.0f, kLowTrack);
    std::vector<CBaseTrack *> toSave = track.Repeat(at, "6101", 6);
    CBaseTrack *firstPoint = track.LayTrailing("6171", at);
    track.Repeat(at, "6101", 4);
    CBaseTrack *firstTeleport = track.Lay("6101", at);
    t_lay_point firstSpur = CTrackLayer::Leaving(firstPoint, 2);
    track.Lay("6120_left", firstSpur);
    std::vector<CBaseTrack *> first = track.Repeat(firstSpur, "6101", 3);

    t_teleport_line second = TeleportLine(track, CTrackLayer::Start(-1600.0f, -300.0f, 1.0f, kLowTrack));
    t_teleport_line third = TeleportLine(track, CTrackLayer::Start(-1400.0f, 1300.0f, 1.0f, kLowTrack));
    t_lay_point last = CTrackLayer::Start(-1200.0f, 2400.0f, 1.0f, kLowTrack);
    CBaseTrack *lastStart = track.Lay("6101", last);
    track.Repeat(last, "6101", 4);
    std::vector<CBaseTrack *> beyond = track.Repeat(last, "6101", 4);
    b.ExpectId(firstPoint, ids::kFirstPoint, "first activator's point");
    b.ExpectId(firstTeleport, ids::kFirstTeleport, "first teleport");
    b.ExpectId(second.start, kFirstPartner, "first teleport's partner");
    b.ExpectId(second.point, ids::kSecondPoint, "second activator's point");
    b.ExpectId(second.end, ids::kSecondTeleport, "second teleport");
    b.ExpectId(third.start, kSecondPartner, "second teleport's partner");
    b.ExpectId(third.point, ids::kThirdPoint, "third activator's point");
    b.ExpectId(third.end, ids::kThirdTeleport, "third teleport");
    b.ExpectId(lastStart, kThirdPartner, "third teleport's partner");
    b.ExpectId(beyond[1], kGatePiece, "gate");
    b.Gate(beyond[1]);

    b.Teleport(firstTeleport, kFirstPair);
    b.Teleport(second.start, kFirstPair);
    b.Teleport(second.end, kSecondPair);
    b.Teleport(third.start, kSecondPair);
    b.Teleport(third.end, kThirdPair);
    b.Teleport(lastStart, kThirdPair);
    b.Items().activator = kActivators;

    // The train faces east along its siding, which was laid eastward towards the point.
    b.Train(ids::kWagonTrain, {"74", "12", "7"}, toSave[5], 60.0f, 1);
    b.TrainOnSiding(ids::kFirstActivator, {"80"}, first);
    b.TrainOnSiding(ids::kSecondActivator, {"71"}, second.spur);
    b.TrainOnSiding(ids::kThirdActivator, {"76"}, third.spur);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kWagonTrain, Target::kTrainToSave, "wagon train"},
        {ids::kFirstTeleport, Target::kPiece, "first teleport"},
        {ids::kSecondTeleport, Target::kPiece, "second teleport"},
        {ids::kThirdTeleport, Target::kPiece, "third teleport"},
        {ids::kFirstActivator, Target::kServiceTrain, "first activator"},
        {ids::kSecondActivator, Target::kServiceTrain, "second activator"},
        {ids::kThirdActivator, Target::kServiceTrain, "third activator"},
        {ids::kFirstPoint, Target::kPoint, "first point"},
        {ids::kSecondPoint, Target::kPoint, "second point"},
        {ids::kThirdPoint, Target::kPoint, "third point"},
        {ids::kFourthPoint, Target::kPoint, "fourth point"},
        {ids::kFifthPoint, Target::kPoint, "fifth point"},
        {ids::kSixthPoint, Target::kPoint, "sixth point"},
    });

    b.Village({-2200.0f, -900.0f}, {-1300.0f, -950.0f}, 4, 21);
    b.House(33, 1200.0f, 1900.0f, 200.0f);
    b.Wood({1800.0f, -600.0f}, 700.0f, 40);
    b.Wood({-2800.0f, 700.0f}, 500.0f, 25);

    b.Sky(2);
    b.CameraOnTrainsAndGates(45.0f);
}
