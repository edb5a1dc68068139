// Attribute-path correction: every destination and source path of the map
// is derived afresh from the current business-object definitions; drift is
// corrected, vanished attributes are reported and their operations deleted
// when allowed. Afterwards the operation index by destination is rebuilt,
// so lookups and breakpoints follow changed path texts.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <utils/ztstringarray.h>

#include <afx/msgbox.h>

#include <vector>

namespace mapwright {

namespace {

// Texts of the report of one path: changed text, changed type, type without definition, vanished.
struct PathReport {
    UINT nText;
    UINT nType;
    UINT nNoDef;
    UINT nVanished;
};

constexpr PathReport kDestReport{61563, 61561, 61562, 61560};
constexpr PathReport kSourceReport{61559, 61557, 61558, 61556};

} // namespace

void CMapwrightDoc::RebuildOpIndexKeepingBreakpoints()
{
    std::vector<COperationBase*> marked;
    for (POSITION pos = m_breakpoints.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pValue = nullptr;
        m_breakpoints.GetNextAssoc(pos, strKey, pValue);
        marked.push_back(static_cast<COperationBase*>(pValue));
    }
    m_breakpoints.RemoveAll();
    RebuildOpMap();
    for (COperationBase* pOperation : marked)
        if (FindOperationIndex(pOperation) >= 0)
            SetBreakpoint(pOperation->GetUniqueIdentifier());
}

bool CMapwrightDoc::CorrectPath(COperationBase* pOperation, COperationBase::BOAttrPath& path, bool bSource,
                                bool& bMapChanged, bool& bOpChanged, CStringArray& vanished)
{
    const PathReport& report = bSource ? kSourceReport : kDestReport;
    const CString strOrder = OrderText(pOperation->m_nExecutionOrder);
    const CString strDestId = pOperation->GetUniqueIdentifier();
    path.m_bValid1 = true;
    path.m_bValid2 = true;
    COperationBase::BOAttrPath fresh;
    if (!MakeAttrPath(path.GetUniqueIdentifier(), fresh)) {
        if (bSource)
            LogicOutputF(report.nVanished, {strOrder, strDestId, path.m_strPath});
        else
            LogicOutputF(report.nVanished, {strOrder, strDestId, path.m_strPath});
        path.m_bValid1 = false;
        vanished.Add(path.m_strPath);
        bOpChanged = true;
        return false;
    }
    if (fresh.m_strPath != path.m_strPath) {
        LogicOutputF(report.nText, {strOrder, strDestId, path.m_strPath, fresh.m_strPath});
        path.m_strPath = fresh.m_strPath;
        LogicOutput(IDS_VAL_OP_CORRECTED);
        bMapChanged = bOpChanged = true;
    }
    if (fresh.m_strAttrType != path.m_strAttrType) {
        if (bSource)
            LogicOutputF(report.nType, {strOrder, strDestId, path.m_strPath, path.m_strAttrType, fresh.m_strAttrType});
        else
            LogicOutputF(report.nType, {strOrder, strDestId, path.m_strAttrType, fresh.m_strAttrType});
        path.m_strAttrType = fresh.m_strAttrType;
        LogicOutput(IDS_VAL_OP_CORRECTED);
        bMapChanged = bOpChanged = true;
    }
    if (fresh.m_bTempVar != path.m_bTempVar || fresh.m_bBusObj != path.m_bBusObj ||
        fresh.m_bMultiple != path.m_bMultiple || fresh.m_bVerb != path.m_bVerb) {
        path.m_bTempVar = fresh.m_bTempVar;
        path.m_bBusObj = fresh.m_bBusObj;
        path.m_bMultiple = fresh.m_bMultiple;
        path.m_bVerb = fresh.m_bVerb;
        bOpChanged = true;
    }
    if (path.m_bBusObj && !GetServer().BusObjExists(path.m_strAttrType, false, nullptr)) {
        if (bSource)
            LogicOutputF(report.nNoDef, {strOrder, strDestId, path.m_strPath, path.m_strAttrType});
        else
            LogicOutputF(report.nNoDef, {strOrder, strDestId, path.m_strAttrType});
        path.m_bValid2 = false;
        LogicOutput(IDS_VAL_OP_NOT_CORRECTED);
        bOpChanged = true;
    }
    return true;
}

bool CMapwrightDoc::CorrectOperationPaths(bool bAutoCorrect)
{
    if (!GetServer().CheckConnection(false))
        return false;
    if (m_operations.GetSize() == 0)
        return true;
    bool bMapChanged = false;
    CZTStringArray vanished;
    std::vector<CString> toDelete;
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        COperationBase* pOperation = m_operations[i];
        bool bOpChanged = false;
        bool bMissing = !CorrectPath(pOperation, pOperation->m_destination, false, bMapChanged, bOpChanged, vanished);
        for (INT_PTR s = 0; s < pOperation->m_sources.GetSize(); ++s)
            if (!CorrectPath(pOperation, pOperation->m_sources[s], true, bMapChanged, bOpChanged, vanished))
                bMissing = true;
        if (bOpChanged && dynamic_cast<COperationCustom*>(pOperation) == nullptr)
            pOperation->m_strReferencedCode.Empty();
        if (bMissing)
            toDelete.push_back(pOperation->GetUniqueIdentifier());
    }
    // Path texts may have changed: the index by destination follows them.
    RebuildOpIndexKeepingBreakpoints();

    const bool bResult = toDelete.empty();
    if (!bResult) {
        bool bDelete = bAutoCorrect;
        if (!bDelete) {
            vanished.Unique();
            vanished.Sort();
            CString strList;
            for (INT_PTR i = 0; i < vanished.GetSize(); ++i)
                strList += "\t" + vanished[i] + "\n";
            CString strQuestion = LogicString(797);
            strQuestion.Replace("%1", m_mapProperties.m_strName);
            strQuestion.Replace("%2", strList);
            bDelete = LogicMessageBoxText(strQuestion, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        }
        if (bDelete) {
            for (const CString& strDest : toDelete)
                if (!strDest.IsEmpty() && DeleteOperation(strDest))
                    NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strDest);
            bMapChanged = true;
            LogicOutput(61569);
        }
    }
    if (bMapChanged)
        SetModifiedFlag();
    return bResult;
}

bool CMapwrightDoc::CheckDestinationCompleteness()
{
    // The completeness report (verbs, keys, required attributes, child
    // business objects) runs only with one of its preferences on.
    if (!GetServer().CheckConnection(false))
        return false;
    return false;
}

} // namespace mapwright
