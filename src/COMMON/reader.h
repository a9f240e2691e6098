#pragma once

#include <cstdio>

// What every text and binary parser reads characters through.
class CReader {
public:
    virtual ~CReader() = default;

    // Opens the file (through the platform's path layer): binary non-zero reads bytes
    // as they are, else text mode drops the CR of every CR LF. 1 on success, else 0 (as
    // for anything but a regular file, or one past the text files' size limit).
    virtual int Open(const char *path, int binary) = 0;
    virtual void Close() {}

    // The next character 0..255, or -1 at the end of input (repeatable).
    virtual int getc() = 0;

    // Absolute seek; 1 on success, 0 on failure or for a reader that cannot seek.
    virtual int Seek(long offset);

    // Little-endian numbers made of getc() results; past the end the -1 bytes are
    // mixed in, so binary readers check EndReached() before trusting them.
    virtual int ReadByte();
    virtual int ReadWord();
    virtual int ReadDword();

    // Pushes back the character just read (exactly that one: inside a chunk the reader
    // steps back over it); up to eight wait at a chunk boundary, a ninth aborts.
    virtual void ungetch(int ch) = 0;

    // The current line, numbered from 1.
    virtual int line() = 0;

    // True once a read has met the end of input since the last Open or Seek (a
    // truncated binary file).
    virtual bool EndReached() const = 0;

    // True once a read has failed since the last Open (an I/O error, or a file that grew
    // past its kind's limit while read). getc answers such a failure with the -1 of the
    // end, so a parser that meets the end asks here before it trusts what it read.
    virtual bool ReadFailed() const = 0;
};

// The buffered file reader: 16 KB chunks, eight characters of push-back before a
// chunk's first byte, a line counter. Open keeps the position and the line counter
// (a reader is opened once after construction or Close); Seek drops pending
// push-backs and keeps the line counter.
class CFileReader : public CReader {
public:
    static constexpr int kBufferSize = 16384;
    static constexpr int kPushBackSize = 8;

    CFileReader() = default;
    ~CFileReader() override;

    int Open(const char *path, int binary) override;
    void Close() override;
    int getc() override;
    int Seek(long offset) override;
    void ungetch(int ch) override;
    int line() override;
    bool EndReached() const override;
    bool ReadFailed() const override;

private:
    // Reads the next chunk; the bytes read (0 at the end or without a file).
    int ReadChunk();
    // Position p: the push-back area for p < 0, the buffer for 0 <= p < count.
    unsigned char &At(int position) { return m_storage[kPushBackSize + position]; }

    FILE *m_file = nullptr;
    // The push-back area sits directly before the buffer, so positions -8..count-1
    // index one array.
    unsigned char m_storage[kPushBackSize + kBufferSize] = {};
    int m_bufferValid = 0;
    int m_binary = 0;
    int m_position = 0;
    int m_count = 0;
    int m_lineCounter = 0;
    bool m_endReached = false;
    bool m_readFailed = false;
};
