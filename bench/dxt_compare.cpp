// Compares the DXT compressor with libsquish (range fit and cluster fit) and, when its
// header is installed, stb_dxt: every encoder's blocks decoded by libsquish's decoder,
// speed in megapixels per second (ours on one thread and on every core, the others on
// one). Prints one table and, per image, the quality and speed verdicts.

#include "dxt_images.h"
#include "texcompress/dxt.h"

#include <squish.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef JUNCTIVA_HAVE_STB_DXT
// After <cstring>: the header's implementation calls memcpy without including it.
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
#endif

namespace {

// The colour weights our fit minimises with (red, green, blue).
const double kWeights[3] = {0.309, 0.609, 0.082};
constexpr int kRuns = 5;
const char *const kReference = "squish cluster";
const char *const kStbHigh = "stb high";
const char *const kOurs = "ours";
const char *const kOursOneThread = "ours 1 thread";
constexpr double kThreadGain = 4.0;  // all cores over one, wanted on 8 cores

struct t_format {
    const char *name;
    int format;  // ours
    int squishFlags;
    int stbAlpha;  // -1: stb_dxt has no such format
};

const t_format kFormats[] = {
    {"DXT1", kDxtFormatDxt1, squish::kDxt1, 0},
    {"DXT3", kDxtFormatDxt3, squish::kDxt3, -1},
    {"DXT5", kDxtFormatDxt5, squish::kDxt5, 1},
};

// One image in the byte orders the encoders take, made before any timing.
struct t_input {
    int width;
    int height;
    std::vector<uint8_t> bgra;  // DXT1: alpha forced to 255
    std::vector<uint8_t> rgba;
};

struct t_encoder {
    std::string name;
    std::function<bool(const t_format &)> handles;
    std::function<void(const t_input &, const t_format &, uint8_t *out)> encode;
};

uint8_t *g_levelOut = nullptr;

void CopyLevel(const uint8_t *data, int, int32_t size)
{
    std::memcpy(g_levelOut, data, size_t(size));
}

// Runs the block encoder on every 4 x 4 block of the RGBA image, in row order, on this
// thread (libsquish's own image loop may spread over several).
void ForEachBlock(const t_input &in, size_t blockBytes, uint8_t *out,
                  const std::function<void(const uint8_t *rgba, uint8_t *block)> &encodeBlock)
{
    uint8_t rgba[64];
    for (int by = 0; by < in.height; by += 4) {
        for (int bx = 0; bx < in.width; bx += 4, out += blockBytes) {
            for (int row = 0; row < 4; ++row)
                std::memcpy(rgba + row * 16, &in.rgba[(size_t(by + row) * in.width + bx) * 4], 16);
            encodeBlock(rgba, out);
        }
    }
}

std::vector<t_encoder> Encoders()
{
    // libsquish scales each channel's squared error by its metric: the squared weights
    // give it the error our fit minimises. Its kSourceBGRA flag is dropped by the
    // library's flag check, so it gets the RGBA copy.
    static float metric[3] = {float(kWeights[0] * kWeights[0]), float(kWeights[1] * kWeights[1]),
                              float(kWeights[2] * kWeights[2])};
    auto any = [](const t_format &) { return true; };
    auto squishEncoder = [](int fit) {
        return [fit](const t_input &in, const t_format &f, uint8_t *out) {
            ForEachBlock(in, f.format == kDxtFormatDxt1 ? 8 : 16, out, [&](const uint8_t *rgba, uint8_t *block) {
                squish::Compress(rgba, block, f.squishFlags | fit, metric);
            });
        };
    };
    auto oursEncoder = [](int workers) {
        return [workers](const t_input &in, const t_format &f, uint8_t *out) {
            g_levelOut = out;
            int previous = DxtSetWorkers(workers);
            DxtCompress(in.bgra.data(), in.width, in.height, f.format, false, false, 4, CopyLevel);
            DxtSetWorkers(previous);
        };
    };
    std::vector<t_encoder> encoders = {
        {kOurs, any, oursEncoder(0)},
        {kOursOneThread, any, oursEncoder(1)},
        {"squish range", any, squishEncoder(squish::kColourRangeFit)},
        {kReference, any, squishEncoder(squish::kColourClusterFit)},
    };
#ifdef JUNCTIVA_HAVE_STB_DXT
    for (int mode : {STB_DXT_NORMAL, STB_DXT_HIGHQUAL}) {
        encoders.push_back({mode == STB_DXT_NORMAL ? "stb normal" : "stb high",
                            [](const t_format &f) { return f.stbAlpha >= 0; },
                            [mode](const t_input &in, const t_format &f, uint8_t *out) {
                                ForEachBlock(in, f.stbAlpha ? 16 : 8, out, [&](const uint8_t *rgba, uint8_t *block) {
                                    stb_compress_dxt_block(block, rgba, f.stbAlpha, mode);
                                });
                            }});
    }
#endif
    return encoders;
}

struct t_row {
    std::string image;
    const t_format *format;
    std::string encoder;
    double rmse[4];  // red, green, blue, alpha
    double psnr;     // of red, green and blue together
    double weighted;
    double seconds;
    double megapixels;
};

t_input Prepare(const t_bench_image &image, const t_format &format)
{
    t_input in{image.width, image.height, image.bgra, {}};
    for (size_t i = 0; i < in.bgra.size(); i += 4) {
        if (format.format == kDxtFormatDxt1)
            in.bgra[i + 3] = 255;
        in.rgba.insert(in.rgba.end(), {in.bgra[i + 2], in.bgra[i + 1], in.bgra[i], in.bgra[i + 3]});
    }
    return in;
}

double MedianSeconds(const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Every encoder's blocks through one decoder that none of them is: libsquish's.
std::vector<uint8_t> ReferenceDecode(const t_input &in, const t_format &format, const std::vector<uint8_t> &blocks)
{
    std::vector<uint8_t> rgba(in.rgba.size());
    size_t blockBytes = format.format == kDxtFormatDxt1 ? 8 : 16;
    const uint8_t *block = blocks.data();
    uint8_t pixels[64];
    for (int by = 0; by < in.height; by += 4) {
        for (int bx = 0; bx < in.width; bx += 4, block += blockBytes) {
            squish::Decompress(pixels, block, format.squishFlags);
            for (int row = 0; row < 4; ++row)
                std::memcpy(&rgba[(size_t(by + row) * in.width + bx) * 4], pixels + row * 16, 16);
        }
    }
    return rgba;
}

void Measure(const t_input &in, const t_format &format, const std::vector<uint8_t> &blocks, t_row &row)
{
    std::vector<uint8_t> decoded = ReferenceDecode(in, format, blocks);
    double squared[4] = {0, 0, 0, 0};
    double weighted = 0;
    for (size_t p = 0; p < in.rgba.size(); p += 4) {
        for (int c = 0; c < 4; ++c) {
            double d = double(decoded[p + c]) - in.rgba[p + c];
            squared[c] += d * d;
            if (c < 3)
                weighted += kWeights[c] * kWeights[c] * d * d;
        }
    }
    double pixels = double(in.width) * in.height;
    for (int c = 0; c < 4; ++c)
        row.rmse[c] = std::sqrt(squared[c] / pixels);
    double colourRmse = std::sqrt((squared[0] + squared[1] + squared[2]) / (3 * pixels));
    row.psnr = colourRmse > 0 ? 20 * std::log10(255 / colourRmse) : 99.99;
    double weightSum = kWeights[0] * kWeights[0] + kWeights[1] * kWeights[1] + kWeights[2] * kWeights[2];
    row.weighted = std::sqrt(weighted / pixels / weightSum);
}

const t_row *Find(const std::vector<t_row> &rows, const t_row &row, const char *encoder)
{
    for (const t_row &r : rows) {
        if (r.image == row.image && r.format == row.format && r.encoder == encoder)
            return &r;
    }
    return nullptr;
}

const t_row *Reference(const std::vector<t_row> &rows, const t_row &row)
{
    return Find(rows, row, kReference);
}

double Ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : (ours > 0 ? INFINITY : 1.0);
}

void PrintTable(const std::vector<t_row> &rows)
{
    std::printf("\n%-20s %-4s %-14s %6s %6s %6s %6s %6s %7s %6s %7s %6s\n", "image", "fmt", "encoder", "R", "G", "B",
                "A", "PSNR", "wRMSE", "xref", "MP/s", "xref");
    for (const t_row &row : rows) {
        const t_row *ref = Reference(rows, row);
        std::printf("%-20s %-4s %-14s %6.2f %6.2f %6.2f %6.2f %6.2f %7.3f %6.3f %7.2f %6.2f\n", row.image.c_str(),
                    row.format->name, row.encoder.c_str(), row.rmse[0], row.rmse[1], row.rmse[2], row.rmse[3],
                    row.psnr, row.weighted, Ratio(row.weighted, ref->weighted), row.megapixels,
                    Ratio(row.megapixels, ref->megapixels));
    }
    std::printf("(R G B A: RMSE per channel; wRMSE: weighted colour RMSE; xref: ratio to %s)\n", kReference);
}

// Per image and format: our weighted colour RMSE at or below libsquish's cluster fit
// (and beside stb_dxt's high quality, when built with it); our speed on every core
// against ours on one and against the cluster fit on one.
void PrintVerdicts(const std::vector<t_row> &rows, unsigned cores)
{
    bool qualityMet = true, speedMet = true;
    std::printf("\n%-20s %-4s %8s %8s %8s %9s %9s  %s\n", "image", "fmt", "xsquish", "xstb", "alpha x", "x1thread",
                "xsquish", "verdict");
    for (const t_row &row : rows) {
        if (row.encoder != kOurs)
            continue;
        const t_row *ref = Reference(rows, row);
        const t_row *stb = Find(rows, row, kStbHigh);
        const t_row *one = Find(rows, row, kOursOneThread);
        double quality = Ratio(row.weighted, ref->weighted);
        double alpha = row.format->format == kDxtFormatDxt5 ? Ratio(row.rmse[3], ref->rmse[3]) : 0;
        double gain = one->seconds / row.seconds;
        double overSquish = ref->seconds / row.seconds;
        bool good = quality <= 1.0;
        bool fast = gain >= kThreadGain * std::min(cores, 8u) / 8 && overSquish > 1.0;
        qualityMet = qualityMet && good;
        speedMet = speedMet && fast;
        std::printf("%-20s %-4s %8.3f %8.3f %8.3f %9.2f %9.2f  quality %s, speed %s\n", row.image.c_str(),
                    row.format->name, quality, stb ? Ratio(row.weighted, stb->weighted) : NAN, alpha, gain, overSquish,
                    good ? "MET" : "MISS", fast ? "MET" : "MISS");
    }
    std::printf("(xsquish, xstb: our weighted colour RMSE over %s and %s; alpha x: DXT5 alpha RMSE over %s;\n"
                " x1thread: our speed on %u cores over ours on one; xsquish: over %s on one thread)\n",
                kReference, kStbHigh, kReference, cores, kReference);
    std::printf("quality %s: weighted RMSE at or below %s on every image and format\n", qualityMet ? "MET" : "MISS",
                kReference);
    std::printf("speed %s: every core at least %.1f x one thread (scaled to %u of 8 cores) and above %s\n",
                speedMet ? "MET" : "MISS", kThreadGain * std::min(cores, 8u) / 8, cores, kReference);
}

}  // namespace

int main()
{
    std::vector<t_bench_image> images = MakeBenchImages();
    for (const char *path : {"/usr/lib/python3/dist-packages/skimage/data/astronaut.png",
                             "/usr/share/icons/Adwaita/512x512/mimetypes/image-x-generic.png",
                             "/usr/share/icons/Adwaita/512x512/devices/input-gaming.png"}) {
        t_bench_image icon;
        icon.name = std::strrchr(path, '/') + 1;
        if (LoadBenchPng(path, icon))
            images.push_back(icon);
    }
#ifndef JUNCTIVA_HAVE_STB_DXT
    std::printf("stb_dxt.h not found at build time: no stb_dxt rows\n");
#endif

    std::vector<t_encoder> encoders = Encoders();
    std::vector<t_row> rows;
    for (const t_bench_image &image : images) {
        for (const t_format &format : kFormats) {
            t_input in = Prepare(image, format);
            size_t bytes = size_t(in.width / 4) * (in.height / 4) * (format.format == kDxtFormatDxt1 ? 8 : 16);
            for (const t_encoder &encoder : encoders) {
                if (!encoder.handles(format))
                    continue;
                std::vector<uint8_t> blocks(bytes);
                t_row row{image.name, &format, encoder.name, {}, 0, 0, 0, 0};
                row.seconds = MedianSeconds([&] { encoder.encode(in, format, blocks.data()); });
                row.megapixels = double(in.width) * in.height / 1e6 / row.seconds;
                Measure(in, format, blocks, row);
                rows.push_back(row);
                std::fflush(stdout);
            }
        }
    }
    PrintTable(rows);
    PrintVerdicts(rows, std::thread::hardware_concurrency());
    return 0;
}
