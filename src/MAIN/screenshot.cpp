/*
 * Saves the back buffer as a TGA file. The pixel depth is checked, a new path is resolved and the
 * output is opened as an atomic file; only then is the colour buffer locked, so every earlier exit
 * leaves no lock held. Rows go out from the bottom up, each converted from 32-bit words to three
 * bytes. The file takes its name only when Commit succeeds.
 */
#include "MAIN/screenshot.h"

#include "COMMON/file_utils.h"
#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTgaTrueColor = 2;
constexpr int kTgaBitsPerPixel = 24;
constexpr int kHeaderBytes = 18;

// Every header byte is zero except the image type, the 16-bit little-endian width and height, and
// the bit depth. For example, a width of 800 gives bytes 0x20 and 0x03. A zero descriptor byte
// puts the origin at the bottom left, which is why rows are written bottom first.
std::vector<uint8_t> TgaHeader(int width, int height)
{
    std::vector<uint8_t> header(kHeaderBytes, 0);
    header[2] = kTgaTrueColor;
    header[12] = static_cast<uint8_t>(width & 0xFF);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height & 0xFF);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = kTgaBitsPerPixel;
    return header;
}

bool IsSavedDepth(int bytesPerPixel)
{
    return bytesPerPixel == 2 || bytesPerPixel == 4;
}

}  // namespace

// The device reads its back buffer back as X8R8G8B8 words whatever the buffer's own
// depth, so a 16-bit buffer is written from those words too.
int SaveScreenshot(CRendDevice *device, const char *file)
{
    if (!IsSavedDepth(device->GetDeviceColordepth()))
        return 0;
    int width = 0;
    int height = 0;
    device->GetScreenSize(&width, &height);
    std::string hostPath;
    if (!platform::ResolveNewPath(file, hostPath))
        return 0;
    platform::CAtomicFile output(hostPath);
    if (!output.File())
        return 0;
    void *bits = nullptr;
    int pitch = 0;
    if (!device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch))
        return 0;

    const std::vector<uint8_t> header = TgaHeader(width, height);
    std::fwrite(header.data(), 1, header.size(), output.File());
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = height - 1; y >= 0; --y) {
        // pitch counts bytes and may exceed width * 4, so each row's start is found from the byte
        // pointer.
        const auto *words = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(bits) + y * pitch);
        for (int x = 0; x < width; ++x) {
            // Low byte first: blue, green, then red, the order TGA stores; the top byte of each
            // word is dropped.
            row[3 * x] = static_cast<uint8_t>(words[x]);
            row[3 * x + 1] = static_cast<uint8_t>(words[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(words[x] >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), output.File());
    }
    ASSERT(device->UnlockBuffer(BUFFERBITS_COLOR));
    return output.Commit() ? 1 : 0;
}

std::string NextScreenshotName(int &counter)
{
    char name[32];
    // The counter moves past every number tried: from 0, with screen0.tga present and screen1.tga
    // absent, the name is screen1.tga and the counter ends at 2.
    do
        std::snprintf(name, sizeof name, "screen%d.tga", counter++);
    while (PathExists(name));
    return name;
}
