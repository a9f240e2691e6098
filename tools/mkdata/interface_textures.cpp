/*
 * Paints every interface and scene texture and writes it into the output tree. The track catalogue
 * is loaded first and its entries are gathered by name for the app-texture painters. All painting
 * is then flattened into one job list (screen bands, app textures, caustic frames and smoke) and
 * run through ParallelFor. A second parallel pass encodes each finished screen, resampling it when
 * the painted size differs from the texture size. Writes to the tree happen only after both
 * passes, in a fixed order.
 */
#include "interface_textures.h"

#include "app_textures.h"
#include "caustics.h"
#include "fx_textures.h"
#include "mkdata_fail.h"
#include "parallel.h"
#include "screens.h"
#include "tga.h"
#include "thumbnails.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

void MakeInterfaceTextures(COutputTree &tree, CTypeface &typeface, const std::filesystem::path &sourceFolder)
{
    // pieces holds pointers into this graph, so it has to stay alive until every painting job has
    // finished.
    CRailwayGraph catalogues(nullptr);
    std::filesystem::path tracks = sourceFolder / "DATA" / "TRACKINFO" / "track_catalog.txt";
    if (catalogues.LoadTrackCatalog(tracks.c_str()) != 1)
        Fail("the track catalogue %s does not read", tracks.c_str());
    // The catalogue's lists keep a cursor, so the painters get the entries by name.
    std::map<std::string, const CCatalogTrack *> pieces;
    // Each kind's list is walked from its head for num() steps. push_state and pop_state restore
    // the list's cursor afterwards.
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        TGList<CCatalogTrack *> *entries = catalogues.GetCatalogList(kind);
        entries->push_state();
        entries->to_head();
        for (int i = entries->num(); i > 0; --i) {
            const CCatalogTrack *entry = entries->copy_item();
            entries->succ();
            // emplace keeps the first entry when two entries share a name.
            pieces.emplace(entry->GetName(), entry);
        }
        entries->pop_state();
    }
    t_model_library models = LoadModelLibrary(sourceFolder);
    t_paint_inputs inputs{typeface, pieces, models};

    // One flat list of jobs, the large pictures split into bands, so that every
    // processor stays busy; each job writes only its own slot.
    std::vector<std::vector<uint8_t>> appFiles(kAppTextureCount), caustics(kCausticFrames), smoke(1);
    // Each picture is held by unique_ptr, so the raw pointers captured by the band jobs stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<CBandedPicture>> screens;
    std::vector<std::function<void()>> jobs;
    for (int s = 0; s < kScreenCount; ++s) {
        const t_screen &screen = kScreens[s];
        screens.push_back(std::make_unique<CBandedPicture>(screen.width, screen.height, screen.unit, screen.background));
        CBandedPicture *picture = screens.back().get();
        for (int band = 0; band < picture->BandCount(); ++band)
            jobs.push_back([picture, band, &screen, &typeface] {
                picture->PaintBand(band, [&](CCanvas &canvas) { screen.paint(canvas, typeface); });
            });
    }
    for (int index = 0; index < kAppTextureCount; ++index)
        jobs.push_back([index, &inputs, &appFiles] {
            t_texture texture = PaintAppTexture(index, inputs);
            appFiles[index] = EncodeTga(texture.image, texture.withAlpha);
        });
    for (int frame = 0; frame < kCausticFrames; ++frame)
        jobs.push_back([frame, &caustics] { caustics[frame] = EncodeTga(PaintCausticFrame(frame), true); });
    jobs.push_back([&smoke] { smoke[0] = EncodeTga(PaintSmoke(), true); });
    // Every band must be painted before any screen is encoded, because the next pass reads the
    // whole Picture().
    ParallelFor(static_cast<int>(jobs.size()), [&jobs](int job) { jobs[job](); });

    std::vector<std::vector<uint8_t>> screenFiles(kScreenCount);
    ParallelFor(kScreenCount, [&](int s) {
        const t_screen &screen = kScreens[s];
        const CImage &picture = screens[s]->Picture();
        // A screen is resampled only when its painted size differs from its texture size;
        // otherwise it is encoded as painted.
        bool resample = picture.Width() != screen.textureWidth || picture.Height() != screen.textureHeight;
        screenFiles[s] = EncodeTga(resample ? picture.Resampled(screen.textureWidth, screen.textureHeight) : picture, screen.withAlpha);
    });

    for (int index = 0; index < kAppTextureCount; ++index)
        tree.Write(AppTextureFile(index), appFiles[index]);
    for (int frame = 0; frame < kCausticFrames; ++frame) {
        char name[64];
        // %02d pads the frame number, so frame 5 becomes caust05.tga.
        std::snprintf(name, sizeof name, "DATA\\TEXTURES\\FX\\caust%02d.tga", frame);
        tree.Write(name, caustics[frame]);
    }
    for (int s = 0; s < kScreenCount; ++s)
        tree.Write(kScreens[s].path, screenFiles[s]);
    tree.Write("DATA\\TEXTURES\\smoke.tga", smoke[0]);
}
