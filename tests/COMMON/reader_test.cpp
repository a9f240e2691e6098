#include "COMMON/reader.h"

#include "support/captured_log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr int kChunk = CFileReader::kBufferSize;

// Byte i of a file that shows where a reader is: no newlines, no repeats nearby.
char PatternByte(int i)
{
    return static_cast<char>('0' + i % 61);
}

std::string Pattern(int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += PatternByte(i);
    return bytes;
}

class ReaderFile : public ::testing::Test {
protected:
    // Opens a reader on a file holding the bytes.
    void OpenOn(const std::string &bytes, int binary = 1)
    {
        std::string path = m_folder.Write("file.dat", bytes);
        ASSERT_EQ(m_reader.Open(path.c_str(), binary), 1);
    }
    void SkipBytes(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(m_reader.getc(), static_cast<unsigned char>(PatternByte(i))) << "byte " << i;
    }

    TempFolder m_folder;
    CFileReader m_reader;
};

TEST_F(ReaderFile, EmptyFileIsAtItsEndForGood)
{
    OpenOn("");
    EXPECT_FALSE(m_reader.EndReached());
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_TRUE(m_reader.EndReached());
    // The end pushed back is met again, never a byte 255.
    m_reader.ungetch(-1);
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_EQ(m_reader.line(), 1);
}

TEST_F(ReaderFile, CountsLinesAndPushedBackNewlines)
{
    OpenOn("a\nb");
    EXPECT_EQ(m_reader.line(), 1);
    EXPECT_EQ(m_reader.getc(), 0x61);
    EXPECT_EQ(m_reader.getc(), 10);
    EXPECT_EQ(m_reader.line(), 2);
    m_reader.ungetch(10);
    EXPECT_EQ(m_reader.line(), 1);
    EXPECT_EQ(m_reader.getc(), 10);
    EXPECT_EQ(m_reader.getc(), 0x62);
    EXPECT_FALSE(m_reader.EndReached());
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_TRUE(m_reader.EndReached());
    EXPECT_EQ(m_reader.line(), 2);
}

TEST_F(ReaderFile, TextModeDropsCrOfCrLf)
{
    std::string path = m_folder.Write("text.txt", "a\r\nb\r");
    for (int binary : {0, 1}) {
        CFileReader reader;
        ASSERT_EQ(reader.Open(path.c_str(), binary), 1);
        std::string read;
        for (int ch; (ch = reader.getc()) != -1;)
            read += static_cast<char>(ch);
        EXPECT_EQ(read, binary ? "a\r\nb\r" : "a\nb\r");
    }
}

TEST_F(ReaderFile, PushBackReachesAcrossAChunkBoundary)
{
    OpenOn(Pattern(kChunk + 100));
    SkipBytes(kChunk + 1);
    // The first byte of the new chunk steps back inside it, the last byte of the old
    // chunk goes to the push-back area.
    m_reader.ungetch(PatternByte(kChunk));
    m_reader.ungetch(PatternByte(kChunk - 1));
    for (int i = kChunk - 1; i < kChunk + 100; ++i)
        ASSERT_EQ(m_reader.getc(), PatternByte(i)) << "byte " << i;
    EXPECT_EQ(m_reader.getc(), -1);
}

TEST_F(ReaderFile, EightPushBacksWaitAtAChunkStart)
{
    OpenOn("xyz");
    const std::string pushed = "ABCDEFGH";
    for (char c : pushed)
        m_reader.ungetch(c);
    for (auto c = pushed.rbegin(); c != pushed.rend(); ++c)
        EXPECT_EQ(m_reader.getc(), *c);
    EXPECT_EQ(m_reader.getc(), 'x');
}

TEST_F(ReaderFile, NinthPushBackAborts)
{
    OpenOn("xyz");
    EXPECT_DEATH(
        {
            for (int i = 0; i < 9; ++i)
                m_reader.ungetch('A' + i);
        },
        "ungetch overflow");
}

TEST_F(ReaderFile, FileOfExactlyOneChunk)
{
    OpenOn(Pattern(kChunk));
    SkipBytes(kChunk);
    EXPECT_FALSE(m_reader.EndReached());
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_EQ(m_reader.getc(), -1);
    EXPECT_TRUE(m_reader.EndReached());
    EXPECT_FALSE(m_reader.ReadFailed());
    // Pushing back what was read balances, the ends included.
    m_reader.ungetch(-1);
    m_reader.ungetch(-1);
    m_reader.ungetch(PatternByte(kChunk - 1));
    EXPECT_EQ(m_reader.getc(), PatternByte(kChunk - 1));
    EXPECT_EQ(m_reader.getc(), -1);
}

TEST_F(ReaderFile, ReadsLittleEndianNumbers)
{
    OpenOn(std::string("\x34\x12\x78\x56\x34\x12\xFF\xFF\xFF\xFF\x7F", 11));
    EXPECT_EQ(m_reader.ReadWord(), 0x1234);
    EXPECT_EQ(m_reader.ReadDword(), 0x12345678);
    EXPECT_EQ(m_reader.ReadDword(), -1);
    EXPECT_FALSE(m_reader.EndReached());
    // Past the end the -1 bytes are mixed in, and the reader says so.
    EXPECT_EQ(m_reader.ReadWord(), 0x7F - 256);
    EXPECT_TRUE(m_reader.EndReached());

    ASSERT_EQ(m_reader.Seek(2), 1);
    EXPECT_FALSE(m_reader.EndReached());
    EXPECT_EQ(m_reader.ReadDword(), 0x12345678);
    EXPECT_EQ(m_reader.ReadByte(), 0xFF);
}

TEST_F(ReaderFile, SeekDropsPendingPushBacks)
{
    OpenOn(Pattern(10));
    m_reader.ungetch('Z');
    ASSERT_EQ(m_reader.Seek(4), 1);
    EXPECT_EQ(m_reader.getc(), PatternByte(4));
}

// A read that fails ends the input as the end of the file does, and the reader says it
// failed until it is closed: the text file that grew past its 64 MiB after it opened is
// read to its limit, the one the system cannot read (procfs memory at address 0) not at all.
TEST_F(ReaderFile, AFailedReadIsToldFromTheEndOfTheFile)
{
    const uint64_t textLimit = 64ull << 20;
    const std::string grown = m_folder.Write("grown.txt", "a");
    const struct {
        std::string path;
        uint64_t grownTo;
        uint64_t bytesRead;
        std::string logged;
    } cases[] = {
        {grown, textLimit + 1, textLimit,
         "Cannot read \"" + grown + "\": it reads on past the 67108864 bytes a file of its kind may have\n"},
        {"/proc/self/mem", 0, 0, "Cannot read \"/proc/self/mem\": Input/output error\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        CFileReader reader;
        if (!reader.Open(c.path.c_str(), 0))
            GTEST_SKIP() << "cannot open " << c.path;
        if (c.grownTo > 0)
            std::filesystem::resize_file(c.path, c.grownTo);
        CapturedLog log;
        uint64_t read = 0;
        while (reader.getc() != -1)
            ++read;
        EXPECT_EQ(reader.getc(), -1);
        EXPECT_EQ(read, c.bytesRead);
        EXPECT_TRUE(reader.EndReached());
        EXPECT_TRUE(reader.ReadFailed());
        EXPECT_EQ(log.str(), c.logged);
        reader.Close();
        EXPECT_FALSE(reader.ReadFailed());
    }
}

TEST(FileReader, OpensClosesAndReopens)
{
    TempFolder folder;
    std::string path = folder.Write("lines.txt", "\n\nz");
    CFileReader reader;
    EXPECT_EQ(reader.Open(folder.PathOf("missing.txt").c_str(), 0), 0);
    EXPECT_EQ(reader.getc(), -1);
    EXPECT_EQ(reader.Seek(0), 0);
    reader.Close();

    ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
    reader.getc();
    reader.getc();
    EXPECT_EQ(reader.line(), 3);
    reader.Close();
    EXPECT_EQ(reader.line(), 1);
    ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
    EXPECT_EQ(reader.getc(), '\n');
    EXPECT_EQ(reader.line(), 2);
}

}  // namespace
