// Events, mutexes, semaphores, critical sections, Sleep and the tick counters.
#include <win/sync.h>
#include <win/thread.h>

#include "critsec.h"
#include "kernelobject.h"

#include <chrono>
#include <ctime>
#include <new>
#include <thread>

#include <pthread.h>

using namespace win_internal;

namespace {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signaled) : manualReset(manualReset), signaled(signaled) {}
    bool IsSignaledFor(DWORD) const override { return signaled; }
    bool Acquire(DWORD) override
    {
        if (!manualReset)
            signaled = false;
        return false;
    }

    const bool manualReset;
    bool signaled;
};

class MutexObject : public KernelObject {
public:
    bool IsSignaledFor(DWORD tid) const override { return owner == 0 || owner == tid; }
    bool Acquire(DWORD tid) override
    {
        if (owner == tid) {
            ++recursion;
            return false;
        }
        owner = tid;
        recursion = 1;
        NoteMutexOwnedLocked(tid, shared_from_this());
        const bool wasAbandoned = abandoned;
        abandoned = false;
        return wasAbandoned;
    }

    DWORD owner = 0;
    unsigned recursion = 0;
    bool abandoned = false;
};

class SemaphoreObject : public KernelObject {
public:
    SemaphoreObject(LONG count, LONG maximum) : count(count), maximum(maximum) {}
    bool IsSignaledFor(DWORD) const override { return count > 0; }
    bool Acquire(DWORD) override
    {
        --count;
        return false;
    }

    LONG count;
    const LONG maximum;
};

// Runs fn on the event behind hEvent under the kernel lock.
template <class Fn> BOOL WithEvent(HANDLE hEvent, Fn fn)
{
    std::lock_guard guard(KernelLock());
    auto event = LookupLocked<EventObject>(hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    fn(*event);
    return TRUE;
}

pthread_mutex_t* NativeMutex(LPCRITICAL_SECTION cs)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(cs->opaque));
}

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

} // namespace

namespace win_internal {

void AbandonMutexLocked(KernelObject& object)
{
    auto& mutex = static_cast<MutexObject&>(object);
    mutex.owner = 0;
    mutex.recursion = 0;
    mutex.abandoned = true;
    WakeWaitersLocked(mutex);
}

bool EnterCriticalSectionFor(LPCRITICAL_SECTION cs, DWORD milliseconds)
{
    if (milliseconds == INFINITE) {
        EnterCriticalSection(cs);
        return true;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return pthread_mutex_clocklock(NativeMutex(cs), CLOCK_MONOTONIC, &deadline) == 0;
}

} // namespace win_internal

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR)
{
    HANDLE h = InsertHandle(std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL SetEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](EventObject& e) {
        e.signaled = true;
        WakeWaitersLocked(e);
    });
}

BOOL ResetEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](EventObject& e) { e.signaled = false; });
}

BOOL PulseEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](EventObject& e) {
        e.signaled = true;
        WakeWaitersLocked(e);
        e.signaled = false;
    });
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR)
{
    auto mutex = std::make_shared<MutexObject>();
    if (bInitialOwner) {
        WatchCurrentThreadExit();
        std::lock_guard guard(KernelLock());
        mutex->Acquire(GetCurrentThreadId());
    }
    HANDLE h = InsertHandle(std::move(mutex));
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    const DWORD tid = GetCurrentThreadId();
    std::lock_guard guard(KernelLock());
    auto mutex = LookupLocked<MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (mutex->owner != tid) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--mutex->recursion == 0) {
        mutex->owner = 0;
        NoteMutexReleasedLocked(tid, mutex.get());
        WakeWaitersLocked(*mutex);
    }
    return TRUE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR)
{
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE h = InsertHandle(std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount));
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount)
{
    std::lock_guard guard(KernelLock());
    auto semaphore = LookupLocked<SemaphoreObject>(hSemaphore);
    if (!semaphore) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (lReleaseCount > semaphore->maximum - semaphore->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (lpPreviousCount)
        *lpPreviousCount = semaphore->count;
    semaphore->count += lReleaseCount;
    WakeWaitersLocked(*semaphore);
    return TRUE;
}

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

ULONGLONG GetTickCount64()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(GetTickCount64());
}

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (lpCriticalSection->opaque) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD)
{
    InitializeCriticalSection(lpCriticalSection);
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_lock(NativeMutex(lpCriticalSection));
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    return pthread_mutex_trylock(NativeMutex(lpCriticalSection)) == 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_unlock(NativeMutex(lpCriticalSection));
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_destroy(NativeMutex(lpCriticalSection));
}
