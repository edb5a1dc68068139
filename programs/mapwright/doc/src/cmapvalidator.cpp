// CMapValidator: attribute-path correction and destination completeness.
#include "cmapvalidator.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maplogic_p.h"
#include "maplogicres.h"

#include <srvlink2/crzbusobjdef.h>

#include <utils/busobj.h>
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

// Two sets of texts let CorrectPath serve both sides. Their placeholders differ: the source texts
// for changed text, changed type and missing definition take one argument more, the source path
// itself, so the sets cannot be exchanged.
constexpr PathReport kDestPathReport{IDS_PATH_DST_TEXT, IDS_PATH_DST_TYPE, IDS_PATH_DST_NO_DEF, IDS_PATH_DST_VANISHED};
constexpr PathReport kSourcePathReport{IDS_PATH_SRC_TEXT, IDS_PATH_SRC_TYPE, IDS_PATH_SRC_NO_DEF,
                                       IDS_PATH_SRC_VANISHED};

// The key of m_checked: a business object's path without its indexes, so
// "Dst.Lines" and "Dst.Lines[0]" name one business object.
CString CheckedKey(const CString& strPath)
{
    // Marking and looking up both go through here; a key made in another way would not be found.
    return CMiscUtils::StripIndexes(strPath);
}

} // namespace

CMapValidator::CMapValidator(CMapwrightDoc& doc) : m_doc(doc) {}

// ---- attribute-path correction ----

bool CMapValidator::CorrectPath(COperationBase* pOperation, COperationBase::BOAttrPath& path, bool bSource,
                                bool& bMapChanged, bool& bOpChanged, CStringArray& vanished)
{
    // Resolves the path anew from its identifier and takes over what differs. False means just
    // that the path has vanished; a missing type definition clears m_bValid2 but still returns
    // true. bMapChanged leads to the modified flag, bOpChanged to the discarding of generated
    // code.
    const PathReport& report = bSource ? kSourcePathReport : kDestPathReport;
    const CString strOrder = OrderText(pOperation->m_nExecutionOrder);
    // Taken before anything is changed, so all messages about this path name the operation alike,
    // even when its destination is the path corrected here.
    const CString strDestId = pOperation->GetUniqueIdentifier();
    path.m_bValid1 = true;
    path.m_bValid2 = true;
    COperationBase::BOAttrPath fresh;
    if (!GetDocument().MakeAttrPath(path.GetUniqueIdentifier(), fresh)) {
        LogicOutputF(report.nVanished, {strOrder, strDestId, path.m_strPath});
        path.m_bValid1 = false;
        vanished.Add(path.m_strPath);
        bOpChanged = true;
        return false;
    }
    if (fresh.m_strPath != path.m_strPath) {
        if (bSource)
            LogicOutputF(report.nText, {strOrder, strDestId, path.m_strPath, fresh.m_strPath});
        else
            LogicOutputF(report.nText, {strOrder, strDestId, fresh.m_strPath});
        // Assigned after the message above, which still shows the old text of a source; the type
        // message below already shows the new one.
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
    // Tests the flag and type just refreshed, so this check has to stay behind the corrections.
    if (path.m_bBusObj && !CMapwrightDoc::GetServer().BusObjExists(path.m_strAttrType, false, nullptr)) {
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

// Corrects the paths of all operations, then deletes those with a vanished path, unasked if
// bAutoCorrect is set and otherwise after a question. The result tells whether all paths were
// found; it stays false even when the operations concerned are deleted.
bool CMapValidator::CorrectOperationPaths(bool bAutoCorrect)
{
    CMapwrightDoc& doc = GetDocument();
    COperations& operations = doc.m_operations;
    if (operations.GetSize() == 0)
        return true;
    bool bMapChanged = false;
    CZTStringArray vanished;
    std::vector<CString> toDelete;
    {
        // Every path's lookups check the console: asked once for the whole pass.
        const CZTHBXServer::CConsoleCheckScope consoleScope(CMapwrightDoc::GetServer());
        for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
            COperationBase* pOperation = operations[i];
            bool bOpChanged = false;
            bool bMissing =
                !CorrectPath(pOperation, pOperation->m_destination, false, bMapChanged, bOpChanged, vanished);
            // Goes through all sources even after a miss, so that each vanished path is reported
            // and gets into the question's list.
            for (INT_PTR s = 0; s < pOperation->m_sources.GetSize(); ++s)
                if (!CorrectPath(pOperation, pOperation->m_sources[s], true, bMapChanged, bOpChanged, vanished))
                    bMissing = true;
            // The code of the other kinds is generated from the paths.
            if (bOpChanged && dynamic_cast<COperationCustom*>(pOperation) == nullptr)
                pOperation->m_strReferencedCode.Empty();
            // Keeps the identifier, not the position, since deleting shifts the array. It is read
            // after the correction and so fits the index rebuilt below.
            if (bMissing)
                toDelete.push_back(pOperation->GetUniqueIdentifier());
        }
    }
    // Path texts may have changed: the index by destination follows them.
    doc.RebuildOpIndexKeepingBreakpoints();

    const bool bResult = toDelete.empty();
    if (!bResult) {
        bool bDelete = bAutoCorrect;
        if (!bDelete) {
            vanished.Unique();
            vanished.Sort();
            CString strList;
            for (INT_PTR i = 0; i < vanished.GetSize(); ++i)
                strList += "\t" + vanished[i] + "\n";
            CString strQuestion = LogicString(IDS_PATH_DELETE_QUESTION);
            strQuestion.Replace("%1", doc.m_mapProperties.m_strName);
            strQuestion.Replace("%2", strList);
            bDelete = LogicMessageBoxText(strQuestion, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        }
        if (bDelete) {
            for (const CString& strDest : toDelete)
                if (!strDest.IsEmpty() && doc.DeleteOperation(strDest))
                    doc.NotifyViews(CHANGE_OPERATION, NOTICE_REMOVED, strDest);
            bMapChanged = true;
            LogicOutput(IDS_PATH_DELETED);
        }
    }
    if (bMapChanged)
        doc.SetModifiedFlag();
    return bResult;
}

// ---- destination completeness ----

CString CMapValidator::MakeChildPath(const COperationBase::BOAttrPath& path, const CString& strName)
{
    // For a multiple object "Dst.Lines" and "Qty" this gives "Dst.Lines[0].Qty", the first element
    // standing for all; for a single "Dst.Addr" and "City" it gives "Dst.Addr.City".
    return path.m_strPath + (path.m_bMultiple ? "[0]." : ".") + strName;
}

// Tells whether a destination is that of the last submap or lies below it. Remembering one submap
// is enough only while the operations are sorted by destination, as CheckDestinations does first.
bool CMapValidator::IsInsideLastSubmap(const CString& strDest) const
{
    if (m_strLastSubmapDest.IsEmpty())
        return false;
    if (strDest == m_strLastSubmapDest)
        return true;
    const int nLength = m_strLastSubmapDest.GetLength();
    if (strDest.GetLength() <= nLength || strDest.Left(nLength) != m_strLastSubmapDest)
        return false;
    const CString strRest = strDest.Mid(nLength);
    // The rest must begin a new path step. After "Dst.Lines" the path "Dst.Lines[0].Qty" leaves
    // "[0].Qty" and is inside, while "Dst.LinesExtra" leaves "Extra" and is not.
    return strRest.Left(1) == "." || strRest.Left(4) == "[0].";
}

bool CMapValidator::IsChecked(const CString& strPath) const
{
    CString strType;
    // Only the presence of the key counts; the type stored with it is not looked at.
    return m_checked.Lookup(CheckedKey(strPath), strType) != FALSE;
}

void CMapValidator::MarkChecked(const CString& strPath, const CString& strType)
{
    m_checked.SetAt(CheckedKey(strPath), strType);
}

CString CMapValidator::GetOwnerPath(const COperationBase::BOAttrPath& path)
{
    // A business object or a verb is checked as itself, an attribute through the object holding
    // it: "Dst.Lines[0].Qty" gives "Dst.Lines[0]".
    if (path.m_bBusObj || path.m_bVerb)
        return path.m_strPath;
    const int nDot = path.m_strPath.ReverseFind('.');
    return nDot >= 0 ? path.m_strPath.Left(nDot) : path.m_strPath;
}

CString CMapValidator::GetParentPath(const CString& strPath)
{
    const int nDot = strPath.ReverseFind('.');
    // The variable at the top has no dot and gives an empty text, which ends the walk upwards in
    // CheckDestinations.
    return nDot >= 0 ? strPath.Left(nDot) : CString();
}

void CMapValidator::ReportAttributes(srvlink2::CRZBusObjDef* pDef, const COperationBase::BOAttrPath* pOwner,
                                     const CString& strOwner)
{
    CMapwrightDoc& doc = GetDocument();
    const bool bKeys = LogicPreference("ValidateKeyAttr");
    const bool bRequired = LogicPreference("ValidateRequiredAttr");
    const bool bChildren = LogicPreference("ValidateChildBO");
    // GetAttrs may give null, and then nothing is reported. The owner comes either as a resolved
    // path, which may need the index, or as the plain name of an output variable.
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
        srvlink2::CBODefAttr* pAttr = (*pAttrs)[i];
        const CString strName = pAttr->name(srvlink2::RZ_NAME_FORM);
        const CString strPath = pOwner != nullptr ? MakeChildPath(*pOwner, strName) : strOwner + "." + strName;
        // A child object checked earlier counts as handled, so it is not reported as missing in
        // its parent. An attribute that is left can get up to three messages, one for each
        // preference.
        if (doc.IsDestMapped(strPath) || IsChecked(strPath))
            continue;
        if (bKeys && pAttr->m_bKey)
            LogicOutputF(IDS_CHECK_KEY, {strPath});
        if (bRequired && pAttr->m_bRequired)
            LogicOutputF(IDS_CHECK_REQUIRED, {strPath});
        if (bChildren && !pAttr->m_bSimpleType)
            LogicOutputF(IDS_CHECK_CHILD, {strPath});
    }
}

// Checks one business object and marks it on every way out, failures included, so the same message
// does not come again for each operation below it.
void CMapValidator::CheckBusObjInstance(const CString& strPath)
{
    CMapwrightDoc& doc = GetDocument();
    COperationBase::BOAttrPath path;
    if (!doc.MakeAttrPath(strPath, path)) {
        LogicOutputF(IDS_CHECK_NO_PATH, {strPath});
        MarkChecked(path.m_strPath.IsEmpty() ? strPath : path.m_strPath, path.m_strAttrType);
        // The path asked for is done too, whatever part of it was built.
        MarkChecked(strPath, path.m_strAttrType);
        return;
    }
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!CMapwrightDoc::GetServer().GetBusObjDef(path.m_strAttrType, pDef) || pDef == nullptr) {
        LogicOutputF(IDS_CHECK_NO_DEF, {path.m_strAttrType});
        MarkChecked(path.m_strPath, path.m_strAttrType);
        return;
    }
    if (LogicPreference("ValidateVerb")) {
        // A multiple object's verb is looked for on its first element, to match the index
        // MakeChildPath puts into the attribute paths.
        const CString strVerb =
            COperationBase::BOAttrPath::MakeUniqueIdentifer(path.m_strPath + (path.m_bMultiple ? "[0]" : ""), true);
        if (!doc.IsDestMapped(strVerb))
            LogicOutputF(IDS_CHECK_VERB, {path.m_strPath});
    }
    ReportAttributes(pDef, &path, CString());
    MarkChecked(path.m_strPath, path.m_strAttrType);
}

// Checks the object that holds each destination and then the objects around it. The state in
// m_checked and m_strLastSubmapDest builds up during the loop, so the order of the steps matters.
void CMapValidator::CheckDestinations()
{
    COperations& operations = GetDocument().m_operations;
    // Puts the document's own list into a new order, not a copy. IsInsideLastSubmap needs a
    // submap's destination to come before the paths below it.
    if (operations.GetSize() > 0)
        operations.SortByDestinationPath();
    for (m_nIndex = 0; m_nIndex < operations.GetSize(); ++m_nIndex) {
        const COperationBase* pOperation = operations[m_nIndex];
        const COperationBase::BOAttrPath& dest = pOperation->m_destination;
        if (IsInsideLastSubmap(dest.m_strPath) || dest.m_bTempVar)
            continue;
        if (dynamic_cast<const COperationSubMap*>(pOperation) != nullptr) {
            // The submap's object counts as done without a look at its attributes, and the
            // destinations below it are passed over. Its parents are not visited from here.
            m_strLastSubmapDest = dest.m_strPath;
            MarkChecked(dest.m_strPath, dest.m_strAttrType);
            continue;
        }
        const CString strOwner = GetOwnerPath(dest);
        if (IsChecked(strOwner))
            continue;
        CheckBusObjInstance(strOwner);
        // From the inside outwards: for "Dst.Lines[0].Qty" first "Dst.Lines[0]" and then "Dst",
        // which finds its child already marked. The walk ends at the first ancestor that is
        // checked.
        for (CString strParent = GetParentPath(strOwner); !strParent.IsEmpty() && !IsChecked(strParent);
             strParent = GetParentPath(strParent))
            CheckBusObjInstance(strParent);
    }
    // Must follow the loop, as it looks for the output variables that the loop has left unmarked.
    CheckUntouchedOutputs();
}

void CMapValidator::CheckUntouchedOutputs()
{
    CMapwrightDoc& doc = GetDocument();
    for (INT_PTR i = 0; i < doc.m_busObjs.GetSize(); ++i) {
        const auto* pOutput = dynamic_cast<const CBusObjOut*>(doc.m_busObjs[i]);
        // Takes in outputs without any operation as well as those reached only through a submap:
        // with a submap on "Dst.Lines" alone, "Dst" is still unmarked and is checked here.
        if (pOutput == nullptr || IsChecked(pOutput->m_strVarName))
            continue;
        srvlink2::CRZBusObjDef* pDef = nullptr;
        if (!CMapwrightDoc::GetServer().GetBusObjDef(pOutput->m_strBOType, pDef) || pDef == nullptr) {
            LogicOutputF(IDS_CHECK_NO_DEF, {pOutput->m_strBOType});
            continue;
        }
        if (LogicPreference("ValidateVerb") &&
            !doc.IsDestMapped(COperationBase::BOAttrPath::MakeUniqueIdentifer(pOutput->m_strVarName, true)))
            LogicOutputF(IDS_CHECK_VERB, {pOutput->m_strVarName});
        ReportAttributes(pDef, nullptr, pOutput->m_strVarName);
    }
}

} // namespace mapwright
