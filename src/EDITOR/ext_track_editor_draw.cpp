// The extended track editor drawn each frame: its banner, the segments, the grab
// helpers at handles and free track ends, and the network being moved.

#include "EDITOR/ext_track_draw.h"
#include "EDITOR/ext_track_editor.h"
#include "EDITOR/ext_track_segment.h"

#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

#include <algorithm>

namespace {

const char *const kBanner = "Extended Editor Activated";
constexpr int kBannerX = 450;
constexpr int kBannerY = 30;
constexpr int kBannerGrey = 255;
// Blue, in 0xRRGGBB form, for the half discs at free track ends.
constexpr uint32_t kTrackEndHelperColour = 0x0000FF;
// The render states the helpers change, restored afterwards.
constexpr int kHelperStates[] = {RENDERSTATE_LIGHTING, RENDERSTATE_ALPHABLENDENABLE, RENDERSTATE_SRCBLEND,
                                 RENDERSTATE_DESTBLEND};

// The preview of a moved piece: each route as line steps, carried by the move.
constexpr uint32_t kMovePreviewColour = 0xFFFFFF;
// Each route is drawn as 10 lines through 11 points.
constexpr int kPreviewSteps = 10;

// Points are row vectors times the matrix, with row 3 as the translation. An identity matrix whose
// row 3 is (5,0,0) shifts every point 5 along x.
void DrawMovedPiece(CRendDevice *device, CBaseTrack *piece, const float matrix[4][4])
{
    for (int route = 0; route < piece->GetNumRoutes(); ++route) {
        const double length = piece->GetRouteLength(route);
        float previous[3] = {};
        for (int i = 0; i <= kPreviewSteps; ++i) {
            double point[3];
            // The samples sit at equal fractions of the route's length: 0, L/10, and so on up to
            // L.
            piece->GetRoutePoint(route, length * i / kPreviewSteps, point);
            float moved[3];
            for (int k = 0; k < 3; ++k)
                moved[k] = static_cast<float>(point[0] * matrix[0][k] + point[1] * matrix[1][k] +
                                              point[2] * matrix[2][k] + matrix[3][k]);
            // The first point only seeds previous, so no line is drawn from the zeroed start.
            if (i > 0)
                device->AddLine3D(previous, moved, Opaque(kMovePreviewColour));
            std::copy(moved, moved + 3, previous);
        }
    }
}

}  // namespace

void CExtTrackEditor::Render(t_game_event *event)
{
    CRendDevice *device = g_RendDevice;
    // Nothing is drawn while the editor is inactive or without a render device.
    if (!m_active || !device)
        return;
    device->DrawText(kBannerX, kBannerY, kBannerGrey, kBannerGrey, kBannerGrey, kBanner);
    // During a move, the segments are not drawn. RenderMoveList shows the moved network instead.
    if (!m_moveActive)
        for (CExtTrackSegment *segment : m_segments)
            segment->Render(event, segment == m_activeSegment);
    RenderDragHelpers(event);
    RenderMoveList();
}

void CExtTrackEditor::RenderDragHelpers(t_game_event *event)
{
    CRendDevice *device = g_RendDevice;
    t_mouse_ray ray;
    // This check comes before the pushes, so an early return leaves the render states balanced.
    if (!MouseRay(&ray))
        return;
    device->SetStageTexture(0, nullptr);
    for (int state : kHelperStates)
        device->PushRenderState(state);
    // Unlit, untextured drawing blended by source alpha lets HelperOpacity's alpha fade the discs.
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA);
    device->SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA);
    for (CExtTrackSegment *segment : m_segments)
        if (segment != m_dragSegment)
            segment->RenderDragHelpers(event, ray.origin, ray.direction);
    for (CBaseTrack *piece : SelectTracksToConnect(ray)) {
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            const t_track_end *end = piece->GetEnd(i);
            // Only ends with no linked track get a disc.
            if (end->linkedTrack)
                continue;
            const float distance = DistanceToRay(end->position, ray.origin, ray.direction);
            // The end's direction is reversed, so the disc's round side faces away from the stored
            // direction.
            const float outwards[3] = {-end->direction[0], -end->direction[1], -end->direction[2]};
            // Ends beyond reach get no disc, which keeps HelperOpacity within 1..128.
            if (distance <= kHelperReach)
                DrawHalfDisc(device, end->position, outwards, kTrackEndHelperColour, HelperOpacity(distance));
        }
    }
    // The states are popped in reverse push order, matching the stack.
    for (int k = static_cast<int>(sizeof kHelperStates / sizeof kHelperStates[0]) - 1; k >= 0; --k)
        device->PopRenderState(kHelperStates[k]);
}

void CExtTrackEditor::RenderMoveList()
{
    CRendDevice *device = g_RendDevice;
    // Nothing is drawn unless a move is under way with pieces listed.
    if (!m_moveActive || m_moveList.empty())
        return;
    float matrix[4][4];
    // One matrix serves every piece, so the whole network moves and turns as one body.
    MoveMatrix(matrix);
    device->SetStageTexture(0, nullptr);
    device->PushRenderState(RENDERSTATE_LIGHTING);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    for (CMoveTrack *marker : m_moveList)
        DrawMovedPiece(device, marker->piece, matrix);
    // The lines from DrawMovedPiece are flushed while lighting is still off, then lighting is
    // restored.
    device->FlushLines3D();
    device->PopRenderState(RENDERSTATE_LIGHTING);
}
