// MFC synchronisation classes.
#include <win/afxmt.h>

#include "critsec.h"

#include <algorithm>

namespace {

// Tells whether a wait on count objects got one. For 3 objects the results 0 to 2 and 128 to 130
// pass, while a timeout (258) or a failure does not. An abandoned mutex counts, because the
// waiting thread now owns it and has to release it.
bool Acquired(DWORD waitResult, DWORD count)
{
    return waitResult < WAIT_OBJECT_0 + count ||
           (waitResult >= WAIT_ABANDONED_0 && waitResult < WAIT_ABANDONED_0 + count);
}

} // namespace

CSyncObject::CSyncObject(LPCSTR) {}

CSyncObject::~CSyncObject()
{
    // A failed creation leaves a null handle, which must not be closed.
    if (m_hObject)
        CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    return Acquired(WaitForSingleObject(m_hObject, dwTimeout), 1) ? TRUE : FALSE;
}

// Releases nothing and does not write the previous count; CSemaphore has its own version that does
// both.
BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return TRUE;
}

CCriticalSection::CCriticalSection()
{
    InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    DeleteCriticalSection(&m_sect);
}

// Waits without limit. The owning thread may enter again, but each entry needs its own Unlock.
BOOL CCriticalSection::Lock()
{
    EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    return win_internal::EnterCriticalSectionFor(&m_sect, dwTimeout) ? TRUE : FALSE;
}

BOOL CCriticalSection::Unlock()
{
    LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName)
{
    m_hObject = CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
}

// Fails when the calling thread does not own the mutex.
BOOL CMutex::Unlock()
{
    return ReleaseMutex(m_hObject);
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // CreateEventA takes the manual reset flag before the initial state, the reverse of this
    // constructor's order.
    m_hObject = CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}

// Leaves the event's state alone; the success lets a lock object mark itself as released.
BOOL CEvent::Unlock()
{
    return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
    m_hObject = CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
}

BOOL CSemaphore::Unlock()
{
    return Unlock(1, nullptr);
}

// A release that would pass the maximum fails and leaves the count unchanged.
BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount)
{
    return ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    // Does nothing when the lock was not acquired or was already released.
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    if (!m_pObject)
        return FALSE;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // A failed release keeps the object marked as held. With nothing held the result is TRUE.
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}

// Keeps the caller's array rather than a copy, so the array and its objects must outlive this
// lock. Objects beyond MAXIMUM_WAIT_OBJECTS are left out.
CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects),
      m_dwCount(std::min<DWORD>(dwCount, MAXIMUM_WAIT_OBJECTS))
{
    for (DWORD i = 0; i < m_dwCount; ++i)
        m_handles[i] = ppObjects[i] ? ppObjects[i]->m_hObject : nullptr;
    if (bInitialLock)
        Lock();
}

CMultiLock::~CMultiLock()
{
    Unlock();
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD)
{
    const DWORD result = WaitForMultipleObjects(m_dwCount, m_handles, bWaitForAll, dwTimeOut);
    // A timeout or failure is returned as it came, with no object marked.
    if (!Acquired(result, m_dwCount))
        return result;
    if (bWaitForAll) {
        std::fill(m_locked, m_locked + m_dwCount, TRUE);
    } else {
        // Turns the result into an array index: 1 gives 1, and an abandoned 130 gives 130 - 128 =
        // 2.
        const DWORD index = result >= WAIT_ABANDONED_0 ? result - WAIT_ABANDONED_0 : result - WAIT_OBJECT_0;
        m_locked[index] = TRUE;
    }
    return result;
}

BOOL CMultiLock::Unlock()
{
    for (DWORD i = 0; i < m_dwCount; ++i) {
        // Only objects marked by Lock are touched; one whose release fails stays marked.
        if (m_locked[i])
            m_locked[i] = !m_ppObjectArray[i]->Unlock();
    }
    return TRUE;
}

// Goes on after a failure, so the other held objects are still released, and returns FALSE if one
// failed. Each call gets the same lPrevCount.
BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    BOOL ok = TRUE;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_locked[i]) {
            m_locked[i] = !m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
            ok = ok && !m_locked[i];
        }
    }
    return ok;
}

BOOL CMultiLock::IsLocked(DWORD dwItem) const
{
    // The range check comes first, so an index past the end gives FALSE without reading the array.
    return dwItem < m_dwCount && m_locked[dwItem];
}
