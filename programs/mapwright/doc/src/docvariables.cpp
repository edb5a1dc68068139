// The map's business-object variables: adding (default names, numbering,
// placement, registration with Blockwright) and deleting them with the
// operations that read or write them.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <adapterkit/businessobject.h>
#include <blockwright/cacteditorsession.h>
#include <srvlink2/reporter.h>

#include <afx/msgbox.h>

#include <typeinfo>

namespace mapwright {

using blockwright::CActEditorSession;

namespace {

// The highest index among the variables of the same class as the sample, plus 1.
int NextIndexOfClass(const CBusObjs& busObjs, const std::type_info& kind)
{
    // Numbers start at 0 for each class, and gaps are not filled: indexes 0 and 2 give 3. The
    // class must match exactly, so sources, destinations and temporaries are numbered
    // independently.
    int nNext = 0;
    for (INT_PTR i = 0; i < busObjs.GetSize(); ++i) {
        const CBusObjBase* pVar = busObjs[i];
        if (pVar != nullptr && typeid(*pVar) == kind && pVar->m_nIndex + 1 > nNext)
            nNext = pVar->m_nIndex + 1;
    }
    return nNext;
}

// Removes the variable's entry of a business object map, deleting the object.
void DropBusinessObject(CMapStringToPtr& map, const CString& strName)
{
    void* pValue = nullptr;
    if (map.Lookup(strName, pValue)) {
        // The map holds plain void pointers and does not own them. The cast is needed for the
        // destructor to run, and the key goes too so that no dead pointer can be looked up.
        delete static_cast<BusinessObject*>(pValue);
        map.RemoveKey(strName);
    }
}

} // namespace

// The result tells whether the name was free as given; false means that strName now holds a
// different, free name, not that the call failed.
bool CMapwrightDoc::MakeUniqueVarName(CString& strName)
{
    if (!HasBusObj(strName))
        return true;
    const CString strBase = strName;
    // The number is always put behind the original name, never behind the last candidate. With
    // Order and Order1 taken, the result is Order2, not Order11.
    for (int n = 1;; ++n) {
        CString strCandidate;
        strCandidate.Format("%s%d", strBase.GetString(), n);
        if (!HasBusObj(strCandidate)) {
            strName = strCandidate;
            return false;
        }
    }
}

bool CMapwrightDoc::IsBusObjTypeUnused(const CString& strType)
{
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        // Case matters here, whereas FindBusObjIndexByType ignores it.
        if (m_busObjs[i] != nullptr && m_busObjs[i]->m_strBOType == strType)
            return false;
    }
    return true;
}

int CMapwrightDoc::FindBusObjIndex(const CBusObjBase* pBusObj)
{
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        if (m_busObjs[i] == pBusObj)
            return static_cast<int>(i);
    }
    return -1;
}

int CMapwrightDoc::FindBusObjIndexByType(const CString& strType)
{
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        if (m_busObjs[i] != nullptr && m_busObjs[i]->m_strBOType.CompareNoCase(strType) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the name actually given in strVarName, which may differ from the default through a
// number. If the user cancels the warning about a type already in use, strVarName comes back empty
// and the map is unchanged.
bool CMapwrightDoc::AddBusObj(const CString& strType, int nRole, CString& strVarName, bool bWarn)
{
    CString strName = CMiscUtils::FormatResString(IDS_DEFAULT_VAR_NAME, strType);
    if (!IsBusObjTypeUnused(strType) && bWarn) {
        if (CMiscUtils::MessageBoxF(nullptr, IDS_TYPE_ALREADY_USED, strType, MB_OKCANCEL | MB_ICONINFORMATION) ==
            IDCANCEL) {
            strVarName.Empty();
            return false;
        }
    }
    MakeUniqueVarName(strName);
    if (nRole == ROLE_SOURCE || nRole == ROLE_DESTINATION) {
        CBusObjBase* pVar =
            nRole == ROLE_SOURCE ? static_cast<CBusObjBase*>(new CBusObjIn) : static_cast<CBusObjBase*>(new CBusObjOut);
        // Taken before the variable joins m_busObjs, so its own index cannot count. typeid(*pVar)
        // gives the class really created, not CBusObjBase.
        pVar->m_nIndex = NextIndexOfClass(m_busObjs, typeid(*pVar));
        pVar->m_strBOType = strType;
        pVar->m_strVarName = strName;
        pVar->m_strVersion = "1.0.0";
        pVar->m_rect = RECT{-1, -1, nRole == ROLE_SOURCE ? 360 : 450, 500};
        pVar->m_bValid = true;
        m_busObjs.Add(pVar);
        SetBusObj(pVar);
        strVarName = strName;
    } else {
        // The name built from strType is not used for a temporary; AddTempVar picks one itself and
        // returns it.
        AddTempVar(new CBusObjTmp, strVarName);
    }
    SetModifiedFlag(TRUE);
    // Only sources and destinations are registered with the editor session as global variables,
    // under the name made unique above.
    if (nRole == ROLE_SOURCE || nRole == ROLE_DESTINATION)
        CActEditorSession::AddGlobalBusObjVariable(strVarName, strType);
    return true;
}

// On success the document keeps pTemporary in m_busObjs, and DeleteBusObj deletes it later, so the
// caller must not. A name already set in the object is kept if it is free and numbered if not; its
// index, type, version, rectangle and valid flag are overwritten.
bool CMapwrightDoc::AddTempVar(CBusObjTmp* pTemporary, CString& strVarName)
{
    if (pTemporary == nullptr)
        return false;
    CString strName = pTemporary->m_strVarName.IsEmpty() ? CString("ObjTemporary") : pTemporary->m_strVarName;
    MakeUniqueVarName(strName);
    pTemporary->m_strVarName = strName;
    pTemporary->m_nIndex = NextIndexOfClass(m_busObjs, typeid(CBusObjTmp));
    pTemporary->m_strBOType = "Temporary";
    pTemporary->m_strVersion = "1.0.0";
    pTemporary->m_rect = RECT{-1, -1, 350, 300};
    pTemporary->m_bValid = true;
    m_busObjs.Add(pTemporary);
    SetBusObj(pTemporary);
    strVarName = strName;
    SetModifiedFlag(TRUE);
    return true;
}

void CMapwrightDoc::DeleteOperationsOfVariable(const CString& strVarName)
{
    // Destinations first collected: the deletions change the map walked.
    CStringArray doomed;
    for (POSITION pos = m_opByDest.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_opByDest.GetNextAssoc(pos, strDest, pValue);
        const auto* pOperation = static_cast<COperationBase*>(pValue);
        // Only the variable part of the identifiers is compared, so one operation on any attribute
        // of the variable is enough. An operation that both reads and writes the variable is still
        // listed once, as the source loop is skipped after a hit.
        bool bBelongs = pOperation->m_destination.GetBOVarName() == strVarName;
        for (INT_PTR i = 0; !bBelongs && i < pOperation->m_sources.GetSize(); ++i)
            bBelongs = pOperation->m_sources[i].GetBOVarName() == strVarName;
        if (bBelongs)
            doomed.Add(strDest);
    }
    for (INT_PTR i = 0; i < doomed.GetSize(); ++i) {
        // Views hear only of deletions that took place.
        if (DeleteOperation(doomed[i]))
            NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, doomed[i]);
    }
}

// Deletes the object itself, so pBusObj and other pointers to it are dead after a true result.
// False means that null was passed or the user declined, and nothing has changed.
bool CMapwrightDoc::DeleteBusObj(CBusObjBase* pBusObj, bool bAsk)
{
    if (pBusObj == nullptr)
        return false;
    srvlink2::WaitCursor wait;
    // A copy, since the steps after the delete still need the name.
    const CString strName = pBusObj->m_strVarName;
    if (bAsk &&
        CMiscUtils::MessageBoxF(nullptr, IDS_CONFIRM_DELETE_VAR, strName, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    // The operations go while the variable still exists; then it leaves the lookup and the list,
    // and only then is it freed.
    DeleteOperationsOfVariable(strName);
    RemoveBusObj(strName);
    // Searched by address, after the other removals, so the index fits the list as it is now.
    const int nIndex = FindBusObjIndex(pBusObj);
    if (nIndex >= 0)
        m_busObjs.RemoveAt(nIndex);
    delete pBusObj;
    DropBusinessObject(m_testInputBOs, strName);
    DropBusinessObject(m_testResultBOs, strName);
    CActEditorSession::Close(strName, false, false);
    if (GetServer().IsConnected()) {
        // Checked after the removal, so a missing type that only this variable used no longer
        // counts against the map.
        const bool bTypesExist = CheckBusObjTypes();
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->ShowTestTabs(bTypesExist);
    }
    OutputLine(CString());
    OutputLine(CMiscUtils::FormatResString(IDS_VARIABLE_DELETED, strName));
    // Operations that had the variable as destination or source are already gone. What can still
    // turn up is stored code of other operations that mentions the name without listing it as a
    // source.
    ReportCodeReferences(strName);
    CActEditorSession::DeleteGlobalVariable(strName);
    SetModifiedFlag(TRUE);
    return true;
}

bool CMapwrightDoc::DeleteBusObjByName(const CString& strName, bool bAsk)
{
    CBusObjBase* pBusObj = GetBusObj(strName);
    if (pBusObj == nullptr)
        return false;
    return DeleteBusObj(pBusObj, bAsk);
}

} // namespace mapwright
