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
    {"OpenInputFile rb", [](const char *path) {
         FILE *file = platform::OpenInputFile(path, "rb", FileKind::Music);
         return file && std::fclose(file) == 0;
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
        EXPECT_EQ(Lines(log), 2u) << log.str();
        EXPECT_NE(log.str().find("Cannot read \"" + path + "\": its " + std::to_string(limit + 1) +
                                 " bytes are more than the " + std::to_string(limit)),
                  std::string::npos)
            << log.str();
    }
}

// A reader that shows why a file did not open gets the words of the debug output's line
// when the file layer refused it, and the system's error when the system did (neither a
// missing file nor a directory is logged).
TEST(InputFiles, TheReasonAFileDoesNotOpenIsTheOneItsLineGives)
{
    TempFolder folder;
    const std::string pipe = folder.PathOf("users.ini");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = folder.PathOf("large.txt");
    folder.Write("large.txt", "");
    std::filesystem::resize_file(large, 67108865);
    folder.MakeFolder("folder.txt");
    const struct {
        std::string path;
        const char *whyNot;
        bool logged;
    } cases[] = {
        {pipe, "it is not a regular file", true},
        {"/dev/null", "it is not a regular file", true},
        {large, "its 67108865 bytes are more than the 67108864 a file of its kind may have", true},
        {folder.PathOf("missing.txt"), "No such file or directory", false},
        {folder.PathOf("folder.txt"), "Is a directory", false},
    };
    Watchdog watchdog(20, "a reader waits on a pipe");
    for (const auto &file : cases) {
        CapturedLog log;
        std::string whyNot;
        EXPECT_EQ(platform::OpenInputFile(file.path.c_str(), "rt", FileKind::Text, whyNot), nullptr) << file.path;
        EXPECT_EQ(whyNot, file.whyNot) << file.path;
        EXPECT_EQ(log.str(), file.logged ? "Cannot read \"" + file.path + "\": " + file.whyNot + "\n" : "")
            << file.path;
    }
}

// The bytes a stream of the file gives until it ends or fails, read in text mode or
// not; `failed` tells which.
uint64_t StreamedBytes(const std::string &path, const char *mode, FileKind kind, bool &failed)
{
    FILE *file = platform::OpenInputFile(path.c_str(), mode, kind);
    failed = true;
    if (!file)
        return 0;
    static char chunk[65536];
    uint64_t total = 0;
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        total += count;
    failed = std::ferror(file) != 0;
    std::fclose(file);
    return total;
}

// A regular file may read on past the size it reported when it opened: it grew since,
// or it is a procfs file that reports 0 and reads on for hundreds of GiB (a skin in a
// scene folder from another player may be a link to one). Every read stops at the
// kind's limit with one line; a file of exactly its limit still reads whole.
TEST(InputFiles, AFileThatReadsOnPastItsLimitStopsThere)
{
    TempFolder folder;
    const std::string path = folder.Write("scene_skin.tga", "small");
    const uint64_t textLimit = 64ull << 20;
    for (const char *mode : {"rb", "rt"}) {
        SCOPED_TRACE(mode);
        std::filesystem::resize_file(path, textLimit);
        bool failed = false;
        EXPECT_EQ(StreamedBytes(path, mode, FileKind::Text, failed), textLimit);
        EXPECT_FALSE(failed);

        std::filesystem::resize_file(path, 5);
        FILE *file = platform::OpenInputFile(path.c_str(), mode, FileKind::Text);
        ASSERT_NE(file, nullptr);
        std::filesystem::resize_file(path, textLimit + 1);
        CapturedLog log;
        static char chunk[65536];
        uint64_t total = 0;
        size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            total += count;
        EXPECT_NE(std::ferror(file), 0);
        EXPECT_LE(total, textLimit);
        std::fclose(file);
        EXPECT_EQ(log.str(), "Cannot read \"" + path + "\": it reads on past the 67108864 bytes a file of its kind may have\n");
    }

    std::filesystem::resize_file(path, 64ull << 20);
    std::vector<uint8_t> bytes = {'x'};
    ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), FileKind::Mesh, bytes));
    EXPECT_EQ(bytes.size(), 1 + (64ull << 20));
}

TEST(InputFiles, AProcfsFileThatReadsOnFailsAtItsKindsLimit)
{
    const std::string pagemap = "/proc/self/pagemap";
    struct stat info;
    if (stat(pagemap.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        GTEST_SKIP() << "no procfs file that reports 0 bytes here";
    TempFolder folder;
    const std::string link = folder.PathOf("scene_skin.tga");
    std::filesystem::create_symlink(pagemap, link);

    Watchdog watchdog(120, "a reader reads a procfs file without end");
    for (const std::string &path : {pagemap, link}) {
        CapturedLog log;
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_FALSE(platform::ReadWholeFile(path.c_str(), FileKind::Image, bytes)) << path;
        EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << path;
        bool failed = false;
        EXPECT_LE(StreamedBytes(path, "rt", FileKind::Text, failed), 64ull << 20) << path;
        EXPECT_TRUE(failed) << path;
        EXPECT_EQ(log.str(), "Cannot read \"" + path + "\": it reads on past the 134217728 bytes a file of its kind may have\n"
                             "Cannot read \"" + path + "\": it reads on past the 67108864 bytes a file of its kind may have\n");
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
