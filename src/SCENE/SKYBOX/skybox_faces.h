#pragma once

// The six faces of the sky cube, in the order of a sky list file. The sky box draws
// face i with its texture's (u, v) at the point normal + (2u - 1) uAxis + (2v - 1) vAxis
// of the unit cube (scaled to the box), and the sky textures are painted from the
// same table, so every texel shows the sky in the direction it is drawn at and
// neighbouring faces meet without a seam. Left-handed, y up; v runs down the sides.
struct t_sky_face {
    const char *name;  // the face's word in the texture names ("sky4_left.tga")
    float normal[3];
    float uAxis[3];
    float vAxis[3];
};

constexpr int kSkyFaceCount = 6;

constexpr t_sky_face kSkyFaces[kSkyFaceCount] = {
    {"left", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"right", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {"top", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {"bottom", {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {"front", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    {"back", {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};
