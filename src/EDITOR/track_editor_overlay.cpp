// The track panel's overlay while a piece is moved or turned: the piece drawn again in
// the highlight texture, and its box in red where it may not stand.

#include "EDITOR/track_editor.h"

#include "EDITOR/editor_picking.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/track_editor_local.h"

#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/scene.h"

namespace {

constexpr int kHighlightTexture = 202;
constexpr uint32_t kRefusedBoxColour = 0xFFFF0000;

// The piece's routes, each a triangle strip of its visible vertices, unlit in the
// highlight texture.
void DrawHighlight(CRendDevice *device, CBaseTrack *piece)
{
    const unsigned char *vertices = piece->GetVisibleVertices();
    if (!vertices)
        return;
    t_bitmap *highlight = g_AppServices->GetAppTexture(kHighlightTexture);
    device->SetStageTexture(0, highlight ? device->GetCachedBitmap(highlight) : nullptr);
    // The device draws in its current vertex format: the scene's or the 2D's, whatever
    // drew last.
    const uint32_t fvf = device->ConvertVertexFlags(VertexLayout.flags);
    device->PushVertexShader(fvf);
    for (int route = 0; route < piece->GetGeometryCount(); ++route) {
        const t_route_geometry &record = piece->GetRouteGeometry(route);
        if (record.vertexCount < 3)
            continue;  // too short for a triangle
        const unsigned char *first = vertices + static_cast<size_t>(record.firstVertex) * VertexLayout.stride;
        device->DrawPrimitive(PRIMITIVE_TRIANGLESTRIP, fvf, first, record.vertexCount);
    }
    device->PopVertexShader();
}

}  // namespace

void TrackOverlayCallback(void *)
{
    CRendDevice *device = g_RendDevice;
    if (!device)
        return;
    device->SetStageTexture(0, nullptr);
    CBaseTrack *piece = g_TrackPanel.piece;
    if (!piece)
        return;
    device->PushRenderState(RENDERSTATE_LIGHTING);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    DrawHighlight(device, piece);
    t_graph_result result;
    if (!EditorGraph()->CanMoveTrack(piece, EditorScene(), &result)) {
        // The refused box shows through whatever stands in front of it.
        device->PushRenderState(RENDERSTATE_ZENABLE);
        device->SetRenderState(RENDERSTATE_ZENABLE, 0);
        CScene::DrawBox(device, kRefusedBoxColour, piece->GetCollisionBox());
        device->PopRenderState(RENDERSTATE_ZENABLE);
    }
    device->PopRenderState(RENDERSTATE_LIGHTING);
}
