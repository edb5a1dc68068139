// Renaming and retyping the map's variables: every attribute path, the
// lookups, the breakpoints, Blockwright's fragments and the views follow the
// new names; new types are carried through the path correction.
#include <mapwrightdoc/cmaptablerows.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightdoc/varpaths.h>

#include "maplogic_p.h"
#include "maplogicres.h"

#include <adapterkit/businessobject.h>
#include <blockwright/cacteditorsession.h>

#include <afx/cmapstringtostring.h>
#include <afx/msgbox.h>

using blockwright::CActEditorSession;

namespace mapwright {

namespace {

// Drops a test object kept under the name (the document owns them).
void DropTestObject(CMapStringToPtr& objects, const CString& strName)
{
    // A name without a test object is left alone, so callers need not check first.
    void* pValue = nullptr;
    if (objects.Lookup(strName, pValue)) {
        delete static_cast<BusinessObject*>(pValue);
        objects.RemoveKey(strName);
    }
}

} // namespace

// Moves one variable to a new name. The variable object itself stays the same and is only filed
// under another key, whereas its test input and result are deleted and not carried over. An
// unknown old name does nothing.
void CMapwrightDoc::RenameVariable(const CString& strOld, const CString& strNew)
{
    CBusObjBase* pVar = GetBusObj(strOld);
    if (pVar == nullptr)
        return;
    // Must come before m_strVarName changes, because the lookup is still keyed by the old name.
    RemoveBusObj(strOld);
    DropTestObject(m_testInputBOs, strOld);
    DropTestObject(m_testResultBOs, strOld);
    NotifyViews(CHANGE_VARIABLE, NOTICE_REMOVED, strOld);
    pVar->m_strVarName = strNew;
    SetBusObj(pVar);
    NotifyViews(CHANGE_VARIABLE, NOTICE_ADDED, strNew);

    // Sources first: the operations stay under their destinations.
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        COperationBase* pOperation = m_operations[i];
        bool bChanged = false;
        // The |= evaluates its right side every time, so all sources are renamed even after the
        // first hit; a || would stop there.
        for (INT_PTR s = 0; s < pOperation->m_sources.GetSize(); ++s)
            bChanged |= RenamePathVar(pOperation->m_sources[s].m_strPath, strOld, strNew);
        // Operations without a destination are not announced, as the identifier sent to the views
        // is built from it.
        if (bChanged && !pOperation->m_destination.m_strPath.IsEmpty())
            NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, pOperation->GetUniqueIdentifier());
    }
    // Then the operations writing into the variable move to new identifiers,
    // with their breakpoints.
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        COperationBase* pOperation = m_operations[i];
        if (PathVarName(pOperation->m_destination.m_strPath) != strOld)
            continue;
        // Kept before the path changes: the open fragment, the breakpoint, the lookup entry and
        // the views all know the operation by this old identifier.
        const CString strOldId = pOperation->GetUniqueIdentifier();
        CActEditorSession::Close(strOldId, false, false);
        const bool bBreakpoint = IsBreakpointSet(strOldId);
        RenamePathVar(pOperation->m_destination.m_strPath, strOld, strNew);
        if (bBreakpoint)
            RemoveBreakpoint(strOldId);
        // Files the same operation under its new identifier. The breakpoint is set again only
        // after that, when the new identifier can be found.
        RemoveOperation(strOldId);
        SetOperation(pOperation);
        if (bBreakpoint)
            SetBreakpoint(pOperation->GetUniqueIdentifier());
        NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strOldId);
        NotifyViews(CHANGE_OPERATION, NOTICE_ADDED, pOperation->GetUniqueIdentifier());
    }
}

// Applies the edited names and types in one go. Edits are committed and fragments closed first; if
// one refuses, nothing is changed. Names go before types, so newTypes must be keyed by the new
// names: for A renamed to B, the type has to be listed under B.
void CMapwrightDoc::ApplyVariableChanges(const CMapStringToString& newNames, const CMapStringToString& newTypes)
{
    UpdateViews(nullptr, HINT_COMMIT_EDITS);
    SaveMessageViews();
    if (!CActEditorSession::CloseAll(false, false))
        return;

    if (newNames.GetCount() > 0) {
        for (POSITION pos = newNames.GetStartPosition(); pos != nullptr;) {
            CString strOld;
            CString strNew;
            newNames.GetNextAssoc(pos, strOld, strNew);
            // Entries whose name stayed the same are skipped, which spares their test objects and
            // fragments.
            if (strOld != strNew)
                RenameVariable(strOld, strNew);
        }
        // The table's operations without a destination are not the document's yet.
        if (CMapTableRows* pTable = GetTableRows())
            pTable->RenameVariables(newNames);
        SetModifiedFlag();
    }

    if (newTypes.GetCount() > 0) {
        LogicMessageBox(IDS_RENAME_TYPES_CHANGED, MB_OK | MB_ICONEXCLAMATION);
        for (POSITION pos = newTypes.GetStartPosition(); pos != nullptr;) {
            CString strName;
            CString strType;
            newTypes.GetNextAssoc(pos, strName, strType);
            if (CBusObjBase* pVar = GetBusObj(strName)) {
                pVar->m_strBOType = strType;
                // Taken as valid for now; without a connection no check follows and the flag stays
                // this way.
                pVar->m_bValid = true;
            }
        }
        // The check and the path correction need the server's type definitions. Offline the new
        // types are still stored, but the operations keep their paths as they are.
        if (GetServer().CheckConnection(false)) {
            CString strMissing;
            const bool bTypesExist = CheckBusObjTypes(strMissing);
            if (CMapwrightHost* pHost = GetMapwrightHost())
                pHost->ShowTestTabs(bTypesExist);
            CorrectOperationPaths(false);
            UpdateViews(nullptr, HINT_VARIABLE_TYPES);
        }
        SetModifiedFlag();
    }
}

// Code is not rewritten by a rename. This lists in the output each operation whose code contains
// the name as a whole word, so the user can adapt it by hand.
void CMapwrightDoc::ReportCodeReferences(const CString& strVarName)
{
    if (!m_bMapOpen || strVarName.IsEmpty())
        return;
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        const COperationBase* pOperation = m_operations[i];
        if (!pOperation->m_strReferencedCode.IsEmpty() && CodeMentionsWord(pOperation->m_strReferencedCode, strVarName))
            LogicOutputF(IDS_RENAME_CODE_MENTIONS, {pOperation->m_destination.m_strPath, strVarName});
    }
}

} // namespace mapwright
