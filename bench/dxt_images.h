#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 512 x 512 test images of the DXT comparison, blue, green, red, alpha bytes.
struct t_bench_image {
    std::string name;
    int width;
    int height;
    std::vector<uint8_t> bgra;
};

constexpr int kBenchSide = 512;

// The images made by the program: smooth gradient, terrain skin, flat areas with hard
// edges, gradient with alpha ramp and mask, small dark text on a gradient.
std::vector<t_bench_image> MakeBenchImages();

// A 512 x 512 RGBA PNG read with libpng; false (with a line on standard output) when it
// is missing or of another size.
bool LoadBenchPng(const std::string &path, t_bench_image &image);
