#pragma once

// Small readers of the formats mkdata writes, for checks made before the game's own
// loaders exist.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline uint32_t Little(const std::string &bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// An uncompressed true-colour TGA as the texture loader accepts it; error says why not.
struct t_tga {
    int width = 0, height = 0, bits = 0;
    std::string pixels;  // as stored: rows from the bottom, blue, green, red (, alpha)
    std::string error;

    // Channel k (0 blue, 1 green, 2 red, 3 alpha) of the texel x, y counted from the top.
    int Texel(int x, int y, int k) const
    {
        int bytes = bits / 8;
        if (k == 3 && bytes == 3)
            return 255;
        return static_cast<uint8_t>(pixels[(static_cast<size_t>(height - 1 - y) * width + x) * bytes + k]);
    }
};

inline t_tga ReadTga(const std::string &path)
{
    t_tga tga;
    std::string bytes = FileBytes(path);
    // The loader reads a 128-byte header block before anything else.
    if (bytes.size() < 128)
        return tga.error = "shorter than 128 bytes", tga;
    if (bytes[1] != 0 || bytes[2] != 2 || Little(bytes, 8, 2) != 0 || Little(bytes, 10, 2) != 0)
        return tga.error = "not type 2 with zero origins", tga;
    tga.width = static_cast<int>(Little(bytes, 12, 2));
    tga.height = static_cast<int>(Little(bytes, 14, 2));
    tga.bits = static_cast<uint8_t>(bytes[16]);
    size_t size = static_cast<size_t>(tga.width) * tga.height * (tga.bits / 8);
    if ((tga.bits != 24 && tga.bits != 32) || bytes.size() != 18 + size)
        return tga.error = "size does not match the header", tga;
    tga.pixels = bytes.substr(18);
    return tga;
}

// A DDS header: size, four-character code and the file size a single DXT5 level needs.
struct t_dds {
    int width = 0, height = 0;
    std::string fourCC;
    size_t fileSize = 0;
};

inline t_dds ReadDds(const std::string &path)
{
    t_dds dds;
    std::string bytes = FileBytes(path);
    if (bytes.size() < 128 || bytes.compare(0, 4, "DDS ") != 0)
        return dds;
    dds.height = static_cast<int>(Little(bytes, 12, 4));
    dds.width = static_cast<int>(Little(bytes, 16, 4));
    dds.fourCC = bytes.substr(84, 4);
    dds.fileSize = bytes.size();
    return dds;
}
