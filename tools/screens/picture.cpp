/*
 * Saves and loads frames as PNG through libpng's simplified API, with pixels as blue, green and
 * red bytes. Writing drops each pixel's fourth byte. Reading asks libpng for four bytes per pixel,
 * so it fills in an opaque alpha.
 */
#include "picture.h"

#include <png.h>

#include <cstdio>
#include <cstring>

bool WritePicture(const platform::t_image_level &picture, const std::string &path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    // The frame's alpha is whatever the drawing left there: not part of the picture.
    image.format = PNG_FORMAT_BGR;
    // Three bytes per pixel are kept; the loop steps four in and three out, copying blue, green
    // and red.
    std::string bytes(static_cast<size_t>(picture.width) * picture.height * 3, '\0');
    for (size_t i = 0, o = 0; i < picture.bytes.size(); i += 4, o += 3)
        std::memcpy(&bytes[o], &picture.bytes[i], 3);
    // Writing to a side file and renaming it over path means a failed write leaves any earlier
    // file at path as it was.
    const std::string temporary = path + ".new";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, bytes.data(), 0, nullptr))
        return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ReadPicture(const std::string &path, platform::t_image_level &picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format is set after the header is read, so libpng converts whatever the file holds, and
    // PNG_IMAGE_SIZE gives width times height times four.
    image.format = PNG_FORMAT_BGRA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.bytes.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture.bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
