#pragma once

#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// A text file that grows past the 64 MiB a text file may have while a reader reads it:
// it opens as `head`, tabs (which every reader passes over quickest) and `ending`,
// exactly 64 MiB, which its size allows, and a thread appends `tail` at the first read
// of it, after the open has checked the size. Reading on, the reader is refused at byte
// 64 MiB, just after `ending`.
class GrowingTextFile {
public:
    static constexpr uint64_t kTextLimit = 64ull << 20;

    GrowingTextFile(const std::string &path, const std::string &head, const std::string &ending,
                    const std::string &tail)
        : m_tail(tail)
    {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(file, 0) << path;
        const std::string blanks(1 << 20, '\t');
        uint64_t blanksLeft = kTextLimit - head.size() - ending.size();
        bool written = WriteAll(file, head);
        while (written && blanksLeft > 0) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(blanksLeft, blanks.size()));
            written = WriteAll(file, blanks.substr(0, count));
            blanksLeft -= count;
        }
        written = written && WriteAll(file, ending);
        EXPECT_TRUE(written) << path;
        m_file = file;
        m_watch = inotify_init1(IN_CLOEXEC);
        EXPECT_GE(m_watch, 0);
        EXPECT_GE(inotify_add_watch(m_watch, path.c_str(), IN_ACCESS), 0) << path;
        EXPECT_EQ(pipe2(m_stop, O_CLOEXEC), 0);
        m_writer = std::thread([this] { AppendTailOnFirstRead(); });
    }
    ~GrowingTextFile()
    {
        if (write(m_stop[1], "x", 1) != 1)
            ADD_FAILURE() << "the writer cannot be stopped";
        m_writer.join();
        for (int descriptor : {m_file, m_watch, m_stop[0], m_stop[1]})
            close(descriptor);
    }
    GrowingTextFile(const GrowingTextFile &) = delete;
    GrowingTextFile &operator=(const GrowingTextFile &) = delete;

private:
    static bool WriteAll(int file, const std::string &bytes)
    {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t count = write(file, bytes.data() + done, bytes.size() - done);
            if (count <= 0)
                return false;
            done += static_cast<size_t>(count);
        }
        return true;
    }

    void AppendTailOnFirstRead()
    {
        pollfd events[2] = {{m_watch, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(events, 2, -1) > 0 && (events[0].revents & POLLIN))
            WriteAll(m_file, m_tail);
    }

    std::string m_tail;
    int m_file = -1;
    int m_watch = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_writer;
};

// What `load` returned for a file at the path that grew past its limit under the
// reader, with the debug lines it wrote. The reader must reach the limit after the
// growth, which a busy machine may delay past the reader's end: then it tries again.
inline int LoadGrowingTextFile(const std::string &path, const std::string &head, const std::string &ending,
                               const std::string &tail, const std::function<int()> &load, std::string *log)
{
    const std::string refusal =
        "Cannot read \"" + path + "\": it reads on past the 67108864 bytes a file of its kind may have\n";
    for (int attempt = 0; attempt < 3; ++attempt) {
        GrowingTextFile file(path, head, ending, tail);
        CapturedLog lines;
        const int result = load();
        *log = lines.str();
        if (log->find(refusal) != std::string::npos)
            return result;
    }
    ADD_FAILURE() << "the reader never met the file's growth: " << *log;
    return -1;
}
