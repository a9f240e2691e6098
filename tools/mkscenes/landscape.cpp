/*
 * Computes the ground height at any plan point by layering features in a fixed order. Height
 * starts from the base height and adds every rolling noise layer and every hill. It then raises
 * the result to kLowestLand, blends it towards each plateau's level, carves each river down to its
 * bed, and lowers the ground beyond each sea's line to its floor. The Add methods only record
 * features, and features of one kind apply in the order they were added.
 */
#include "landscape.h"

#include "SCENE/TERRAIN/gradient_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// Land outside rivers and the sea never sinks below this height, above the water at -100.
constexpr float kLowestLand = -60.0f;

float DistanceToSegment(t_plan_point a, t_plan_point b, t_plan_point p)
{
    float dx = b.x - a.x, dz = b.z - a.z;
    float length2 = dx * dx + dz * dz;
    // t is the projection of p onto the segment as a share of its length. Clamping keeps the
    // nearest point between a and b, and a zero-length segment measures from a.
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

// How far below the ground the bed lies at distance d from its middle line: the whole
// depth within half the width, nothing beyond the bank.
float Carve(float d, float halfWidth, float bank)
{
    // With halfWidth 130 and bank 220, a distance of 100 gives 1, a distance of 240 gives 0.5, and
    // 350 or more gives 0.
    return 1.0f - SmoothStep(halfWidth, halfWidth + bank, d);
}

// The distance from the point to the polyline.
float DistanceToCourse(const std::vector<t_plan_point> &course, t_plan_point point)
{
    // A course of fewer than two points has no segment and returns 1e30, which Carve turns into a
    // weight of 0.
    float best = 1e30f;
    for (size_t i = 0; i + 1 < course.size(); ++i)
        best = std::min(best, DistanceToSegment(course[i], course[i + 1], point));
    return best;
}

}  // namespace

float SmoothStep(float a, float b, float x)
{
    // A zero or reversed range becomes a hard step at a.
    if (b <= a)
        return x < a ? 0.0f : 1.0f;
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    // This is the curve 3t² - 2t³: t = 0.25 gives 0.15625, and t = 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

CLandscape::CLandscape(float baseHeight) : m_base(baseHeight) {}

void CLandscape::AddRolling(float amplitude, float wavelength)
{
    m_rolling.push_back({amplitude, wavelength});
}

void CLandscape::AddHill(t_plan_point centre, float radius, float height)
{
    m_hills.push_back({centre, radius, height});
}

void CLandscape::AddRiver(const std::vector<t_plan_point> &course, float width, float bank, float bedHeight)
{
    m_rivers.push_back({course, width, bank, bedHeight});
}

void CLandscape::AddSea(t_plan_point a, t_plan_point b, float shore, float floorHeight)
{
    m_seas.push_back({a, b, shore, floorHeight});
}

void CLandscape::AddPlateau(t_plan_point low, t_plan_point high, float height, float margin)
{
    m_plateaus.push_back({low, high, height, margin});
}

float CLandscape::Height(float x, float z) const
{
    float h = m_base;
    for (const t_rolling &rolling : m_rolling) {
        // Each layer samples the noise on a fixed y slice, with x and z divided by the wavelength.
        // So x = 1400 at wavelength 1400 lands one noise unit along.
        const float point[3] = {x / rolling.wavelength, 0.37f, z / rolling.wavelength};
        h += rolling.amplitude * PerlinNoise3(point);
    }
    for (const t_hill &hill : m_hills) {
        float dx = x - hill.centre.x, dz = z - hill.centre.z;
        float d = std::sqrt(dx * dx + dz * dz) / hill.radius;
        if (d < 1.0f)
            h += hill.height * 0.5f * (1.0f + std::cos(d * 3.14159265f));
    }
    // This floor is applied before plateaus, rivers and seas, so any of those may still bring the
    // ground below kLowestLand.
    h = std::max(h, kLowestLand);
    for (const t_plateau &plateau : m_plateaus) {
        float dx = std::max({plateau.low.x - x, 0.0f, x - plateau.high.x});
        float dz = std::max({plateau.low.z - z, 0.0f, z - plateau.high.z});
        // Inside the rectangle the distance is 0 and the ground takes exactly the plateau's
        // height. Beyond the edge the weight falls smoothly to 0 at margin.
        float weight = 1.0f - SmoothStep(0.0f, plateau.margin, std::sqrt(dx * dx + dz * dz));
        h += (plateau.height - h) * weight;
    }
    for (const t_river &river : m_rivers) {
        float weight = Carve(DistanceToCourse(river.course, {x, z}), river.width / 2, river.bank);
        // Rivers only lower ground: min leaves ground that is already below the bed where it is.
        h += (std::min(h, river.bed) - h) * weight;
    }
    for (const t_sea &sea : m_seas) {
        float dx = sea.b.x - sea.a.x, dz = sea.b.z - sea.a.z;
        float length = std::sqrt(dx * dx + dz * dz);
        // across is the signed distance from the line through a and b; with b - a = (1, 0) it
        // equals z - a.z. Only the side where it is positive sinks, and it reaches the full floor
        // depth at shore.
        float across = ((x - sea.a.x) * -dz + (z - sea.a.z) * dx) / length;
        float weight = SmoothStep(0.0f, sea.shore, across);
        h += (std::min(h, sea.floor) - h) * weight;
    }
    return h;
}
