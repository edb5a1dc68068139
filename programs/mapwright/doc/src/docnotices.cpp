// The document's side of editing operations: sourceless operations, the
// dialogs by kind, kind changes, the code Blockwright saves, the notices to
// the views and the small services around the views.
#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmaptablerows.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include "mapwrightdoc_p.h"

#include <blockwright/cacteditorsession.h>
#include <utils/usermsgview.h>

#include <afx/cview.h>

#include <memory>

namespace mapwright {

using blockwright::CActEditorSession;

CMapHint::~CMapHint() = default;

namespace {

// These are shared by all documents in the process and stay null until SetViewClasses runs. Until
// then the lookups find no view and the refreshes skip them.
const CRuntimeClass* g_pTableViewClass = nullptr;
const CRuntimeClass* g_pTestDestViewClass = nullptr;
const CRuntimeClass* g_pTableBoViewClass = nullptr;
const CRuntimeClass* g_pDiagViewClass = nullptr;

int RunDialog(COperationBase* pOperation)
{
    // Without a host there is nobody to show the dialog, and the answer is the same as a cancelled
    // one, so callers leave things unchanged.
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->RunOperationDialog(pOperation) : IDCANCEL;
}

// Compares exact types, so a class derived from one of these does not count. Copy and custom
// operations are absent and get their own treatment in EditOperationDialog.
bool HasDialog(const COperationBase& operation)
{
    const std::type_info& kind = typeid(operation);
    return kind == typeid(COperationJoin) || kind == typeid(COperationSplit) || kind == typeid(COperationSetValue) ||
           kind == typeid(COperationSubMap) || kind == typeid(COperationIdentity);
}

// The dialogs end with 1 for accepted and 3 for accepted with the code to be opened next. IDCANCEL
// is 2 and falls between them, so a range test would not do.
bool IsAccepted(int nResult)
{
    return nResult == 1 || nResult == 3;
}

} // namespace

// Creates an operation that has no source, which only the set-value and custom kinds allow. A
// destination that is already mapped is refused, so an existing operation is never replaced here.
bool CMapwrightDoc::CreateSourcelessOperation(const CString& strDest, OperationType kind, bool& bOpenCode)
{
    bOpenCode = false;
    if (IsDestMapped(strDest) || kind == nullptr)
        return false;
    if (*kind == typeid(COperationSetValue)) {
        auto pOperation = std::make_unique<COperationSetValue>();
        InitNewOperation(pOperation.get());
        MakeAttrPath(strDest, pOperation->m_destination);
        // The dialog works on an operation the document doesn't know yet, so cancelling needs no
        // undo: the unique_ptr simply deletes it.
        const int nResult = RunDialog(pOperation.get());
        if (!IsAccepted(nResult))
            return false;
        if (!AddOperation(pOperation.get()))
            return false;
        // Ownership passes to the document only once AddOperation has succeeded. Releasing earlier
        // would leak the operation on failure, and not releasing would delete one the document
        // still uses.
        pOperation.release();
        bOpenCode = nResult == 3;
        return true;
    }
    if (*kind == typeid(COperationCustom)) {
        auto pOperation = std::make_unique<COperationCustom>();
        InitNewOperation(pOperation.get());
        MakeAttrPath(strDest, pOperation->m_destination);
        if (!AddOperation(pOperation.get()))
            return false;
        pOperation.release();
        return true;
    }
    return false;
}

// The result says whether the request was handled, and bOpenCode whether the caller should go on
// to open the code. It is cleared first so that no early return leaves an old value in it.
bool CMapwrightDoc::EditOperationDialog(const CString& strDest, bool& bOpenCode)
{
    bOpenCode = false;
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr)
        return false;
    // Hand-written code can't be shown in a dialog by kind, so this test comes before the kind is
    // looked at and sends the caller straight to the code.
    if (!pOperation->m_bAutoUpgrade) {
        bOpenCode = true;
        return true;
    }
    if (HasDialog(*pOperation)) {
        const int nResult = RunDialog(pOperation);
        bOpenCode = nResult == 3;
        return IsAccepted(nResult);
    }
    // A copy has nothing to set, so it counts as handled without a dialog.
    if (typeid(*pOperation) == typeid(COperationCopy))
        return true;
    if (typeid(*pOperation) == typeid(COperationCustom)) {
        if (GetServer().IsSysdeskConnected())
            CActEditorSession::OpenXmlMappingRule(pOperation, blockwright::DISPLAY_DESIGN, false, 5, false, nullptr);
        return true;
    }
    return false;
}

// Replaces the operation at a destination by one of another kind. The new one is built and
// confirmed while the old one is still in place, so a refused conversion or a cancelled dialog
// leaves the map untouched.
bool CMapwrightDoc::ChangeOperationType(const CString& strDest, OperationType kind, bool& bOpenCode)
{
    bOpenCode = false;
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr || kind == nullptr || typeid(*pOperation) == *kind)
        return false;
    if (FindOperationIndex(pOperation) < 0)
        return false;
    std::unique_ptr<COperationBase> pNew(ConvertOperation(pOperation, kind));
    if (!pNew)
        return false;
    // Code kept from the old kind would not fit the new one, so it is emptied and the flag is set
    // to mark the operation as not written by hand.
    pNew->m_bAutoUpgrade = true;
    pNew->m_strReferencedCode.Empty();
    // Stands in for an accepted dialog, so kinds without one go on and leave bOpenCode false.
    int nResult = 1;
    if (auto* pSplit = dynamic_cast<COperationSplit*>(pNew.get()); pSplit != nullptr)
        pSplit->m_nSplitIndex = 0;
    if (HasDialog(*pNew)) {
        nResult = RunDialog(pNew.get());
        if (!IsAccepted(nResult))
            return false;
    }
    if (!DeleteOperation(strDest))
        return false;
    if (!AddOperation(pNew.get()))
        return false;
    pNew.release();
    bOpenCode = nResult == 3;
    return true;
}

// The change kind picks the hint by position, so the table must keep the order of the CHANGE_
// constants. Kind 0 gives HINT_OPERATION and 4 gives HINT_DEBUGGER; 5 or a negative kind is
// dropped without a notice.
void CMapwrightDoc::NotifyViews(int nChangeKind, int nSubKind, const CString& strText, CView* pSender)
{
    static const int kHints[] = {HINT_OPERATION, HINT_VARIABLE, HINT_OTHER, HINT_BREAKPOINT, HINT_DEBUGGER};
    if (nChangeKind < 0 || nChangeKind >= static_cast<int>(std::size(kHints)))
        return;
    // The hint lives on the stack and is gone when this method returns, so a view must copy what
    // it needs and not keep the pointer.
    CMapHint hint(nSubKind, strText);
    UpdateViews(pSender, kHints[nChangeKind], &hint);
}

// Takes the XML rule saved for a custom operation. It answers 0 when the code was stored and 1
// when the destination has no operation or one of another kind.
LRESULT CMapwrightDoc::OnFragmentXmlSaved(const CString& strName, const CString& strXml)
{
    COperationBase* pOperation = GetOperationByDest(strName);
    if (pOperation == nullptr || typeid(*pOperation) != typeid(COperationCustom))
        return 1;
    pOperation->m_strReferencedCode = strXml;
    pOperation->m_bAutoUpgrade = true;
    SetModifiedFlag(TRUE);
    NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, strName);
    return 0;
}

LRESULT CMapwrightDoc::OnFragmentJavaSaved(const CString& strName, const CString& strJava)
{
    COperationBase* pOperation = GetOperationByDest(strName);
    if (pOperation == nullptr)
        return 1;
    pOperation->m_strReferencedCode = strJava;
    // From here on the operation counts as hand-written: EditOperationDialog goes directly to the
    // code, and ConfirmLoseCustomCode asks before an operation of a non-custom kind is
    // overwritten. Unlike XML, Java is accepted for any kind.
    pOperation->m_bAutoUpgrade = false;
    SetModifiedFlag(TRUE);
    NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, strName);
    return 0;
}

LRESULT CMapwrightDoc::OnFragmentQueryClose(const CString& /*strName*/)
{
    return 0;
}

LRESULT CMapwrightDoc::OnFragmentClosed(const CString& /*strName*/)
{
    return 0;
}

void CMapwrightDoc::SetViewClasses(const CRuntimeClass* pTableView, const CRuntimeClass* pTestDestView,
                                   const CRuntimeClass* pTableBoView, const CRuntimeClass* pDiagView)
{
    g_pTableViewClass = pTableView;
    g_pTestDestViewClass = pTestDestView;
    g_pTableBoViewClass = pTableBoView;
    g_pDiagViewClass = pDiagView;
}

// Returns the first matching view, or the last one when bLast is set, in the order the document
// lists them. Views of derived classes match too.
CView* CMapwrightDoc::FindView(const CRuntimeClass* pClass, bool bLast)
{
    if (pClass == nullptr)
        return nullptr;
    CView* pFound = nullptr;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if (pView != nullptr && pView->IsKindOf(pClass)) {
            pFound = pView;
            if (!bLast)
                break;
        }
    }
    return pFound;
}

CView* CMapwrightDoc::GetTableView()
{
    return FindView(g_pTableViewClass, true);
}

CUserMsgView* CMapwrightDoc::GetUserMsgView()
{
    // The static_cast rests on FindView having checked the class with IsKindOf; a null result
    // stays null.
    return static_cast<CUserMsgView*>(FindView(RUNTIME_CLASS(CUserMsgView), false));
}

CUserMsgCommentView* CMapwrightDoc::GetUserMsgCommentView()
{
    return static_cast<CUserMsgCommentView*>(FindView(RUNTIME_CLASS(CUserMsgCommentView), false));
}

void CMapwrightDoc::LoadMessageViews()
{
    if (CUserMsgView* pView = GetUserMsgView())
        pView->Load(m_userMsgs);
    if (CUserMsgCommentView* pView = GetUserMsgCommentView())
        pView->Load(m_userMsgs);
}

void CMapwrightDoc::SaveMessageViews()
{
    if (CUserMsgView* pView = GetUserMsgView())
        pView->Save(m_userMsgs);
    if (CUserMsgCommentView* pView = GetUserMsgCommentView())
        pView->Save(m_userMsgs);
}

CMapTableRows* CMapwrightDoc::GetTableRows()
{
    // The rows are an interface the table view may implement, so the cast is checked at run time.
    // It gives nullptr both when there is no table view and when the view doesn't offer the
    // interface.
    return dynamic_cast<CMapTableRows*>(GetTableView());
}

// SendMessage returns only after the view has handled the message, so the views have dealt with
// the refresh when this method ends. With no map open nothing is sent.
void CMapwrightDoc::RefreshTableViews()
{
    if (!m_bMapOpen)
        return;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if ((g_pTableViewClass != nullptr && pView->IsKindOf(g_pTableViewClass)) ||
            (g_pTestDestViewClass != nullptr && pView->IsKindOf(g_pTestDestViewClass)))
            pView->SendMessage(WM_DM_REFRESHMSG, 0, 0);
    }
}

// Does for the two diagram classes what RefreshTableViews does for the table ones, so a change
// that shows in both needs both calls.
void CMapwrightDoc::RefreshDiagramViews()
{
    if (!m_bMapOpen)
        return;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if ((g_pTableBoViewClass != nullptr && pView->IsKindOf(g_pTableBoViewClass)) ||
            (g_pDiagViewClass != nullptr && pView->IsKindOf(g_pDiagViewClass)))
            pView->SendMessage(WM_DM_REFRESHMSG, 0, 0);
    }
}

void CMapwrightDoc::OutputLine(const CString& strLine)
{
    DocOutputLine(strLine);
}

} // namespace mapwright
