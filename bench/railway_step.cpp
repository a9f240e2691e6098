// The railway simulation's step over trains x pieces: locomotives that set points and
// obey stops, evenly spaced round a racetrack of the sample catalogue's track (two
// half circles of 30-degree curves joined by straights). Run by hand (README,
// "Bench").

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <benchmark/benchmark.h>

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

// The loop of that many pieces, made once: clearing a railway splits its sections
// piece by piece, which for long sections costs far more than the steps measured.
t_railway *Railway(int pieces)
{
    static std::map<int, t_railway *> railways;
    t_railway *&railway = railways[pieces];
    if (railway)
        return railway;
    railway = new t_railway;
    static char mesh;
    railway->scene.vehicleMesh = reinterpret_cast<t_mesh_ref *>(&mesh);
    railway->graph = std::make_unique<CRailwayGraph>(&railway->scene);
    std::string folder = std::string(JUNCTIVA_DATA_DIR) + "/DATA/TRACKINFO/";
    railway->graph->LoadTrackCatalog((folder + "track_catalog.txt").c_str());
    railway->graph->LoadTrainCatalog((folder + "trains_catalog.txt").c_str());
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
    }
}

// Arguments: trains, pieces.
void StepTrains(benchmark::State &state)
{
    t_railway *railway = Railway(static_cast<int>(state.range(1)));
    PlaceTrains(railway, static_cast<int>(state.range(0)));
    CRailwaySimulation simulation(railway->graph.get());
    float time = 0.0f;
    for (auto _ : state) {
        simulation.Step(time, kStep);
        time += kStep;
    }
    int placed = railway->graph->GetTrains()->num();
    state.counters["trains"] = placed;
    state.SetItemsProcessed(state.iterations() * placed);
}

BENCHMARK(StepTrains)->ArgsProduct({{1, 8, 64}, {100, 1000, 10000}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
