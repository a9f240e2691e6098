/*
 * Builds the application texture file names from compact tables and loads the textures through the
 * render device, showing a progress bar on the loading screen. kGroups gives each table index a
 * folder and a name from a space-separated list; kRanges gives each index its load flags and the
 * modes (game, editor or both) that need it. LoadAppTextures clears both arrays, then loads each
 * entry the current mode needs and every caustic frame, so an entry used only by the other mode
 * reads as null through GetAppTexture. ReleaseAppTextures hands every loaded bitmap back to the
 * device and nulls its slot.
 */
#include "MAIN/app_textures.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <cstdio>
#include <sstream>

namespace {

// Bits tested against a range's modes, so modes 3 means both game and editor.
constexpr int kGameMode = 1;    // mode mask bits
constexpr int kEditorMode = 2;
constexpr uint32_t kCausticFlags = 1032;
constexpr float kProgressInterval = 0.25f;  // seconds between loading-screen updates
const char kProgressText[] = "Loading textures";

// Consecutive entries in one folder; the names are separated by single spaces.
struct t_texture_group {
    int first;
    const char *folder;
    const char *names;
};

// Sorted by first index; each name takes the next index, so a group's names fill the indices up to
// the next group's first: the group at 0 has three names, for 0 to 2.
const t_texture_group kGroups[] = {
    {0, "DATA\\TEXTURES\\FX\\", "detail3 detail2 detail"},
    {3, "DATA\\TEXTURES\\", "progressbar progress4 progress5 progress6 progress1 progress2 progress3"},
    {10, "DATA\\TEXTURES\\UI\\", "toolbar_side toolbar_center"},
    {12, "DATA\\TEXTURES\\UI\\TERRAIN_ED\\", "terrain_edit"},
    {13, "DATA\\TEXTURES\\UI\\TRACK_ED\\", "track_edit"},
    {14, "DATA\\TEXTURES\\UI\\OBJ_ED\\", "object_edit"},
    {15, "DATA\\TEXTURES\\UI\\TRAIN_ED\\", "train_edit"},
    {16, "DATA\\TEXTURES\\UI\\SIM_ED\\", "sim_edit"},
    {17, "DATA\\TEXTURES\\UI\\CAMPAIGN_ED\\", "campaign_edit"},
    {18, "DATA\\TEXTURES\\UI\\SHAPE_ED\\", "shape_edit"},
    {19, "DATA\\TEXTURES\\UI\\ITEMS_ED\\", "items_edit"},
    {20, "DATA\\TEXTURES\\", "tutorial_arrow"},
    {21, "DATA\\TEXTURES\\UI\\", "button_border button_border2"},
    {23, "DATA\\TEXTURES\\", "cursor logo"},
    {25, "DATA\\TEXTURES\\UI\\MENU\\", "menu5up menu5up2 menu5down menu5down2"},
    {29, "DATA\\TEXTURES\\UI\\SETUP_ED\\", "ui_load ui_save"},
    {31, "DATA\\TEXTURES\\UI\\", "rubber_0_off rubber_0 reset"},
    {34, "DATA\\TEXTURES\\UI\\TRACK_ED\\STRAIGHT\\", "6101 6102 6103 6107"},
    {38, "DATA\\TEXTURES\\UI\\TRACK_ED\\CURVED\\",
     "6120_right 6122_right 6125_right 6127_right 6131_right 6133_right 6138_right "
     "6120_left 6122_left 6125_left 6127_left 6131_left 6133_left 6138_left"},
    {52, "DATA\\TEXTURES\\UI\\TRACK_ED\\POINTS\\", "6170 6171 6160 6162 6163 6164 6165 6157"},
    {60, "DATA\\TEXTURES\\UI\\TRACK_ED\\SPECIAL\\", "bridge tunnel expand"},
    {63, "DATA\\TEXTURES\\UI\\TERRAIN_ED\\",
     "ui_up ui_down ui_level ui_smooth ui_csmooth ui_fractalize ui_paint ui_newterrain ui_gentexture "
     "ui_brush0 ui_brush1 ui_brush2 ui_brush3 ui_brush4 ui_level0 ui_level1 ui_level2 ui_level3 ui_level4"},
    {82, "DATA\\TEXTURES\\UI\\TRAIN_ED\\LOCOMOTIVES\\", "53_1 59 71 73 74 76 78 79 80 81 82 84 88"},
    {95, "DATA\\TEXTURES\\UI\\TRAIN_ED\\WAGONS\\",
     "12 13 15 17 18 19 20 23 25 26 27 3 3_1 3_2 3_3 34 35 37 39 41 5 50 52 53_2 53_3 6 60 61 62 63 7 8 9 91 92"},
    {130, "DATA\\TEXTURES\\UI\\SIM_ED\\", "sim_go sim_stop"},
    {132, "DATA\\TEXTURES\\UI\\CAMPAIGN_ED\\", "bridge_limit hide teleport finish stones"},
    {137, "DATA\\TEXTURES\\UI\\CAMPAIGN_ED\\FLAGS\\",
     "bridge_unlimited bridge_limit_1 bridge_limit_2 bridge_limit_3 bridge_limit_4 bridge_limit_5 teleport_no "
     "teleport_1 teleport_2 teleport_3 teleport_4 teleport_5 teleport_6 teleport_7 teleport_8"},
    {152, "DATA\\TEXTURES\\UI\\OBJ_ED\\HOUSES\\",
     "100 103 123 127 132 153 162 165 172 181 198 2130_a 2130_b 216 2233 2241 2267 2267b 2267c 2267e 2268 "
     "2268b 2268c 2268d 2268e 2270 2275 2282 2285 245 2520 300 960 979 980 983"},
    {188, "DATA\\TEXTURES\\UI\\OBJ_ED\\TREES\\", "strom1 strom2 strom3 strom4 strom5 strom6 strom7 strom8 strom9 strom10"},
    {198, "DATA\\TEXTURES\\UI\\", "dlg_corner dlg_top dlg_left dlg_middle"},
    {202, "DATA\\TEXTURES\\RAILWAY\\",
     "track_top track_active track_top_mask track_active_mask track_top_mask_inv track_active_mask_inv "
     "itrack_top itrack_active itrack_top_mask itrack_active_mask itrack_top_mask_inv itrack_active_mask_inv "
     "bridge256_1 bridge256_2 bridge256_3 bridge256_4 bridge256_5"},
    {219, "DATA\\TEXTURES\\SYNTH\\",
     "synth0 synth1 synth2 synth3 synth4 synth5 synth6 synth7 synth8 synth9 synth10 synth11 synth12 synth13 "
     "synth14 synth15 synth16 synth17 synth18 synth19 synth20 synth21 synth22 synth23 synth24 synth25"},
    {245, "DATA\\TEXTURES\\UI\\SKYBOX\\", "ui_sky1 ui_sky2 ui_sky3 ui_sky4 ui_sky5 ui_sky6 ui_sky7"},
    {252, "DATA\\TEXTURES\\SYSTEM\\", "r_gradient v_gradient water"},
    {255, "DATA\\TEXTURES\\", "particle"},
    {256, "DATA\\TEXTURES\\GAME\\",
     "sprite_points lem_1_mono lem_2_mono lem_3_mono lem_4_mono lem_5_mono lem_6_mono lem_1_common "
     "lem_2_common lem_3_common lem_4_common lem_5_common lem_6_common train_ice"},
    {270, "DATA\\TEXTURES\\UI\\ITEMS_ED\\", "set_bomb set_builder set_repair set_stopper set_switch set_teleport set_time"},
    {277, "DATA\\TEXTURES\\UI\\TRACK_ED\\TRACKEXT\\",
     "et_activate et_deactivate et_rup et_rdn et_store et_storeall et_delete et_deleteall"},
};

// Entries from this one on were stored with a blank after ".tga", which the files layer
// drops as Windows does.
constexpr int kFirstBlankSuffix = 279;

// Texture flags and mode mask by range of entries, each range up to the next one's start.
struct t_texture_range {
    int first;
    uint32_t flags;
    int modes;
};

// Example: index 5 falls in the range starting at 4, so it loads with flags 1056 in both modes,
// while indices 24 to 28 load only in the game.
const t_texture_range kRanges[] = {
    {0, 1536, 3},   {1, 1536, 1},   {2, 1536, 3},   {3, 1064, 3},   {4, 1056, 3},   {10, 1024, 3},
    {12, 1056, 2},  {20, 0, 1},     {21, 0, 3},     {23, 1032, 3},  {24, 1024, 1},  {29, 1024, 2},
    {34, 1024, 3},  {63, 1024, 2},  {198, 1024, 3}, {202, 9216, 3}, {219, 1576, 2}, {245, 0, 2},
    {252, 1032, 2}, {253, 1032, 3}, {254, 5128, 3}, {255, 1032, 3}, {256, 0, 1},    {257, 0, 3},
    {263, 0, 1},    {270, 0, 2},
};

// The ranges are sorted ascending, so the last one whose first is at most the index covers it; a
// negative index falls back to the first range.
const t_texture_range &RangeOf(int index)
{
    const t_texture_range *found = &kRanges[0];
    for (const t_texture_range &range : kRanges)
        if (range.first <= index)
            found = &range;
    return *found;
}

bool InTable(int index)
{
    return index >= 0 && index < APPTEX_COUNT;
}

t_bitmap *LoadOrDie(CRendDevice *device, const std::string &file, uint32_t flags)
{
    t_bitmap *texture = device->GetBitmap(file.c_str(), flags);
    if (!texture) {
        ErrorBox("Cannot load texture \"%s\"", file.c_str());
        ASSERT(false);
    }
    return texture;
}

}  // namespace

std::string CAppTextures::TextureFile(int index)
{
    ASSERT(InTable(index));
    // The same last-match search as RangeOf, over the sorted groups.
    const t_texture_group *group = &kGroups[0];
    for (const t_texture_group &candidate : kGroups)
        if (candidate.first <= index)
            group = &candidate;
    std::istringstream names(group->names);
    std::string name;
    // Reads index - first + 1 names and keeps the last: index 24, in the group at 23, reads cursor
    // and then logo, giving DATA\TEXTURES\logo.tga.
    for (int i = group->first; i <= index; ++i)
        names >> name;
    // Index 279, the third name of the group at 277, gives et_rup with a trailing blank after
    // .tga.
    return group->folder + name + (index >= kFirstBlankSuffix ? ".tga " : ".tga");
}

std::string CAppTextures::CausticFile(int index)
{
    char name[64];
    // A zero-padded number of at least two digits: index 3 gives caust03.tga, and the 64-byte
    // buffer holds the name for any int index.
    std::snprintf(name, sizeof name, "DATA\\TEXTURES\\FX\\caust%02d.tga", index);
    return name;
}

bool CAppTextures::LoadedInMode(int index, int editor)
{
    // Game mode tests bit 1 and editor mode bit 2: index 12 (modes 2) loads only in the editor.
    return InTable(index) && (RangeOf(index).modes & (editor ? kEditorMode : kGameMode)) != 0;
}

void CAppTextures::LoadAppTextures(CRendDevice *device, int editor, IRailwayApplication &progress)
{
    progress.InitLoadingScreen(1);
    // The total counts every table slot and every caustic, including slots this mode skips, since
    // step is called for each one.
    progress.BeginProgress(kProgressText, APPTEX_COUNT + kCaustics, 0);
    // Slots are cleared first, so entries this mode does not load read as null.
    for (t_bitmap *&texture : m_textures)
        texture = nullptr;
    for (t_bitmap *&caustic : m_caustics)
        caustic = nullptr;

    // Progress is throttled: SetProgress runs only once 0.25 s of game time have passed since the
    // last update, so a fast load may report few steps.
    float lastUpdate = progress.GameTime();
    auto step = [&](int value) {
        const float now = progress.GameTime();
        if (now - lastUpdate >= kProgressInterval) {
            progress.SetProgress(value);
            lastUpdate = now;
        }
    };
    for (int i = 0; i < APPTEX_COUNT; ++i) {
        if (LoadedInMode(i, editor))
            m_textures[i] = LoadOrDie(device, TextureFile(i), RangeOf(i).flags);
        step(i);
    }
    for (int i = 0; i < kCaustics; ++i) {
        // Caustics load in both modes, all with the same flags.
        m_caustics[i] = LoadOrDie(device, CausticFile(i), kCausticFlags);
        step(APPTEX_COUNT + i);
    }
    progress.EndProgress();
}

void CAppTextures::ReleaseAppTextures(CRendDevice *device)
{
    for (t_bitmap *&texture : m_textures) {
        // Null slots, from the other mode or a failed load, are skipped; each slot is then nulled,
        // so a second call releases nothing twice and GetAppTexture gives null afterwards.
        if (texture)
            device->ReleaseBitmap(texture);
        texture = nullptr;
    }
    for (t_bitmap *&caustic : m_caustics) {
        if (caustic)
            device->ReleaseBitmap(caustic);
        caustic = nullptr;
    }
}

t_bitmap *CAppTextures::GetAppTexture(int index) const
{
    // An index outside 0 to 284 gives null instead of reading past the array.
    return InTable(index) ? m_textures[index] : nullptr;
}

t_bitmap *CAppTextures::GetCausticTexture(int index) const
{
    // C++ % keeps the sign of the index, so a negative remainder is shifted into range: -1 gives
    // the last caustic, and an index equal to the count gives the first.
    const int wrapped = index % kCaustics;
    return m_caustics[wrapped < 0 ? wrapped + kCaustics : wrapped];
}
