// Events, mutexes, semaphores, waits, critical sections and the MFC lock
// classes. Every wait in these tests has a bounded timeout.
#include <win/afxmt.h>
#include <win/sync.h>
#include <win/thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kSyncWaitBound = 5000; // generous bound for waits that must succeed

// Closes a handle at the end of a scope.
struct Handle {
    explicit Handle(HANDLE h) : h(h) {}
    ~Handle()
    {
        // A failed create call returns null, and then there is nothing to close.
        if (h)
            CloseHandle(h);
    }
    // A copy would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Lets the wrapper be passed straight to Win32 calls; ownership stays with the wrapper.
    operator HANDLE() const { return h; }
    HANDLE h;
};

// Runs fn on a std::thread and returns its result (for "from another thread" checks).
template <class Fn> auto OnOtherThread(Fn fn)
{
    // Needs a result type that can be value-initialised. The join comes before the return, so fn
    // may capture the caller's locals by reference and the result is complete when read.
    decltype(fn()) result{};
    std::thread([&] { result = fn(); }).join();
    return result;
}

TEST(Sync, EventResetModes)
{
    struct Case {
        BOOL manual;
        BOOL initial;
        // Expected results of two zero-time-out waits in a row; the second shows whether the first
        // one consumed the signal.
        DWORD first, second;
    };
    const Case cases[] = {
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0}, // stays signalled
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT}, // one wait consumes it
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
        Handle ev(CreateEventA(nullptr, c.manual, c.initial, "ignored name"));
        ASSERT_NE(nullptr, ev.h);
        EXPECT_EQ(c.first, WaitForSingleObject(ev, 0));
        EXPECT_EQ(c.second, WaitForSingleObject(ev, 0));
        EXPECT_TRUE(SetEvent(ev));
        // Setting and resetting with no waiter in between must leave nothing signalled, whichever
        // mode the event has.
        EXPECT_TRUE(ResetEvent(ev));
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0));
    }
}

TEST(Sync, TimedWaitTimesOutAfterTheDelay)
{
    Handle ev(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 60));
    const ULONGLONG elapsed = GetTickCount64() - start;
    // Accepts 5 ms less than the 60 asked for, as the tick count may be rounded at both readings.
    EXPECT_GE(elapsed, 55u);
    EXPECT_LT(elapsed, static_cast<ULONGLONG>(kSyncWaitBound));
}

TEST(Sync, AutoResetEventReleasesOneWaiterPerSet)
{
    Handle ev(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (WaitForSingleObject(ev, kSyncWaitBound) == WAIT_OBJECT_0)
                ++released;
        });
    // It does not matter whether a waiter is already blocked: an auto-reset event stays signalled
    // until one wait takes it.
    SetEvent(ev);
    // Polls for at most 500 x 10 ms, or 5 s, the same bound the waiters have.
    for (int i = 0; i < 500 && released.load() < 1; ++i)
        Sleep(10);
    Sleep(50); // a second, wrongful release would show up now
    EXPECT_EQ(1, released.load());
    // Comes only after the first signal was consumed. Two sets with no wait between them would
    // merge into one and leave a waiter stuck until its time-out.
    SetEvent(ev);
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(2, released.load());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0)); // both sets consumed
}

TEST(Sync, PulseReleasesWaitersAndLeavesTheEventReset)
{
    // Manual reset matters here: a pulse then frees everyone waiting at that moment, not just one
    // thread.
    Handle ev(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_TRUE(PulseEvent(ev)); // nobody waits: nothing stays signalled
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0));

    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (WaitForSingleObject(ev, kSyncWaitBound) == WAIT_OBJECT_0)
                ++released;
        });
    // A waiter that was not waiting yet misses a pulse, so pulse until all are out.
    for (int i = 0; i < 250 && released.load() < 3; ++i) {
        // Up to 250 pulses 20 ms apart cover the 5 s that each waiter allows itself.
        PulseEvent(ev);
        Sleep(20);
    }
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(3, released.load());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0));
}

TEST(Sync, MutexIsRecursiveAndOwnedByItsThread)
{
    // TRUE makes this thread the owner from the start, at level one.
    Handle mutex(CreateMutexA(nullptr, TRUE, nullptr));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0)); // second level
    // Must run on another thread, since the owner would simply gain a further level. The release
    // below fails for the same reason: ownership belongs to the thread, not to the handle.
    EXPECT_EQ(WAIT_TIMEOUT, OnOtherThread([&] { return WaitForSingleObject(mutex, 20); }));
    EXPECT_EQ(FALSE, OnOtherThread([&] { return ReleaseMutex(mutex); }));
    // Goes from level two to one, so the mutex is still closed to others until the second release.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WAIT_TIMEOUT, OnOtherThread([&] { return WaitForSingleObject(mutex, 0); }));
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Both levels are gone, so a third release has no ownership to give up.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), GetLastError());
    // Free now: another thread takes it and releases it.
    EXPECT_EQ(TRUE,
              OnOtherThread([&] { return WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0 && ReleaseMutex(mutex); }));
}

TEST(Sync, MutexOfAnEndedThreadIsAbandoned)
{
    Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
    // The thread ends while still owning the mutex, and that is what abandons it.
    std::thread([&] { EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0)); }).join();
    // WAIT_ABANDONED is a successful wait that grants ownership, so code testing only for
    // WAIT_OBJECT_0 would wrongly treat it as a failure and never release.
    EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(mutex, kSyncWaitBound));
    EXPECT_TRUE(ReleaseMutex(mutex)); // the abandoned mutex now belonged to us
    // The abandoned state is reported once; after a proper release the next wait is an ordinary
    // one.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(Sync, SemaphoreCountsUpToItsMaximum)
{
    // Starts with a count of 2 out of at most 3, so two waits succeed and the third finds 0.
    Handle sem(CreateSemaphoreA(nullptr, 2, 3, nullptr));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sem, 0));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sem, 0));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(sem, 10));
    LONG previous = -1;
    // Takes the count from 0 to 3; previous receives the value before the release.
    EXPECT_TRUE(ReleaseSemaphore(sem, 3, &previous));
    EXPECT_EQ(0, previous);
    // One more would make 4, above the maximum of 3, so the call fails.
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_TOO_MANY_POSTS), GetLastError());
    // An initial count above the maximum is refused and no handle is created.
    EXPECT_EQ(nullptr, CreateSemaphoreA(nullptr, 4, 3, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(Sync, WaitForMultipleObjects)
{
    Handle a(CreateEventA(nullptr, FALSE, TRUE, nullptr));  // auto-reset, set
    Handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr)); // auto-reset, not set
    HANDLE both[] = {a, b};

    // Wait-all takes nothing unless it can take everything.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(2, both, TRUE, 20));
    // Also proves the timed-out wait-all left the first event set, because a zero-time-out wait
    // can still take it.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, both, FALSE, 0)); // a, consumed
    SetEvent(b);
    // The result carries the array index of the object that ended the wait, here 1.
    EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(2, both, FALSE, 0));

    // One event is set at once and the other about 30 ms later, so the wait-all has to stay
    // blocked with only half of its objects ready.
    SetEvent(a);
    std::thread setter([&] {
        Sleep(30);
        SetEvent(b);
    });
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, both, TRUE, kSyncWaitBound));
    setter.join();
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(2, both, FALSE, 0)); // both consumed

    // A single bad handle fails the whole call, even beside a valid one.
    HANDLE bad[] = {a, reinterpret_cast<HANDLE>(0x7777)};
    EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, bad, FALSE, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    // The same handle listed twice is refused for a wait-all, and so is a count of zero.
    HANDLE twice[] = {a, a};
    EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, twice, TRUE, 0));
    EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(0, both, TRUE, 0));
}

TEST(Sync, ClosedHandleIsInvalid)
{
    // A raw HANDLE, since the wrapper would close it again at the end of the scope. It is created
    // signalled, so a wait that still reached the event would succeed rather than fail.
    HANDLE ev = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_TRUE(CloseHandle(ev));
    EXPECT_FALSE(CloseHandle(ev));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(ev, 0));
    EXPECT_FALSE(SetEvent(ev));
}

TEST(Sync, CriticalSectionIsRecursiveAndExclusive)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // The owner may enter again, which raises the depth to two and calls for two leaves.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    EXPECT_FALSE(OnOtherThread([&] { return TryEnterCriticalSection(&cs); }));
    LeaveCriticalSection(&cs);
    EXPECT_FALSE(OnOtherThread([&] { return TryEnterCriticalSection(&cs); })); // still held once
    LeaveCriticalSection(&cs);

    long counter = 0; // deliberately not atomic: the critical section protects it
    std::vector<std::thread> threads;
    // Four threads adding 5000 each must give exactly 20000; any lost update would make the total
    // smaller.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                EnterCriticalSection(&cs);
                ++counter;
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(20000, counter);
    // Comes after every worker has been joined and each enter has been matched by a leave, so
    // nobody can still be using the section.
    DeleteCriticalSection(&cs);
}

TEST(Sync, InterlockedOperations)
{
    // Increment and decrement return the new value, while the exchange calls return the old one.
    // The variable runs 5, 6, 5, 9, 12, stays 12 on the failed compare, then becomes 1.
    volatile LONG v = 5;
    EXPECT_EQ(6, InterlockedIncrement(&v));
    EXPECT_EQ(5, InterlockedDecrement(&v));
    EXPECT_EQ(5, InterlockedExchange(&v, 9));
    EXPECT_EQ(9, InterlockedExchangeAdd(&v, 3));
    EXPECT_EQ(12, InterlockedCompareExchange(&v, 1, 11)); // no match: unchanged
    EXPECT_EQ(12, v);
    EXPECT_EQ(12, InterlockedCompareExchange(&v, 1, 12));
    EXPECT_EQ(1, v);

    volatile LONG shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedIncrement(&shared);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(40000, shared);
}

TEST(Sync, SingleLockAndTimeouts)
{
    CMutex mutex;
    {
        // TRUE takes the lock in the constructor. Without it, as in the lambda below, nothing is
        // held until Lock is called.
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_FALSE(OnOtherThread([&] {
            CSingleLock other(&mutex);
            return other.Lock(20);
        }));
    } // unlocked by the destructor
    EXPECT_TRUE(OnOtherThread([&] {
        CSingleLock other(&mutex);
        // Locks and unlocks on the same thread, because a mutex can only be released by its owner.
        return other.Lock(0) && other.Unlock();
    }));

    CCriticalSection cs;
    CSingleLock held(&cs, TRUE);
    // A timed Lock on a held critical section gives up after 20 ms instead of blocking for good.
    EXPECT_FALSE(OnOtherThread([&] { return cs.Lock(20); }));
    EXPECT_TRUE(held.Unlock());
    EXPECT_FALSE(held.IsLocked());
    EXPECT_TRUE(OnOtherThread([&] { return cs.Lock(kSyncWaitBound) && cs.Unlock(); }));

    // One unit is free out of two possible, so the first lock brings the count to 0 and the other
    // thread finds none.
    CSemaphore sem(1, 2);
    CSingleLock semLock(&sem);
    EXPECT_TRUE(semLock.Lock(0));
    EXPECT_FALSE(OnOtherThread([&] { return sem.Lock(0); }));
    LONG previous = -1;
    // Gives one unit back and reports the count before that, which was 0.
    EXPECT_TRUE(semLock.Unlock(1, &previous));
    EXPECT_EQ(0, previous);
}

TEST(Sync, MultiLockWaitsForAnyOrAll)
{
    // Not set at first and manual reset, so locking the events does not clear them.
    CEvent first(FALSE, TRUE);
    CEvent second(FALSE, TRUE);
    CMutex mutex;
    CSyncObject* objects[] = {&first, &second, &mutex};
    // Declared after the objects it refers to, so it is destroyed, and lets go of the mutex,
    // before they are.
    CMultiLock lock(objects, 3);
    // Waits for any one object. Only the mutex is free, hence index 2, and only that entry counts
    // as locked.
    EXPECT_EQ(WAIT_OBJECT_0 + 2, lock.Lock(0, FALSE));
    EXPECT_TRUE(lock.IsLocked(2));
    EXPECT_FALSE(lock.IsLocked(0));
    EXPECT_EQ(WAIT_TIMEOUT, OnOtherThread([&] { return WaitForSingleObject(mutex, 0); }));
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked(2));
    // The mutex alone is available, so waiting for all three must time out.
    EXPECT_EQ(WAIT_TIMEOUT, lock.Lock(10, TRUE));
    first.SetEvent();
    second.SetEvent();
    EXPECT_EQ(WAIT_OBJECT_0, lock.Lock(kSyncWaitBound, TRUE));
    EXPECT_TRUE(lock.IsLocked(0) && lock.IsLocked(1) && lock.IsLocked(2));
}

TEST(Sync, SleepAndTickCount)
{
    const ULONGLONG t0 = GetTickCount64();
    const DWORD d0 = GetTickCount();
    Sleep(30);
    EXPECT_GE(GetTickCount64() - t0, 25u);
    // Unsigned 32-bit subtraction stays right even if the counter wraps between the two readings,
    // which it does about every 49.7 days.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - d0), 25u);
}

} // namespace
