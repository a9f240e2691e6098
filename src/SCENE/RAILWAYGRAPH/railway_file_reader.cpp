// The railway file reader:
//   file:    INTEGER(trains) record* EOF
//   record:  TRACK "{" STRING(entry) "," INTEGER(id) "," INTEGER(marker) "," INTEGER(route) ","
//                INTEGER(signal) "," number(length) ("," number)x9(end 0: position, direction, side) "}"
//          | TRAIN "{" INTEGER(piece id) "," number(distance) "," INTEGER(direction) "," INTEGER(n)
//                ("," INTEGER(train id) "," STRING(entry))xn "}"
//   number:  INTEGER | REAL

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_lexers.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

typedef CRailwayLexer RailwayWords;

// The longest special piece whose length in thousandths a section can count.
constexpr double kMaxSpecialLength = INT32_MAX / kDoubleThousandths;
// A train's distance may pass its piece's length by rounding.
constexpr float kDistanceTolerance = 0.001f;

constexpr int kEndValues = 9;

// Holds one TRACK record as parsed, before any check; the destructor frees the name, so a record
// abandoned at a syntax error still releases it.
struct t_track_record {
    char *name = nullptr;
    int32_t id = 0;
    int32_t marker = 0;
    int32_t route = 0;
    int32_t signal = 0;
    double length = 0.0;
    double end[kEndValues] = {};

    ~t_track_record() { std::free(name); }
};

// Holds one TRAIN record; `named` counts the names actually read, so the destructor frees exactly
// those even when parsing stops partway through the vehicles.
struct t_train_record {
    int32_t pieceId = 0;
    double distance = 0.0;
    int32_t direction = 0;
    int32_t count = 0;
    int32_t trainId = 0;  // of the first vehicle; the others' are not used
    char *names[kMaxTrainVehicles] = {};
    int named = 0;

    ~t_train_record()
    {
        for (int i = 0; i < named; ++i)
            std::free(names[i]);
    }
};

// Bridges, tunnels and expandable pieces are the kinds whose record length BuildTrack bounds by
// kMaxSpecialLength.
bool IsSpecial(const CCatalogTrack *entry)
{
    int32_t kind = entry->GetKind();
    return kind == TRACK_BRIDGE_STRAIGHT || kind == TRACK_TUNNEL_STRAIGHT || kind == TRACK_EXPANDABLE;
}

// Direction and side vectors this short give a piece no frame.
bool IsTooShort(const float v[3])
{
    // Compares the Euclidean length of the vector with kShortestVector.
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) < kShortestVector;
}

// Reads the records in file order and builds each through the graph's operations.
// A record the railway refuses ends the reading as a syntax error does; what earlier
// records built stays. The progress display, once begun, ends with the parser.
class CRailwayFileParser {
public:
    // The parser owns neither the graph nor the input; both must outlive it.
    CRailwayFileParser(CRailwayGraph *graph, CCatalogInput *input) : m_graph(graph), m_input(input) {}
    ~CRailwayFileParser()
    {
        // m_progress is set only once the header count was read, so a file failing at its first
        // integer never calls EndProgress.
        if (m_progress)
            g_RailwayApp->EndProgress();
    }
    CRailwayFileParser(const CRailwayFileParser &) = delete;
    CRailwayFileParser &operator=(const CRailwayFileParser &) = delete;

    // 1 when the whole file was read, 0 at the first syntax error or refused record.
    int ReadFile()
    {
        // The header's train count only sizes the progress display; the records that follow are
        // not checked against it.
        int32_t trains;
        if (!m_input->NextInteger(&trains))
            return SyntaxError();
        g_RailwayApp->BeginProgress("Loading railway ...", trains, 0);
        m_progress = true;
        for (;;) {
            int32_t kind = m_input->NextKind();
            // Kept so that Reject names the line the record starts on, while SyntaxError reports
            // the line the input stopped at.
            m_line = m_input->Line();
            if (kind == kTokenEof)
                return m_input->Failed() ? SyntaxError() : 1;
            bool read;
            if (kind == RailwayWords::kTrack)
                read = ReadTrack();
            else if (kind == RailwayWords::kTrain)
                read = ReadTrain();
            else
                read = SyntaxError();
            if (!read)
                return 0;
        }
    }

private:
    // Answers false so that a caller can return it directly as the outcome of a record.
    bool SyntaxError()
    {
        DebugLog("Railway file syntax error on line %d", m_input->Line());
        return false;
    }

    // A well-formed record the railway cannot take, named by the line it starts on.
    bool Reject(const char *reason, const char *name = nullptr)
    {
        if (name)
            DebugLog("Railway file line %d: %s '%s'", m_line, reason, name);
        else
            DebugLog("Railway file line %d: %s", m_line, reason);
        return false;
    }

    bool Comma() { return m_input->NextKind() == RailwayWords::kComma; }
    // Each helper needs the comma and then the value; either one missing answers false.
    bool CommaInteger(int32_t *value) { return Comma() && m_input->NextInteger(value); }
    bool CommaNumber(double *value) { return Comma() && m_input->NextNumber(value); }

    bool ReadTrack()
    {
        // The record is local, so its name is freed on every return path, whether or not the
        // record was built.
        t_track_record record;
        if (!ParseTrack(&record))
            return SyntaxError();
        return BuildTrack(record);
    }

    bool ParseTrack(t_track_record *record)
    {
        // The name is stored before the null test, so the record's destructor frees it even when a
        // later field fails.
        if (m_input->NextKind() != RailwayWords::kOpenBrace || !(record->name = m_input->NextString()))
            return false;
        if (!CommaInteger(&record->id) || !CommaInteger(&record->marker) || !CommaInteger(&record->route) ||
            !CommaInteger(&record->signal) || !CommaNumber(&record->length))
            return false;
        for (double &value : record->end)
            if (!CommaNumber(&value))
                return false;
        return m_input->NextKind() == RailwayWords::kCloseBrace;
    }

    bool BuildTrack(const t_track_record &record)
    {
        CCatalogTrack *entry = m_graph->FindCatalogTrack(record.name);
        if (!entry)
            return Reject("unknown track", record.name);
        // Id -1 asks the graph for the next automatic id; CreateTrack treats an id below -1 as an
        // assertion failure, so the reader refuses it first.
        if (record.id < -1)
            return Reject("track id below -1");
        // A second piece of one id would leave every reference to it ambiguous.
        if (record.id != -1 && m_graph->FindTrack(record.id))
            return Reject("track id used twice");
        // The route must index one of the routes the catalogue entry's layout declares.
        if (record.route < 0 || record.route >= entry->GetLayout().numRoutes)
            return Reject("route the track does not have");
        // fabs also bounds negative lengths, so a special piece's length in thousandths fits a
        // signed 32-bit count.
        if (IsSpecial(entry) && std::fabs(record.length) > kMaxSpecialLength)
            return Reject("track length too large");
        float end[kEndValues];
        for (int i = 0; i < kEndValues; ++i) {
            // Narrowing to float turns a too-large double into infinity (1e39 becomes inf), and
            // isfinite refuses it along with NaN.
            end[i] = static_cast<float>(record.end[i]);
            if (!std::isfinite(end[i]))
                return Reject("track placement out of range");
        }
        const float *position = end;
        const float *direction = end + 3;
        const float *side = end + 6;
        if (IsTooShort(direction) || IsTooShort(side))
            return Reject("track direction or side of no length");

        // With connect 0 end 0 is not laid onto a neighbour, but CreateTrack still runs
        // AutoConnect; a null piece comes only from TakeTrackId finding no free id.
        CBaseTrack *piece =
            m_graph->CreateTrack(entry, record.id, position, direction, side, record.marker, 0, record.length);
        if (!piece)
            return Reject("no track id is free");
        piece->GetSection()->SetRoute(record.route);
        // A signal of 0 in the file means the semaphore is off; the piece is toggled only when its
        // current state differs. Example: signal 0 and IsSignalOff() answering 0 give true !=
        // false, so it toggles.
        if (piece->IsSemaphore() && (record.signal == 0) != (piece->IsSignalOff() != 0))
            m_graph->ToggleTrack(piece);
        return true;
    }

    bool ReadTrain()
    {
        // Counts each TRAIN record as it starts, before it is parsed, so the display moves on even
        // for a record that then fails.
        g_RailwayApp->SetProgress(m_trains++);
        t_train_record record;
        if (!ParseTrainHead(&record))
            return SyntaxError();
        // Checked before any vehicle is parsed, so ParseVehicles never writes past the names
        // array.
        if (record.count < 0 || record.count > kMaxTrainVehicles)
            return Reject("train vehicle count outside 0 to 64");
        if (!ParseVehicles(&record))
            return SyntaxError();
        return BuildTrain(record);
    }

    bool ParseTrainHead(t_train_record *record)
    {
        return m_input->NextKind() == RailwayWords::kOpenBrace && m_input->NextInteger(&record->pieceId) &&
               CommaNumber(&record->distance) && CommaInteger(&record->direction) && CommaInteger(&record->count);
    }

    bool ParseVehicles(t_train_record *record)
    {
        // Each vehicle is `, id, "name"`; only the first id is kept as the train's.
        while (record->named < record->count) {
            int32_t trainId;
            if (!CommaInteger(&trainId) || !Comma())
                return false;
            if (record->named == 0)
                record->trainId = trainId;
            char *name = m_input->NextString();
            if (!name)
                return false;
            // named rises only after the name is stored, keeping the destructor's count exact.
            record->names[record->named++] = name;
        }
        return m_input->NextKind() == RailwayWords::kCloseBrace;
    }

    // Everything the record names is looked up before the train is made, so that a
    // refused record leaves no train behind.
    bool BuildTrain(const t_train_record &record)
    {
        // A train with no vehicles is accepted and builds nothing, its other fields going
        // unchecked.
        if (record.count == 0)
            return true;
        if (record.direction != 1 && record.direction != -1)
            return Reject("train direction other than 1 or -1");
        CBaseTrack *piece = m_graph->FindTrack(record.pieceId);
        if (!piece)
            return Reject("train on a track that is not there");
        float distance = static_cast<float>(record.distance);
        // Written as a negated test so that a NaN distance is refused too. Example: on a route 10
        // long, 10.0005 passes and 10.002 is refused.
        if (!(distance >= 0.0f && distance <= piece->GetRouteLength(piece->GetRoute()) + kDistanceTolerance))
            return Reject("train position off its track");
        if (m_graph->FindTrain(record.trainId))
            return Reject("train id used twice");
        CCatalogTrain *entries[kMaxTrainVehicles];
        // Every vehicle name is resolved before CreateTrain, so an unknown name refuses the record
        // with nothing yet made.
        for (int i = 0; i < record.count; ++i)
            if (!(entries[i] = m_graph->FindCatalogTrain(record.names[i])))
                return Reject("unknown vehicle", record.names[i]);

        CTrain *train = m_graph->CreateTrain(entries[0], record.trainId);
        if (!train)
            return Reject("vehicle that cannot be made", record.names[0]);
        t_graph_result result;
        // A train that cannot be placed is deleted again, so a refused record leaves no train in
        // the graph.
        if (!m_graph->PlaceTrain(train, piece, distance, record.direction, &result)) {
            m_graph->DeleteTrain(train);
            return Reject("train that cannot be placed");
        }
        for (int i = 1; i < record.count; ++i) {
            // Each further vehicle is coupled at the back (atBack 1), following the record's
            // order.
            if (!m_graph->AddVehicle(train, entries[i], 1, &result)) {
                m_graph->DeleteTrain(train);
                return Reject(
                    result.code == GRAPH_NO_TRAIN ? "vehicle that cannot be made" : "vehicle that cannot be coupled",
                    record.names[i]);
            }
        }
        return true;
    }

    CRailwayGraph *m_graph;
    CCatalogInput *m_input;
    bool m_progress = false;
    // TRAIN records begun, fed to the progress display.
    int m_trains = 0;
    int m_line = 0;
};

}  // namespace

int CRailwayGraph::Load(const char *path)
{
    // The railway is cleared before the file is opened, so a path that cannot be opened leaves it
    // empty.
    Clear();
    CRailwayLexer *lexer = new (std::nothrow) CRailwayLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path)) {
        DebugLog("Cannot open railway file '%s'", path);
        return 0;
    }
    // The parser ends the progress display in its destructor when Load returns, on success or
    // failure alike.
    CRailwayFileParser parser(this, &input);
    return parser.ReadFile();
}
