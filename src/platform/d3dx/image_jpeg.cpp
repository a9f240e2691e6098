// JPEG through libjpeg. libjpeg reports errors by a jump out of its error handler; the
// jump lands in DecodeJpeg, whose locals are all plain C objects, so no destructor is
// ever skipped. Warnings (corrupt or truncated data) count as errors.

#include "platform/d3dx/image_readers.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// A JPEG codes each 8 x 8 block of its fullest channel in at least one bit.
constexpr uint64_t kBlockSide = 8;

bool DataCanFill(const jpeg_decompress_struct &info, size_t size)
{
    uint64_t columns = (info.image_width + kBlockSide - 1) / kBlockSide;
    uint64_t rows = (info.image_height + kBlockSide - 1) / kBlockSide;
    uint64_t blocks = columns * rows;
    return blocks <= static_cast<uint64_t>(size) * 8;
}

struct t_jpeg_error {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is one to the whole record
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailJpeg(j_common_ptr info)
{
    auto *error = reinterpret_cast<t_jpeg_error *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        FailJpeg(info);
}

// The picture's pixels as blue, green, red, alpha in a malloc'ed block (the caller
// frees it), or null with the message. With header set, only the size is read. A size
// the data is too short for is refused before anything of that size is allocated.
uint8_t *DecodeJpeg(const uint8_t *bytes, size_t size, int maxSide, bool header, int *width, int *height,
                    char *message)
{
    jpeg_decompress_struct info;
    t_jpeg_error error;
    uint8_t *volatile pixels = nullptr;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = FailJpeg;
    error.manager.emit_message = OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        std::memcpy(message, error.message, sizeof error.message);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (header || info.image_width < 1 || info.image_height < 1 || info.image_width > unsigned(maxSide) ||
        info.image_height > unsigned(maxSide)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    if (!DataCanFill(info, size)) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "the image data is too short for its size");
        return nullptr;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    size_t pitch = static_cast<size_t>(info.output_width) * 4;
    pixels = static_cast<uint8_t *>(std::malloc(pitch * info.output_height));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "out of memory");
        return nullptr;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + pitch * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

}  // namespace

bool ReadJpeg(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
              std::string &reason)
{
    char message[JMSG_LENGTH_MAX] = "";
    int width = 0, height = 0;
    uint8_t *pixels = DecodeJpeg(bytes, size, maxSide, what == ImageRead::Header, &width, &height, message);
    if (message[0]) {
        reason = std::string("JPEG: ") + message;
        return false;
    }
    if (!CheckImageSize(width, height, maxSide, reason))
        return false;
    StartBgraImage(width, height, what, image);
    if (pixels) {
        std::memcpy(image.images[0].bytes.data(), pixels, image.images[0].bytes.size());
        std::free(pixels);
    }
    return true;
}

}  // namespace platform
