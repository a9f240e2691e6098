/*
 * Recognises an image file by its opening bytes, passes it to the matching reader and reports
 * which file format it was. DDS, PNG, JPEG and BMP are told by their signatures and tried in that
 * order. TGA has no signature, so LooksLikeTga tries it last. CheckImageSize and StartBgraImage
 * are the helpers the readers share to reject sizes and set up a one-level A8R8G8B8 picture.
 * ReadImageFile loads the whole file and calls ReadImageBytes.
 */
#include "platform/d3dx/image_file.h"

#include "platform/d3dx/image_readers.h"
#include "platform/win/files.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

bool StartsWith(const uint8_t *bytes, size_t size, const char *magic, size_t length)
{
    // The size is checked first, so a file shorter than the magic is never read past its end.
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// TGA has no magic number: a file that opens with none of the others' is taken for a
// TGA when its colour-map and image-type bytes are ones the TGA format defines.
bool LooksLikeTga(const uint8_t *bytes, size_t size)
{
    // bytes[1] is the colour-map type, 0 or 1, and bytes[2] is the image type; this accepts 1, 2,
    // 3 and the run-length types 9, 10 and 11, though ReadTga itself takes only 2 and 10.
    if (size < 3 || bytes[1] > 1)
        return false;
    switch (bytes[2]) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CheckImageSize(int64_t width, int64_t height, int maxSide, std::string &reason)
{
    // The sides come as 64-bit values, so unsigned 32-bit sizes such as PNG's arrive without
    // wrapping; 0 x 10 with maxSide 4096 fails with "image size 0 x 10 is outside 1..4096".
    if (width >= 1 && height >= 1 && width <= maxSide && height <= maxSide)
        return true;
    char text[96];
    std::snprintf(text, sizeof text, "image size %lld x %lld is outside 1..%d", static_cast<long long>(width),
                  static_cast<long long>(height), maxSide);
    reason = text;
    return false;
}

void StartBgraImage(int width, int height, ImageRead what, t_image_levels &image)
{
    // The picture is reset first, so faces, levels and images from an earlier read do not survive.
    image = t_image_levels();
    image.format = D3DFMT_A8R8G8B8;
    image.width = width;
    image.height = height;
    // With ImageRead::Header no level is created, and images stays empty.
    if (what == ImageRead::Whole) {
        image.images.resize(1);
        image.images[0].width = width;
        image.images[0].height = height;
        image.images[0].bytes.assign(static_cast<size_t>(width) * height * 4, 0);
    }
}

bool ReadImageBytes(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
                    D3DXIMAGE_FILEFORMAT &fileFormat, std::string &reason)
{
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (StartsWith(bytes, size, "DDS ", 4)) {
        fileFormat = D3DXIFF_DDS;
        return ReadDds(bytes, size, maxSide, what, image, reason);
    }
    if (StartsWith(bytes, size, reinterpret_cast<const char *>(kPngSignature), sizeof kPngSignature)) {
        fileFormat = D3DXIFF_PNG;
        return ReadPng(bytes, size, maxSide, what, image, reason);
    }
    // JPEG is told by its start-of-image marker alone.
    if (StartsWith(bytes, size, "\xFF\xD8", 2)) {
        fileFormat = D3DXIFF_JPG;
        return ReadJpeg(bytes, size, maxSide, what, image, reason);
    }
    if (StartsWith(bytes, size, "BM", 2)) {
        fileFormat = D3DXIFF_BMP;
        return ReadBmp(bytes, size, maxSide, what, image, reason);
    }
    // TGA comes last because its test only checks that two header bytes are plausible.
    if (LooksLikeTga(bytes, size)) {
        fileFormat = D3DXIFF_TGA;
        return ReadTga(bytes, size, maxSide, what, image, reason);
    }
    reason = "unknown image file format";
    return false;
}

bool ReadImageFile(const char *path, int maxSide, ImageRead what, t_image_levels &image,
                   D3DXIMAGE_FILEFORMAT &fileFormat, std::string &reason)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, FileKind::Image, bytes)) {
        // A failed read leaves image and fileFormat unchanged.
        reason = "cannot read the file";
        return false;
    }
    return ReadImageBytes(bytes.data(), bytes.size(), maxSide, what, image, fileFormat, reason);
}

}  // namespace platform
