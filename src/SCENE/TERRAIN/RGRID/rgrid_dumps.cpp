#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <string>
#include <vector>

namespace {

constexpr int kTgaHeader = 18;
constexpr int kTgaTrueColour = 2;
constexpr int kTgaBitsPerPixel = 32;

// The grey level of a value: (value - min) * 255 / max, as the dumps have always scaled
// it (by the maximum, not the range). NaN (0 / 0 when the maximum is 0) is black and
// everything else is clamped before the conversion.
uint8_t GreyLevel(float value, float min, float max)
{
    const float level = (value - min) * 255 / max;
    if (!(level > 0))
        return 0;
    return level >= 255 ? 255 : static_cast<uint8_t>(level);
}

void PutWord(uint8_t *at, int value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// An uncompressed true-colour image of n x n 32-bit pixels, bottom row first, all 0.
std::vector<uint8_t> TgaImage(int n)
{
    std::vector<uint8_t> image(kTgaHeader + static_cast<size_t>(n) * n * 4, 0);
    image[2] = kTgaTrueColour;
    PutWord(&image[12], n);
    PutWord(&image[14], n);
    image[16] = kTgaBitsPerPixel;
    return image;
}

// One grey pixel (blue, green, red, alpha 0) per sample, scaled over the samples' range.
template <typename Sample>
std::vector<uint8_t> GreyImage(int n, Sample sample)
{
    float min = 1.0e9f, max = -1.0e9f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float value = sample(x, y);
            min = value < min ? value : min;
            max = value > max ? value : max;
        }
    std::vector<uint8_t> image = TgaImage(n);
    uint8_t *pixel = &image[kTgaHeader];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x, pixel += 4)
            pixel[0] = pixel[1] = pixel[2] = GreyLevel(sample(x, y), min, max);
    return image;
}

// 1 when the whole image reached the file.
int Save(const char *path, const std::vector<uint8_t> &image)
{
    std::string hostPath;
    if (!path || !platform::ResolveNewPath(path, hostPath))
        return 0;
    return platform::WriteFileAtomically(hostPath, image.data(), image.size()) ? 1 : 0;
}

}  // namespace

int CRegularGrid::SaveHeightsTga(const char *path)
{
    return Save(path, GreyImage(m_n, [this](int x, int y) { return m_heights(x, y); }));
}

int CRegularGrid::SaveRoughnessTga(const char *path)
{
    return Save(path, GreyImage(m_n, [this](int x, int y) { return static_cast<float>(m_roughness(x, y)); }));
}

int CRegularGrid::SaveLodMaskTga(const char *path)
{
    std::vector<uint8_t> image = TgaImage(m_n);
    uint8_t *pixel = &image[kTgaHeader];
    for (int y = 0; y < m_n; ++y)
        for (int x = 0; x < m_n; ++x, pixel += 4)
            if (m_lod(x, y) == 0)
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
    return Save(path, image);
}
