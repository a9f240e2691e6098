/*
 * Builds terrain height files in memory and writes them, with skin images, into the test's own
 * folder so that tests can load them through the block. GridBlockTest makes that folder the
 * current directory, so the bare names used here are what Load finds. Skins must be written before
 * LoadBytes is used with its default names. TerrainFile puts the raw header bytes before the
 * floats, and Header fills that header with a fixed origin.
 */
#pragma once

#include "grid_fixture.h"

#include "SCENE/TERRAIN/terrain_file.h"
#include "support/image_fixtures.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Terrain files and skins in the test's folder.
class GridFileTest : public GridBlockTest {
protected:
    // Two skins of the size, and the detail texture, as TGA files.
    void WriteSkins(int size = 64)
    {
        auto gradient = [size](int x, int y) {
            // Red grows with x and green with y from 0 to 255 across the skin, and blue is fixed.
            // For size 64, x = 63 gives 63 * 255 / 63 = 255. The size must be above 1, or the
            // division is by zero.
            return 0xFF000000u | (x * 255 / (size - 1)) << 16 | (y * 255 / (size - 1)) << 8 | 0x40;
        };
        m_folder.Write("s0.tga", fixtures::Tga32(size, size, fixtures::Pattern(size, size, gradient)));
        // Skin 1 is a single colour everywhere, so any texel of it reads the same.
        m_folder.Write("s1.tga", fixtures::Tga32(size, size, fixtures::Pattern(size, size, [](int, int) {
                                                       return 0x80336699u;
                                                   })));
    }

    // Every call overwrites t.trn, so a test can load several files in turn. The result is
    // whatever Load returns: 1 when it loads, 0 when it fails.
    int LoadBytes(const std::string &bytes, const char *skin0 = "s0.tga", const char *skin1 = "s1.tga")
    {
        m_folder.Write("t.trn", bytes);
        return m_block->Load("t.trn", skin0, skin1);
    }

    std::string Read(const std::string &name)
    {
        std::ifstream in(m_folder.PathOf(name), std::ios::binary);
        // Reads the whole file as bytes. A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A height file of the header and the floats that follow it.
    static std::string TerrainFile(t_terrain_file_header header, const std::vector<float> &data)
    {
        // Copies the header struct's bytes exactly as they lie in memory, so the file's layout
        // follows the struct, 28 bytes in these tests.
        std::string bytes(reinterpret_cast<const char *>(&header), sizeof header);
        bytes.append(reinterpret_cast<const char *>(data.data()), data.size() * sizeof(float));
        return bytes;
    }
    static t_terrain_file_header Header(int n, float spacing = 2.0f, float marker = -1.0f)
    {
        // Rows always equal the side. With the origin (-10, 3, 20), vertex column c lies at x = c
        // * spacing - 10 and row r lies at z = r * spacing + 20.
        return {n, n, spacing, marker, {-10.0f, 3.0f, 20.0f}};
    }
};
