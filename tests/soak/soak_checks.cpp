/*
 * Checks run during a soak: the railway's structure holds together, the camera and UI locks are
 * released when nothing is held, and the process's resident memory is read. Each check reports
 * through gtest expectations, so a failure marks the current test.
 */
#include "soak_checks.h"

#include "MAIN/application.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "UI/ui_base.h"

#include <unistd.h>

#include <fstream>
#include <map>

void CheckRailway(CRailwayGraph *graph)
{
    const std::vector<CTrackSection *> sections = Items(graph->GetSections());
    const std::vector<CBaseTrack *> pieces = Items(graph->GetTracks());
    // For each piece, counts how many sections list it. Every railway piece must be counted
    // exactly once.
    std::map<CBaseTrack *, int> listed;
    for (CTrackSection *section : sections)
        for (CBaseTrack *piece : Items(section->GetTracks()))
            ++listed[piece];
    for (CBaseTrack *piece : pieces) {
        // Indexing listed adds a zero entry for a piece no section lists. After this loop the map
        // therefore holds every railway piece, plus any piece only a section holds.
        EXPECT_EQ(listed[piece], 1) << "piece " << piece << " is in " << listed[piece] << " sections";
        for (int end = 0; end < piece->GetNumEnds(); ++end) {
            const t_track_end *here = piece->GetEnd(end);
            if (!here->linkedTrack)
                continue;
            // An ASSERT failure returns from CheckRailway, so the later checks are skipped when a
            // neighbour's end is missing.
            ASSERT_NE(here->linkedEnd, nullptr) << "a link without the neighbour's end";
            EXPECT_EQ(here->linkedEnd->linkedTrack, piece) << "a link that is not mutual";
            EXPECT_EQ(here->linkedEnd->linkedEnd, here) << "a link that is not mutual";
        }
    }
    // Every railway piece is already in the map, so a larger map means a section holds a piece the
    // railway does not.
    EXPECT_EQ(listed.size(), pieces.size()) << "a section holds a piece the railway does not";
    section_invariants::ExpectRailwayConsistent(sections, Items(graph->GetTrains()));
}

void CheckLocksReleased(CApplication &app)
{
    CModuleHost &modules = app.Modules();
    // While a modal menu, a chooser, hotkey help or a select window is up, the locks may be held,
    // so the check is skipped.
    if (modules.GetModal() || modules.GetChooser() || app.Hotkeys().HotkeyHelp())
        return;
    CUIBase *current = CUIBase::GetCurrent();
    if (current && current->GetType() == UI_TYPE_SELECT_WINDOW)
        return;
    EXPECT_FALSE(modules.IsCameraLocked()) << "the camera stays locked with every button up";
    EXPECT_FALSE(modules.IsUILocked()) << "the UI stays locked with every button up";
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // The second field of statm is resident pages. Multiplying by the page size in kB gives kB,
    // for example 4096-byte pages give 4 kB per page.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
