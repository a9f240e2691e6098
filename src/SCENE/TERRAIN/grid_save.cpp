#include "SCENE/TERRAIN/grid_block.h"

#include "SCENE/TERRAIN/terrain_file.h"

#include "COMMON/reporters.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"
#include "texcompress/dxt.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The skin DDS header: the published layout, with flags, pixel-format flags and caps
// left 0 as the game has always written them; readers go by the FourCC.
struct t_skin_dds_header {
    uint32_t size;
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t pitchOrLinearSize;
    uint32_t depth;
    uint32_t mipMapCount;
    uint32_t reserved1[11];
    uint32_t pixelFormatSize;
    uint32_t pixelFormatFlags;
    char fourCC[4];
    uint32_t bitCountAndMasks[5];
    uint32_t caps[4];
    uint32_t reserved2;
};
static_assert(sizeof(t_skin_dds_header) == 124, "DDS header");

// Where WriteSkinDds sends the compressor's output: set around each compression only.
FILE *s_skinOutput = nullptr;
t_skin_dds_header s_skinHeader;
bool s_skinWritten = false;  // the whole stream reached the file

// The compressor's output callback: one level, written as a DDS file.
void WriteSkinDds(const uint8_t *data, int, int32_t size)
{
    if (!s_skinOutput)
        return;
    s_skinWritten = fwrite("DDS ", 4, 1, s_skinOutput) == 1 &&
                    fwrite(&s_skinHeader, sizeof s_skinHeader, 1, s_skinOutput) == 1 && size > 0 &&
                    fwrite(data, static_cast<size_t>(size), 1, s_skinOutput) == 1;
}

// Everything written reached the disk, so that the renames that follow put complete
// files in place.
bool Flushed(FILE *file)
{
    return fflush(file) == 0 && !ferror(file) && fsync(fileno(file)) == 0;
}

// Compresses skin index into file as one DXT5 level; false when the skin is missing, is
// not 32-bit, or the compressor or a write fails.
bool WriteSkin(CGridBlock &block, int index, FILE *file)
{
    int bpp = 0, pitch = 0, width = 0, height = 0;
    uint8_t *pixels = block.LockSkin(index, &bpp, &pitch, &width, &height);
    if (!pixels)
        return false;
    bool ok = bpp == 4 && width > 0 && height > 0 && pitch >= width * 4;
    if (ok) {
        // The compressor takes packed rows.
        const size_t row = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> packed;
        const uint8_t *rows = pixels;
        if (static_cast<size_t>(pitch) != row) {
            packed.resize(row * static_cast<size_t>(height));
            for (int y = 0; y < height; ++y)
                std::memcpy(&packed[y * row], pixels + static_cast<size_t>(y) * pitch, row);
            rows = packed.data();
        }
        s_skinHeader = {};
        s_skinHeader.size = sizeof(t_skin_dds_header);
        s_skinHeader.height = static_cast<uint32_t>(height);
        s_skinHeader.width = static_cast<uint32_t>(width);
        s_skinHeader.mipMapCount = 1;
        s_skinHeader.pixelFormatSize = 32;
        std::memcpy(s_skinHeader.fourCC, "DXT5", 4);
        s_skinOutput = file;
        s_skinWritten = false;
        const int result = DxtCompress(rows, width, height, kDxtFormatDxt5, false, false, 4, WriteSkinDds);
        s_skinOutput = nullptr;
        ok = result == kDxtOk && s_skinWritten;
    }
    block.UnlockSkin(index, 0, 0, 0, 0);
    return ok;
}

}  // namespace

int CGridBlock::Save(const char *terrainPath, const char *skin0Path, const char *skin1Path)
{
    if (!m_vertices)
        return 0;
    std::unique_ptr<platform::CAtomicFile> files[3];
    const char *paths[3] = {terrainPath, skin0Path, skin1Path};
    for (int i = 0; i < 3; ++i) {
        std::string hostPath;
        if (!paths[i] || !platform::ResolveNewPath(paths[i], hostPath))
            return 0;
        files[i] = std::make_unique<platform::CAtomicFile>(hostPath);
        if (!files[i]->File())
            return 0;
    }

    const t_terrain_file_header header = {m_n, m_n, m_frame.spacingU, kHeightsFormMarker,
                                          {m_frame.origin[0], m_frame.origin[1], m_frame.origin[2]}};
    std::vector<float> heights(static_cast<size_t>(m_n) * m_n);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = m_vertices[i].y;
    FILE *terrain = files[0]->File();
    if (fwrite(&header, sizeof header, 1, terrain) != 1 ||
        fwrite(heights.data(), sizeof(float), heights.size(), terrain) != heights.size())
        return 0;
    if (!WriteSkin(*this, 0, files[1]->File()) || !WriteSkin(*this, 1, files[2]->File()))
        return 0;
    for (auto &file : files)
        if (!Flushed(file->File()))
            return 0;
    for (auto &file : files)
        if (!file->Commit())
            return 0;
    return 1;
}
