// The road a point is set to, as a player reads it. From the opening views the two
// settings of a point light different stretches of track, each reaching into its own
// branch past where the branches part on the screen; up close, the set road's rails
// run unbroken through the point and on into its branch, over everything else the
// railway draws there.

#include "mkscenes/junction_look_fixture.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

namespace {

// The levels whose opening views show points a player must read, and the two whose
// points are pictured up close: level 7's from above, level 3's side-on.
constexpr int kOpeningViewLevels[] = {2, 3, 5, 7, 10};
constexpr int kCloseLevels[] = {3, 7};
// A player tells two branches apart where their middle lines lie this many pixels
// apart on the screen.
constexpr float kApartOnScreen = 8.0f;
// Of the pixels either of two settings lights, less than this share are lit by both.
constexpr double kMostSharedLight = 0.5;
// The road is followed this far past the point at most, and never past the next
// junction or signal.
constexpr double kRoadBeyond = 600.0;
// The road's middle line is sampled this often from the opening views, and its rails
// (7.2 each side of it) this often up close, where no stretch longer than a sleeper
// spacing (6) may be hidden.
constexpr double kFarStep = 4.0;
constexpr double kCloseStep = 1.0;
constexpr float kRailOffset = 7.2f;
constexpr double kSleeperSpacing = 6.0;
// Up close: the camera this far back along the road from the point's branch end and
// this high above it; the road followed one straight piece (87) past the point.
constexpr float kCloseBack = 120.0f, kCloseHeight = 150.0f;
constexpr double kCloseBeyond = 87.0;
// A rail pixel differs from the set road drawn alone by no more than llvmpipe's
// rounding where nothing else is drawn over it (the sum of the channel differences).
constexpr int kSameMargin = 24;
// From above: the camera this high over the point (a little to its south, so that the
// view has an up), and the first piece beyond each branch end looked at over this
// stretch, where it lies farther than the lit bed's half width (13.05 + 30) and a
// margin from the point's other routes and branches.
constexpr float kAboveHeight = 650.0f, kAboveSouth = 60.0f;
constexpr double kAboveBeyond = 100.0, kAboveStep = 2.0;
constexpr float kClearOfOtherBeds = 48.0f;
// A branch reads lit where at least this share of its clear stretch is lit, and a
// branch not set may show no more than this share lit.
constexpr double kReadsLit = 0.5, kMostLitNotSet = 0.1;

// A place on a road: a piece's route and the distance along it from its first end.
struct t_road_step {
    CBaseTrack *piece;
    int route;
    double distance;
};

bool EveryRouteLeadsThrough(CBaseTrack *point, const t_track_end *end)
{
    for (int route = 0; route < point->GetNumRoutes(); ++route) {
        t_track_end *first, *second;
        int type;
        float angle, radius;
        point->GetRouteInfo(route, &first, &second, &type, &angle, &radius);
        if (first != end && second != end)
            return false;
    }
    return true;
}

// Steps along the piece's route from the end it is entered at.
void StepAlong(CBaseTrack *piece, int route, bool forward, double step, std::vector<t_road_step> *steps)
{
    const double length = piece->GetRouteLength(route);
    for (double walked = 0.0; walked < length; walked += step)
        steps->push_back({piece, route, forward ? walked : length - walked});
}

// The road through the point's route, from the end every route shares into the
// route's own branch, then on over the plain track beyond up to `beyond` past the
// point. Empty for a point whose routes share no end (a double slip).
std::vector<t_road_step> RoadThrough(CBaseTrack *point, int route, double beyond, double step)
{
    std::vector<t_road_step> steps;
    t_track_end *first, *second;
    int type;
    float angle, radius;
    point->GetRouteInfo(route, &first, &second, &type, &angle, &radius);
    const bool forward = EveryRouteLeadsThrough(point, first);
    if (!forward && !EveryRouteLeadsThrough(point, second))
        return steps;
    StepAlong(point, route, forward, step, &steps);
    const t_track_end *branch = forward ? second : first;
    CBaseTrack *piece = branch->linkedTrack;
    const t_track_end *near = branch->linkedEnd;
    for (double walked = 0.0; piece && piece->GetNumEnds() == 2 && !piece->IsJunctionOrSignal() && walked < beyond;) {
        piece->GetRouteInfo(0, &first, &second, &type, &angle, &radius);
        StepAlong(piece, 0, first == near, step, &steps);
        walked += piece->GetRouteLength(0);
        const t_track_end *far = first == near ? second : first;
        piece = far->linkedTrack;
        near = far->linkedEnd;
    }
    return steps;
}

// The lit road's colour: amber, red well above blue, unlike ballast, rails, sleepers
// and grass.
bool IsLit(uint32_t pixel)
{
    const int red = pixel >> 16 & 255, green = pixel >> 8 & 255, blue = pixel & 255;
    return red - blue >= 80 && red > green;
}

class SetRoadLookTest : public CJunctionLookFixture {
protected:
    // Where each step of the road shows, offset square to it; -1 where it is not in
    // sight.
    std::vector<t_screen_sample> Show(CScene *scene, const std::vector<t_road_step> &road, float offset)
    {
        std::vector<t_screen_sample> shown;
        for (const t_road_step &step : road) {
            float point[3];
            RouteSample(step.piece, step.route, step.distance, offset, point);
            t_screen_sample sample;
            shown.push_back(Sample(scene, point, &sample) ? sample : t_screen_sample{-1, -1});
        }
        return shown;
    }

    static int PixelOf(const t_screen_sample &s) { return s.y * CGameFrame::kWidth + s.x; }
};

float ScreenDistance(const t_screen_sample &a, const std::vector<t_screen_sample> &others)
{
    float nearest = INFINITY;
    for (const t_screen_sample &b : others)
        if (b.x >= 0)
            nearest = std::min(nearest, std::hypot(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y)));
    return nearest;
}

// Points along the piece's route 0, from the end it is entered at, up to the length.
std::vector<std::array<float, 3>> MiddleLine(CBaseTrack *piece, const t_track_end *entered, double length)
{
    std::vector<t_road_step> steps;
    t_track_end *first, *second;
    int type;
    float angle, radius;
    piece->GetRouteInfo(0, &first, &second, &type, &angle, &radius);
    StepAlong(piece, 0, first == entered, kAboveStep, &steps);
    std::vector<std::array<float, 3>> points;
    for (const t_road_step &step : steps) {
        if (static_cast<double>(points.size()) * kAboveStep > length)
            break;
        std::array<float, 3> point;
        RouteSample(step.piece, step.route, step.distance, 0.0f, point.data());
        points.push_back(point);
    }
    return points;
}

bool IsPlainPiece(CBaseTrack *piece)
{
    return piece && piece->GetNumEnds() == 2 && !piece->IsJunctionOrSignal();
}

float LevelDistance(const std::array<float, 3> &point, const std::vector<std::array<float, 3>> &others)
{
    float nearest = INFINITY;
    for (const std::array<float, 3> &other : others)
        nearest = std::min(nearest, std::hypot(point[0] - other[0], point[2] - other[2]));
    return nearest;
}

std::vector<CBaseTrack *> PointsOf(CScene *scene)
{
    std::vector<CBaseTrack *> points;
    for (auto *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next)
        if (node->item->IsPoint())
            points.push_back(node->item);
    return points;
}

}  // namespace

// Every point on the screen at the opening views of the levels, set to each of its
// routes in turn: the settings light different pixels, and each lights its branch past
// where that branch's middle line lies 8 pixels from the others'.
TEST_F(SetRoadLookTest, EachSettingLightsItsOwnBranchFromTheOpeningView)
{
    for (int level : kOpeningViewLevels) {
        CScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(&scene, SampleScenes()[level]));
        int pointsSeen = 0;
        for (CBaseTrack *point : PointsOf(&scene)) {
            const int routes = point->GetNumRoutes();
            std::vector<std::vector<t_screen_sample>> roads(routes);
            std::vector<std::set<int>> lit(routes);
            std::set<int> allSamples;
            for (int route = 0; route < routes; ++route) {
                roads[route] = Show(&scene, RoadThrough(point, route, kRoadBeyond, kFarStep), 0.0f);
                for (const t_screen_sample &s : roads[route])
                    if (s.x >= 0)
                        allSamples.insert(PixelOf(s));
            }
            if (allSamples.empty())
                continue;
            ++pointsSeen;
            const int first = point->GetRoute();
            std::vector<std::vector<uint32_t>> frames(routes);
            for (int route = 0; route < routes; ++route) {
                point->GetSection()->SetRoute(route);
                frames[route] = Draw(&scene);
                for (int pixel : allSamples)
                    if (IsLit(frames[route][pixel]))
                        lit[route].insert(pixel);
            }
            point->GetSection()->SetRoute(first);
            for (int a = 0; a < routes; ++a) {
                for (int b = a + 1; b < routes; ++b) {
                    std::vector<int> shared;
                    std::set_intersection(lit[a].begin(), lit[a].end(), lit[b].begin(), lit[b].end(),
                                          std::back_inserter(shared));
                    const size_t either = lit[a].size() + lit[b].size() - shared.size();
                    EXPECT_LT(static_cast<double>(shared.size()), kMostSharedLight * static_cast<double>(either))
                        << "level " << level << ", point " << point->GetId() << ": routes " << a << " and " << b
                        << " light " << lit[a].size() << " and " << lit[b].size() << " pixels, " << shared.size()
                        << " of them both";
                }
                std::vector<t_screen_sample> others;
                for (int b = 0; b < routes; ++b)
                    if (b != a)
                        others.insert(others.end(), roads[b].begin(), roads[b].end());
                const auto apart = std::find_if(roads[a].begin(), roads[a].end(), [&](const t_screen_sample &s) {
                    return s.x >= 0 && ScreenDistance(s, others) >= kApartOnScreen;
                });
                if (apart != roads[a].end()) {
                    EXPECT_TRUE(IsLit(frames[a][PixelOf(*apart)]))
                        << "level " << level << ", point " << point->GetId() << ", route " << a
                        << ": not lit where its branch parts from the others on the screen, at (" << apart->x
                        << ", " << apart->y << ")";
                }
            }
        }
        EXPECT_GT(pointsSeen, 0) << "level " << level << " shows no point";
    }
}

// Every point of levels 3 and 7 from close above its branch end, set to each route in
// turn: along the set road, from the point's shared end into the plain piece beyond,
// both rails show as the set road drawn alone shows them, hidden by nothing longer
// than a sleeper spacing.
TEST_F(SetRoadLookTest, TheSetRoadsRailsRunUnbrokenIntoItsBranch)
{
    // The light projected over the track changes with the runs drawn before it, so the
    // set road drawn alone is compared in plain light.
    m_application->SetRenderSwitch(IAppServices::kSwitchProjectedTextures, 0);
    for (int level : kCloseLevels) {
        CScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(&scene, SampleScenes()[level]));
        for (CBaseTrack *point : PointsOf(&scene)) {
            const int first = point->GetRoute();
            for (int route = 0; route < point->GetNumRoutes(); ++route) {
                const std::vector<t_road_step> road = RoadThrough(point, route, kCloseBeyond, kCloseStep);
                if (road.empty())
                    continue;
                point->GetSection()->SetRoute(route);
                // Above the point's branch end, looking along the road.
                float target[3], behind[3], eye[3];
                t_track_end *routeFirst, *routeSecond;
                int type;
                float angle, radius;
                point->GetRouteInfo(route, &routeFirst, &routeSecond, &type, &angle, &radius);
                const t_track_end *branch = EveryRouteLeadsThrough(point, routeFirst) ? routeSecond : routeFirst;
                std::copy(branch->position, branch->position + 3, target);
                RouteSample(road.front().piece, road.front().route, road.front().distance, 0.0f, behind);
                const float dx = target[0] - behind[0], dz = target[2] - behind[2];
                const float length = std::hypot(dx, dz);
                eye[0] = target[0] - kCloseBack * dx / length;
                eye[1] = target[1] + kCloseHeight;
                eye[2] = target[2] - kCloseBack * dz / length;
                m_camera.LookAt(eye, target, 0.0f);

                const std::vector<uint32_t> frame = Draw(&scene);
                std::set<const t_route_geometry *> onRoad;
                for (const t_road_step &step : road)
                    onRoad.insert(&step.piece->GetRouteGeometry(step.route));
                t_track_run_list *runs = scene.GetTrackRuns();
                for (auto *node = FirstNode(runs); node;) {
                    auto *next = node->next;
                    if (!onRoad.count(node->item.geometry))
                        runs->delete_node(node);
                    node = next;
                }
                const std::vector<uint32_t> alone = Draw(&scene);
                scene.BuildTrackGeometry(0);

                for (float rail : {-kRailOffset, kRailOffset}) {
                    double hidden = 0.0, longestHidden = 0.0;
                    int seen = 0;
                    for (const t_screen_sample &s : Show(&scene, road, rail)) {
                        if (s.x < 0)
                            continue;
                        ++seen;
                        const bool covered = Difference(frame[PixelOf(s)], alone[PixelOf(s)]) > kSameMargin;
                        hidden = covered ? hidden + kCloseStep : 0.0;
                        longestHidden = std::max(longestHidden, hidden);
                    }
                    EXPECT_GT(seen, 0) << "level " << level << ", point " << point->GetId();
                    EXPECT_LE(longestHidden, kSleeperSpacing)
                        << "level " << level << ", point " << point->GetId() << ", route " << route << ", rail "
                        << rail << ": hidden for " << longestHidden;
                }
            }
            point->GetSection()->SetRoute(first);
        }
    }
}

// Every point of the editor's scene and the twelve levels, seen from above and set to
// each of its routes in turn: the first piece beyond each branch end the route does
// not lead through shows no light where it lies clear of the other branches, so no
// point reads set two ways; two points facing each other each show their own setting.
TEST_F(SetRoadLookTest, EveryPointSeenFromAboveLightsOnlyTheBranchItIsSetTo)
{
    for (const t_scene_census &census : SampleScenes()) {
        CScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(&scene, census));
        std::string read;
        for (CBaseTrack *point : PointsOf(&scene)) {
            // Each branch end's first piece beyond, where it is plain track.
            const int ends = point->GetNumEnds();
            std::vector<std::vector<std::array<float, 3>>> beyond(ends);
            for (int end = 0; end < ends; ++end)
                if (IsPlainPiece(point->GetLinkedTrack(end)))
                    beyond[end] = MiddleLine(point->GetLinkedTrack(end), point->GetEnd(end)->linkedEnd, kAboveBeyond);
            float target[3];
            std::copy(point->GetEnd(0)->position, point->GetEnd(0)->position + 3, target);
            const float eye[3] = {target[0], target[1] + kAboveHeight, target[2] - kAboveSouth};
            m_camera.LookAt(eye, target, 0.0f);
            const int first = point->GetRoute();
            std::string settings;
            for (int route = 0; route < point->GetNumRoutes(); ++route) {
                point->GetSection()->SetRoute(route);
                const std::vector<uint32_t> frame = Draw(&scene);
                std::string lit;
                for (int end = 0; end < ends; ++end) {
                    if (beyond[end].empty())
                        continue;
                    // Clear of every bed the setting may light but this branch's own:
                    // the point's routes through other ends and their pieces beyond.
                    std::vector<std::array<float, 3>> others;
                    for (int other = 0; other < ends; ++other)
                        if (other != end)
                            others.insert(others.end(), beyond[other].begin(), beyond[other].end());
                    for (int r = 0; r < point->GetNumRoutes(); ++r) {
                        t_track_end *a, *b;
                        int type;
                        float angle, radius;
                        point->GetRouteInfo(r, &a, &b, &type, &angle, &radius);
                        if (a == point->GetEnd(end) || b == point->GetEnd(end))
                            continue;
                        for (double d = 0.0; d <= point->GetRouteLength(r); d += kAboveStep) {
                            std::array<float, 3> sample;
                            RouteSample(point, r, d, 0.0f, sample.data());
                            others.push_back(sample);
                        }
                    }
                    int clear = 0, shining = 0;
                    for (const std::array<float, 3> &sample : beyond[end]) {
                        t_screen_sample shown;
                        if (LevelDistance(sample, others) < kClearOfOtherBeds || !Sample(&scene, sample.data(), &shown))
                            continue;
                        ++clear;
                        shining += IsLit(frame[PixelOf(shown)]) ? 1 : 0;
                    }
                    if (!clear)
                        continue;
                    const double share = static_cast<double>(shining) / clear;
                    if (share >= kReadsLit)
                        lit += std::to_string(end);
                    if (!LeadsThrough(point, end)) {
                        EXPECT_LE(share, kMostLitNotSet)
                            << census.folder << ", point " << point->GetId() << " set to route " << route
                            << ": its branch at end " << end << " is not set, yet " << shining << " of " << clear
                            << " samples clear of the other branches are lit";
                    }
                }
                settings += " " + std::to_string(route) + ":" + (lit.empty() ? "-" : lit);
            }
            point->GetSection()->SetRoute(first);
            read += " [" + std::to_string(point->GetId()) + settings + "]";
        }
        // Which branch ends read lit in each setting, for a person checking the list.
        std::printf("%s:%s\n", census.folder, read.c_str());
    }
}
