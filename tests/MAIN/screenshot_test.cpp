#include "MAIN/screenshot.h"

#include "DEVICE/d3d8_render.h"
#include "scoped_directory.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A device whose back buffer is a fixed 3 x 2 picture of the depth the test gives; its
// read-back is X8R8G8B8 words, rows top-down, as the render device's contract says.
class CPictureDevice : public CRendDeviceDX8 {
public:
    int GetDeviceColordepth() override { return depth; }
    void GetScreenSize(int *width, int *height) override
    {
        *width = 3;
        *height = 2;
    }
    int LockBuffer(int, void **bits, int *pitch) override
    {
        *bits = words;
        *pitch = 4 * 4;  // rows padded to four words
        ++locks;
        return 1;
    }
    int UnlockBuffer(int) override { return 1; }

    int depth = 4;
    int locks = 0;
    uint32_t words[8] = {0xFF112233, 0x00445566, 0xAA778899, 0xDEADBEEF,
                         0x01020304, 0x05060708, 0x090A0B0C, 0xDEADBEEF};
};

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The 18-byte header of an uncompressed 24-bit true-colour picture of 3 x 2, then the
// bottom row first, each pixel blue, green, red.
const std::string kExpected = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\x18\0", 18) +
                              "\x04\x03\x02\x08\x07\x06\x0C\x0B\x0A" + "\x33\x22\x11\x66\x55\x44\x99\x88\x77";

TEST(Screenshot, WritesTheFrameBottomRowFirst)
{
    TempFolder folder;
    for (int depth : {2, 4}) {
        CPictureDevice device;
        device.depth = depth;
        const std::string path = folder.PathOf("shot" + std::to_string(depth) + ".tga");
        ASSERT_EQ(SaveScreenshot(&device, path.c_str()), 1) << depth;
        EXPECT_EQ(ReadFile(path), kExpected) << depth << " bytes per pixel";
    }
}

TEST(Screenshot, OtherDepthsWriteNoFile)
{
    TempFolder folder;
    for (int depth : {0, 1, 3}) {
        CPictureDevice device;
        device.depth = depth;
        const std::string path = folder.PathOf("shot.tga");
        EXPECT_EQ(SaveScreenshot(&device, path.c_str()), 0) << depth;
        EXPECT_FALSE(std::ifstream(path).good()) << depth;
        EXPECT_EQ(device.locks, 0);
    }
    CPictureDevice device;
    EXPECT_EQ(SaveScreenshot(&device, folder.PathOf("missing/shot.tga").c_str()), 0);
}

// A run's first F8 finds the last run's screenshots and takes the next free number.
TEST(Screenshot, NamesSkipFilesThatExist)
{
    TempFolder folder;
    ScopedDirectory directory(folder.Path());
    folder.Write("screen0.tga", "kept");
    folder.Write("screen1.tga", "kept");
    folder.Write("screen3.tga", "kept");
    int counter = 0;
    EXPECT_EQ(NextScreenshotName(counter), "screen2.tga");
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(NextScreenshotName(counter), "screen4.tga");
    EXPECT_EQ(counter, 5);

    CPictureDevice device;
    counter = 0;
    ASSERT_EQ(SaveScreenshot(&device, NextScreenshotName(counter).c_str()), 1);
    EXPECT_EQ(ReadFile(folder.PathOf("screen0.tga")), "kept");
    EXPECT_EQ(ReadFile(folder.PathOf("screen2.tga")), kExpected);
}

}  // namespace
