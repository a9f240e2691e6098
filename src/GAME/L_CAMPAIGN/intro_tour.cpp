/*
 * Runs the opening camera tour of a level through one CSplineCam. StartIntroTour passes the
 * level's trains to save through TourTrains and adds a stop for each train kept, then a stop at
 * the centre of each destination gate. After that, Update steps the camera once per game update
 * until an ending flight is done, and the frame callback draws the hint line and the target arrow.
 * Delete resets the shared state (m_tour, m_trains, m_ending, m_intro) in one place, and
 * OnTrainRemoved calls it when a train on the tour goes away.
 */
#include "GAME/L_CAMPAIGN/intro_tour.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/game_splinecam.h"

#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr float kTourStep = 3.0f;
// An integer from CrtRand times 0.001; for example, 1500 gives 1.5.
constexpr float kRandomAngleScale = 0.001f;
constexpr float kHintY = 740.0f;
constexpr float kHintGlyphWidth = 20.0f;
constexpr float kHintGlyphHeight = 25.0f;
const char *const kHintText = "Right mouse button = next target, left mouse button = start game, M = map";

float RandomAngle()
{
    return static_cast<float>(platform::CrtRand()) * kRandomAngleScale;
}

// The tour reads where the vehicles stand before the simulation has placed them.
void PlaceVehicles(CTrain *train)
{
    // If the train cannot place its vehicles, they keep their old placements. Otherwise placement
    // i goes to the i-th vehicle in list order.
    if (!train->PlaceVehicles(train->GetPlacements()))
        return;
    int index = 0;
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
        node->item->SetPlacement(train->GetPlacements()[index++]);
}

// The middle of the first vehicle's axles, once placed.
bool FirstVehiclePoint(CTrain *train, float point[3])
{
    if (!FirstNode(train->GetVehicles()))
        return false;
    const t_vehicle_placement &placement = train->GetPlacements()[0];
    for (int k = 0; k < 3; ++k)
        point[k] = static_cast<float>((placement.frontAxle[k] + placement.backAxle[k]) / 2.0);
    return true;
}

// The gate's marker gets the arrow every highlighted scene model has. The trains are
// not flagged so: on a vehicle's model that bit turns on the animated part, which
// would draw a copy of each wagon spinning across the track.
void HighlightMarker(IRailwayModel *model)
{
    if (model)
        model->SetFlagBits(kModelFlagHighlight);
}

}  // namespace

CIntroTour::CIntroTour(CLevelCampaign &level) : m_level(level)
{
    // The callback lives as long as the object; the destructor deletes the tour before removing
    // it.
    m_callback = g_App->Modules().AddFrameCallback(FrameCallback, this);
    ASSERT(m_callback);
}

CIntroTour::~CIntroTour()
{
    Delete();
    ASSERT(g_App->Modules().RemoveFrameCallback(m_callback));
}

std::vector<CTrain *> CIntroTour::TourTrains(const std::vector<CTrain *> &candidates)
{
    std::vector<CTrain *> taken;
    std::vector<std::array<float, 3>> points;
    for (CTrain *train : candidates) {
        PlaceVehicles(train);
        std::array<float, 3> point;
        if (!FirstVehiclePoint(train, point.data()))
            continue;
        // Distances are compared squared, against 250 squared (62500), and only with trains
        // already taken. So with A at 0, B at 200 and C at 300, B is left out and C is kept.
        const bool near = std::any_of(points.begin(), points.end(), [&point](const std::array<float, 3> &other) {
            float squared = 0.0f;
            for (int k = 0; k < 3; ++k)
                squared += (point[k] - other[k]) * (point[k] - other[k]);
            return squared < kNearTrainDistance * kNearTrainDistance;
        });
        if (near)
            continue;
        taken.push_back(train);
        points.push_back(point);
    }
    return taken;
}

void CIntroTour::StartIntroTour(float time)
{
    if (!m_intro)
        return;
    // Delete clears the intro flag, so it is set again straight after.
    Delete();
    m_intro = true;
    CScene *scene = m_level.GetScene();
    ASSERT(scene && scene->GetRailwayGraph());
    m_tour = new (std::nothrow) CSplineCam(scene);
    ASSERT(m_tour);
    std::vector<CTrain *> candidates;
    for (const auto &record : m_level.GetTrainsToSave())
        candidates.push_back(record->train);
    m_trains = TourTrains(candidates);
    for (CTrain *train : m_trains)
        m_tour->AddTrainStop(train, kTourStep, RandomAngle());
    for (t_list_node<CBaseTrack *> *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node;
         node = node->next) {
        CBaseTrack *piece = node->item;
        if (!m_level.IsDestinationGate(piece))
            continue;
        // Each gate's stop is the centre of its bounding sphere; the radius is not used.
        float centre[3], radius = 0.0f;
        piece->GetBoundingSphere(centre, &radius);
        m_tour->AddPointStop(centre, kTourStep, RandomAngle());
        HighlightMarker(piece->GetMarkerModel());
    }
    m_tour->SetActive(1);
    m_tour->NextStop(time);
}

void CIntroTour::EndIntroTour()
{
    m_ending = true;
}

void CIntroTour::NextTarget(float time)
{
    if (m_tour)
        m_tour->NextStop(time);
}

bool CIntroTour::Update(t_game_event *event)
{
    if (!m_tour)
        return false;
    // After EndIntroTour the camera keeps updating until its flight is done at the event's time;
    // then the tour is deleted and Update answers false.
    if (m_ending && m_tour->IsFlightDone(event->time)) {
        Delete();
        return false;
    }
    m_tour->Update(event);
    return true;
}

void CIntroTour::Delete()
{
    m_trains.clear();
    delete m_tour;
    m_tour = nullptr;
    m_ending = false;
    m_intro = false;
}

void CIntroTour::OnTrainRemoved(CTrain *train)
{
    // A train that is not a stop changes nothing; otherwise the whole tour is deleted and the
    // intro flag cleared.
    auto found = std::find(m_trains.begin(), m_trains.end(), train);
    if (found == m_trains.end())
        return;
    m_trains.erase(found);
    Delete();
}

void CIntroTour::FrameCallback(void *context)
{
    CIntroTour *tour = static_cast<CIntroTour *>(context);
    CRendDevice *device = g_App->GetDevice();
    if (!tour->m_intro || tour->m_level.IsStopped() || !device)
        return;
    const float time = g_App->GameTime();
    device->GetGFX2D()->Printf(kHintY, kHintGlyphWidth, kHintGlyphHeight, "%s", kHintText);
    // The arrow over the current target is drawn only while the camera's flight is not done.
    if (tour->m_tour && !tour->m_tour->IsFlightDone(time)) {
        float marker[3] = {};
        tour->m_tour->GetMarkerPoint(marker);
        tour->m_level.GetScene()->RenderVArrow(device, marker, time);
    }
}
