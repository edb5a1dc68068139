// Kernel objects of this process: the handle table and the wait machinery.
//
// All object state is guarded by one process-wide lock. A waiting thread
// registers a Waiter on every object it waits for; whoever makes an object
// signalled tries to satisfy the registered waiters in arrival order and
// acquires the objects on their behalf (consuming an auto-reset event or a
// semaphore count, taking a mutex), so a pulse or a single release goes to
// exactly the waiter that should get it.
#pragma once

#include <win/wintypes.h>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace win_internal {

class KernelObject;

struct Waiter {
    std::vector<std::shared_ptr<KernelObject>> objects;
    bool waitAll = false;
    DWORD threadId = 0;
    bool done = false;
    DWORD result = 0;
    std::condition_variable wake;
};

class KernelObject : public std::enable_shared_from_this<KernelObject> {
public:
    virtual ~KernelObject() = default;
    // Whether a wait by thread tid would be satisfied now (lock held).
    virtual bool IsSignaledFor(DWORD tid) const = 0;
    // Consumes the state for a satisfied wait; true when it was an abandoned mutex (lock held).
    virtual bool Acquire(DWORD tid) = 0;

    std::list<Waiter*> waiters; // lock held
};

// The lock guarding every kernel object and the handle table.
std::mutex& KernelLock();

// Adds an object to the handle table and returns its new handle.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null (lock held by the caller).
std::shared_ptr<KernelObject> LookupHandleLocked(HANDLE handle);

template <class T> std::shared_ptr<T> LookupLocked(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandleLocked(handle));
}

// Hands a newly signalled object to its waiters (lock held).
void WakeWaitersLocked(KernelObject& object);

// Bookkeeping for mutex abandonment: which mutexes a thread owns.
void NoteMutexOwnedLocked(DWORD tid, const std::shared_ptr<KernelObject>& mutex);
void NoteMutexReleasedLocked(DWORD tid, const KernelObject* mutex);
// Abandons the mutexes still owned by a thread that is ending (takes the lock).
void AbandonMutexesOf(DWORD tid);
// Makes sure the calling thread abandons its mutexes when it ends.
void WatchCurrentThreadExit();
// Marks an owned mutex as abandoned and frees it (lock held).
void AbandonMutexLocked(KernelObject& mutex);

} // namespace win_internal
