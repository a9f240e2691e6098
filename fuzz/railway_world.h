#pragma once

#include "SCENE/RAILWAYGRAPH/box_meshes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"

#include <string>

// A railway graph on the test doubles of its scene, application and meshes, made once
// per process; with the catalogues, it is the world the railway file is read into.
struct t_railway_world {
    explicit t_railway_world(bool withCatalogues) : meshes(30, 40, 150), graph(&scene)
    {
        static char vehicleMesh;
        scene.vehicleMesh = reinterpret_cast<t_mesh_ref *>(&vehicleMesh);
        if (withCatalogues) {
            std::string folder = std::string(JUNCTIVA_SAMPLE_DATA) + "/DATA/TRACKINFO/";
            graph.LoadTrackCatalog((folder + "track_catalog.txt").c_str());
            graph.LoadTrainCatalog((folder + "trains_catalog.txt").c_str());
        }
    }

    // The doubles log every call: a long run keeps only the current input's.
    void ForgetCalls()
    {
        scene.log.clear();
        application.log.clear();
        application.events.clear();
    }

    CRecordingScene scene;
    CRecordingApplication application;
    CBoxMeshes meshes;
    CRailwayGraph graph;
};
