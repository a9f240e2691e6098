/*
 * Holds the fixed table of sample scenes, built on the first call as a function-local static and
 * handed out by reference for the rest of the run. Each entry pairs a folder in backslash spelling
 * with the generator's seed, the info texts (title, selection line, description lines), whether
 * button pictures are made, and the recipe function that fills a CSceneBuilder.
 */
#include "scene_recipes.h"

const std::vector<t_scene_recipe> &SceneRecipes()
{
    // The editor's scene comes first and is the only entry with pictures set to false; the folders
    // keep backslashes, which the staging code turns into '/' for the host.
    static const std::vector<t_scene_recipe> recipes = {
        {"USER\\EDITOR", 4001, "Editor playground", "A small oval by the river to try the editor on.",
         {"A gentle valley with a river, a few houses and trees.",
          "An oval with one point and a siding, and a train to run."},
         false, BuildEditorScene},
        {"DEMO\\L35", 3501, "First journey", "Bring the train to the destination gate.",
         {"One train and one gate on a quiet line through the fields.", "Learn to move the camera and start a train."},
         true, BuildLevel01},
        {"DEMO\\L36", 3601, "Two trains, one gate", "Let the first train pass, then switch the point.",
         {"Two trains wait on two sidings that meet at one point.", "A point leads a train one way at a time."},
         true, BuildLevel02},
        {"DEMO\\L37", 3701, "Bridges that wear out", "Each bridge carries only so many trains.",
         {"A river crossed by two bridges, one for a single train and one for two.",
          "Send each train over a bridge that can still carry it."},
         true, BuildLevel03},
        {"DEMO\\L38", 3801, "Builders", "Service trains lay the missing track.",
         {"Track, a bridge and a tunnel are missing on the way to the gate.",
          "Builders lay them; other service trains show what a point and a meeting do."},
         true, BuildLevel04},
        {"DEMO\\L39", 3901, "Clear the line", "Barred track stops every train.",
         {"Three barriers stand between the train and the gate.",
          "Service trains sent into them clear the way, and are lost doing it."},
         true, BuildLevel05},
        {"DEMO\\L10", 1001, "Teleports", "The only way runs through three teleports.",
         {"Each teleport sleeps until an activator runs into it.",
          "Open all three pairs, then send the train through."},
         true, BuildLevel06},
    };
    // Every call returns the same vector. Its strings are literals, so the pointers stay valid for
    // the whole run.
    return recipes;
}
