#include "COMMON/reader.h"

#include "platform/win/files.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kNewline = 10;
constexpr int kEnd = -1;

}  // namespace

int CReader::Seek(long)
{
    return 0;
}

int CReader::ReadByte()
{
    return getc();
}

// Unsigned arithmetic: a byte of 255 in the top place, or the -1 of the end, must wrap
// as the stored 32 bits do rather than overflow.
int CReader::ReadWord()
{
    uint32_t low = static_cast<uint32_t>(getc());
    uint32_t high = static_cast<uint32_t>(getc());
    return static_cast<int>(low + high * 256u);
}

int CReader::ReadDword()
{
    uint32_t b0 = static_cast<uint32_t>(getc());
    uint32_t b1 = static_cast<uint32_t>(getc());
    uint32_t b2 = static_cast<uint32_t>(getc());
    uint32_t b3 = static_cast<uint32_t>(getc());
    return static_cast<int>(b0 + b1 * 256u + b2 * 65536u + b3 * 16777216u);
}

CFileReader::~CFileReader()
{
    Close();
}

int CFileReader::Open(const char *path, int binary)
{
    if (m_file)
        Close();
    m_binary = binary;
    m_endReached = false;
    m_file = platform::OpenInputFile(path, binary ? "rb" : "rt", platform::FileKind::Text);
    return m_file ? 1 : 0;
}

void CFileReader::Close()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    m_bufferValid = 0;
    m_position = 0;
    m_count = 0;
    m_lineCounter = 0;
    m_endReached = false;
    m_readFailed = false;
}

int CFileReader::ReadChunk()
{
    if (!m_file)
        return 0;
    const int read = static_cast<int>(fread(&At(0), 1, kBufferSize, m_file));
    if (ferror(m_file))
        m_readFailed = true;
    return read;
}

int CFileReader::getc()
{
    int ch;
    if (m_position < 0 || (m_bufferValid && m_position < m_count)) {
        ch = At(m_position++);
    } else {
        int read = ReadChunk();
        if (read == 0) {
            // Past the end the position still moves when a chunk is held, so that
            // pushing the -1 back balances; without one it stays at 0 to read again.
            if (m_bufferValid)
                ++m_position;
            m_endReached = true;
            return kEnd;
        }
        m_bufferValid = 1;
        m_count = read;
        m_position = 1;
        ch = At(0);
    }
    if (ch == kNewline)
        ++m_lineCounter;
    return ch;
}

int CFileReader::Seek(long offset)
{
    m_bufferValid = 0;
    m_position = 0;
    m_endReached = false;
    if (!m_file)
        return 0;
    return fseek(m_file, offset, SEEK_SET) == 0 ? 1 : 0;
}

void CFileReader::ungetch(int ch)
{
    if (ch == kNewline)
        --m_lineCounter;
    if (m_position >= 1) {
        --m_position;
        return;
    }
    // An end met with no chunk held left the position where it was: the next read
    // meets the end again, and storing the -1 would turn it into a byte 255.
    if (ch == kEnd)
        return;
    if (m_position <= -kPushBackSize) {
        fputs("ungetch overflow\n", stderr);
        abort();
    }
    At(--m_position) = static_cast<unsigned char>(ch);
}

int CFileReader::line()
{
    return m_lineCounter + 1;
}

bool CFileReader::EndReached() const
{
    return m_endReached;
}

bool CFileReader::ReadFailed() const
{
    return m_readFailed;
}
