#pragma once

#include "draw.h"

// The landscape behind the game's large pictures: a sky of the sky boxes, far and
// near hills, a river under a viaduct and a train crossing it, all in the box.
struct t_landscape {
    int sky;            // 1 to 7, as the sky boxes
    float horizon;      // height of the horizon in the box, 0 top to 1 bottom
    float railway;      // height of the railway in the box
    float trainAt;      // where the engine's nose stands, 0 left to 1 right
    uint32_t seed;      // the hills' shapes
};

void PaintLandscape(CCanvas &canvas, const t_rect &box, const t_landscape &landscape);
