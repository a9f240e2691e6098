#include "MAIN/view_queries.h"

#include "MAIN/application.h"

#include "COMMON/camera.h"

#include <cmath>

namespace {

// Below this length the camera looks straight up or down and the map keeps north up,
// as the overlay is drawn.
constexpr float kShortestHeading = 0.00001f;

}  // namespace

bool IsMapView()
{
    return g_App->Hotkeys().MapView();
}

bool IsPerspectiveView()
{
    return !IsMapView();
}

void VirtualToMapView(float virtualX, float virtualY, float *x, float *z)
{
    CCamera &camera = g_App->Camera().GetCamera();
    float position[3];
    float direction[3];
    camera.GetPosition(position);
    camera.GetDirection(direction);
    float up[2] = {0.0f, 1.0f};
    const float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
    if (length >= kShortestHeading) {
        up[0] = direction[0] / length;
        up[1] = direction[2] / length;
    }
    // Screen pixels from the centre, right and up, in world units.
    const CAppInput &input = g_App->Input();
    const float pixelsX = static_cast<float>(input.ScreenWidth()) / CAppInput::kVirtualWidth;
    const float pixelsY = static_cast<float>(input.ScreenHeight()) / CAppInput::kVirtualHeight;
    const float right = (virtualX - CAppInput::kVirtualWidth * 0.5f) * pixelsX * kMapViewScale;
    const float ahead = (CAppInput::kVirtualHeight * 0.5f - virtualY) * pixelsY * kMapViewScale;
    // The screen's right is (up.z, -up.x) on the ground, its up the heading.
    *x = position[0] + right * up[1] + ahead * up[0];
    *z = position[2] - right * up[0] + ahead * up[1];
}

bool IsCameraDragging()
{
    return g_App->Camera().IsDragging();
}
