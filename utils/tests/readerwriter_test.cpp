// CReaderWriter: the count-down latch between worker threads and one reader.
#include <utils/readerwriter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long Read takes to return.
std::chrono::milliseconds TimeRead(CReaderWriter& latch)
{
    const auto start = Clock::now();
    latch.Read();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

} // namespace

// Each worker raises finished before it writes, so a Read that returned too early would see a
// value below 8 here. Read also uses up the signal: afterwards the latch is not ready and its
// count stands at 8 again for the next cycle.
TEST(ReaderWriter, ReadReturnsOnceEightThreadsHaveWritten)
{
    CReaderWriter latch(8);
    std::atomic<int> finished{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([&] {
            // All workers wait for go, so that their writes come as close together as possible.
            while (!go.load())
                std::this_thread::yield();
            finished.fetch_add(1);
            latch.Write(1);
        });
    }
    go.store(true);
    latch.Read();
    EXPECT_EQ(finished.load(), 8);
    for (auto& t : workers)
        t.join();
    EXPECT_FALSE(latch.IsReady());
    EXPECT_EQ(latch.GetRemainingCount(), 8);
}

TEST(ReaderWriter, WriteLockSerializesBeginEndPairs)
{
    // Each BeginEnd pair counts as one write, so 4 threads with 50 pairs bring the 200 down to
    // zero.
    CReaderWriter latch(4 * 50);
    std::atomic<int> inside{0};
    std::atomic<int> maxInside{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                latch.BeginWrite();
                const int now = inside.fetch_add(1) + 1;
                int seen = maxInside.load();
                // A failed exchange reloads seen, so the loop ends once this value is stored or
                // another thread has stored one at least as large.
                while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {}
                // Giving up the processor while inside lets another thread show an overlap, if the
                // lock allowed one.
                std::this_thread::yield();
                inside.fetch_sub(1);
                latch.EndWrite();
            }
        });
    }
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(maxInside.load(), 1);
    EXPECT_TRUE(latch.IsReady());
}

TEST(ReaderWriter, OneWriteOfTheFullCountIsReadyAtOnce)
{
    CReaderWriter latch(3);
    latch.Write(3);
    EXPECT_TRUE(latch.IsReady());
    // 250 ms is below the 500 ms check interval, so Read must notice the earlier signal without
    // waiting a round.
    EXPECT_LT(TimeRead(latch).count(), 250);
}

TEST(ReaderWriter, ExtraWriteStartsTheNextCycle)
{
    CReaderWriter latch(2);
    latch.Write(1);
    EXPECT_FALSE(latch.IsReady());
    latch.Write(1);
    EXPECT_TRUE(latch.IsReady());
    // The count is already that of the new cycle while the signal of the first is still pending;
    // the third write takes it from 2 to 1.
    EXPECT_EQ(latch.GetRemainingCount(), 2);
    latch.Write(1);
    EXPECT_EQ(latch.GetRemainingCount(), 1);

    // The first cycle is read once; the second is not complete yet.
    EXPECT_LT(TimeRead(latch).count(), 250);
    EXPECT_FALSE(latch.IsReady());
}

TEST(ReaderWriter, TwoCyclesBeforeAReadLeaveOneSignal)
{
    // With a count of 1 each write completes a cycle. The signal is a flag and not a counter, so
    // one Read clears both.
    CReaderWriter latch(1);
    latch.Write(1);
    latch.Write(1);
    latch.Read();
    EXPECT_FALSE(latch.IsReady());
}

TEST(ReaderWriter, ReadWaitsForALateWriter)
{
    CReaderWriter latch(1);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        latch.Write(1);
    });
    const auto waited = TimeRead(latch);
    writer.join();
    // Completion is noticed at the next 500 ms check.
    EXPECT_GE(waited.count(), 100);
    // The write comes at about 100 ms and is noticed by about 500 ms; the rest is slack for a slow
    // machine.
    EXPECT_LT(waited.count(), 1500);
    EXPECT_FALSE(latch.IsReady());
}
