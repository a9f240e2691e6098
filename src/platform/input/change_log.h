#pragma once

#include <mutex>

// The presses and releases an input source has seen and no poll has read yet, oldest
// first. SDL's event watch adds on the thread that queues the event; the polls read on
// the timer thread.

namespace platform {

template <typename T, int Size>
class TChangeLog {
public:
    // A full log drops the change: the polls have stopped for a long while.
    void Add(const T &change)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_count == Size)
            return;
        m_changes[(m_first + m_count) % Size] = change;
        ++m_count;
    }

    // The oldest changes, at most `capacity` of them, which leave the log; returns how
    // many.
    int Read(T *changes, int capacity)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        int count = 0;
        for (; count < capacity && m_count > 0; ++count) {
            changes[count] = m_changes[m_first];
            m_first = (m_first + 1) % Size;
            --m_count;
        }
        return count;
    }

private:
    std::mutex m_lock;
    T m_changes[Size] = {};
    int m_first = 0;
    int m_count = 0;
};

}  // namespace platform
