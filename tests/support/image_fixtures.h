#pragma once

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Image files built byte by byte, for the loaders' tests. Pixels are given as blue,
// green, red, alpha bytes, top row first.

namespace fixtures {

inline void Put16(std::string &out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string &out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

// A TGA header (no id, no colour map) followed by the data as given.
inline std::string Tga(int type, int bits, int width, int height, int descriptor, const std::string &data,
                       int xOrigin = 0, int yOrigin = 0)
{
    std::string out = Bytes({0, 0, type, 0, 0, 0, 0, 0});
    Put16(out, xOrigin);
    Put16(out, yOrigin);
    Put16(out, width);
    Put16(out, height);
    out += static_cast<char>(bits);
    out += static_cast<char>(descriptor);
    return out + data;
}

// An uncompressed 32-bit TGA with alpha, stored bottom-up, of the pixels.
inline std::string Tga32(int width, int height, const std::vector<uint8_t> &bgra)
{
    std::string data;
    for (int y = height - 1; y >= 0; --y)
        data.append(reinterpret_cast<const char *>(bgra.data()) + static_cast<size_t>(y) * width * 4,
                    static_cast<size_t>(width) * 4);
    return Tga(2, 32, width, height, 8, data);
}

// Pixel formats of the DDS writer.
struct t_dds_format {
    uint32_t flags;  // 0x4 four-character code, 0x40 RGB, 0x1 with alpha
    uint32_t fourCC;
    uint32_t bits;
    uint32_t red, green, blue, alpha;
};

inline t_dds_format DdsFourCC(const char *code)
{
    uint32_t value = 0;
    std::memcpy(&value, code, 4);
    return {0x4, value, 0, 0, 0, 0, 0};
}

// A DDS file: header, then the data as given (every level of face 0, then face 1 ...).
inline std::string Dds(int width, int height, int mipCount, const t_dds_format &format, const std::string &data,
                       uint32_t caps2 = 0)
{
    std::string out = "DDS ";
    Put32(out, 124);
    Put32(out, 0x1007 | (mipCount ? 0x20000 : 0));
    Put32(out, height);
    Put32(out, width);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, mipCount);
    out.append(44, '\0');
    Put32(out, 32);
    Put32(out, format.flags);
    Put32(out, format.fourCC);
    Put32(out, format.bits);
    Put32(out, format.red);
    Put32(out, format.green);
    Put32(out, format.blue);
    Put32(out, format.alpha);
    Put32(out, 0x1000);
    Put32(out, caps2);
    out.append(12, '\0');
    return out + data;
}

// A BMP of 24 or 32 bits; a negative height stores the rows top-down.
inline std::string Bmp(int width, int height, int bits, const std::vector<uint8_t> &bgra)
{
    int rows = height < 0 ? -height : height;
    size_t depth = bits / 8;
    size_t stride = (width * depth + 3) & ~size_t(3);
    std::string pixels;
    for (int row = 0; row < rows; ++row) {
        int y = height < 0 ? row : rows - 1 - row;
        std::string line;
        for (int x = 0; x < width; ++x)
            line.append(reinterpret_cast<const char *>(bgra.data()) + (static_cast<size_t>(y) * width + x) * 4, depth);
        line.resize(stride, '\0');
        pixels += line;
    }
    std::string out = "BM";
    Put32(out, static_cast<uint32_t>(54 + pixels.size()));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    return out + pixels;
}

// An 8-bit RGBA PNG of the pixels, through libpng.
inline std::string Png(int width, int height, const std::vector<uint8_t> &bgra)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr))
        return std::string();
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, bgra.data(), 0, nullptr))
        return std::string();
    out.resize(size);
    return out;
}

// A baseline JPEG of the pixels (alpha dropped) at quality 95, through libjpeg.
inline std::string Jpeg(int width, int height, const std::vector<uint8_t> &bgra)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t *>(bgra.data()) + static_cast<size_t>(info.next_scanline) * width * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return out;
}

// width x height pixels, each a function of its position.
template <typename Colour>
std::vector<uint8_t> Pattern(int width, int height, Colour colour)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t c = colour(x, y);  // 0xAARRGGBB
            bgra.push_back(static_cast<uint8_t>(c));
            bgra.push_back(static_cast<uint8_t>(c >> 8));
            bgra.push_back(static_cast<uint8_t>(c >> 16));
            bgra.push_back(static_cast<uint8_t>(c >> 24));
        }
    }
    return bgra;
}

}  // namespace fixtures
