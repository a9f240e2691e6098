/*
 * Reads the vehicle types from the train catalogue, gathers every model job and material texture,
 * builds them all on parallel workers and writes the results into the output tree.
 * ReadVehicleTypes walks the catalogue's locomotive and wagon lists through CRailwayGraph and ends
 * the run on a model count outside 1 to 3 or a model path outside the trains' folder. ModelJobs
 * appends each family's jobs in a fixed order. MakeModels fills one indexed vector, models first
 * and textures after, then writes it out on the calling thread, so the writes come in the same
 * order whatever the scheduling.
 */
#include "models.h"

#include "mkdata_fail.h"
#include "model_textures.h"
#include "models_birds.h"
#include "models_fish.h"
#include "models_houses.h"
#include "models_markers.h"
#include "models_railway_props.h"
#include "models_trees.h"
#include "models_vehicles.h"
#include "parallel.h"
#include "tga.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <strings.h>

namespace {

constexpr int kLocomotiveList = 17, kWagonList = 18;
constexpr int kMaxVehicleLods = 3;
const char kTrainFolder[] = "DATA\\MODELS\\TRAINS\\";

// The catalogue is outside input: a model name may only name a file of the trains'
// folder, never a path elsewhere.
bool IsTrainModelPath(const std::string &path)
{
    // sizeof counts the terminating NUL, so one is taken off to get the prefix length; the file
    // part must be longer than two characters, so at least one character comes before ".x" (for
    // example "a.x").
    size_t folder = sizeof kTrainFolder - 1;
    if (path.size() <= folder + 2 || strncasecmp(path.c_str(), kTrainFolder, folder) != 0)
        return false;
    std::string file = path.substr(folder);
    // A separator, a drive colon or ".." could lead out of the folder, so any of them rejects the
    // name; the suffix is compared without case, so ".X" also passes.
    return file.find_first_of("\\/:") == std::string::npos && file.find("..") == std::string::npos &&
           strcasecmp(file.c_str() + file.size() - 2, ".x") == 0;
}

}  // namespace

std::vector<t_vehicle_type> ReadVehicleTypes(const std::filesystem::path &catalogue)
{
    CRailwayGraph graph(nullptr);
    // Only a return of 1 counts as read; Fail ends the run.
    if (graph.LoadTrainCatalog(catalogue.c_str()) != 1)
        Fail("the train catalogue %s does not read", catalogue.c_str());
    std::vector<t_vehicle_type> types;
    for (int list : {kLocomotiveList, kWagonList}) {
        TGList<CCatalogTrain *> *entries = graph.GetTrainCatalogList(list);
        // The walk below moves the list's cursor; push_state and pop_state bracket it.
        entries->push_state();
        entries->to_head();
        // Counts down num() entries instead of testing for the list's end; copy_item takes the
        // current entry and succ then advances.
        for (int i = entries->num(); i > 0; --i) {
            const CCatalogTrain *entry = entries->copy_item();
            entries->succ();
            // A kind of 0 marks a locomotive; the model list is filled below.
            t_vehicle_type type{entry->GetName(), entry->GetKind() == 0, entry->GetLength(), entry->GetFrontAxle(),
                                entry->GetBackAxle(), {}};
            if (entry->GetModelCount() < 1 || entry->GetModelCount() > kMaxVehicleLods)
                Fail("the train catalogue gives the vehicle \"%s\" %d models; mkdata makes 1 to %d", type.name.c_str(),
                     entry->GetModelCount(), kMaxVehicleLods);
            for (int m = 0; m < entry->GetModelCount(); ++m) {
                type.models.push_back(entry->GetModelName(m));
                if (!IsTrainModelPath(type.models.back()))
                    Fail("the train catalogue names the model \"%s\", which is not a file of %s", type.models.back().c_str(),
                         kTrainFolder);
            }
            types.push_back(type);
        }
        entries->pop_state();
    }
    return types;
}

std::vector<t_model_job> ModelJobs(const std::vector<t_vehicle_type> &vehicles)
{
    std::vector<t_model_job> jobs;
    AddMarkerModels(jobs);
    AddRailwayPropModels(jobs);
    AddBirdModels(jobs);
    AddFishModels(jobs);
    AddVehicleModels(jobs, vehicles);
    AddHouseModels(jobs);
    AddTreeModels(jobs);
    return jobs;
}

void MakeModels(COutputTree &tree, const std::filesystem::path &sourceFolder)
{
    // The catalogue lies at DATA/TRACKINFO/trains_catalog.txt under the source folder.
    std::vector<t_model_job> jobs = ModelJobs(ReadVehicleTypes(sourceFolder / "DATA" / "TRACKINFO" / "trains_catalog.txt"));
    std::vector<t_model_texture> textures = ModelTextures();
    size_t count = jobs.size() + textures.size();
    std::vector<std::string> files(count);
    // Each index writes only its own slot of files, so the workers share nothing they write;
    // indices below jobs.size() are models, the rest textures.
    ParallelFor(static_cast<int>(count), [&](int i) {
        size_t k = static_cast<size_t>(i);
        if (k < jobs.size()) {
            files[k] = EncodeXFile(jobs[k].build());
        } else {
            // The TGA bytes are copied into a string so that models and textures share one vector.
            std::vector<uint8_t> tga = EncodeTga(textures[k - jobs.size()].paint(), false);
            files[k].assign(tga.begin(), tga.end());
        }
    });
    for (size_t k = 0; k < count; ++k)
        tree.Write(k < jobs.size() ? jobs[k].path : textures[k - jobs.size()].path, files[k]);
}
