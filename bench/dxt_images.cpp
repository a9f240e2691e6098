/*
 * Makes the synthetic test images for the DXT comparison and reads PNG images of the same size,
 * each as a 512 x 512 buffer of blue, green, red, alpha bytes. Every generator starts from
 * NewImage's zeroed buffer and writes pixels through Put, which rounds and clamps double channel
 * values into bytes in BGRA order. TerrainSkin builds on CValueNoise, a fixed-seed random lattice
 * that is smoothed and summed over octaves, so its image is identical on every run. LoadBenchPng
 * refuses files that fail to open or are not 512 x 512, and has libpng convert the rest to BGRA.
 */
#include "dxt_images.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

uint8_t Clamp(double value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

t_bench_image NewImage(const char *name)
{
    return {name, kBenchSide, kBenchSide, std::vector<uint8_t>(size_t(kBenchSide) * kBenchSide * 4)};
}

// Has no bounds check, so callers must keep x and y inside the image. The byte offset is (y *
// width + x) * 4.
void Put(t_bench_image &image, int x, int y, double r, double g, double b, double a)
{
    uint8_t *p = &image.bgra[(size_t(y) * image.width + x) * 4];
    p[0] = Clamp(b);
    p[1] = Clamp(g);
    p[2] = Clamp(r);
    p[3] = Clamp(a);
}

t_bench_image Gradient()
{
    t_bench_image image = NewImage("gradient");
    for (int y = 0; y < kBenchSide; ++y) {
        for (int x = 0; x < kBenchSide; ++x)
            Put(image, x, y, x / 2.0, y / 2.0, (x + y) / 4.0 + 32 * std::sin(x * 0.01), 255);
    }
    return image;
}

// Value noise: a random lattice per octave, smoothly interpolated, octaves summed.
class CValueNoise {
public:
    // A fixed seed gives the same lattice of values in [0, 1) each time.
    explicit CValueNoise(unsigned seed)
    {
        std::mt19937 random(seed);
        for (float &v : m_lattice)
            v = std::uniform_real_distribution<float>(0, 1)(random);
    }

    double At(double x, double y) const
    {
        // Octave amplitudes are 0.5, 0.25, …, 0.03125, totalling 0.96875, so dividing by the total
        // keeps the result in [0, 1). Octave 0 spans one lattice cell per 64 pixels and octave 4
        // one per 4 pixels.
        double sum = 0, amplitude = 0.5, total = 0;
        for (int octave = 0; octave < 5; ++octave) {
            double scale = 8.0 * (1 << octave) / kBenchSide;
            sum += amplitude * Smooth(x * scale, y * scale);
            total += amplitude;
            amplitude *= 0.5;
        }
        return sum / total;
    }

private:
    static constexpr int kSize = 256;

    // kSize is a power of two, so the mask wraps any coordinate, negative ones included, onto the
    // 256 x 256 lattice, and the noise repeats every 256 cells.
    double Lattice(int x, int y) const { return m_lattice[(y & (kSize - 1)) * kSize + (x & (kSize - 1))]; }

    double Smooth(double x, double y) const
    {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        // The smoothstep 3t² - 2t³ has zero slope at cell edges, which hides the lattice seams;
        // for example fx = 0.25 becomes 0.15625.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double top = Lattice(x0, y0) + fx * (Lattice(x0 + 1, y0) - Lattice(x0, y0));
        double bottom = Lattice(x0, y0 + 1) + fx * (Lattice(x0 + 1, y0 + 1) - Lattice(x0, y0 + 1));
        return top + fy * (bottom - top);
    }

    float m_lattice[kSize * kSize];
};

t_bench_image TerrainSkin()
{
    t_bench_image image = NewImage("terrain skin");
    CValueNoise height(1), detail(2);
    const double brown[3] = {122, 92, 54}, green[3] = {62, 128, 44}, dark[3] = {38, 70, 30};
    for (int y = 0; y < kBenchSide; ++y) {
        for (int x = 0; x < kBenchSide; ++x) {
            // Noise below 0.3 stays brown and noise above 0.7 is fully green; 0.5 gives h = 0.5,
            // halfway between.
            double h = std::clamp((height.At(x, y) - 0.3) * 2.5, 0.0, 1.0);
            // Sampling at four times the coordinates gives finer detail, which blends up to 40 %
            // of the colour toward dark.
            double d = detail.At(x * 4.0, y * 4.0);
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = (brown[c] + h * (green[c] - brown[c])) * (1 - 0.4 * d) + dark[c] * 0.4 * d;
            Put(image, x, y, rgb[0], rgb[1], rgb[2], 255);
        }
    }
    return image;
}

t_bench_image FlatAreas()
{
    t_bench_image image = NewImage("flat areas");
    struct {
        int x0, y0, x1, y1;
        double r, g, b;
    } const rectangles[] = {
        {0, 0, 512, 512, 230, 230, 220},  {30, 40, 250, 200, 200, 30, 30}, {180, 150, 470, 300, 30, 60, 200},
        {60, 260, 140, 500, 250, 210, 0}, {301, 333, 499, 507, 0, 0, 0},   {97, 13, 113, 477, 20, 160, 60},
    };
    // Rectangles are painted in order, so later ones overwrite earlier ones, and the first one
    // fills the whole image as background.
    for (const auto &r : rectangles) {
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x)
                Put(image, x, y, r.r, r.g, r.b, 255);
        }
    }
    // A checkerboard of 3-pixel cells, off the 4-pixel block grid.
    for (int y = 320; y < 500; ++y) {
        for (int x = 160; x < 290; ++x) {
            // The cells are 3 pixels wide: at x = 160, y = 320 the sum 53 + 106 = 159 is odd, so
            // that pixel is off.
            bool on = ((x / 3) + (y / 3)) % 2 == 0;
            Put(image, x, y, on ? 255 : 40, on ? 255 : 40, on ? 255 : 90, 255);
        }
    }
    return image;
}

t_bench_image AlphaGradient()
{
    t_bench_image image = NewImage("alpha ramp and mask");
    for (int y = 0; y < kBenchSide; ++y) {
        for (int x = 0; x < kBenchSide; ++x) {
            double alpha;
            // The top half fades alpha with distance from (256, 256), reaching 0 near the corners
            // after clamping. The bottom half is a hard 0/255 mask of radius-40 discs, one per
            // 128-pixel tile.
            if (y < kBenchSide / 2) {
                double dx = x - 256.0, dy = y - 256.0;
                alpha = 255 - std::sqrt(dx * dx + dy * dy) * 255 / 362.0;
            } else {
                double dx = (x % 128) - 64.0, dy = (y % 128) - 64.0;
                alpha = dx * dx + dy * dy < 40 * 40 ? 255 : 0;
            }
            Put(image, x, y, 255 - x / 2.0, y / 2.0, 128 + 127 * std::cos(x * 0.02 + y * 0.01), alpha);
        }
    }
    return image;
}

// Lines of dark 3 x 5 digits, drawn at twice their size off the block grid, over a
// diagonal two-colour gradient: interface text on a tinted panel.
t_bench_image TextOnGradient()
{
    static const uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                         0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    t_bench_image image = NewImage("text on gradient");
    for (int y = 0; y < kBenchSide; ++y) {
        for (int x = 0; x < kBenchSide; ++x) {
            double t = (x + y) / (2.0 * kBenchSide);
            Put(image, x, y, 40 + 180 * t, 90 + 120 * (1 - t), 200 - 60 * t, 255);
        }
    }
    constexpr int kScale = 2, kAdvance = 4 * kScale, kLine = 7 * kScale;
    // These bounds keep every glyph inside the image: a line's bottom row is 3 + line * 14 + 10
    // and must stay below 512.
    for (int line = 0; line * kLine + 3 + 5 * kScale < kBenchSide; ++line) {
        for (int column = 0; (column + 1) * kAdvance + 5 < kBenchSide; ++column) {
            if ((column * 7 + line * 3) % 11 == 0)
                continue;  // a gap between words
            uint16_t glyph = kDigits[(column * 3 + line * 5 + column * line) % 10];
            // Bits are read from bit 14 down; bit / 3 gives the row and bit % 3 the column of a
            // 3-wide, 5-tall glyph.
            for (int bit = 0; bit < 15; ++bit) {
                if (!((glyph >> (14 - bit)) & 1))
                    continue;
                // The origins 5 and 3 together with the scale of 2 put glyph pixels across the
                // 4-pixel block boundaries.
                int gx = 5 + column * kAdvance + (bit % 3) * kScale, gy = 3 + line * kLine + (bit / 3) * kScale;
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx)
                        Put(image, gx + dx, gy + dy, 20, 20, 35, 255);
                }
            }
        }
    }
    return image;
}

}  // namespace

std::vector<t_bench_image> MakeBenchImages()
{
    return {Gradient(), TerrainSkin(), FlatAreas(), AlphaGradient(), TextOnGradient()};
}

bool LoadBenchPng(const std::string &path, t_bench_image &image)
{
    // The simplified libpng API expects a zeroed structure with its version set before reading.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        std::printf("skipped %s: %s\n", path.c_str(), png.message);
        return false;
    }
    // On a size mismatch, png_image_free releases what begin_read allocated.
    if (png.width != unsigned(kBenchSide) || png.height != unsigned(kBenchSide)) {
        std::printf("skipped %s: %u x %u, not %d x %d\n", path.c_str(), png.width, png.height, kBenchSide, kBenchSide);
        png_image_free(&png);
        return false;
    }
    // Setting the format after begin_read makes libpng convert to BGRA, and PNG_IMAGE_SIZE then
    // gives 512 * 512 * 4 bytes.
    png.format = PNG_FORMAT_BGRA;
    image.width = kBenchSide;
    image.height = kBenchSide;
    image.bgra.assign(PNG_IMAGE_SIZE(png), 0);
    // A row stride of 0 means rows are packed one after another.
    if (!png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr)) {
        std::printf("skipped %s: %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}
