/*
 * Builds editor icons from the models mkdata itself makes. LoadModelLibrary reads the train
 * catalogue, stores each model's build function by path without running it, and paints every model
 * texture in parallel, keyed by bare file name. PaintThumbnail picks a model path from the entry
 * index, builds and renders that model at 100 x 76, and draws it with a soft dark outline onto an
 * icon labelled through PaintIcon.
 */
#include "thumbnails.h"

#include "app_textures.h"
#include "icons.h"
#include "mkdata_fail.h"
#include "model_render.h"
#include "model_textures.h"
#include "parallel.h"
#include "standing_models.h"
#include "ui_style.h"

namespace {

// The file's bare name: what a material calls its texture.
std::string BareName(const std::string &path)
{
    // With no backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
    // kept; "A\B\c.tga" gives "c.tga".
    return path.substr(path.find_last_of('\\') + 1);
}

const std::function<t_x_frame()> &Model(const t_model_library &library, const std::string &path)
{
    auto model = library.models.find(path);
    if (model == library.models.end())
        Fail("mkdata makes no model %s to draw its icon from", path.c_str());
    return model->second;
}

}  // namespace

t_model_library LoadModelLibrary(const std::filesystem::path &sourceFolder)
{
    t_model_library library;
    library.vehicles = ReadVehicleTypes(sourceFolder / "DATA" / "TRACKINFO" / "trains_catalog.txt");
    for (const t_model_job &job : ModelJobs(library.vehicles))
        library.models[job.path] = job.build;
    std::vector<t_model_texture> textures = ModelTextures();
    // Every slot exists before the parallel paint, and each task writes only its own.
    std::vector<CImage> pictures(textures.size(), CImage(1, 1));
    ParallelFor(static_cast<int>(textures.size()), [&](int i) { pictures[i] = textures[i].paint(); });
    for (size_t i = 0; i < textures.size(); ++i)
        library.textures.emplace(BareName(textures[i].path), pictures[i]);
    return library;
}

bool IsThumbnail(int index)
{
    return (index >= 82 && index <= 129) || (index >= 152 && index <= 197);
}

t_texture PaintThumbnail(int index, t_paint_inputs &inputs)
{
    const t_model_library &library = inputs.models;
    std::string name = AppTextureName(index), label = name, path;
    t_model_view view;
    if (index <= 129) {
        for (const t_vehicle_type &vehicle : library.vehicles)
            if (vehicle.name == name)
                path = vehicle.models.front();
        if (path.empty())
            Fail("the train catalogue has no vehicle \"%s\" for its icon", name.c_str());
        // From the right and a little ahead, so that the front faces right.
        view = {{1.0f, 0.42f, 0.5f}, -1e9f};
    } else {
        bool tree = index >= 188;
        path = (tree ? kTreeFolder : kHouseFolder) + name + ".x";
        if (tree)
            label = "Tree " + name.substr(5);
        // From the front left, above; what stands in the ground stays hidden.
        view = {{-0.75f, 0.62f, -1.0f}, 0.0f};
    }
    // Only here is the model built, from its stored function.
    CImage picture = RenderModel(Model(library, path)(), library.textures, view, 100, 76);
    return {PaintIcon(inputs.typeface, label,
                      [&picture](CCanvas &canvas, const t_rect &) {
                          CCanvas layer = canvas.Blank();
                          for (int y = 0; y < picture.Height(); ++y)
                              for (int x = 0; x < picture.Width(); ++x)
                                  layer.Image().At(14 + x, 12 + y) = picture.At(x, y);
                          CMask coverage(14, 12, picture.Width(), picture.Height());
                          for (int y = 0; y < picture.Height(); ++y)
                              for (int x = 0; x < picture.Width(); ++x)
                                  coverage.Local(x, y) = picture.At(x, y).a;
                          // Order matters: a blurred wider halo, then a tighter outline, then the
                          // picture on top, each drawn over the last.
                          Fill(canvas, Blur(canvas, Dilate(canvas, coverage, 1.5f), 3, 1.5f, 2.5f), WithAlpha(ui::kInk, 0.5f));
                          Fill(canvas, Dilate(canvas, coverage, 1.2f), WithAlpha(ui::kInk, 0.85f));
                          Composite(canvas, layer.Image(), RectMask(canvas, {0, 0, 128, 128}));
                      }),
            true};
}
