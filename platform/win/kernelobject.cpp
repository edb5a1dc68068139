// Handle table, waits and mutex abandonment shared by all kernel objects.
#include "kernelobject.h"

#include <win/sync.h>
#include <win/thread.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace win_internal {

namespace {

// Maps handles to shared objects and blocks threads until the objects they wait for can be taken,
// under one process-wide lock. Wait first tries to take the objects at once; failing that, it
// queues a Waiter from its own stack on them and sleeps. WakeWaitersLocked acquires on the
// sleeper's behalf and fills in its result before waking it. Mutex ownership is noted per thread,
// so that a thread's end can abandon what it still holds.
struct KernelState {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> handles;
    ULONG_PTR nextHandle = 0x100;
    // Weak references, so this bookkeeping does not keep a mutex alive after its last handle is
    // closed.
    std::unordered_map<DWORD, std::vector<std::weak_ptr<KernelObject>>> ownedMutexes;
};

KernelState& State()
{
    // Never destroyed: threads may still end (and abandon mutexes) during exit.
    static KernelState* state = new KernelState;
    return *state;
}

// Acquires the waiter's objects if its wait can complete now (lock held).
bool TrySatisfy(Waiter& w)
{
    constexpr size_t none = static_cast<size_t>(-1);
    // Check everything before acquiring anything: a wait for all must not consume one object while
    // another is still unsignalled.
    if (w.waitAll) {
        for (const auto& object : w.objects) {
            if (!object->IsSignaledFor(w.threadId))
                return false;
        }
        size_t abandoned = none;
        for (size_t i = 0; i < w.objects.size(); ++i) {
            if (w.objects[i]->Acquire(w.threadId) && abandoned == none)
                abandoned = i;
        }
        // Reports the first abandoned index: if objects 1 and 2 of three were abandoned, the
        // result is WAIT_ABANDONED_0 + 1.
        w.result = abandoned == none ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + static_cast<DWORD>(abandoned);
        return true;
    }
    for (size_t i = 0; i < w.objects.size(); ++i) {
        if (w.objects[i]->IsSignaledFor(w.threadId)) {
            const bool abandoned = w.objects[i]->Acquire(w.threadId);
            w.result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
            return true;
        }
    }
    return false;
}

void Unregister(Waiter& w)
{
    for (const auto& object : w.objects)
        object->waiters.remove(&w);
}

DWORD Wait(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds)
{
    // The wait may make this thread a mutex owner, so its exit hook is set up first.
    WatchCurrentThreadExit();
    Waiter w;
    w.waitAll = waitAll;
    w.threadId = GetCurrentThreadId();

    std::unique_lock lock(State().lock);
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupHandleLocked(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // Compares objects, not handles. A duplicate would pass the signalled check twice and then
        // be acquired twice.
        if (waitAll && std::find(w.objects.begin(), w.objects.end(), object) != w.objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        w.objects.push_back(std::move(object));
    }
    if (TrySatisfy(w))
        return w.result;
    if (milliseconds == 0)
        return WAIT_TIMEOUT;

    for (const auto& object : w.objects)
        object->waiters.push_back(&w);
    if (milliseconds == INFINITE) {
        w.wake.wait(lock, [&] { return w.done; });
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // False means done is still unset with the lock held, so nothing was acquired for this
        // waiter. It must leave the lists before w goes out of scope.
        if (!w.wake.wait_until(lock, deadline, [&] { return w.done; })) {
            Unregister(w);
            return WAIT_TIMEOUT;
        }
    }
    return w.result;
}

} // namespace

std::mutex& KernelLock()
{
    return State().lock;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    KernelState& state = State();
    std::lock_guard guard(state.lock);
    // Incremented before use, so the first handle is 0x104. A closed value is not handed out again
    // as the counter climbs.
    state.nextHandle += 4;
    state.handles.emplace(state.nextHandle, std::move(object));
    return reinterpret_cast<HANDLE>(state.nextHandle);
}

std::shared_ptr<KernelObject> LookupHandleLocked(HANDLE handle)
{
    KernelState& state = State();
    auto it = state.handles.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == state.handles.end() ? nullptr : it->second;
}

void WakeWaitersLocked(KernelObject& object)
{
    // Unregister edits object.waiters, so iterate over a copy. The pointers stay valid because a
    // sleeping waiter cannot return without this lock.
    const std::vector<Waiter*> snapshot(object.waiters.begin(), object.waiters.end());
    for (Waiter* w : snapshot) {
        // The done test skips a waiter queued twice through duplicate handles. The signal is
        // tested again because an earlier waiter may have used it up: one semaphore count
        // satisfies one of two waiters.
        if (w->done || !object.IsSignaledFor(w->threadId))
            continue;
        if (TrySatisfy(*w)) {
            w->done = true;
            Unregister(*w);
            w->wake.notify_one();
        }
    }
}

void NoteMutexOwnedLocked(DWORD tid, const std::shared_ptr<KernelObject>& mutex)
{
    State().ownedMutexes[tid].push_back(mutex);
}

void NoteMutexReleasedLocked(DWORD tid, const KernelObject* mutex)
{
    auto& owned = State().ownedMutexes;
    auto it = owned.find(tid);
    if (it == owned.end())
        return;
    std::erase_if(it->second, [&](const std::weak_ptr<KernelObject>& w) {
        auto locked = w.lock();
        return !locked || locked.get() == mutex;
    });
    if (it->second.empty())
        owned.erase(it);
}

void AbandonMutexesOf(DWORD tid)
{
    KernelState& state = State();
    std::lock_guard guard(state.lock);
    auto it = state.ownedMutexes.find(tid);
    if (it == state.ownedMutexes.end())
        return;
    // Detach the list from the map first, so that changes to the map while mutexes are abandoned
    // cannot disturb the loop.
    const std::vector<std::weak_ptr<KernelObject>> owned = std::move(it->second);
    state.ownedMutexes.erase(it);
    for (const auto& weak : owned) {
        if (auto mutex = weak.lock())
            AbandonMutexLocked(*mutex);
    }
}

void WatchCurrentThreadExit()
{
    struct ExitWatch {
        DWORD tid = GetCurrentThreadId();
        ~ExitWatch() { AbandonMutexesOf(tid); }
    };
    // Constructed on a thread's first pass and destroyed when that thread ends; later calls add
    // nothing.
    static thread_local ExitWatch watch;
    (void)watch;
}

} // namespace win_internal

using namespace win_internal;

BOOL CloseHandle(HANDLE hObject)
{
    std::shared_ptr<KernelObject> released; // destroyed after the lock is dropped
    {
        KernelState& state = State();
        std::lock_guard guard(state.lock);
        auto it = state.handles.find(reinterpret_cast<ULONG_PTR>(hObject));
        if (it == state.handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Waiters hold their own references, so closing a handle during a wait leaves the object
        // alive until that wait ends.
        released = std::move(it->second);
        state.handles.erase(it);
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return Wait(&hHandle, 1, false, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return Wait(lpHandles, nCount, bWaitAll != FALSE, dwMilliseconds);
}
