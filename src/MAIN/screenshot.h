#pragma once

#include <string>

class CRendDevice;

// Writes the last drawn frame as an uncompressed 24-bit TGA, bottom row first, under a
// temporary name renamed over the file when whole. 1 on success; 0 when the back buffer
// is neither 16 nor 32 bits, or the file or the read-back fails, with no file left.
int SaveScreenshot(CRendDevice *device, const char *file);

// The screenshot command's next file name: "screen<counter>.tga" for the first counter
// value, from the one given, whose file does not exist yet, so that no earlier
// screenshot is ever overwritten. The counter ends one past the name's number.
std::string NextScreenshotName(int &counter);
