/*
 * Keeps a bridge's length, its five body parts and their boxes, and answers queries on them.
 * SetLength and PlaceBetween change the length and move end 1 through the base class. Rebuild
 * rebuilds the base strips and then RebuildBridge, which frees the old body, builds the parts and
 * only then their boxes, since the boxes are read from the built vertices. FreeBridgeGeometry
 * leaves every part pointer null and every count zero, so calling it again, as the destructor
 * does, deletes nothing twice.
 */
#include "SCENE/RAILWAYGRAPH/bridge_track.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "platform/win/crt_rand.h"

#include <cstring>
#include <initializer_list>

namespace {

// The sway phase is CrtRand() / kCrtRandMax, in [0, 1], times this, so it falls in [0, 3].
constexpr float kMaxSwayPhase = 3.0f;

// The lifetime levels 1-5 of the marker types 0-4 (editor) and 6-10 (game).
constexpr int32_t kFirstEditorLifetime = 0;
// Game types start at 6: type 8 gives level 8 - 6 + 1 = 3, while 5 fits neither range and gives 0.
constexpr int32_t kFirstGameLifetime = 6;
constexpr int kLifetimeLevels = 5;

}  // namespace

CBridgeTrack::CBridgeTrack(const CCatalogTrack *entry, int32_t id, const float position[3])
    : CBaseTrack(entry, id, position),
      m_length(kMinLength),
      m_partVertices{},
      m_partVertexCount{},
      m_partIndices{},
      m_partIndexCount{},
      m_bodyBox{},
      m_bodyMin{},
      m_bodyMax{},
      m_swayPhase(static_cast<float>(platform::CrtRand()) / platform::kCrtRandMax * kMaxSwayPhase)
{
}

CBridgeTrack::~CBridgeTrack()
{
    // The qualified call runs this class's version directly, not a derived override.
    CBridgeTrack::FreeBridgeGeometry();
}

double CBridgeTrack::GetRouteLength(int)
{
    return m_length;
}

void CBridgeTrack::Rebuild()
{
    CBaseTrack::Rebuild();
    RebuildBridge();
}

void CBridgeTrack::SetLength(double length)
{
    // Lengths below the minimum are raised: 30 becomes 50, and end 1 is placed at that distance.
    m_length = length < kMinLength ? kMinLength : length;
    PlaceEndOne(m_length);
}

void CBridgeTrack::GetEndPoints(float first[3], float second[3])
{
    CopyEndPoints(first, second);
}

void CBridgeTrack::PlaceBetween(const float a[3], const float b[3])
{
    // The old length is kept so the section's intervals stretch from it to the new one.
    double oldLength = m_length;
    m_length = LayBetween(a, b, kMinLength);
    StretchInSection(oldLength, m_length);
}

int CBridgeTrack::RebuildBridge()
{
    // When vertices cannot be built, the method returns 0 before FreeBridgeGeometry is reached.
    if (!CanBuildVertices())
        return 0;
    FreeBridgeGeometry();
    // Geometry before bounds: BuildBodyBounds reads the vertices this writes.
    BuildBridgeGeometry();
    return BuildBodyBounds();
}

void CBridgeTrack::FreeBridgeGeometry()
{
    for (int part = 0; part < kPartCount; ++part) {
        delete[] m_partVertices[part];
        delete[] m_partIndices[part];
        m_partVertices[part] = nullptr;
        m_partIndices[part] = nullptr;
        m_partVertexCount[part] = 0;
        m_partIndexCount[part] = 0;
    }
}

int CBridgeTrack::GetLifetime()
{
    int32_t type = GetMarkerType();
    for (int32_t first : {kFirstEditorLifetime, kFirstGameLifetime})
        if (type >= first && type < first + kLifetimeLevels)
            return type - first + 1;
    return 0;
}

void CBridgeTrack::CheckPart(int part)
{
    ASSERT(part >= 0 && part < kPartCount);
}

const unsigned char *CBridgeTrack::GetPartVertices(int part) const
{
    CheckPart(part);
    return m_partVertices[part];
}

int CBridgeTrack::GetPartVertexCount(int part) const
{
    CheckPart(part);
    return m_partVertexCount[part];
}

const uint16_t *CBridgeTrack::GetPartIndices(int part) const
{
    CheckPart(part);
    return m_partIndices[part];
}

int CBridgeTrack::GetPartIndexCount(int part) const
{
    CheckPart(part);
    return m_partIndexCount[part];
}

void CBridgeTrack::GetBodyBounds(float boxMin[3], float boxMax[3]) const
{
    std::memcpy(boxMin, m_bodyMin, sizeof(m_bodyMin));
    std::memcpy(boxMax, m_bodyMax, sizeof(m_bodyMax));
}
