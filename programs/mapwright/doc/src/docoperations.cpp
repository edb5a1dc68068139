// The map's operations: the classes the operation commands select,
// converting between them, adding and deleting operations with their
// lookups and code fragments, the context menu, and opening an operation's
// code in Blockwright.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include "mapwrightdoc_p.h"

#include <blockwright/cacteditorsession.h>
#include <blockwright/cmapoputils.h>

#include <memory>
#include <set>

namespace mapwright {

using blockwright::CActEditorSession;

namespace {

// Gives a new object on the heap, which the caller owns. A source of exactly this class is copied
// whole. Any other source, one derived from Kind included, hands over only its COperationBase
// part, and what Kind adds keeps the state its constructor gave it.
template <class Kind> COperationBase* CopyAs(const COperationBase* pSource)
{
    auto* pResult = new Kind;
    if (const auto* pSame = dynamic_cast<const Kind*>(pSource); pSame != nullptr && typeid(*pSource) == typeid(Kind))
        *pResult = *pSame;
    else
        static_cast<COperationBase&>(*pResult) = *pSource;
    return pResult;
}

// The sources of the operation and, through the operations that write
// them, theirs; each writer is looked at once, so circles end the walk.
bool DependsOnDestWalk(CMapwrightDoc& doc, const CString& strDest, const COperationBase* pOperation,
                       CStringArray& visited, std::set<const COperationBase*>& walked)
{
    if (pOperation == nullptr)
        return false;
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
        const CString strSource = pOperation->m_sources[i].GetUniqueIdentifier();
        // Recorded before the comparison, so after a hit strDest is the last entry of visited.
        // Sources from branches that led nowhere stay in the list as well.
        visited.Add(strSource);
        if (strSource == strDest)
            return true;
        const COperationBase* pWriter = doc.GetOperationByDest(strSource);
        // A source that no operation writes ends its branch. The second member of insert()'s
        // result is false for a writer walked before, so two sources written by one operation lead
        // into it once.
        if (pWriter == nullptr || !walked.insert(pWriter).second)
            continue;
        if (DependsOnDestWalk(doc, strDest, pWriter, visited, walked))
            return true;
    }
    return false;
}

} // namespace

OperationType CMapwrightDoc::GetOperationType(UINT nCommandId)
{
    // The type_info objects last as long as the program, so nobody frees the result. Ids without a
    // case, such as 505 and 507, give nullptr, which ConvertOperation in turn answers with
    // nullptr.
    switch (nCommandId) {
    case 500: return &typeid(COperationJoin);
    case 501: return &typeid(COperationCopy);
    case 502: return &typeid(COperationSplit);
    case 503: return &typeid(COperationIdentity);
    case 504: return &typeid(COperationSubMap);
    case 506: return &typeid(COperationCustom);
    case 508: return &typeid(COperationSetValue);
    default: return nullptr;
    }
}

// The result is a separate object that the caller must add to the map or delete; pOperation itself
// stays unchanged and where it was. Types are compared with type_info's own ==, not by pointer,
// because the language does not promise one address per type.
COperationBase* CMapwrightDoc::ConvertOperation(const COperationBase* pOperation, OperationType target)
{
    if (pOperation == nullptr || target == nullptr)
        return nullptr;
    if (*target == typeid(COperationBase)) {
        // With the plain base as target, the assignment keeps just the base part, whatever class
        // the operation has.
        auto* pResult = new COperationBase;
        *pResult = *pOperation;
        return pResult;
    }
    if (*target == typeid(COperationCopy))
        return CopyAs<COperationCopy>(pOperation);
    if (*target == typeid(COperationJoin))
        return CopyAs<COperationJoin>(pOperation);
    if (*target == typeid(COperationSplit))
        return CopyAs<COperationSplit>(pOperation);
    if (*target == typeid(COperationSubMap))
        return CopyAs<COperationSubMap>(pOperation);
    if (*target == typeid(COperationSetValue))
        return CopyAs<COperationSetValue>(pOperation);
    if (*target == typeid(COperationIdentity))
        return CopyAs<COperationIdentity>(pOperation);
    if (*target == typeid(COperationCustom))
        return CopyAs<COperationCustom>(pOperation);
    return nullptr;
}

// From here on the map owns the operation: DeleteOperationAt deletes what it takes out of
// m_operations. The destination is not compared here with those already listed, which is why
// DeleteOperationAt looks at whom the lookup points to before it touches the entry.
bool CMapwrightDoc::AddOperation(COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return false;
    SetOperation(pOperation);
    m_operations.Add(pOperation);
    SetModifiedFlag(TRUE);
    return true;
}

int CMapwrightDoc::FindOperationIndex(const COperationBase* pOperation)
{
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        if (m_operations[i] == pOperation)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the first match in list order. The -1 for no match can go straight to DeleteOperationAt,
// which refuses it.
int CMapwrightDoc::FindOperationIndexByDest(const CString& strDest)
{
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        if (m_operations[i] != nullptr && m_operations[i]->GetUniqueIdentifier() == strDest)
            return static_cast<int>(i);
    }
    return -1;
}

bool CMapwrightDoc::DeleteOperation(const CString& strDest)
{
    return DeleteOperationAt(FindOperationIndexByDest(strDest));
}

bool CMapwrightDoc::DeleteOperationAt(int nIndex)
{
    // An unknown operation is no deletion: nothing changes, false.
    if (nIndex < 0 || nIndex >= m_operations.GetSize())
        return false;
    COperationBase* pOperation = m_operations[nIndex];
    // Copied out now, because the name is still needed to close the fragment after the operation
    // has been deleted.
    const CString strDest = pOperation != nullptr ? pOperation->GetUniqueIdentifier() : CString();
    m_operations.RemoveAt(nIndex);
    // The lookup keeps a later operation of the same destination.
    void* pValue = nullptr;
    // Example: two listed operations write Dst.Id and the lookup points to the second. Deleting
    // the first leaves the entry alone; deleting the second calls RemoveOperation.
    if (m_opByDest.Lookup(strDest, pValue) && pValue == pOperation)
        RemoveOperation(strDest);
    delete pOperation;
    CloseFragment(strDest);
    RecomputeNextOpOrder();
    SetModifiedFlag(TRUE);
    return true;
}

// Deletes the operations that write strAttr or have it among their sources. True says only that a
// name was given, even if no operation used it.
bool CMapwrightDoc::DeleteOperationsForAttr(const CString& strAttr)
{
    if (strAttr.IsEmpty())
        return false;
    // Names are gathered first, since DeleteOperation can take entries out of m_opByDest and so
    // disturb a walk that is still under way.
    CStringArray doomed;
    for (POSITION pos = m_opByDest.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_opByDest.GetNextAssoc(pos, strDest, pValue);
        const auto* pOperation = static_cast<COperationBase*>(pValue);
        // Exactly, as variable names compare: "src.Id" is not "Src.Id".
        bool bUses = pOperation->GetUniqueIdentifier() == strAttr;
        for (INT_PTR i = 0; !bUses && i < pOperation->m_sources.GetSize(); ++i)
            bUses = pOperation->m_sources[i].GetUniqueIdentifier() == strAttr;
        if (bUses)
            doomed.Add(pOperation->GetUniqueIdentifier());
    }
    for (INT_PTR i = 0; i < doomed.GetSize(); ++i) {
        DeleteOperation(doomed[i]);
        NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, doomed[i]);
    }
    return true;
}

// Puts a COperationCustom with the same base data in place of the operation. One that is already
// custom counts as done and is left untouched, so its sources stay even when bDropSources is set.
bool CMapwrightDoc::ConvertToCustom(const CString& strDest, bool bDropSources)
{
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr)
        return false;
    if (typeid(*pOperation) == typeid(COperationCustom))
        return true;
    // The deletion below works on m_operations, so an operation known to the lookup alone is
    // refused before a copy is made.
    if (FindOperationIndexByDest(strDest) < 0)
        return false;
    // The copy must exist before DeleteOperation frees the original. Until release(), the
    // unique_ptr deletes it if the method leaves early.
    std::unique_ptr<COperationBase> pCustom(ConvertOperation(pOperation, &typeid(COperationCustom)));
    if (!pCustom)
        return false;
    if (!DeleteOperation(strDest))
        return false;
    COperationBase* pAdded = pCustom.release();
    AddOperation(pAdded);
    if (bDropSources)
        pAdded->m_sources.RemoveAll();
    return true;
}

bool CMapwrightDoc::TrackOperationMenu(const CString& strDest, POINT point)
{
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr || typeid(*pOperation) == typeid(COperationBase))
        return false;
    const bool bConnected = GetServer().IsConnected();
    // The starting state, adjusted by class and connection below. 40070 begins disabled because
    // EditOperationGraphically accepts custom operations only.
    MenuItemState items[3] = {{40069, true}, {40070, false}, {40071, true}};
    if (typeid(*pOperation) == typeid(COperationCopy)) {
        items[0].bEnabled = false;
    } else if (typeid(*pOperation) == typeid(COperationCustom)) {
        // Example without a connection: a custom operation with m_bAutoUpgrade set ends with all
        // three items disabled, while one with the flag clear keeps 40069 and 40070 and loses only
        // 40071.
        const bool bEnabled = bConnected || !pOperation->m_bAutoUpgrade;
        items[0].bEnabled = bEnabled;
        items[1].bEnabled = bEnabled;
    }
    if (!bConnected)
        items[2].bEnabled = false;
    CMapwrightHost* pHost = GetMapwrightHost();
    // Without a host the choice is 0, which matches no item, so the method ends with false.
    const UINT nChosen = pHost != nullptr ? pHost->TrackOperationMenu(items, 3, point) : 0;
    // Only an enabled item can be chosen.
    for (const MenuItemState& item : items) {
        if (item.nId != nChosen || !item.bEnabled)
            continue;
        if (nChosen == 40069)
            return EditOperation(strDest);
        if (nChosen == 40070)
            return EditOperationGraphically(strDest);
        return OpenOperationCode(strDest);
    }
    return false;
}

bool CMapwrightDoc::EditOperation(const CString& strDest)
{
    if (GetOperationByDest(strDest) == nullptr)
        return false;
    bool bOpenCode = false;
    if (!EditOperationDialog(strDest, bOpenCode))
        return false;
    NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, strDest);
    // Opening the code is an extra: if it fails, the edit still counts and the result stays true.
    // The operation is looked up again by name, so no pointer has to outlive the dialog.
    if (bOpenCode)
        OpenOperationCode(strDest);
    return true;
}

bool CMapwrightDoc::EditOperationGraphically(const CString& strDest)
{
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr || typeid(*pOperation) != typeid(COperationCustom))
        return false;
    return CActEditorSession::OpenXmlMappingRule(pOperation, blockwright::DISPLAY_DESIGN, true, 5, false, nullptr);
}

bool CMapwrightDoc::OpenOperationCode(const CString& strDest)
{
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr || typeid(*pOperation) == typeid(COperationBase))
        return false;
    CString strJava;
    // With m_bAutoUpgrade set, the code is generated afresh from the operation, replaces
    // m_strReferencedCode and needs the server to turn it into Java. With the flag clear, the
    // stored text is opened as it stands and no server is asked.
    if (pOperation->m_bAutoUpgrade) {
        CString strCode;
        blockwright::CMapOpUtils::SerializeMapOperationCode(pOperation, strCode);
        pOperation->m_strReferencedCode = strCode;
        if (!GetServer().TranslateMapToJava(strCode, strJava))
            return false;
    } else {
        strJava = pOperation->m_strReferencedCode;
    }
    CMapwrightHost* pHost = GetMapwrightHost();
    CWnd* pMain = pHost != nullptr ? pHost->GetMainWnd() : nullptr;
    return CActEditorSession::OpenJavaFragment(strJava, pOperation->m_bAutoUpgrade, blockwright::DISPLAY_DESIGN, false,
                                               5, false, pMain, pOperation->GetLabel(), pOperation->m_strComment,
                                               pOperation->GetUniqueIdentifier());
}

bool CMapwrightDoc::DependsOnDest(const CString& strDest, const COperationBase* pOperation, CStringArray& visited)
{
    // The operation starts out as walked, so a circle leading back to it is not entered again.
    // Example: A is written from B, and B from A. Asked whether A's operation depends on A, the
    // walk records B, goes to B's writer, records A and returns true. visited is not emptied
    // first; names are added behind those the caller passed in.
    std::set<const COperationBase*> walked{pOperation};
    return DependsOnDestWalk(*this, strDest, pOperation, visited, walked);
}

bool CMapwrightDoc::CloseFragment(const CString& strName)
{
    return CActEditorSession::Close(strName, false, false);
}

bool CMapwrightDoc::CloseAllFragments(bool bQuick, bool bQuiet)
{
    return CActEditorSession::CloseAll(bQuick, bQuiet);
}

bool CMapwrightDoc::SaveAllFragments(bool bQuiet)
{
    return CActEditorSession::SaveAll(bQuiet);
}

} // namespace mapwright
