// The railway simulation's step over trains x pieces: locomotives that set points and
// obey stops, running at their top speed, evenly spaced round a racetrack of the sample
// catalogue's track (two half circles of 30-degree curves joined by straights); and the
// editor's costs on such loops: laying one, clearing one, taking a piece out of the
// middle of one. Run by hand (README, "Bench").

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 75.0f;

struct t_railway {
    CRecordingScene scene;
    std::unique_ptr<CRailwayGraph> graph;
    std::vector<CBaseTrack *> loop;
};

// Lays the pieces one on the other's far end, from the origin along +x.
void LayLoop(t_railway *railway, int pieces)
{
    CRailwayGraph *graph = railway->graph.get();
    int straights = (pieces - 12) / 2;
    std::vector<const char *> names;
    for (int half = 0; half < 2; ++half) {
        names.insert(names.end(), straights, "6101");
        names.insert(names.end(), 6, "6120_right");
    }
    float position[3] = {0.0f, 10.0f, 0.0f};
    float direction[3] = {1.0f, 0.0f, 0.0f};
    for (const char *name : names) {
        CCatalogTrack *entry = graph->FindCatalogTrack(name);
        const float side[3] = {direction[2], 0.0f, -direction[0]};
        CBaseTrack *piece = graph->CreateTrack(entry, -1, position, direction, side, -1, 0, 0.0);
        railway->loop.push_back(piece);
        const t_track_end *exit = piece->GetEnd(entry->GetLayout().routes[0].secondEnd);
        for (int k = 0; k < 3; ++k) {
            position[k] = exit->position[k];
            direction[k] = -exit->direction[k];
        }
    }
}

// A graph with the sample catalogues and no pieces.
t_railway *NewRailway()
{
    auto *railway = new t_railway;
    static char mesh;
    railway->scene.vehicleMesh = reinterpret_cast<t_mesh_ref *>(&mesh);
    railway->graph = std::make_unique<CRailwayGraph>(&railway->scene);
    std::string folder = std::string(JUNCTIVA_DATA_DIR) + "/DATA/TRACKINFO/";
    railway->graph->LoadTrackCatalog((folder + "track_catalog.txt").c_str());
    railway->graph->LoadTrainCatalog((folder + "trains_catalog.txt").c_str());
    return railway;
}

// The loop of that many pieces, made once and kept for the steps.
t_railway *Railway(int pieces)
{
    static std::map<int, t_railway *> railways;
    t_railway *&railway = railways[pieces];
    if (railway)
        return railway;
    railway = NewRailway();
    LayLoop(railway, pieces);
    return railway;
}

// Replaces the railway's trains by that many locomotives spaced evenly round the loop;
// one that finds no room is left out.
void PlaceTrains(t_railway *railway, int trains)
{
    CRailwayGraph *graph = railway->graph.get();
    while (graph->GetTrains()->num() > 0) {
        graph->GetTrains()->to_head();
        graph->DeleteTrain(graph->GetTrains()->copy_item());
    }
    size_t count = railway->loop.size();
    for (int i = 0; i < trains; ++i) {
        t_graph_result result;
        CBaseTrack *piece = railway->loop[i * count / trains];
        CTrain *train = graph->CreateTrain(graph->FindCatalogTrain("53_1"), i + 1);
        if (!graph->PlaceTrain(train, piece, 80.0f, 1, &result)) {
            graph->DeleteTrain(train);
            continue;
        }
        train->SetBehaviour(kTrainObeysStops | kTrainSetsPoints);
        train->SetSpeed(train->GetMaxSpeed());
    }
}

struct t_position {
    CBaseTrack *piece;
    float distance;
    int direction;

    bool operator!=(const t_position &o) const
    {
        return piece != o.piece || distance != o.distance || direction != o.direction;
    }
};

std::vector<t_position> FrontPositions(CRailwayGraph *graph)
{
    std::vector<t_position> positions;
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next) {
        t_position p{};
        node->item->GetFrontPosition(&p.piece, &p.distance, &p.direction);
        positions.push_back(p);
    }
    return positions;
}

// Arguments: trains, pieces.
void StepTrains(benchmark::State &state)
{
    t_railway *railway = Railway(static_cast<int>(state.range(1)));
    PlaceTrains(railway, static_cast<int>(state.range(0)));
    CRailwaySimulation simulation(railway->graph.get());
    std::vector<t_position> before = FrontPositions(railway->graph.get());
    float time = 0.0f;
    for (auto _ : state) {
        simulation.Step(time, kStep);
        time += kStep;
    }
    std::vector<t_position> after = FrontPositions(railway->graph.get());
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved += before[i] != after[i];
    int placed = railway->graph->GetTrains()->num();
    state.counters["trains"] = placed;
    state.counters["moved"] = moved;
    state.counters["time_per_train"] = benchmark::Counter(
        placed, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations() * placed);
}

BENCHMARK(StepTrains)->ArgsProduct({{1, 8, 64}, {100, 1000, 10000}})->Unit(benchmark::kMicrosecond);

// Laying a loop of that many pieces onto an empty graph.
void LayLoopOf(benchmark::State &state)
{
    int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<t_railway> railway(NewRailway());
        state.ResumeTiming();
        LayLoop(railway.get(), pieces);
        state.PauseTiming();
        railway->graph->Clear();
        railway.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}

BENCHMARK(LayLoopOf)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Clearing a loop of that many pieces with 8 trains on it.
void ClearLoopOf(benchmark::State &state)
{
    int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<t_railway> railway(NewRailway());
        LayLoop(railway.get(), pieces);
        PlaceTrains(railway.get(), 8);
        state.ResumeTiming();
        railway->graph->Clear();
        state.PauseTiming();
        railway.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}

BENCHMARK(ClearLoopOf)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Taking the middle piece out of a loop of that many pieces (one section), laying it
// back untimed between rounds.
void RemoveFromLoopOf(benchmark::State &state)
{
    int pieces = static_cast<int>(state.range(0));
    std::unique_ptr<t_railway> railway(NewRailway());
    LayLoop(railway.get(), pieces);
    CRailwayGraph *graph = railway->graph.get();
    CBaseTrack *middle = railway->loop[railway->loop.size() / 2];
    for (auto _ : state) {
        float position[3];
        float direction[3];
        std::memcpy(position, middle->GetEnd(0)->position, sizeof position);
        for (int k = 0; k < 3; ++k)
            direction[k] = -middle->GetEnd(0)->direction[k];
        CCatalogTrack *entry = graph->FindCatalogTrack(middle->GetCatalogTrack()->GetName());
        t_graph_result result;
        if (!graph->RemoveTrack(middle, &result))
            state.SkipWithError("the middle piece was not removed");
        state.PauseTiming();
        const float side[3] = {direction[2], 0.0f, -direction[0]};
        middle = graph->CreateTrack(entry, -1, position, direction, side, -1, 0, 0.0);
        state.ResumeTiming();
    }
    state.counters["sections"] = graph->GetSections()->num();
    graph->Clear();
}

BENCHMARK(RemoveFromLoopOf)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
