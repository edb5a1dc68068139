// The map document's validation: variable types and indexes, incomplete
// operations, the execution order and its cycles, each operation's own
// check, and the operations that write ObjectEventId.
#include <mapwrightdoc/cmaptablerows.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightdoc/execorder.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <blockwright/cacteditorsession.h>

#include <afx/msgbox.h>

#include <typeinfo>
#include <vector>

using blockwright::CActEditorSession;

namespace mapwright {

namespace {

// An operation of the bare base class: no kind chosen yet.
bool IsIncompleteOperation(const COperationBase* pOperation)
{
    // typeid on the dereferenced pointer gives the object's own class, so a COperationCopy held as
    // COperationBase* does not match. A dynamic_cast would accept each derived kind as well. The
    // null test must stay first, because typeid of a dereferenced null pointer throws.
    return pOperation != nullptr && typeid(*pOperation) == typeid(COperationBase);
}

} // namespace

bool CMapwrightDoc::ValidateMap(bool bAutoCorrect)
{
    LogicOutput(IDS_VAL_START);
    UpdateViews(nullptr, HINT_COMMIT_EDITS);
    SaveMessageViews();
    // A failed save ends the run with its own line; neither the passed nor the failed text
    // follows.
    if (!CActEditorSession::SaveAll(false)) {
        LogicOutput(IDS_VAL_FRAGMENTS_UNSAVED);
        return false;
    }
    CString strMissing;
    // The chain stops at the first check that fails, so a missing type means that neither indexes
    // nor operations are examined. CheckOperations comes last because CheckExecOrder has by then
    // dealt with the operations that have no kind.
    const bool bValid = CheckBusObjTypes(strMissing) && CheckBusObjIndexOrder(bAutoCorrect) &&
                        CheckExecOrder(bAutoCorrect) && CheckOperations(bAutoCorrect);
    // These two run whatever the chain gave, and their findings do not change bValid.
    CheckDestinationCompleteness();
    CheckObjectEventIdWrites();
    LogicOutput(bValid ? IDS_VAL_PASSED : IDS_VAL_FAILED);
    OutputLine("");
    return bValid;
}

// Returns false only when a type is known to be missing; a check that could not be made counts as
// passed. strMissing collects each missing type as a tab, the type and a line break.
bool CMapwrightDoc::CheckBusObjTypes(CString& strMissing)
{
    strMissing.Empty();
    CStringArray lines;
    CZTHBXServer& server = GetServer();
    if (server.IsNativeMode() && (server.IsServerSilent() || !server.IsServerConnected())) {
        // Nobody can tell whether the types exist: the map is not held back
        // for it (a save to a file must still work), and nobody is asked.
        if (server.IsServerSilent())
            OutputLine(LogicFormat(IDS_VAL_TYPES_UNCHECKED, {server.GetServerName()}));
        else
            LogicOutput(IDS_VAL_TYPES_UNCHECKED_OFFLINE);
        return true;
    }
    if (server.IsConsoleSilent()) {
        OutputLine(LogicString(IDS_VAL_TYPES_UNCHECKED_SYSDESK));
        return true;
    }
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        CBusObjBase* pVar = m_busObjs[i];
        // Temporary variables are marked valid without a lookup on the server.
        if (dynamic_cast<CBusObjTmp*>(pVar) != nullptr) {
            pVar->m_bValid = true;
            continue;
        }
        if (server.BusObjExists(pVar->m_strBOType, true, nullptr)) {
            pVar->m_bValid = true;
            continue;
        }
        // A failed lookup can also mean that the console fell silent during the call, so this is
        // asked again before the type is called missing. The lines are gathered until the loop
        // ends, so that in this case none of them is shown.
        if (server.IsConsoleSilent()) {
            // The console stopped answering: nobody can tell whether the
            // types exist, and a save to a file must still work.
            OutputLine(LogicString(IDS_VAL_TYPES_UNCHECKED_SYSDESK));
            return true;
        }
        pVar->m_bValid = false;
        lines.Add(LogicFormat(IDS_VAL_TYPE_MISSING, {pVar->m_strBOType, pVar->m_strVarName}));
        strMissing += "\t" + pVar->m_strBOType + "\n";
    }
    if (lines.GetSize() == 0)
        return true;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        OutputLine(lines[i]);
    OutputLine("");
    return false;
}

bool CMapwrightDoc::RenumberBusObjIndexes(bool bCheckOnly)
{
    return mapwright::RenumberBusObjIndexes(m_busObjs, bCheckOnly);
}

bool CMapwrightDoc::CheckBusObjIndexOrder(bool bAutoCorrect)
{
    LogicOutput(IDS_VAL_INDEX_START);
    bool bResult = true;
    // With true nothing is to be changed: the result only says whether a renumbering is needed.
    // The call with false further down carries it out.
    if (RenumberBusObjIndexes(true)) {
        LogicOutput(IDS_VAL_INDEX_GAP);
        // bAutoCorrect is tested first, so an automatic run opens no box. Both No and Cancel leave
        // the gap and fail the check.
        if (bAutoCorrect || LogicMessageBox(IDS_VAL_INDEX_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
            RenumberBusObjIndexes(false);
            LogicOutput(IDS_VAL_INDEX_RENUMBERED);
        } else {
            bResult = false;
        }
    } else {
        LogicOutput(IDS_VAL_INDEX_OK);
    }
    OutputLine("");
    return bResult;
}

// The result reads the other way round from the checks: true means that incomplete operations were
// found and the user declined their removal. False means that there were none or that they have
// been removed, and CheckExecOrder may go on.
bool CMapwrightDoc::RemoveIncompleteOperations(bool bAutoCorrect)
{
    // The operations without a kind: the document's, and those the table
    // view still holds (no destination yet).
    CMapTableRows* pTable = GetTableRows();
    bool bAny = pTable != nullptr && pTable->ReportUnknownOperations(false);
    for (INT_PTR i = 0; i < m_operations.GetSize() && !bAny; ++i)
        bAny = IsIncompleteOperation(m_operations[i]);
    if (!bAny)
        return false;
    if (!bAutoCorrect && LogicMessageBox(IDS_VAL_INCOMPLETE_QUESTION, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return true;
    if (pTable != nullptr)
        pTable->ReportUnknownOperations(true);
    // Runs from the end, because a deletion moves the later entries down: after deleting index 2,
    // the old index 3 becomes 2 and a forward loop would skip it.
    for (INT_PTR i = m_operations.GetSize() - 1; i >= 0; --i) {
        if (!IsIncompleteOperation(m_operations[i]))
            continue;
        // Copied before the deletion, since the notice goes out afterwards and must still name the
        // destination.
        const CString strDest = m_operations[i]->GetUniqueIdentifier();
        if (DeleteOperationAt(static_cast<int>(i)))
            NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strDest);
    }
    if (pTable != nullptr)
        pTable->RemoveIncompleteRows();
    LogicOutput(IDS_VAL_INCOMPLETE_REMOVED);
    return false;
}

bool CMapwrightDoc::IsExecOrderConsecutive()
{
    return mapwright::IsExecOrderConsecutive(m_operations);
}

bool CMapwrightDoc::RenumberExecOrder()
{
    return mapwright::RenumberExecOrder(m_operations, [this](COperationBase& operation) {
        NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, operation.GetUniqueIdentifier());
    });
}

// Three steps that build on each other: incomplete operations go first, then the numbers are made
// consecutive, and the search for cycles runs only when both succeeded.
bool CMapwrightDoc::CheckExecOrder(bool bAutoCorrect)
{
    LogicOutput(IDS_VAL_ORDER_START);
    bool bResult = true;
    if (RemoveIncompleteOperations(bAutoCorrect)) {
        bResult = false;
    } else {
        if (!IsExecOrderConsecutive()) {
            LogicOutput(IDS_VAL_ORDER_GAP);
            // The box is the last resort: an automatic run or the preference answers for the user.
            const bool bCorrect = bAutoCorrect || LogicPreference("AutoAdjustExecOrder") ||
                                  LogicMessageBox(IDS_VAL_ORDER_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
            if (bCorrect) {
                if (RenumberExecOrder()) {
                    LogicOutput(IDS_VAL_ORDER_RENUMBERED);
                    SetModifiedFlag();
                }
            } else {
                bResult = false;
            }
        }
        // CheckOrderDependencies returns true when it found a cycle, hence true is the failure
        // here.
        if (bResult && CheckOrderDependencies())
            bResult = false;
    }
    LogicOutput(bResult ? IDS_VAL_ORDER_OK : IDS_VAL_ORDER_FAILED);
    OutputLine("");
    return bResult;
}

bool CMapwrightDoc::CheckOrderDependencies()
{
    LogicOutput(IDS_VAL_DEPS_START);
    CStringArray chain;
    // The lookup by destination lets the search get from a path to the operation that writes it. A
    // null result means no cycle; otherwise chain holds the paths to be listed.
    COperationBase* pAt = FindOrderCycle(
        m_operations, [this](const CString& strDest) { return GetOperationByDest(strDest); }, chain);
    if (pAt == nullptr) {
        LogicOutput(IDS_VAL_DEPS_NONE);
        return false;
    }
    LogicOutput(IDS_VAL_DEPS_CYCLE);
    if (chain.GetSize() > 0) {
        if (COperationBase* pFirst = GetOperationByDest(chain[0]))
            LogicOutputF(IDS_VAL_DEPS_FIRST, {pFirst->m_destination.m_strPath, OrderText(pFirst->m_nExecutionOrder)});
        for (INT_PTR i = 1; i < chain.GetSize(); ++i)
            LogicOutputF(IDS_VAL_DEPS_ENTRY, {chain[i]});
        // The first path is repeated to show the loop closed: a chain of A, B, C is printed as A
        // with its order number, then B, C and finally <A>.
        CString strLast;
        strLast.Format("\t<%s>.", chain[0].GetString());
        OutputLine(strLast);
    }
    return true;
}

bool CMapwrightDoc::CheckOperations(bool bAutoCorrect)
{
    LogicOutput(IDS_VAL_OPS_START);
    int nInvalid = 0;
    // Each operation present now is examined once; a converted operation
    // joins the list's end and is not examined again.
    std::vector<COperationBase*> examined(m_operations.GetData(), m_operations.GetData() + m_operations.GetSize());
    for (COperationBase* pOperation : examined) {
        // A conversion earlier in the loop can replace operations, so a copied pointer may be out
        // of date. It is only looked up in the list, and not dereferenced until it has been found
        // there.
        if (FindOperationIndex(pOperation) < 0)
            continue;
        CStringArray errors;
        if (pOperation->IsValidOperation(&errors))
            continue;
        ++nInvalid;
        LogicOutputF(IDS_VAL_OP_INVALID,
                     {OrderText(pOperation->m_nExecutionOrder), pOperation->m_destination.m_strPath});
        for (INT_PTR i = 0; i < errors.GetSize(); ++i)
            OutputLine(errors[i]);
        if (!bAutoCorrect)
            continue;
        bool bCorrected = false;
        if (!pOperation->IsErrorFatal()) {
            // Correction comes before the conversion, so that the custom operation is made from
            // the corrected state. ConvertToCustom replaces the object under the same destination,
            // and false keeps its sources; pOperation must not be used after it.
            pOperation->CorrectOperation();
            const CString strDest = pOperation->GetUniqueIdentifier();
            if (ConvertToCustom(strDest, false)) {
                NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strDest);
                NotifyViews(CHANGE_OPERATION, NOTICE_ADDED, strDest);
                LogicOutput(IDS_VAL_OP_CORRECTED);
                // Takes back the count from above: with three invalid operations of which two are
                // converted, nInvalid ends at 1 and the check fails.
                --nInvalid;
                bCorrected = true;
            }
        }
        if (!bCorrected)
            LogicOutput(IDS_VAL_OP_NOT_CORRECTED);
    }
    LogicOutput(nInvalid == 0 ? IDS_VAL_OPS_OK : IDS_VAL_OPS_FAILED);
    OutputLine("");
    return nInvalid == 0;
}

// Informs only: true means that at least one line was written, and ValidateMap ignores it.
bool CMapwrightDoc::CheckObjectEventIdWrites()
{
    bool bFound = false;
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        const CString& strDest = m_operations[i]->m_destination.m_strPath;
        // The helper answers true for a path such as A.Id and false for one ending in
        // objecteventid, so the false ones are reported. It is false for an empty path too, which
        // is why that is tested separately.
        if (strDest.IsEmpty() || CMiscUtils::IsObjectEventIdAttr(strDest))
            continue;
        LogicOutputF(IDS_VAL_OEI_WRITE, {strDest, "ObjectEventId"});
        bFound = true;
    }
    if (bFound) {
        LogicOutput(IDS_VAL_OEI_NOTE1);
        LogicOutput(IDS_VAL_OEI_NOTE2);
    }
    return bFound;
}

bool CMapwrightDoc::IsValidOperation(COperationBase* pOperation)
{
    // The bare base class is rejected here without asking the operation itself.
    if (pOperation == nullptr || IsIncompleteOperation(pOperation))
        return false;
    return pOperation->IsValidOperation(nullptr);
}

// Removes without a question whatever IsValidOperation rejects, incomplete operations included. It
// walks backwards for the same reason as RemoveIncompleteOperations, and then clears the rows that
// only the table view holds.
void CMapwrightDoc::OnRemoveInvalidOperations()
{
    for (INT_PTR i = m_operations.GetSize() - 1; i >= 0; --i) {
        if (IsValidOperation(m_operations[i]))
            continue;
        const CString strDest = m_operations[i]->GetUniqueIdentifier();
        if (DeleteOperationAt(static_cast<int>(i)))
            NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strDest);
    }
    if (CMapTableRows* pTable = GetTableRows())
        pTable->RemoveIncompleteRows();
}

} // namespace mapwright
