/*
 * Reads a terrain file into the block. The header is checked first. The whole data block is then
 * size-checked, read into memory and checked to be finite before any vertex is built. Only after
 * that are the vertices, the skin scale, the three textures and the regular grid set up. The file
 * holds either one height per vertex, placed from the header's origin and spacing, or full vertex
 * records taken as stored. Every failure logs its reason and leaves the block empty.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "SCENE/TERRAIN/grid_block_local.h"
#include "SCENE/TERRAIN/terrain_file.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"
#include "platform/win/files.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The sides a terrain file may state: 2^k + 1, from the regular grid's smallest up to a
// size that keeps a crafted file from asking for gigabytes.
constexpr int kSmallestSide = 65;
// At the largest side the vertex array is 4097 * 4097 * 20 bytes, about 336 MB.
constexpr int kLargestSide = 4097;

struct FileCloser {
    void operator()(FILE *file) const { fclose(file); }
};

bool AllFinite(const float *values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Why the header cannot describe a terrain, or null when it can.
const char *CheckHeader(const t_terrain_file_header &header)
{
    const int n = header.side;
    // (n - 1) & (n - 2) is 0 only when n - 1 is a power of two: 65 gives 64 & 63 = 0, while 66
    // gives 65 & 64 = 64.
    if (n < kSmallestSide || n > kLargestSide || ((n - 1) & (n - 2)) != 0)
        return "the side is not 2^k + 1 from 65 to 4097";
    if (header.rows != n)
        return "the row count differs from the side";
    // isfinite also rejects infinity, which would pass the > 0 test.
    if (!std::isfinite(header.spacing) || !(header.spacing > 0.0f))
        return "the spacing is not a positive number";
    if (!AllFinite(header.origin, 3))
        return "the origin is not finite";
    return nullptr;
}

}  // namespace

int CGridBlock::Load(const char *terrainPath, const char *skin0Path, const char *skin1Path)
{
    std::unique_ptr<FILE, FileCloser> file(platform::OpenInputFile(terrainPath, "rb", platform::FileKind::Terrain));
    // Release runs whether or not the file opened, so each return 0 below leaves the block empty.
    Release();
    if (!file)
        return 0;
    auto fail = [terrainPath](const char *reason) {
        ::DebugLog("Cannot load terrain \"%s\": %s", terrainPath, reason);
        return 0;
    };
    t_terrain_file_header header;
    if (fread(&header, sizeof header, 1, file.get()) != 1)
        return fail("the header is short");
    if (const char *reason = CheckHeader(header))
        return fail(reason);

    const size_t count = static_cast<size_t>(header.side) * static_cast<size_t>(header.side);
    // A NaN marker reads as records, as it always has.
    const bool heightsForm = header.formMarker < 0.0f;
    // Heights take one float per vertex, so a side of 65 needs 4225 * 4 = 16900 data bytes after
    // the header.
    const size_t dataBytes = count * (heightsForm ? sizeof(float) : sizeof(t_terrain_file_record));
    if (fseek(file.get(), 0, SEEK_END) != 0)
        return fail("the file cannot be measured");
    const long fileBytes = ftell(file.get());
    // The file length is checked before the data buffer is sized, so a header cannot claim more
    // data than the file holds.
    if (fileBytes < 0 || static_cast<size_t>(fileBytes) < sizeof header + dataBytes)
        return fail("the file is short");
    if (fseek(file.get(), static_cast<long>(sizeof header), SEEK_SET) != 0)
        return fail("the file cannot be read");
    std::vector<float> data(dataBytes / sizeof(float));
    if (fread(data.data(), 1, dataBytes, file.get()) != dataBytes)
        return fail("the file is short");
    // The file is closed here; everything below works from memory.
    file.reset();

    const int n = header.side;
    const float spacing = header.spacing;
    const float *origin = header.origin;
    // Records are walked as 5 floats each, and only the first three (x, y, z) are checked and
    // used.
    const size_t stride = heightsForm ? 1 : 5;
    for (size_t i = 0; i < count; ++i)
        if (!AllFinite(&data[i * stride], heightsForm ? 1 : 3))
            return fail(heightsForm ? "a height is not finite" : "a vertex is not finite");

    ASSERT(AllocateVertices(n));
    DebugLog("%d bytes allocated for terrain vertices (%d vsize)", n * n * static_cast<int>(sizeof(t_grid_vertex)),
             static_cast<int>(sizeof(t_grid_vertex)));
    // The frame is axis-aligned, u along x and v along z; records-form files also get the header's
    // origin and spacing here, though their vertices keep their stored positions.
    m_frame = {{origin[0], origin[1], origin[2]}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, spacing, spacing};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            t_grid_vertex &vertex = m_vertices[i * n + j];
            const float *item = &data[(static_cast<size_t>(i) * n + j) * stride];
            // Heights form with spacing 2 and origin x 10: column j lies at x = 10 + 2j, and
            // origin y is not added to the height.
            if (heightsForm)
                vertex = {j * spacing + origin[0], item[0], i * spacing + origin[2], {0.0f, 0.0f}};
            else
                vertex = {item[0], item[1], item[2], {0.0f, 0.0f}};
        }
    // The skin spans the grid once: a side of 65 with spacing 2 gives 1/128, so one skin width
    // covers 128 world units.
    m_skinScale[0] = m_skinScale[1] = 1.0f / (static_cast<float>(n - 1) * spacing);
    LogMemory();

    m_detail = m_device->GetBitmap(kDetailTexture, 0);
    m_skin0 = m_device->GetBitmap(skin0Path, kLoadedSkinFlags);
    m_skin1 = m_device->GetBitmap(skin1Path, kLoadedSkinFlags);
    // A scene without its skins could neither be drawn as made nor saved again.
    for (auto [skin, path] : {std::pair{m_skin0, skin0Path}, {m_skin1, skin1Path}})
        if (!skin) {
            ::DebugLog("Cannot load terrain skin \"%s\"", path ? path : "");
            Release();
            return 0;
        }

    // The grid is built only once the vertices and both skins are in place.
    BuildRegularGrid();
    DebugLog("%d kB used for rgrid", m_rgrid->MemSize() / 1024);
    return 1;
}
