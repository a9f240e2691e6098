#pragma once

#include <cstdint>

class COctreeItem;

// One object that culling found visible, for the render passes.
struct t_render_queue_entry {
    COctreeItem *object;  // a CSceneModel for kind 0, a shape for kind 1
    int32_t kind;
    float distance;       // from the eye
    int32_t shapeKind;    // the shape's kind value; 0 for models
};

enum { kQueuedModel = 0, kQueuedShape = 1 };

// The most entries a frame's render queue holds; culling stops adding at this count.
constexpr int kRenderQueueCapacity = 4096;
