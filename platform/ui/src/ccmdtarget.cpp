/*
 * Finds and calls command handlers through message maps, and manages the wait cursor. OnCmdMsg
 * walks an object's maps from its own class towards the root, AfxFindMessageEntry picks the entry,
 * and DispatchCmdMsg calls it in the form its signature names. The wait cursor functions and
 * CWaitCursor share one count, so nested waits put a single override cursor on Qt's stack.
 */
#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>

#include <QApplication>
#include <QCursor>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The search loop has no length to go by and stops only at AfxSig_end, so even an empty table
// needs this entry.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, AfxSig_end, {.pfn_v = nullptr}}};
const AFX_MSGMAP kRootMap = {nullptr, &kNoEntries[0]};

int& WaitCursorCount()
{
    static int count = 0;
    return count;
}

} // namespace

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        // The ID range includes both ends, and the first matching entry wins, so table order
        // matters where ranges overlap.
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    // Other codes carry a message in the high word: 0x004E0005 means message 0x4E with code 5, and
    // plain 5 means WM_COMMAND with code 5. The update code is matched whole and must not be
    // split.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code) ? HIWORD(code) : WM_COMMAND;
        code = LOWORD(code);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID)) {
            // With pHandlerInfo the call is only a query: it reports who would handle the command
            // and runs nothing.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = entry;
                return TRUE;
            }
            return DispatchCmdMsg(entry, nID, pExtra);
        }
        if (!map->pfnGetBaseMap)
            break;
    }
    return FALSE;
}

BOOL CCmdTarget::DispatchCmdMsg(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, void* pExtra)
{
    const AFX_PMSGFN& fn = pEntry->pfn;
    switch (pEntry->nSig) {
    case AfxSig_v: (this->*fn.pfn_v)(); return TRUE;
    case AfxSig_bu: return (this->*fn.pfn_bu)(nID);
    case AfxSig_u: (this->*fn.pfn_u)(nID); return TRUE;
    case AfxSig_cmdui: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call, so the command counts as handled unless the handler sets the
        // flag to pass it on.
        pCmdUI->m_bContinueRouting = FALSE;
        (this->*fn.pfn_cmdui)(pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxSig_notify: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        (this->*fn.pfn_notify)(notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    case AfxSig_notifyu: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        (this->*fn.pfn_notifyu)(nID, notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    case AfxSig_notifyex: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        return (this->*fn.pfn_notifyex)(nID, notify->pNMHDR, notify->pResult);
    }
    default: return FALSE;
    }
}

void CCmdTarget::BeginWaitCursor()
{
    if (WaitCursorCount()++ == 0 && qApp)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CCmdTarget::EndWaitCursor()
{
    // A surplus call is ignored, so the count cannot go negative and spoil the next wait.
    if (WaitCursorCount() == 0)
        return;
    if (--WaitCursorCount() == 0 && qApp)
        QApplication::restoreOverrideCursor();
}

CWaitCursor::CWaitCursor()
{
    if (WaitCursorCount()++ == 0 && qApp)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    if (WaitCursorCount() > 0 && --WaitCursorCount() == 0 && qApp)
        QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (WaitCursorCount() > 0 && qApp)
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

void CCmdTarget::RestoreWaitCursor()
{
    // Puts the cursor back only if the override is gone; a second one on the stack would outlast
    // the single restore at the end.
    if (WaitCursorCount() > 0 && qApp && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
