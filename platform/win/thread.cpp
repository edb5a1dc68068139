// Win32 threads on POSIX threads: a thread object is a kernel object that
// becomes signalled when the start routine returns.
#include <win/thread.h>

#include "kernelobject.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <pthread.h>
#include <unistd.h>

using namespace win_internal;

namespace {

// Stands for whichever thread passes it. It has no entry of its own to look up, so GetThreadId and
// the two priority functions compare against it before LookupLocked.
const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));
// Priority of threads not started by CreateThread (those keep it in their object).
thread_local int t_foreignThreadPriority = THREAD_PRIORITY_NORMAL;

// Shared by the handle table and the running thread's StartInfo, so it outlives whichever lets go
// first. Once the thread exists its fields are read and written under KernelLock.
class ThreadObject : public KernelObject {
public:
    // finished is set once and never cleared, so an ended thread stays signalled for later waits
    // too.
    bool IsSignaledFor(DWORD) const override { return finished; }
    bool Acquire(DWORD) override { return false; }

    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD threadId = 0;
    // CreateThread sets 0 or 1 and ResumeThread only lowers it. ThreadMain looks at it once,
    // before the start routine, so it holds back the start and not a thread already running.
    int suspendCount = 0;
    int priority = THREAD_PRIORITY_NORMAL;
    std::condition_variable stateChanged; // id known, or resumed
};

// The object of the calling thread when CreateThread started it (kept alive by its StartInfo).
thread_local ThreadObject* t_self = nullptr;

struct StartInfo {
    std::shared_ptr<ThreadObject> thread;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

void* ThreadMain(void* arg)
{
    // Takes over what CreateThread released. Its shared pointer keeps the object, and so t_self,
    // valid until this function returns, even if all handles are closed earlier.
    std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(arg));
    ThreadObject& self = *info->thread;
    const DWORD tid = GetCurrentThreadId();
    {
        std::unique_lock lock(KernelLock());
        self.threadId = tid;
        t_self = &self;
        // Wakes CreateThread, which waits for the id. The same condition variable also carries the
        // resume, so each waiter tests its own predicate.
        self.stateChanged.notify_all();
        self.stateChanged.wait(lock, [&] { return self.suspendCount == 0; });
    }
    const DWORD exitCode = info->start(info->parameter);
    t_self = nullptr;
    // Done before finished is set, so a waiter woken by the thread's end comes after its mutexes
    // were given up.
    AbandonMutexesOf(tid);
    // Declared after info and so destroyed before it: the lock is released before the last
    // reference to the object can go.
    std::lock_guard guard(KernelLock());
    self.exitCode = exitCode;
    self.finished = true;
    WakeWaitersLocked(self);
    return nullptr;
}

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    thread->suspendCount = (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0;
    auto info = std::make_unique<StartInfo>(StartInfo{thread, lpStartAddress, lpParameter});

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // No one joins these threads; their end is seen through the ThreadObject, and the system frees
    // a detached thread's resources by itself.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (dwStackSize > 0) {
        // Small requests are raised: Windows code asks for sizes that suit its own stack use.
        const size_t size = std::max<size_t>(dwStackSize, 256 * 1024);
        // The size is rounded up to whole pages, which pthread_attr_setstacksize may insist on.
        // With 4096-byte pages a request of 300000 becomes 74 pages, 303104 bytes.
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        pthread_attr_setstacksize(&attr, (size + page - 1) / page * page);
    }
    pthread_t native;
    // info still owns the block here, so a failed start frees it on return. After success the new
    // thread may already have deleted it, and release only forgets the pointer.
    const int rc = pthread_create(&native, &attr, ThreadMain, info.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    info.release(); // owned by the new thread now

    DWORD tid = 0;
    {
        std::unique_lock lock(KernelLock());
        // The kernel id is known only to the new thread, so wait until it has stored it. This ends
        // for a suspended thread too, because ThreadMain stores the id before it waits to be
        // resumed.
        thread->stateChanged.wait(lock, [&] { return thread->threadId != 0; });
        tid = thread->threadId;
    }
    if (lpThreadId)
        *lpThreadId = tid;
    SetLastError(ERROR_SUCCESS);
    return InsertHandle(std::move(thread));
}

DWORD ResumeThread(HANDLE hThread)
{
    std::lock_guard guard(KernelLock());
    auto thread = LookupLocked<ThreadObject>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    // The count before the call is returned: 1 for a thread this call lets start, 0 for one that
    // was not suspended, whose count stays 0.
    const int previous = thread->suspendCount;
    if (thread->suspendCount > 0 && --thread->suspendCount == 0)
        thread->stateChanged.notify_all();
    return static_cast<DWORD>(previous);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    std::lock_guard guard(KernelLock());
    auto thread = LookupLocked<ThreadObject>(hThread);
    if (!thread || !lpExitCode) {
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = thread->finished ? thread->exitCode : static_cast<DWORD>(STILL_ACTIVE);
    return TRUE;
}

DWORD GetThreadId(HANDLE hThread)
{
    if (hThread == kCurrentThreadPseudoHandle)
        return GetCurrentThreadId();
    std::lock_guard guard(KernelLock());
    auto thread = LookupLocked<ThreadObject>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return thread->threadId;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid()); // not cached: a forked child gets a new id
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

HANDLE GetCurrentThread()
{
    return kCurrentThreadPseudoHandle;
}

// The number is stored for GetThreadPriority to hand back; the scheduling of the POSIX thread is
// left as it is.
BOOL SetThreadPriority(HANDLE hThread, int nPriority)
{
    std::lock_guard guard(KernelLock());
    if (hThread == kCurrentThreadPseudoHandle) {
        (t_self ? t_self->priority : t_foreignThreadPriority) = nPriority;
        return TRUE;
    }
    auto thread = LookupLocked<ThreadObject>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->priority = nPriority;
    return TRUE;
}

int GetThreadPriority(HANDLE hThread)
{
    std::lock_guard guard(KernelLock());
    if (hThread == kCurrentThreadPseudoHandle)
        return t_self ? t_self->priority : t_foreignThreadPriority;
    auto thread = LookupLocked<ThreadObject>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->priority;
}
