#pragma once

#include "platform/d3dx/image_levels.h"

#include <string>

// The golden pictures: each screen shrunk to half its size, and a comparison that
// passes what the software renderer's rounding changes (a level or two here and there)
// and fails what a person would see: a panel moved, a text missing, a background gone.

// The picture as its golden is kept: 512 x 384, each pixel the mean of four.
platform::t_image_level GoldenOf(const platform::t_image_level &screen);

struct t_golden_difference {
    bool sizesDiffer = false;
    // The worst 16 x 16 tile: the mean difference of its colour channels (0 to 255),
    // and its top-left pixel.
    double worstTile = 0.0;
    int x = 0, y = 0;
};

// The golden against a picture of the same size.
t_golden_difference CompareGolden(const platform::t_image_level &golden, const platform::t_image_level &picture);
// A tile differing more than this fails.
constexpr double kGoldenTolerance = 8.0;
bool Passes(const t_golden_difference &difference);
std::string Describe(const t_golden_difference &difference);

// The two pictures' differences, eight times as bright, for a person to look at.
platform::t_image_level DifferencePicture(const platform::t_image_level &golden, const platform::t_image_level &picture);
