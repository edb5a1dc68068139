// One natively stored map of Tarnlink over srvlink2's map object: text,
// versions, compiling, and the debugger calls.
#include <tarnlink/ctarnmap.h>

#include <srvlink2/crzmap.h>

namespace tarnlink {

// Forwards one map's operations to the CRZMap it points at, which must stay valid while methods
// are called, and adds a debug session that blocks its caller. DebugInitSession marks the session
// open, starts it and waits; DebugDetach or EndSession on another thread sets m_bEndRequested and
// wakes it. m_mutex guards both flags and is not held during calls into the CRZMap.
CTarnMap::CTarnMap(srvlink2::CRZMap* pMap) : m_pMap(pMap) {}

CTarnMap::~CTarnMap()
{
    // A session held open on another thread ends before the map goes.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bEndRequested = true;
    m_ended.notify_all();
    // Returns at once when no session is open; otherwise the members stay alive until
    // DebugInitSession has cleared the flag.
    m_ended.wait(lock, [this] { return !m_bSessionOpen; });
}

bool CTarnMap::IsCurrentMapVersion(const CString& /*strVersion*/, const CString& strStructureVersion)
{
    return !srvlink2::CRZMap::IsPreXMLMap(strStructureVersion);
}

CString CTarnMap::GetName() const
{
    return m_pMap->name(srvlink2::RZ_NAME_FORM);
}

bool CTarnMap::IsMapCompiled()
{
    return m_pMap->IsMapCompiled();
}

bool CTarnMap::CompileMap(CStringArray& messages)
{
    messages.RemoveAll();
    return m_pMap->CompileMap(&messages);
}

bool CTarnMap::LoadMap(CString& strText, bool bCompressed)
{
    strText.Empty();
    if (bCompressed || IsOldMap())
        return false;
    return m_pMap->LoadMap(strText, false);
}

bool CTarnMap::IsOldMap()
{
    return m_pMap->IsOldMap() != 0;
}

bool CTarnMap::DebugInitSession(DebugCallback* pCallback)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bSessionOpen)
            return false;
        m_bSessionOpen = true;
        // A request made before this point is dropped, so an earlier DebugDetach does not end the
        // new session.
        m_bEndRequested = false;
    }
    const bool bStarted = m_pMap->DebugInitSession(pCallback);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait tests the flag first, so an end requested while the session was still starting is
    // not lost.
    if (bStarted)
        m_ended.wait(lock, [this] { return m_bEndRequested; });
    // Reached after a failed start too, so a later attempt is not refused.
    m_bSessionOpen = false;
    m_ended.notify_all();
    return bStarted;
}

bool CTarnMap::DebugAttach(DebugCallback* pCallback)
{
    return m_pMap->DebugAttach(pCallback);
}

bool CTarnMap::DebugIsAttached()
{
    return m_pMap->DebugIsAttached();
}

bool CTarnMap::DebugDetach()
{
    const bool bDetached = m_pMap->DebugDetach();
    // The waiting thread is released even when the detach failed.
    EndSession();
    return bDetached;
}

void CTarnMap::EndSession()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bEndRequested = true;
    m_ended.notify_all();
}

bool CTarnMap::DebugStartTestRun(CStringArray* pInputs, const CString& strGenericBO, const CString& strCallingContext,
                                 CStringArray* pResults)
{
    return m_pMap->DebugStartTestRun(pInputs, strGenericBO, strCallingContext, pResults);
}

bool CTarnMap::DebugGo(const CString& strContextId)
{
    return m_pMap->DebugGo(strContextId);
}

bool CTarnMap::DebugStepOver(const CString& strContextId)
{
    return m_pMap->DebugStepOver(strContextId);
}

bool CTarnMap::SetBreakpoint(int nId)
{
    return m_pMap->SetBreakpoint(nId);
}

bool CTarnMap::ClearBreakpoint(int nId)
{
    return m_pMap->ClearBreakpoint(nId);
}

bool CTarnMap::DebugGetVariable(const CString& strContextId, const CString& strVariable, CString& strValue)
{
    return m_pMap->DebugGetVariable(strContextId, strVariable, strValue);
}

} // namespace tarnlink
