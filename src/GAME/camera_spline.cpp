// The path engine of CGameCamera: Kochanek-Bartels tangents with time adjustment over
// position and angles, and cubic Hermite segments on an eased time.

#include "GAME/game_camera.h"

#include "COMMON/angles.h"
#include "COMMON/reporters.h"

#include <cmath>

std::vector<t_camera_key> CGameCamera::s_keys;
int CGameCamera::s_continued = 0;

namespace {

constexpr int kChannels = 6;

// The channels of a key: position x, y, z, then the three angles.
float Channel(const t_camera_key &key, int channel)
{
    return channel < 3 ? key.position[channel] : key.angles[channel - 3];
}

// The eased time v of u in [0, 1] and its slope dv/du: v(0) = 0, v(1) = 1, slope
// startSlope at 0 and endSlope at 1.
void Ease(float u, float startSlope, float endSlope, float *v, float *slope)
{
    const float b = 3.0f - endSlope - 2.0f * startSlope;
    const float c = startSlope + endSlope - 2.0f;
    *v = startSlope * u + b * u * u + c * u * u * u;
    *slope = startSlope + 2.0f * b * u + 3.0f * c * u * u;
}

// Brings the angle within half a turn of the one before it.
float Nearest(float angle, float previous)
{
    while (angle - previous > kPi)
        angle -= kTwoPi;
    while (angle - previous < -kPi)
        angle += kTwoPi;
    return angle;
}

}  // namespace

int CGameCamera::FindSegment(float time)
{
    for (size_t i = 0; i + 1 < s_keys.size(); ++i)
        if (time >= s_keys[i].time && time <= s_keys[i + 1].time)
            return static_cast<int>(i);
    return -1;
}

int CGameCamera::Evaluate(float time, int derivative, float position[3], float angles[3])
{
    const int i = FindSegment(time);
    if (i < 0)
        return -1;
    const t_camera_key &a = s_keys[i], &b = s_keys[i + 1];
    const float length = b.time - a.time;
    float v, slope;
    Ease((time - a.time) / length, a.slope, b.slope, &v, &slope);
    const float v2 = v * v, v3 = v2 * v;
    // The Hermite basis at v, or its derivative by time.
    float h00 = 2.0f * v3 - 3.0f * v2 + 1.0f, h10 = v3 - 2.0f * v2 + v, h01 = 3.0f * v2 - 2.0f * v3, h11 = v3 - v2;
    if (derivative) {
        const float dvdt = slope / length;
        h00 = (6.0f * v2 - 6.0f * v) * dvdt;
        h10 = (3.0f * v2 - 4.0f * v + 1.0f) * dvdt;
        h01 = (6.0f * v - 6.0f * v2) * dvdt;
        h11 = (3.0f * v2 - 2.0f * v) * dvdt;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        const float value =
            h00 * Channel(a, channel) + h10 * a.out[channel] + h01 * Channel(b, channel) + h11 * b.in[channel];
        (channel < 3 ? position[channel] : angles[channel - 3]) = value;
    }
    return 0;
}

int CGameCamera::IsPathDone(float time)
{
    return s_keys.size() < 2 || time < s_keys.front().time || time > s_keys.back().time;
}

void CGameCamera::FinishPath()
{
    for (size_t i = 1; i < s_keys.size(); ++i)
        for (int k = 0; k < 3; ++k)
            s_keys[i].angles[k] = Nearest(s_keys[i].angles[k], s_keys[i - 1].angles[k]);
    if (s_continued == 1) {
        // Key 0 carries rates per second; the curve wants them per segment.
        const float dvdt = s_keys[0].slope / (s_keys[1].time - s_keys[0].time);
        for (float &rate : s_keys[0].out)
            rate /= dvdt;
        s_continued = 2;
    }
    BuildTangents(s_continued ? 1 : 0);
}

void CGameCamera::BuildTangents(int first)
{
    const int count = static_cast<int>(s_keys.size());
    for (int i = first; i < count; ++i) {
        t_camera_key &key = s_keys[i];
        const t_camera_key &previous = s_keys[i > 0 ? i - 1 : i];
        const t_camera_key &next = s_keys[i + 1 < count ? i + 1 : i];
        const float span = next.time - previous.time;
        ASSERT(span > 0.0f);
        const float c = key.continuity, b = key.bias, o = (1.0f - key.tension) / 2.0f;
        const float absC = std::fabs(c);
        float m = 2.0f * (key.time - previous.time) / span;
        float n = 2.0f * (next.time - key.time) / span;
        m = m + absC - m * absC;
        n = n + absC - n * absC;
        for (int channel = 0; channel < kChannels; ++channel) {
            const float ahead = Channel(next, channel) - Channel(key, channel);
            const float behind = Channel(key, channel) - Channel(previous, channel);
            key.in[channel] = m * o * ((1.0f + c) * (1.0f - b) * ahead + (1.0f + b) * (1.0f - c) * behind);
            key.out[channel] = n * o * ((1.0f - b) * (1.0f - c) * ahead + (1.0f + c) * (1.0f + b) * behind);
        }
    }
}
