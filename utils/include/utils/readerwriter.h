// CReaderWriter: a count-down latch. One reader waits until a number of work
// items, finished by any number of writer threads, are all done; then the latch
// starts over for the next cycle.
#pragma once

#include <utilscore/utilscore_export.h>

#include <atomic>
#include <mutex>

class UTILSCORE_EXPORT CReaderWriter {
public:
    // A latch that becomes ready after nCount finished items.
    explicit CReaderWriter(long nCount = 1);
    CReaderWriter(const CReaderWriter&) = delete;
    CReaderWriter& operator=(const CReaderWriter&) = delete;
    virtual ~CReaderWriter();

    // Counts n finished items down (BeginWrite followed by the end of the write).
    void Write(long n);
    // Takes the write lock, waiting as long as needed; pair with EndWrite on the same thread.
    void BeginWrite();
    // Releases the write lock and counts one finished item down.
    void EndWrite();
    // Waits (checking every 500 ms) until a cycle has completed, then consumes that completion.
    void Read();

    // Whether a completed cycle is waiting to be read.
    bool IsReady() const { return m_bReady.load(); }
    // Items still missing in the current cycle.
    long GetRemainingCount() const;

private:
    void EndWrite(long n);

    std::atomic<bool> m_bReady{false};
    std::mutex m_writeLock;
    mutable std::mutex m_countLock;
    long m_nFullCount;
    long m_nRemaining;
};
