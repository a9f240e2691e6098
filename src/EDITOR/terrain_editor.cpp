// The terrain editor's toolbar, its notifications and keys, the reset of the terrain,
// the models on the ground and the grid cell under the pointer.

#include "EDITOR/terrain_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/terrain_editor_local.h"
#include "EDITOR/terrain_texture.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "MAIN/view_queries.h"
#include "OS/app_services.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <algorithm>
#include <string>

// The panel's state: CreateTerrainEditor and DestroyTerrainEditor replace it with a default
// t_terrain_panel, and Click writes its tool, brush size, level and slope textures.
t_terrain_panel g_TerrainPanel;

namespace {

constexpr int kTerrainPanelId = 2;
constexpr int kListHeight = 110;
constexpr int kNewTerrainButton = 5200;
constexpr int kScanSeatModels = 19;
constexpr int kScanSynthesizeTexture = 20;
// Written to both cell outputs of TerrainCellAt when the pointer misses the terrain; it lies far
// below any clamped index, which is never less than 0.
constexpr int kNoCell = -999999;

// The flat terrain of "Create new terrain" and of the scene's reset: 257 x 257
// vertices 40 apart at height 5, with the configuration's terrain texture option.
constexpr float kFlatSpacing = 40.0f;
constexpr int kFlatSide = 257;
constexpr float kFlatHeight = 5.0f;
constexpr int kTerrainTextureOption = 3;

// One explicitly listed item of a list button: command id, application texture and tooltip (null
// for none).
struct t_item {
    int id;
    int icon;
    const char *help;
};

// The list buttons of the toolbar: id, title, look, icon (-1: none), list width, the
// items (ids and icons in steps of one from the first, or listed), the item selected.
struct t_terrain_list {
    int id;
    const char *title;
    int look;
    int icon;
    int width;
    // With items null, item i gets id firstItem + i and icon firstIcon + i, so the sky list yields
    // ids 5210 to 5216 with icons 245 to 251; otherwise itemCount entries of items are read.
    int firstItem, itemCount, firstIcon;
    const t_item *items;
    int selected;
};

const t_item kTools[] = {
    {TERRAIN_TOOL_RAISE, 63, "Drag terrain up"},      {TERRAIN_TOOL_LOWER, 64, "Pull terrain down"},
    {TERRAIN_TOOL_FLATTEN, 65, "Flatten terrain"},    {TERRAIN_TOOL_SMOOTH, 66, "Smooth terrain"},
    {TERRAIN_TOOL_FRACTALIZE, 68, "Fractalize terrain"}, {TERRAIN_TOOL_BLUR, 67, "Blur colour-map"},
    {TERRAIN_TOOL_GENERATE, 71, "Generate colour-map"},
};
const t_item kSizes[] = {{5120, 72, nullptr}, {5125, 73, nullptr}, {5130, 74, nullptr}, {5135, 75, nullptr}};

// Each selected value is one of its own list's item ids, for example 5308 in the minimum list, the
// eighth of 5301 to 5326.
const t_terrain_list kTerrainLists[] = {
    {5205, "Select sky", 5, 245, 425, 5210, 7, 245, nullptr, 5210},
    {5000, "Terrain modify", 5, 63, 565, 0, 7, 0, kTools, TERRAIN_TOOL_RAISE},
    {5119, "Brush size", 0, 72, 355, 0, 4, 0, kSizes, 5120},
    {5450, "Select elevation level", 0, 77, 355, 5451, 5, 77, nullptr, 5451},
    {5300, "Minimum gradient texture", 5, -1, 700, 5301, 26, 219, nullptr, 5308},
    {5350, "Medium gradient texture", 5, -1, 700, 5351, 26, 219, nullptr, 5356},
    {5400, "Maximum gradient texture", 5, -1, 700, 5401, 26, 219, nullptr, 5410},
};

struct t_tool_help {
    int tool;
    const char *text;
};
const t_tool_help kToolHelp[] = {
    {TERRAIN_TOOL_RAISE, "Hold left mouse button and \"paint\" on the terrain to pull the terrain up"},
    {TERRAIN_TOOL_LOWER, "Hold left mouse button and \"paint\" on the terrain to push the terrain down"},
    {TERRAIN_TOOL_FLATTEN, "Hold left mouse button and \"paint\" on the terrain to set the selected elevation level"},
    {TERRAIN_TOOL_SMOOTH, "Hold left mouse button and \"paint\" on the terrain to smooth terrain"},
    {TERRAIN_TOOL_FRACTALIZE, "Hold left mouse button and \"paint\" on the terrain to make the terrain jagged"},
    {TERRAIN_TOOL_BLUR, "Hold left mouse button and \"paint\" on the terrain to blur the texture map"},
    {TERRAIN_TOOL_GENERATE, "Hold left mouse button and \"paint\" on the terrain to apply a texture"},
};

struct t_setting {
    int id;
    float value;
};
// Brush size ids map to sizes 3, 6, 10 and 15, which Click stores truncated to int.
const t_setting kBrushSizes[] = {{5120, 3}, {5125, 6}, {5130, 10}, {5135, 15}};
const t_setting kLevels[] = {{5451, 5.0f}, {5452, 100.0f}, {5453, 200.0f}, {5454, 300.0f}, {5455, 450.0f}};
constexpr int kFirstSky = 5210;
constexpr int kLastSky = 5216;

// The items of the three slope-texture lists (flat, middling, steep ground) and what
// each item's id is off its application texture.
struct t_slope_list {
    int firstItem, lastItem, offset;
};
// Subtracting the offset gives the application texture shown as the item's icon: 5301 - 5082 =
// 219, the lists' first icon, and 5426 - 5182 = 244, their last. Index 0 is the minimum gradient
// list, 1 the medium and 2 the maximum.
const t_slope_list kSlopeLists[3] = {{5301, 5326, 5082}, {5351, 5376, 5132}, {5401, 5426, 5182}};

bool ChooseSlopeTexture(int id)
{
    for (int k = 0; k < 3; ++k) {
        if (id >= kSlopeLists[k].firstItem && id <= kSlopeLists[k].lastItem) {
            g_TerrainPanel.slopeTextures[k] = id - kSlopeLists[k].offset;
            return true;
        }
    }
    return false;
}

// A list button without an icon of its own has index -1.
t_bitmap *IconOrNone(int index)
{
    return index < 0 ? nullptr : AppTexture(index);
}

void BuildTerrainList(CUIToolbar *toolbar, const t_terrain_list &list)
{
    CUIComboButton *combo = NewListButton(toolbar, list.look, list.id, list.title, IconOrNone(list.icon), list.width,
                                          kListHeight);
    for (int i = 0; i < list.itemCount; ++i) {
        if (list.items)
            combo->AddItem(list.items[i].id, AppTexture(list.items[i].icon), list.items[i].help);
        else
            combo->AddItem(list.firstItem + i, AppTexture(list.firstIcon + i), nullptr);
    }
    AddListButton(toolbar, combo, list.selected);
}

template <int N>
bool FindSetting(const t_setting (&settings)[N], int id, float *value)
{
    for (const t_setting &setting : settings) {
        if (setting.id == id) {
            *value = setting.value;
            return true;
        }
    }
    return false;
}

void ChooseTool(int id)
{
    // The loop runs to the end, but the tool ids in kToolHelp are distinct, so at most one tool is
    // chosen; an unknown id leaves the tool and the help line as they were.
    for (const t_tool_help &help : kToolHelp) {
        if (help.tool == id) {
            g_TerrainPanel.tool = id;
            ShowHelp(help.text);
        }
    }
}

// The tests run in a fixed order (brush sizes, levels, the reset button, skies, slope textures,
// then tools), so an id is claimed by the first table that holds it, and ids no table holds are
// ignored.
void Click(int id)
{
    float value;
    if (FindSetting(kBrushSizes, id, &value)) {
        g_TerrainPanel.brushSize = static_cast<int>(value);
    } else if (FindSetting(kLevels, id, &value)) {
        g_TerrainPanel.level = value;
    } else if (id == kNewTerrainButton) {
        ASSERT(EditorScene());
        EditorHost().ShowModal(g_TerrainPanel.resetDialog);
    } else if (id >= kFirstSky && id <= kLastSky) {
        // Sky ids map to numbered files counted from 1: 5212 gives DATA\SKYBOXES\skybox3.txt.
        const std::string path = "DATA\\SKYBOXES\\skybox" + std::to_string(id - kFirstSky + 1) + ".txt";
        EditorScene()->SetSkyBox(path.c_str());
    } else if (!ChooseSlopeTexture(id)) {
        ChooseTool(id);
    }
}

// The cell of a ground point, clamped to the grid.
void CellOf(float x, float z, int *column, int *row)
{
    CGridBlock *terrain = Terrain();
    float frame[9];
    // frame[0] and frame[2] serve as the grid's x and z origin, and cells are counted from there
    // in whole spacings.
    terrain->GetFrame(frame);
    // The cast truncates toward zero and the clamp keeps outside points on the edge cells: with
    // origin 0 and spacing 40, x = 100 gives column 2, x = -30 gives 0, and x = 20000 on a side of
    // 257 gives 256.
    const int last = terrain->GetSide() - 1;
    *column = std::clamp(static_cast<int>((x - frame[0]) / terrain->GetSpacingX()), 0, last);
    *row = std::clamp(static_cast<int>((z - frame[2]) / terrain->GetSpacingZ()), 0, last);
}

}  // namespace

// Asserts a scene; the terrain it returns is not checked here.
CGridBlock *Terrain()
{
    CScene *scene = EditorScene();
    ASSERT(scene);
    return scene->GetTerrain();
}

CUIToolbar *CreateTerrainEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Terrain editor", kTerrainPanelId, 800.0f);
    toolbar->AddButton(kNewTerrainButton, AppTexture(70), AppTexture(kFrameTexture), "Create new terrain");
    for (const t_terrain_list &list : kTerrainLists)
        BuildTerrainList(toolbar, list);
    toolbar->SetActive(0);
    // The state is reset only after the toolbar is built, then given the toolbar and a fresh
    // dialog, so every create starts from the default tool and settings.
    g_TerrainPanel = t_terrain_panel();
    g_TerrainPanel.toolbar = toolbar;
    // Owned here and deleted in DestroyTerrainEditor; its answers go to ResetTerrainAnswer.
    g_TerrainPanel.resetDialog = new CTextMenu(ResetTerrainAnswer);
    g_TerrainPanel.resetDialog->SetItems("Reset terrain ?", "Yes", "No", nullptr);
    return toolbar;
}

void DestroyTerrainEditor()
{
    delete g_TerrainPanel.resetDialog;
    g_TerrainPanel = t_terrain_panel();
}

void TerrainEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        // Ending the stroke here keeps a drag from carrying over when the panel goes away
        // mid-stroke, and the help line is cleared.
        FinishTerrainStroke();
        ShowHelp("");
        break;
    case NOTIFY_CLICK:
        Click(notify->id);
        break;
    default:
        break;
    }
}

void TerrainEditorInputEvent(const t_input_event *event)
{
    // Only the low 16 bits hold the event type.
    switch (event->type & 0xFFFF) {
    case INPUT_BUTTONDOWN:
        // Any mouse button starts a stroke, but only the left button's release finishes it.
        StartTerrainStroke(*event);
        break;
    case INPUT_MOUSEMOVE:
        PaintTerrainStroke();
        break;
    case INPUT_BUTTONUP:
        if (event->button & kLeftButton)
            FinishTerrainStroke();
        break;
    case INPUT_KEYDOWN:
        // Escape ends a stroke as the release would; the toolbar then closes.
        if (event->scan == 1)
            FinishTerrainStroke();
        break;
    case INPUT_KEYUP:
        // These keys act on release, unlike Escape, which acts on press.
        if (event->scan == kScanSeatModels)
            SeatModelsOnTerrain();
        else if (event->scan == kScanSynthesizeTexture)
            SynthesizeTerrainTexture();
        break;
    default:
        break;
    }
}

void MakeFlatTerrain(CGridBlock *terrain)
{
    terrain->CreateFlat(kFlatSpacing, kFlatSide, g_AppServices->GetTextureOption(kTerrainTextureOption), kFlatHeight);
}

int ResetTerrainAnswer(int answer)
{
    // 0 is "Yes": the terrain is flattened to height 5 and every scenery model is moved onto it;
    // any other answer only closes the dialog.
    if (answer == 0) {
        MakeFlatTerrain(Terrain());
        SeatModelsOnTerrain();
    }
    EditorHost().ShowModal(nullptr);
    return 0;
}

void SeatModelsOnTerrain()
{
    CScene *scene = EditorScene();
    for (t_list_node<CSceneModel *> *node = FirstNode(scene->GetSceneryModels()); node; node = node->next) {
        float matrix[4][4];
        node->item->GetMatrix(matrix);
        // Only the y translation changes: x, z and rotation are kept, and the height is sampled at
        // the model's own x and z.
        matrix[1][3] = scene->GetTerrainHeight(matrix[0][3], matrix[2][3]);
        node->item->SetMatrix(matrix, 1);
    }
}

int TerrainCellAt(int x, int y, int *column, int *row)
{
    // In map view the pointer always maps to a clamped cell, so the result is 1; only the
    // perspective ray can miss.
    if (IsMapView()) {
        float groundX, groundZ;
        VirtualToMapView(static_cast<float>(x), static_cast<float>(y), &groundX, &groundZ);
        CellOf(groundX, groundZ, column, row);
        return 1;
    }
    float hit[3];
    if (!ScreenToTerrain(x, y, hit)) {
        *column = *row = kNoCell;
        return 0;
    }
    CellOf(hit[0], hit[2], column, row);
    return 1;
}

bool IsTerrainPainting()
{
    return g_TerrainPanel.painting;
}
