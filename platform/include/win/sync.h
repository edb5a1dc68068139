// Kernel synchronisation objects behind HANDLEs (events, mutexes,
// semaphores; threads in win/thread.h), waits with timeouts, critical
// sections, interlocked operations and the tick counters.
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#define MAXIMUM_WAIT_OBJECTS 64

// Closes a kernel-object handle; the object lives on while other handles or waits use it.
PLATFORM_EXPORT BOOL CloseHandle(HANDLE hObject);

// An event: manual-reset ones stay signalled until reset, auto-reset ones release one waiter.
PLATFORM_EXPORT HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                                    LPCSTR lpName);
PLATFORM_EXPORT BOOL SetEvent(HANDLE hEvent);
PLATFORM_EXPORT BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting right now (one for an auto-reset event) and leaves the event reset.
PLATFORM_EXPORT BOOL PulseEvent(HANDLE hEvent);

// A recursive mutex owned by a thread; a thread ending while it owns one abandons it.
PLATFORM_EXPORT HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
// Releases one level of ownership; ERROR_NOT_OWNER for other threads.
PLATFORM_EXPORT BOOL ReleaseMutex(HANDLE hMutex);

// A counting semaphore with a maximum count.
PLATFORM_EXPORT HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                                        LONG lMaximumCount, LPCSTR lpName);
// Adds lReleaseCount; fails with ERROR_TOO_MANY_POSTS past the maximum.
PLATFORM_EXPORT BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

// WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED.
PLATFORM_EXPORT DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// Waits for all or any of the objects; WAIT_OBJECT_0 + index of the one that ended a wait-any.
PLATFORM_EXPORT DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                             DWORD dwMilliseconds);

// Suspends the calling thread; Sleep(0) yields.
PLATFORM_EXPORT void Sleep(DWORD dwMilliseconds);
// Milliseconds of a monotonic clock (the 32-bit one wraps after 49.7 days).
PLATFORM_EXPORT DWORD GetTickCount();
PLATFORM_EXPORT ULONGLONG GetTickCount64();

// A recursive in-process lock; the storage is opaque.
struct CRITICAL_SECTION {
    alignas(16) unsigned char opaque[64];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

PLATFORM_EXPORT void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
PLATFORM_EXPORT BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
PLATFORM_EXPORT void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// Enters without blocking; FALSE when another thread holds it.
PLATFORM_EXPORT BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
PLATFORM_EXPORT void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
PLATFORM_EXPORT void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// Atomic operations; each returns the new value, except Exchange/CompareExchange/
// ExchangeAdd which return the previous one.
inline LONG InterlockedIncrement(volatile LONG* p)
{
    return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* p)
{
    return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* p, LONG v)
{
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* p, LONG v)
{
    return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
inline void* InterlockedExchangePointer(void* volatile* p, void* v)
{
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
inline void* InterlockedCompareExchangePointer(void* volatile* p, void* exchange, void* comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

#define CreateEvent CreateEventA
#define CreateMutex CreateMutexA
#define CreateSemaphore CreateSemaphoreA
