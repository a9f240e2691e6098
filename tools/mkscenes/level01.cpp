// Level 1 (L35): one train and one gate on a line with nothing to switch; the tutorial
// flies to train 1 and gate piece 19.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel01(CSceneBuilder &b)
{
    namespace ids = tutorial_level1;

    CLandscape &land = b.Land();
    land.AddRolling(40.0f, 1600.0f);
    land.AddRolling(12.0f, 350.0f);
    land.AddHill({-1500.0f, 1800.0f}, 1200.0f, 260.0f);
    land.AddHill({2200.0f, -1900.0f}, 1400.0f, 340.0f);

    // Pieces 1 to 24 from west to east: a straight, a gentle bend, the straight with the
    // gate, and a stretch beyond it where a saved train leaves the line.
    CTrackLayer &track = b.Track();
    t_lay_point at = CTrackLayer::Start(-1100.0f, -250.0f, 1.0f, kLowTrack);
    track.Repeat(at, "6101", 8);
    std::vector<CBaseTrack *> bend = track.Repeat(at, "6138_left", 3);
    track.Repeat(at, "6138_right", 3);
    std::vector<CBaseTrack *> last = track.Repeat(at, "6101", 10);
    CBaseTrack *gate = last[4];
    b.ExpectId(gate, ids::kGate, "gate");
    b.Gate(gate);
    // Close enough to the gate that the script's watch of the train sees it arrive.
    b.Train(ids::kWagonTrain, {"53_1", "12", "13"}, bend[2], 60.0f, 1);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kWagonTrain, Target::kTrainToSave, "wagon train"},
        {ids::kGate, Target::kPiece, "gate"},
    });

    b.Village({-700.0f, -700.0f}, {300.0f, -760.0f}, 5, 2);
    b.House(20, 900.0f, 250.0f, 180.0f);
    b.Wood({-600.0f, 600.0f}, 600.0f, 40);
    b.Wood({1400.0f, -600.0f}, 450.0f, 25);

    b.Sky(1);
    b.CameraOnTrainsAndGates(35.0f);
}
