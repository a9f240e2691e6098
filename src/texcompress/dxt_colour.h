#pragma once

#include <cstdint>

// What the colour coder's files share: the block's unique colours in the weighted
// space, the cluster fit that finds the endpoints, the quantisation to 5:6:5 and the
// cluster merge of near-flat blocks.

// The unique colours of a block's fit, each channel multiplied by its weight.
struct DxtColourSet {
    int count;
    double x[16][3];     // weighted colour minus the mean
    double share[16];    // the colour's pixels over the pixels in the fit
    int unique[16];      // per block pixel: its unique colour, or -1 when not in the fit
    double mean[3];
    double lo[3];        // the colour cube: each channel from -mean to weight - mean
    double hi[3];
    double weight[3];
};

// Two endpoints in the weighted, centred space, the residual of the fit, and how many
// palette points it really uses (2 when only the endpoint runs hold colours).
struct DxtLineFit {
    double e0[3];
    double e1[3];
    double error;
    int pointsUsed;
};

// Orders already fitted in this block, so the second cluster-fit run reuses the first's.
struct DxtOrderCache {
    int count;
    uint64_t order[32];
    DxtLineFit fit[32];
};

// One cluster-fit run from the axis: at most rounds rounds of ordering the colours along
// the axis and fitting every split of that order into points runs; ends early when an
// order (or its reverse) comes back. inCube holds the endpoints inside the colour cube.
// Returns the best fit of the run; axis is left on its last direction.
DxtLineFit DxtClusterFitRun(const DxtColourSet &set, double axis[3], int points, int rounds, bool inCube,
                            DxtOrderCache *cache);

// The best 5:6:5 coding found so far for a block's unique colours.
struct DxtQuantised {
    uint16_t c0;
    uint16_t c1;
    int mode;           // 3 or 4 colours
    uint8_t index[16];  // per unique colour
    double error;
};

// Tries the 64 quantised level combinations of the endpoint pair (weighted, mean added)
// in the mode, keeping the first one that beats best.error.
void DxtQuantiseEndpoints(const DxtColourSet &set, const double e0[3], const double e1[3], int mode,
                          DxtQuantised &best);

struct DxtColourBlock;

// The endpoint pair (in the block's mode, before ordering) that decodes one colour (red,
// green, blue bytes) closest, per channel, through one interpolated palette point; returns
// the index every pixel of the fit takes. modeLimit 3 allows only 3-colour mode, alphaPart
// only 4-colour mode.
int DxtFitSingleColour(const int rgb[3], int modeLimit, bool alphaPart, const double weights[3],
                       DxtColourBlock &out);

// Groups n (1 to 16) byte colours (red, green, blue) into two clusters by repeated cheapest
// merges; a single remaining cluster fills both. False after a broken invariant, whose
// text has gone to the debug output.
bool DxtMergeClusters(const int (*colours)[3], int n, int out[2][3]);
