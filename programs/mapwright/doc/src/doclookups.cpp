// The document's lookups (variables by name, operations by destination,
// breakpoints), the operations on attribute paths, and the type
// conversion checks.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <blockwright/ctypeconversionchecker.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/msgbox.h>

#include <vector>

namespace mapwright {

using blockwright::CTypeConversionChecker;

namespace {

// The decision of a conversion answer: OK stands, data loss asks, the rest refuses.
bool DecideConversion(short nAnswer)
{
    // The conversion constants are compared as plain numbers here. OK passes without a box, so a
    // harmless conversion never interrupts the person.
    if (nAnswer == CTypeConversionChecker::CONVERT_OK)
        return true;
    // Only Yes lets the conversion through; No and Cancel both come back as false, so a caller
    // can't tell them apart.
    if (nAnswer == CTypeConversionChecker::CONVERT_DATALOSS)
        return CMiscUtils::MessageBox(IDS_CONVERSION_DATALOSS, MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES;
    // Any answer other than the two above lands here, so a result code added to the checker later
    // is refused until it gets a branch of its own.
    CMiscUtils::MessageBox(IDS_CONVERSION_IMPOSSIBLE, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

// ---- variables ----

CBusObjBase* CMapwrightDoc::GetBusObj(const CString& strName)
{
    // The map stores untyped pointers. The cast back is valid because SetBusObj, which takes a
    // CBusObjBase*, is what fills it here.
    void* pValue = nullptr;
    return m_busObjByName.Lookup(strName, pValue) ? static_cast<CBusObjBase*>(pValue) : nullptr;
}

// Files the variable under its present name. The key is a copy of m_strVarName, so after a rename
// the old key still leads to the variable until it is removed or RebuildBusObjMap runs. A second
// variable of the same name takes over the entry.
void CMapwrightDoc::SetBusObj(CBusObjBase* pBusObj)
{
    if (pBusObj != nullptr)
        m_busObjByName.SetAt(pBusObj->m_strVarName, pBusObj);
}

bool CMapwrightDoc::HasBusObj(const CString& strName)
{
    return GetBusObj(strName) != nullptr;
}

// Drops only the lookup entry; the variable stays in m_busObjs and is not deleted. A later
// RebuildBusObjMap would bring it back if it is still in that list.
bool CMapwrightDoc::RemoveBusObj(const CString& strName)
{
    return m_busObjByName.RemoveKey(strName) != FALSE;
}

// Makes the lookup agree with m_busObjs again. Clearing first gets rid of keys for variables that
// were renamed or removed. Where two variables share a name, the later one in the list wins.
void CMapwrightDoc::RebuildBusObjMap()
{
    m_busObjByName.RemoveAll();
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i)
        SetBusObj(m_busObjs[i]);
}

// ---- operations ----

COperationBase* CMapwrightDoc::GetOperationByDest(const CString& strDest)
{
    void* pValue = nullptr;
    return m_opByDest.Lookup(strDest, pValue) ? static_cast<COperationBase*>(pValue) : nullptr;
}

// Walks the whole map, since it is keyed by destination and not by number. The cost grows with the
// number of operations, and the result is nullptr when none carries the number.
COperationBase* CMapwrightDoc::GetOperationByUid(int nUid)
{
    for (POSITION pos = m_opByDest.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_opByDest.GetNextAssoc(pos, strDest, pValue);
        auto* pOperation = static_cast<COperationBase*>(pValue);
        // No null check is needed on the entry, because SetOperation refuses null pointers before
        // they reach the map.
        if (pOperation->m_nUniqueId == nUid)
            return pOperation;
    }
    return nullptr;
}

// Keyed by the operation's own identifier at the time of the call, so an operation whose
// destination changes has to be filed again. An existing entry under the same key is replaced
// without its operation being deleted.
void CMapwrightDoc::SetOperation(COperationBase* pOperation)
{
    if (pOperation != nullptr)
        m_opByDest.SetAt(pOperation->GetUniqueIdentifier(), pOperation);
}

bool CMapwrightDoc::IsDestMapped(const CString& strDest)
{
    return GetOperationByDest(strDest) != nullptr;
}

// Takes the operation out of the lookup but neither out of m_operations nor out of memory. The
// return value speaks of the lookup entry alone, not of whether a breakpoint was there.
bool CMapwrightDoc::RemoveOperation(const CString& strDest)
{
    // m_breakpoints holds a raw pointer to the operation, so its entry goes together with the
    // lookup entry. Otherwise it could outlive the operation it points to.
    RemoveBreakpoint(strDest);
    return m_opByDest.RemoveKey(strDest) != FALSE;
}

// Rebuilds the lookup from m_operations and then brings the breakpoints into line with it. The
// lookup has to be complete before the second half, because IsDestMapped and GetOperationByDest
// read from it; checked earlier, every breakpoint would seem to have lost its operation.
void CMapwrightDoc::RebuildOpMap()
{
    m_opByDest.RemoveAll();
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i)
        SetOperation(m_operations[i]);
    // The keys are copied out first because the loop below removes entries, which must not happen
    // while a position into the same map is in use.
    CStringArray keys;
    GetBreakpointKeys(keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        // A breakpoint belongs to a destination, not to an operation object. With breakpoints on
        // "A.x" and "A.y" and only "A.x" still mapped, "A.y" is dropped and "A.x" is pointed at
        // the operation found there now.
        if (!IsDestMapped(keys[i]))
            m_breakpoints.RemoveKey(keys[i]);
        else
            m_breakpoints.SetAt(keys[i], GetOperationByDest(keys[i])); // the operation now written there
    }
}

// ---- breakpoints ----

bool CMapwrightDoc::SetBreakpoint(const CString& strDest)
{
    // A breakpoint can be set only where an operation writes, so an unmapped destination is
    // refused and nothing is stored.
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr)
        return false;
    m_breakpoints.SetAt(strDest, pOperation);
    return true;
}

// Takes the operation directly and does not ask whether it is in the lookup, unlike SetBreakpoint.
// An operation with no identifier is refused, as it would be stored under an empty key.
bool CMapwrightDoc::SetOperationBreakpoint(COperationBase* pOperation)
{
    if (pOperation == nullptr || pOperation->GetUniqueIdentifier().IsEmpty())
        return false;
    m_breakpoints.SetAt(pOperation->GetUniqueIdentifier(), pOperation);
    return true;
}

bool CMapwrightDoc::RemoveBreakpoint(const CString& strDest)
{
    return m_breakpoints.RemoveKey(strDest) != FALSE;
}

bool CMapwrightDoc::IsBreakpointSet(const CString& strDest)
{
    void* pValue = nullptr;
    return m_breakpoints.Lookup(strDest, pValue) != FALSE;
}

// Fills the caller's array from scratch, so earlier contents are lost. The keys come in the map's
// internal order, which is not the order of the operations.
void CMapwrightDoc::GetBreakpointKeys(CStringArray& keys)
{
    keys.RemoveAll();
    for (POSITION pos = m_breakpoints.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_breakpoints.GetNextAssoc(pos, strDest, pValue);
        keys.Add(strDest);
    }
}

// ---- attribute paths ----

int CMapwrightDoc::FindSourcePath(const CString& strId, const COperationBase* pOperation)
{
    // A null operation gives the same -1 as a path that isn't found, which lets RemoveSourcePath
    // and IsAttrUsed rely on the one test of the index.
    if (pOperation == nullptr)
        return -1;
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
        if (pOperation->m_sources[i].GetUniqueIdentifier().CompareNoCase(strId) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Removes the first source that matches; a path listed twice needs two calls.
bool CMapwrightDoc::RemoveSourcePath(const CString& strId, COperationBase* pOperation)
{
    const int nIndex = FindSourcePath(strId, pOperation);
    if (nIndex < 0)
        return false;
    pOperation->m_sources.RemoveAt(nIndex);
    // A join's delimiter list has one entry more than its sources.
    if (auto* pJoin = dynamic_cast<COperationJoin*>(pOperation); pJoin != nullptr) {
        // Entry 0 of the delimiters belongs to no source, so source i goes with entry i + 1. With
        // sources A, B, C and delimiters d0 to d3, removing B (index 1) takes out d2 and leaves A,
        // C with d0, d1, d3. The bounds test covers a list shorter than that.
        if (nIndex + 1 < pJoin->m_delimiters.GetSize())
            pJoin->m_delimiters.RemoveAt(nIndex + 1);
    }
    return true;
}

// Turns an attribute's own number into its place in m_attrs; the two need not agree. With
// attributes numbered 4, 7 and 9, asking for 7 gives 1 and asking for 1 gives -1.
int CMapwrightDoc::FindTmpVarIndex(int nAttrNumber, const CBusObjTmp* pTemporary)
{
    if (pTemporary == nullptr)
        return -1;
    for (INT_PTR i = 0; i < pTemporary->m_attrs.GetSize(); ++i) {
        if (pTemporary->m_attrs[i].m_nIndex == nAttrNumber)
            return static_cast<int>(i);
    }
    return -1;
}

// An attribute counts as used whether an operation writes it or reads it. The search goes through
// m_operations and not the lookup, so it doesn't depend on the lookup being up to date.
bool CMapwrightDoc::IsAttrUsed(const CString& strId)
{
    if (strId.IsEmpty())
        return false;
    for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
        const COperationBase* pOperation = m_operations[i];
        if (pOperation == nullptr)
            continue;
        if (pOperation->GetUniqueIdentifier().CompareNoCase(strId) == 0 || FindSourcePath(strId, pOperation) >= 0)
            return true;
    }
    return false;
}

// Sets the new type wherever the attribute appears, as destination or as source. True means the
// arguments were usable, not that something changed; false comes only from an empty identifier or
// type.
bool CMapwrightDoc::ChangeAttrType(const CString& strId, const CString& strNewType)
{
    if (strId.IsEmpty() || strNewType.IsEmpty())
        return false;
    std::vector<CString> changed;
    for (POSITION pos = m_opByDest.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_opByDest.GetNextAssoc(pos, strDest, pValue);
        auto* pOperation = static_cast<COperationBase*>(pValue);
        COperationBase::BOAttrPath& dest = pOperation->m_destination;
        // Identifiers compare exactly: "Src.Id" and "src.Id" are attributes
        // of two variables.
        if (dest.GetUniqueIdentifier() == strId && dest.m_strAttrType != strNewType) {
            dest.m_strAttrType = strNewType;
            // What is noted is the operation's identifier, not the attribute's, because views are
            // told which operation to redraw. An operation touched in several places is noted once
            // for each, so its notice repeats.
            changed.push_back(pOperation->GetUniqueIdentifier());
        }
        for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
            COperationBase::BOAttrPath& source = pOperation->m_sources[i];
            if (source.GetUniqueIdentifier() == strId && source.m_strAttrType != strNewType) {
                source.m_strAttrType = strNewType;
                changed.push_back(pOperation->GetUniqueIdentifier());
            }
        }
    }
    // The notices wait until the walk is over, so a view that reacts by reading other operations
    // finds the new type everywhere, and no view code runs while a map position is held.
    for (const CString& strDest : changed)
        NotifyViews(CHANGE_OPERATION, NOTICE_CHANGED, strDest);
    return true;
}

// Looks an attribute up in its type's definition on the server. pAttr is nullptr whenever the
// answer is false. The tests run left to right, so without a connection neither the existence
// check nor the definition request is made.
bool CMapwrightDoc::GetBOAttr(const CString& strBusObjType, const CString& strAttrName, srvlink2::CBODefAttr*& pAttr)
{
    pAttr = nullptr;
    CZTHBXServer& server = GetServer();
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!server.CheckConnection(false) || !server.BusObjExists(strBusObjType, false) ||
        !server.GetBusObjDef(strBusObjType, pDef) || pDef == nullptr)
        return false;
    pAttr = pDef->GetAttribute(strAttrName);
    return pAttr != nullptr;
}

// Resolves an identifier into a full path description by following the dotted parts, starting from
// a variable in the lookup. RebuildBusObjMap or SetBusObj must therefore have filed the variable
// first. Use path only when the result is true: a walk that breaks off halfway may already have
// changed m_bMultiple.
bool CMapwrightDoc::MakeAttrPath(const CString& strId, COperationBase::BOAttrPath& path)
{
    const bool bVerb = COperationBase::BOAttrPath::IsVerbIdentifier(strId);
    const CString strPath = CMiscUtils::StripIndexes(COperationBase::BOAttrPath::GetPathFromIdentifier(strId));
    std::vector<CString> parts;
    CString strToken;
    // The first call hands over the text and the later ones pass an empty string to carry on with
    // it, so nothing else may start a Tokenize in between.
    bool bMore = CMiscUtils::Tokenize(strPath, ".", strToken);
    if (!strToken.IsEmpty())
        parts.push_back(strToken);
    while (bMore) {
        bMore = CMiscUtils::Tokenize(CString(), ".", strToken);
        parts.push_back(strToken);
    }
    if (parts.empty())
        return false;
    CBusObjBase* pVar = GetBusObj(parts[0]);
    if (pVar == nullptr)
        return false;
    CZTHBXServer& server = GetServer();
    // A lone part names the variable itself. Its type is the variable's own, except for a verb,
    // which is a plain String. An unknown type doesn't fail the call; it only leaves m_bValid2
    // false.
    if (parts.size() == 1) {
        path.m_strPath = strPath;
        path.m_bBusObj = !bVerb;
        path.m_bMultiple = false;
        path.m_bVerb = bVerb;
        path.m_strAttrType = bVerb ? CString("String") : pVar->m_strBOType;
        path.m_bTempVar = false;
        path.m_bValid1 = true;
        path.m_bValid2 = server.BusObjExists(pVar->m_strBOType, false);
        return true;
    }
    // Temporary variables carry their attribute list with them, so they are settled without asking
    // the server. The name must match exactly, and a missing attribute fails the call.
    if (auto* pTemporary = dynamic_cast<CBusObjTmp*>(pVar); pTemporary != nullptr) {
        for (INT_PTR i = 0; i < pTemporary->m_attrs.GetSize(); ++i) {
            if (pTemporary->m_attrs[i].m_strName != parts[1])
                continue;
            path.m_bBusObj = false;
            path.m_bMultiple = false;
            path.m_strAttrType = pTemporary->m_attrs[i].m_strAttrType;
            path.m_bTempVar = true;
            path.m_bVerb = false;
            path.m_strPath = strPath;
            path.m_bValid1 = true;
            path.m_bValid2 = true;
            return true;
        }
        return false;
    }
    CString strResult = pVar->m_strVarName;
    CString strType = pVar->m_strBOType;
    // Steps through the parts between the variable and the last attribute, each time moving
    // strType on to the child's type. For "Order.Lines.Sku" with Lines a child of cardinality "n",
    // the step gives "Order.Lines[0]" and the last part makes it "Order.Lines[0].Sku". Names are
    // taken from the definition, not from the identifier.
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        srvlink2::CBODefAttr* pAttr = nullptr;
        if (!GetBOAttr(strType, parts[i], pAttr))
            return false;
        strType = pAttr->IattrType();
        strResult += "." + pAttr->name(srvlink2::RZ_NAME_FORM);
        const bool bMany = pAttr->m_strCardinality != "1";
        if (!pAttr->m_bSimpleType && bMany)
            strResult += "[0]";
        // Each step overwrites the flag, so the last intermediate part decides it. A simple last
        // attribute leaves that value standing, while a child object sets it anew below.
        path.m_bMultiple = bMany;
    }
    srvlink2::CBODefAttr* pLast = nullptr;
    if (!GetBOAttr(strType, parts.back(), pLast))
        return false;
    strResult += "." + pLast->name(srvlink2::RZ_NAME_FORM);
    const bool bChildObject = !pLast->m_bSimpleType;
    path.m_bBusObj = bChildObject && !bVerb;
    if (bChildObject) {
        path.m_bMultiple = pLast->m_strCardinality != "1";
        // A repeated child named as a whole stands for the full list and gets no index. Its verb
        // belongs to a single element, so only the verb path is pinned to the first one.
        if (bVerb && path.m_bMultiple)
            strResult += "[0]";
    }
    path.m_strAttrType = bVerb ? CString("String") : pLast->IattrType();
    path.m_bTempVar = false;
    path.m_bVerb = bVerb;
    path.m_strPath = strResult;
    path.m_bValid1 = true;
    // A simple attribute needs no definition of its own; a child object counts as valid only if
    // the server knows its type.
    path.m_bValid2 = !bChildObject || server.BusObjExists(pLast->IattrType(), false);
    return true;
}

// Asks at most one question for the whole operation by judging it on its worst source. If one
// source converts cleanly and another loses data, the person sees the data loss question once. An
// operation without sources passes silently.
bool CMapwrightDoc::CheckOperationConversions(const COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return false;
    short nWorst = CTypeConversionChecker::CONVERT_OK;
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
        const short nAnswer = CTypeConversionChecker::CanConvert(pOperation->m_sources[i].m_strAttrType,
                                                                 pOperation->m_destination.m_strAttrType);
        // This works only while the checker's constants rise with severity, starting from
        // CONVERT_OK.
        if (nAnswer > nWorst)
            nWorst = nAnswer;
    }
    return DecideConversion(nWorst);
}

bool CMapwrightDoc::CheckConversion(const CString& strSourceType, const CString& strDestType)
{
    return DecideConversion(CTypeConversionChecker::CanConvert(strSourceType, strDestType));
}

// True means the caller may go ahead, either because there is nothing to lose or because the
// person said Yes.
bool CMapwrightDoc::ConfirmLoseCustomCode(const CString& strDest)
{
    const COperationBase* pOperation = GetOperationByDest(strDest);
    if (pOperation == nullptr)
        return true;
    const bool bCustomWithCode =
        typeid(*pOperation) == typeid(COperationCustom) && !pOperation->m_strReferencedCode.IsEmpty();
    // For kinds other than custom, a cleared m_bAutoUpgrade marks code written by hand;
    // OnFragmentJavaSaved clears it. Custom operations are judged by whether they hold code at
    // all, whatever the flag says.
    const bool bHandWritten = typeid(*pOperation) != typeid(COperationCustom) && !pOperation->m_bAutoUpgrade;
    if (!bCustomWithCode && !bHandWritten)
        return true;
    return CMiscUtils::MessageBox(IDS_LOSE_CUSTOM_CODE, MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES;
}

} // namespace mapwright
