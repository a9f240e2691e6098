// The track catalogue reader:
//   file:      entry* EOF
//   entry:     TRACK STRING "{" kind parameter* "}"
//   parameter: a keyword the kind allows "=" (INTEGER | REAL)

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_lexers.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

typedef CTrackCatalogLexer K;

constexpr int32_t kEndOfList = -1;

// Each kind's keyword, code and the parameter keywords it allows, in the order of
// the positions P1 to P5 where their values go.
struct t_kind_syntax {
    int32_t keyword;
    int32_t code;
    int32_t parameters[kTrackParamCount + 1];
};

const t_kind_syntax kKinds[] = {
    {K::kStraight, TRACK_STRAIGHT, {K::kLength, kEndOfList}},
    {K::kCurved, TRACK_CURVED, {K::kRadius, K::kAngle, kEndOfList}},
    {K::kSinglePointLeft, TRACK_SINGLE_POINT_LEFT, {K::kLength, K::kAngle, K::kRadius, kEndOfList}},
    {K::kSinglePointRight, TRACK_SINGLE_POINT_RIGHT, {K::kLength, K::kAngle, K::kRadius, kEndOfList}},
    {K::kCrossing, TRACK_CROSSING, {K::kLength, K::kAngle, kEndOfList}},
    {K::kCrossingLeft, TRACK_CROSSING_LEFT, {K::kLength, K::kAngle, kEndOfList}},
    {K::kCrossingRight, TRACK_CROSSING_RIGHT, {K::kLength, K::kAngle, kEndOfList}},
    {K::kDoubleSlipLeft, TRACK_DOUBLE_SLIP_LEFT, {K::kLength, K::kAngle, K::kRadius, kEndOfList}},
    {K::kDoubleSlipRight, TRACK_DOUBLE_SLIP_RIGHT, {K::kLength, K::kAngle, K::kRadius, kEndOfList}},
    {K::kCurvedPointLeft, TRACK_CURVED_POINT_LEFT, {K::kAngle1, K::kRadius1, K::kAngle2, K::kRadius2, kEndOfList}},
    {K::kCurvedPointRight, TRACK_CURVED_POINT_RIGHT, {K::kAngle1, K::kRadius1, K::kAngle2, K::kRadius2, kEndOfList}},
    {K::kYPoint, TRACK_Y_POINT, {K::kAngleLeft, K::kRadiusLeft, K::kAngleRight, K::kRadiusRight, kEndOfList}},
    {K::kThreeWayPoint,
     TRACK_THREE_WAY_POINT,
     {K::kLength, K::kAngleLeft, K::kRadiusLeft, K::kAngleRight, K::kRadiusRight, kEndOfList}},
    {K::kBridgeStraight, TRACK_BRIDGE_STRAIGHT, {kEndOfList}},
    {K::kTunnelStraight, TRACK_TUNNEL_STRAIGHT, {kEndOfList}},
    {K::kSemaphoreStraight, TRACK_SEMAPHORE_STRAIGHT, {K::kLength, kEndOfList}},
    {K::kExpandable, TRACK_EXPANDABLE, {kEndOfList}},
};

const t_kind_syntax *FindKind(int32_t keyword)
{
    for (const t_kind_syntax &kind : kKinds)
        if (kind.keyword == keyword)
            return &kind;
    return nullptr;
}

// The position (0 for P1) of the parameter in the kind's list, or -1.
int ParameterPosition(const t_kind_syntax &kind, int32_t keyword)
{
    for (int i = 0; kind.parameters[i] != kEndOfList; ++i)
        if (kind.parameters[i] == keyword)
            return i;
    return -1;
}

bool IsAngle(int32_t keyword)
{
    return keyword == K::kAngle || keyword == K::kAngle1 || keyword == K::kAngle2 || keyword == K::kAngleLeft ||
           keyword == K::kAngleRight;
}

// Degrees to radians; catalogue lengths to internal length units.
double ConvertParameter(int32_t keyword, double value)
{
    if (IsAngle(keyword))
        return value * 3.141592502593994 / 180.0;
    return (value * 87.0) * 0.01;
}

enum t_read_result {
    kReadAll,
    kSyntaxError,
    kInvalidGeometry,  // already reported
};

class CTrackCatalogParser {
public:
    CTrackCatalogParser(CRailwayGraph *graph, CCatalogInput *input) : m_graph(graph), m_input(input)
    {
        // One record for the whole file: a parameter an entry leaves out keeps the
        // value of an earlier entry.
        std::memset(&m_params, 0, sizeof(m_params));
    }

    t_read_result ReadFile()
    {
        for (;;) {
            int32_t kind = m_input->NextKind();
            if (kind == kTokenEof)
                return m_input->Failed() ? kSyntaxError : kReadAll;
            if (kind != K::kTrack)
                return kSyntaxError;
            t_read_result result = ReadEntry();
            if (result != kReadAll)
                return result;
        }
    }

private:
    // Reads from the name to the closing brace and appends the entry.
    t_read_result ReadEntry()
    {
        char *name = m_input->NextString();
        if (!name)
            return kSyntaxError;
        const t_kind_syntax *kind = ReadKind();
        if (!kind || !ReadParameters(*kind)) {
            std::free(name);
            return kSyntaxError;
        }
        m_params.kind = kind->code;
        CCatalogTrack *entry = new (std::nothrow) CCatalogTrack(name, m_params);
        ASSERT(entry);
        std::free(name);
        if (!IsTrackLayoutValid(entry->GetLayout())) {
            m_graph->DebugLog("Track catalog entry '%s' has invalid geometry", entry->GetName());
            delete entry;
            return kInvalidGeometry;
        }
        m_graph->GetCatalogList(kind->code)->add_tail(entry);
        return kReadAll;
    }

    // "{" and the kind keyword; none at a syntax error.
    const t_kind_syntax *ReadKind()
    {
        if (m_input->NextKind() != K::kOpenBrace)
            return nullptr;
        return FindKind(m_input->NextKind());
    }

    // Parameters up to and including "}"; false at a syntax error.
    bool ReadParameters(const t_kind_syntax &kind)
    {
        for (;;) {
            int32_t keyword = m_input->NextKind();
            if (keyword == K::kCloseBrace)
                return true;
            int position = ParameterPosition(kind, keyword);
            double value;
            if (position < 0 || !m_input->ReadAssignedNumber(K::kEquals, &value))
                return false;
            m_params.p[position] = ConvertParameter(keyword, value);
        }
    }

    CRailwayGraph *m_graph;
    CCatalogInput *m_input;
    t_track_params m_params;
};

}  // namespace

int CRailwayGraph::LoadTrackCatalog(const char *path)
{
    CTrackCatalogLexer *lexer = new (std::nothrow) CTrackCatalogLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path)) {
        DebugLog("Cannot open track catalog '%s'", path);
        return 0;
    }
    CTrackCatalogParser parser(this, &input);
    t_read_result result = parser.ReadFile();
    if (result == kSyntaxError)
        DebugLog("%s", "Track catalog syntax error");
    return result == kReadAll;
}
