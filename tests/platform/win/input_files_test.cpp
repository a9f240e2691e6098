// Outside files are read only when they are regular files within their kind's size:
// a device, a pipe or a huge file fails to load with one line, and never hangs.

#include "platform/win/files.h"

#include "support/captured_log.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::FileKind;

// Every way of reading an outside file; each answers whether the file opened.
const struct {
    const char *name;
    std::function<bool(const char *path)> opens;
} kReaders[] = {
    {"OpenFile rb", [](const char *path) {
         FILE *file = platform::OpenFile(path, "rb");
         return file && std::fclose(file) == 0;
     }},
    {"OpenFile r", [](const char *path) {
         FILE *file = platform::OpenFile(path, "r");
         return file && std::fclose(file) == 0;
     }},
    {"OpenInputFile rt", [](const char *path) {
         FILE *file = platform::OpenInputFile(path, "rt", FileKind::Text);
         return file && std::fclose(file) == 0;
     }},
    {"ReadWholeFile", [](const char *path) {
         std::vector<uint8_t> bytes;
         return platform::ReadWholeFile(path, FileKind::Image, bytes);
     }},
    {"CheckInputFile", [](const char *path) {
         std::string hostPath;
         return platform::CheckInputFile(path, FileKind::Music, hostPath);
     }},
};

size_t Lines(const CapturedLog &log)
{
    return static_cast<size_t>(std::count(log.str().begin(), log.str().end(), '\n'));
}

// A pipe with no writer, a link to an endless device, the device itself (a scene
// folder from another player may hold any of them): every reader refuses each at once
// with one line.
TEST(InputFiles, DevicesAndPipesAreRefusedWithoutWaiting)
{
    TempFolder folder;
    const std::string pipe = folder.PathOf("scene_skin.dds");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = folder.PathOf("scene_skin2.dds");
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string linkedPipe = folder.PathOf("music1.wma");
    std::filesystem::create_symlink(pipe, linkedPipe);

    Watchdog watchdog(20, "a reader waits on a pipe or reads a device");
    for (const std::string &path : {pipe, zero, linkedPipe, std::string("/dev/zero")}) {
        for (const auto &reader : kReaders) {
            CapturedLog log;
            EXPECT_FALSE(reader.opens(path.c_str())) << reader.name << " " << path;
            EXPECT_EQ(log.str(), "Cannot read \"" + path + "\": it is not a regular file\n") << reader.name;
        }
    }
}

// Refused by what the file is, not by how it is reached: a link to a regular file reads.
TEST(InputFiles, ALinkToARegularFileReads)
{
    TempFolder folder;
    const std::string target = folder.Write("elsewhere/skin.dds", "DDS bytes");
    const std::string link = folder.PathOf("scene_skin.dds");
    std::filesystem::create_symlink(target, link);
    CapturedLog log;
    for (const auto &reader : kReaders)
        EXPECT_TRUE(reader.opens(link.c_str())) << reader.name;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadWholeFile(link.c_str(), FileKind::Image, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "DDS bytes");
    EXPECT_EQ(log.str(), "");
}

// Each kind takes a file of its limit's size and refuses one byte more, saying so.
// (The files are sparse: they take no room.)
TEST(InputFiles, EachKindRefusesAFileLargerThanItsLimit)
{
    TempFolder folder;
    const std::string path = folder.PathOf("file");
    for (FileKind kind : {FileKind::Text, FileKind::Image, FileKind::Mesh, FileKind::Sound, FileKind::Music,
                          FileKind::Terrain}) {
        const uint64_t limit = platform::MaxInputBytes(kind);
        ASSERT_GT(limit, 0u);
        folder.Write("file", "");
        std::filesystem::resize_file(path, limit);
        CapturedLog log;
        FILE *file = platform::OpenInputFile(path.c_str(), "rb", kind);
        EXPECT_NE(file, nullptr) << limit;
        if (file)
            std::fclose(file);
        EXPECT_EQ(log.str(), "") << limit;

        std::filesystem::resize_file(path, limit + 1);
        EXPECT_EQ(platform::OpenInputFile(path.c_str(), "rb", kind), nullptr) << limit;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(platform::ReadWholeFile(path.c_str(), kind, bytes)) << limit;
        EXPECT_TRUE(bytes.empty()) << limit;
        std::string hostPath;
        EXPECT_FALSE(platform::CheckInputFile(path.c_str(), kind, hostPath)) << limit;
        EXPECT_EQ(Lines(log), 3u) << log.str();
        EXPECT_NE(log.str().find("Cannot read \"" + path + "\": its " + std::to_string(limit + 1) +
                                 " bytes are more than the " + std::to_string(limit)),
                  std::string::npos)
            << log.str();
    }
}

// The limits leave room for the largest file of each kind the game makes or takes.
TEST(InputFiles, TheLimitsHoldTheLargestFilesOfTheirKind)
{
    // The largest terrain: a 28-byte header and 4097 x 4097 records of 20 bytes.
    EXPECT_GE(platform::MaxInputBytes(FileKind::Terrain), 28u + 4097ull * 4097 * 20);
    // A 4096 x 4096 32-bit DDS with all its mip levels.
    EXPECT_GE(platform::MaxInputBytes(FileKind::Image), 128u + 4096ull * 4096 * 4 * 4 / 3);
}

}  // namespace
