#include "COMMON/tfifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(TFifo, AFullBufferDropsNewRecordsAndKeepsItsOwn)
{
    TFifo<int32_t> fifo(4);
    for (int32_t value = 1; value <= 4; ++value)
        EXPECT_EQ(fifo.Push(value), 1);
    EXPECT_EQ(fifo.Push(5), 0);
    EXPECT_EQ(fifo.Count(), 4);

    int32_t out = 0;
    for (int32_t expected = 1; expected <= 4; ++expected) {
        ASSERT_EQ(fifo.Pop(&out), 1);
        EXPECT_EQ(out, expected);
    }
    out = -7;
    EXPECT_EQ(fifo.Pop(&out), 0);
    EXPECT_EQ(out, -7);
    EXPECT_EQ(fifo.Count(), 0);
}

TEST(TFifo, KeepsTheOrderAcrossTheWrap)
{
    TFifo<int32_t> fifo(3);
    int32_t next = 0, expected = 0, out = 0;
    // Two in, one out: the indices wrap many times while the buffer fills up.
    for (int round = 0; round < 10; ++round) {
        fifo.Push(next++);
        if (fifo.Push(next) == 1)
            ++next;
        ASSERT_EQ(fifo.Pop(&out), 1);
        EXPECT_EQ(out, expected++);
    }
    while (fifo.Pop(&out) == 1)
        EXPECT_EQ(out, expected++);
    EXPECT_EQ(expected, next);
}

// The size of an input event: eight words, all derived from the first, so that a
// record copied while the other thread still wrote it would show.
struct t_record {
    uint32_t word[8];
};

t_record MakeRecord(uint32_t sequence)
{
    t_record record;
    for (uint32_t i = 0; i < 8; ++i)
        record.word[i] = sequence * 8 + i;
    return record;
}

TEST(TFifo, OneProducerAndOneConsumerLoseNothingThatWasAccepted)
{
    const uint32_t kRecords = 200000;
    TFifo<t_record> fifo(64);
    std::vector<uint32_t> accepted;
    std::atomic<bool> producing{true};

    std::thread producer([&] {
        for (uint32_t sequence = 0; sequence < kRecords; ++sequence) {
            if (fifo.Push(MakeRecord(sequence)))
                accepted.push_back(sequence);
            else
                std::this_thread::yield();  // dropped: give the consumer a turn
        }
        producing.store(false, std::memory_order_release);
    });

    std::vector<uint32_t> received;
    bool torn = false;
    t_record record;
    auto take = [&] {
        if (!fifo.Pop(&record))
            return false;
        for (uint32_t i = 0; i < 8; ++i)
            torn |= record.word[i] != record.word[0] + i;
        received.push_back(record.word[0] / 8);
        return true;
    };
    for (uint32_t polls = 0; producing.load(std::memory_order_acquire); ++polls)
        if (!take() && polls % 16 == 0)
            std::this_thread::yield();  // let the buffer fill now and then
    while (take()) {
    }
    producer.join();

    EXPECT_FALSE(torn);
    EXPECT_EQ(received, accepted);
    EXPECT_EQ(fifo.Count(), 0);
}

}  // namespace
