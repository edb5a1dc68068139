// The attribute grid's editing rules: from a changed cell to its attribute.
#include <bowrightgrids/cattrgridctrl.h>

#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/attrrows.h>

#include "grids_p.h"

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <utils/textconv.h>

#include <algorithm>
#include <vector>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

namespace {

// Splits a dotted row number into its numbers, outermost first: "2.3.1" gives 2, 3, 1. The loop
// runs while start is at most the length, so an empty string still yields one part and the result
// is never empty. GetAttributeAt relies on that when it calls back().
std::vector<int> Components(const CString& strPath)
{
    std::vector<int> parts;
    int start = 0;
    while (start <= strPath.GetLength()) {
        int dot = strPath.Find('.', start);
        if (dot < 0)
            dot = strPath.GetLength();
        parts.push_back(static_cast<int>(LeadingNumber(strPath.Mid(start, dot - start))));
        start = dot + 1;
    }
    return parts;
}

} // namespace

// Records an edit on the definition that holds the changed attribute, which can be a nested one,
// and raises the modified flag through the host. The two states are switched together so that a
// definition is not left both modified and saved.
void CAttrGridCtrl::MarkModified(CRZBusObjDef* pDef)
{
    if (pDef == nullptr)
        return;
    pDef->AddState(kStateModified);
    pDef->RemoveState(kStateSaved);
    if (m_pHost != nullptr)
        m_pHost->SetModifiedFlag(TRUE);
}

// Finds the attribute array a row belongs to by following every component but the last. For
// "2.3.1" it enters the definition under attribute 2, then the one under its attribute 3, and
// returns that array. A component that is out of range or has no definition attached ends the
// walk, and the deepest array reached is the answer. m_pDef must be set before the call.
CBODefAttrArray* CAttrGridCtrl::GetHoldingArray(const CString& strRowNumber, bool bMark, CRZBusObjDef** ppHolder)
{
    CRZBusObjDef* def = m_pDef;
    const std::vector<int> parts = Components(strRowNumber);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        CBODefAttrArray* attrs = def->GetAttrs(0);
        const int index = parts[i];
        if (index < 1 || index > attrs->GetSize())
            break;
        CBODefAttr* attr = attrs->GetAt(index - 1);
        if (attr->m_pParentDef == nullptr)
            break;
        def = static_cast<CRZBusObjDef*>(attr->m_pParentDef);
    }
    if (bMark)
        MarkModified(def);
    if (ppHolder != nullptr)
        *ppHolder = def;
    return def->GetAttrs(0);
}

// Resolves a row number to its attribute. Unlike GetHoldingArray, an out-of-range component gives
// nullptr, and an attribute on the way with no definition attached is itself returned. pPath
// receives the definitions passed, each inserted at the front, so index 0 is the direct holder and
// the last entry is m_pDef.
CBODefAttr* CAttrGridCtrl::GetAttributeAt(const CString& strRowNumber, bool bMark, CPointerArray* pPath)
{
    if (m_pDef == nullptr)
        return nullptr;
    CRZBusObjDef* def = m_pDef;
    if (pPath != nullptr)
        pPath->InsertAt(0, def);
    const std::vector<int> parts = Components(strRowNumber);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        CBODefAttrArray* attrs = def->GetAttrs(0);
        const int index = parts[i];
        if (index < 1 || index > attrs->GetSize())
            return nullptr;
        CBODefAttr* attr = attrs->GetAt(index - 1);
        if (attr->m_pParentDef == nullptr) {
            if (bMark)
                MarkModified(def);
            return attr;
        }
        def = static_cast<CRZBusObjDef*>(attr->m_pParentDef);
        if (pPath != nullptr)
            pPath->InsertAt(0, def);
    }
    if (bMark)
        MarkModified(def);
    CBODefAttrArray* attrs = def->GetAttrs(0);
    // Row numbers count from 1 while the array counts from 0, so row "3" is read at index 2.
    const int index = parts.back();
    if (index < 1 || index > attrs->GetSize())
        return nullptr;
    return attrs->GetAt(index - 1);
}

CBODefAttr* CAttrGridCtrl::AttributeOfRow(ROWCOL nRow)
{
    // Neither the header nor the placeholder row, nor anything below it, has an attribute behind
    // it.
    if (nRow < 1 || nRow >= PlaceholderRow())
        return nullptr;
    return GetAttributeAt(CGridCore::GetValueRowCol(nRow, 0), false, nullptr);
}

CString CAttrGridCtrl::GetCellText(ROWCOL nRow, ROWCOL nCol)
{
    CString text = ZTGrid::GetValueRowCol(nRow, nCol);
    // Blanks at the ends of a default value are part of the value, so that column is left
    // untrimmed.
    if (ColumnIndex(static_cast<int>(nCol)) != kColDefault)
        text.Trim();
    return text;
}

// Entry point for an edited cell. The value is first carried into the attribute, through
// ChangeType or StoreCellValue, and the base class is told afterwards.
void CAttrGridCtrl::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0 || m_pDef == nullptr)
        return;
    // Typing into the placeholder row turns it into a real attribute. This has to happen before
    // the value is stored, because the store looks the attribute up by row number. With three
    // attributes in the holding array, the new one gets position 4, and a fresh placeholder goes
    // in below it.
    if (nRow == PlaceholderRow()) {
        const CString rowText = CGridCore::GetValueRowCol(nRow, 0);
        const CString posText = CGridCore::GetValueRowCol(nRow, 1);
        CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
        attrs->Add(new CBODefAttr(static_cast<int>(attrs->GetSize()) + 1, "", ""));
        AddPlaceholderRow(NextRowNumber(rowText), nRow + 1, NextRowNumber(posText));
    }
    const int logical = ColumnIndex(static_cast<int>(nCol));
    if (logical == kColType) {
        ChangeType(nRow, nCol, logical);
        m_bFitTypeList = false;
    } else {
        StoreCellValue(nRow, nCol, logical);
    }
    ZTGrid::OnModifyCell(nRow, nCol);
}

// Writes one cell into its attribute and registers the path of definitions above it with the host.
// The lookup marks the holder as modified. Type changes do not come here, since ChangeType has
// more fields to keep in step.
void CAttrGridCtrl::StoreCellValue(ROWCOL nRow, ROWCOL nCol, int nLogical)
{
    CPointerArray path;
    CBODefAttr* attr = GetAttributeAt(CGridCore::GetValueRowCol(nRow, 0), true, &path);
    if (attr == nullptr)
        return;
    CString text = GetCellText(nRow, nCol);
    const CString utf8 = NativeToUTF8(text);
    // Limits count UTF-8 bytes, not characters. Text below the limit is kept. Text at or above it
    // is cut and shown again in the cell, so 254 bytes pass a limit of 255 and 255 bytes go
    // through the cut. The lambda changes text by reference, so it must run before the field is
    // assigned.
    auto limit = [&](int nLimit) {
        if (utf8.GetLength() < nLimit) {
            SetStyleRange(CGridRange(nRow, nCol), CGridStyle().SetMaxLength(nLimit), gridOverride, 0);
            return;
        }
        text = UTF8ToNative(CutUtf8(utf8, nLimit));
        SetStyleRange(CGridRange(nRow, nCol), CGridStyle().SetValue(text).SetMaxLength(text.GetLength()));
    };
    switch (nLogical) {
    case kColName: attr->name(text); break;
    case kColKey: attr->m_bKey = text == "1" ? 1 : 0; break;
    case kColForeignKey: attr->m_bForeignKey = text == "1" ? 1 : 0; break;
    case kColRequired: attr->m_bRequired = text == "1" ? 1 : 0; break;
    case kColCardinality: attr->m_strCardinality = text; break;
    case kColMaxLength: attr->m_strMaxLength = text; break;
    case kColDefault:
        limit(255);
        attr->m_strDefault = text;
        // Remembers the default per basic type, so that ChangeType can bring it back when the user
        // returns to that type. An empty value is not remembered and leaves an earlier one in
        // place.
        if (!text.IsEmpty() && IsBasicType(attr->m_strType))
            attr->m_typeDefaults[attr->m_strType] = text;
        break;
    case kColAppInfo:
        limit(4000);
        attr->m_strAppInfo = text;
        break;
    case kColComments:
        limit(2000);
        attr->m_strComments = text;
        break;
    default: return;
    }
    // Index 0 of the path is the definition that directly holds the attribute.
    if (m_pHost != nullptr && path.GetSize() > 0)
        m_pHost->RegisterPendingPath(static_cast<CRZBusObjDef*>(path.GetAt(0)), path);
}

// Applies a new type in one of three ways: the first list entry asks for a new definition, a basic
// type resets the fields that belong to contained ones, and any other entry turns the attribute
// into a contained definition.
void CAttrGridCtrl::ChangeType(ROWCOL nRow, ROWCOL nCol, int /*nLogical*/)
{
    CPointerArray path;
    CBODefAttr* attr = GetAttributeAt(CGridCore::GetValueRowCol(nRow, 0), true, &path);
    if (attr == nullptr)
        return;
    const CString text = GetCellText(nRow, nCol);
    const auto found = std::find(m_typeList.begin(), m_typeList.end(), text);
    const int selection = found == m_typeList.end() ? -1 : static_cast<int>(found - m_typeList.begin());
    if (text == attr->m_strType)
        return;
    if ((!m_typeList.empty() && text == m_typeList[0]) || selection == 0) {
        // The path is registered under the new definition, and only if one was created; a declined
        // dialog returns 2.
        if (CreateContainedDefinition(attr, nRow, nCol) == 1 && m_pHost != nullptr && attr->m_pParentDef != nullptr)
            m_pHost->RegisterPendingPath(static_cast<CRZBusObjDef*>(attr->m_pParentDef), path);
        return;
    }
    // List positions 1 to 7 are handled as simple types, and so is text that is not in the list,
    // whose selection is -1. Positions from 8 on reach MakeContained.
    if (selection < 8) {
        if (!attr->m_bSimpleType && !attr->m_strType.IsEmpty()) {
            // Must run while m_strType still holds the old name, because the opened definitions
            // are keyed by it.
            ForgetOpenedType(attr);
            attr->m_strCardinality = "";
            attr->m_strMaxLength = "";
            attr->m_bSimpleType = 1;
            attr->m_bOpen = 0;
            attr->m_pParentDef = nullptr;
            if (text.CompareNoCase("String") == 0)
                attr->m_strMaxLength = "255";
        } else {
            // Going from one simple type to another, a length survives only for String or an empty
            // type: String with length 40 changed to another basic type loses the 40.
            if (text.CompareNoCase("String") != 0 && !text.IsEmpty())
                attr->m_strMaxLength = "";
            attr->m_bSimpleType = 1;
        }
        attr->m_strType = text;
        const auto remembered = attr->m_typeDefaults.find(text);
        attr->m_strDefault = remembered != attr->m_typeDefaults.end() ? remembered->second : CString();
        Populate();
        return;
    }
    MakeContained(attr, text);
}

// Asks for a name and attaches the resulting definition. Returns 1 on success. Returns 2 if the
// host or data manager is absent or the question was declined, after putting the old type back in
// the cell.
int CAttrGridCtrl::CreateContainedDefinition(CBODefAttr* pAttr, ROWCOL nRow, ROWCOL nCol)
{
    CString name;
    CString info;
    if (m_pHost == nullptr || m_pDataManager == nullptr || !m_pHost->AskNewDefinitionName(name, info)) {
        SetValueRange(CGridRange(nRow, nCol), pAttr->m_strType, gridOverride, 0);
        RedrawRowCol(nRow, nCol);
        return 2;
    }
    CRZBusObjDef* def = m_pDataManager->GetBO(name, 1, 1);
    def->SetAppInfo(info);
    m_pHost->NotifyNameAdded(name);
    MakeContained(pAttr, name);
    // Comes after MakeContained, which clears this pointer.
    pAttr->m_pParentDef = def;
    RedrawRowCol(nRow, nCol);
    return 1;
}

// Resets the attribute to a collapsed, contained type. The old type is forgotten before m_strType
// is overwritten, and the grid is rebuilt last so that it shows the final fields.
void CAttrGridCtrl::MakeContained(CBODefAttr* pAttr, const CString& strType)
{
    const bool rebuild = ForgetOpenedType(pAttr);
    pAttr->m_strMaxLength = "";
    pAttr->m_strDefault = "";
    pAttr->m_bOpen = 0;
    pAttr->m_pParentDef = nullptr;
    pAttr->m_strType = strType;
    pAttr->m_bSimpleType = 0;
    pAttr->m_strTypeVersion = "3.0.0";
    if (rebuild)
        Populate();
}

// Drops the attribute's current type from the opened definitions and tells the caller whether to
// rebuild the grid. The answer is false only if the type was registered but this attribute was not
// the one marked open.
bool CAttrGridCtrl::ForgetOpenedType(CBODefAttr* pAttr)
{
    if (m_pHost == nullptr)
        return true;
    CObject* found = nullptr;
    if (!m_pHost->OpenedDefinitions().Lookup(pAttr->m_strType, found))
        return true;
    m_pHost->OpenedDefinitions().RemoveKey(pAttr->m_strType);
    return pAttr->m_bOpen != 0;
}

BOOL CAttrGridCtrl::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0) {
        if (nCol == 0)
            return TRUE;
        SortByColumn(static_cast<int>(nCol));
        return ZTGrid::OnClickedButtonRowCol(nRow, nCol);
    }
    // A button click in a body cell is stored the same way as typed text.
    OnModifyCell(nRow, nCol);
    return ZTGrid::OnClickedButtonRowCol(nRow, nCol);
}

BOOL CAttrGridCtrl::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow == 0 && nCol == 0)
        return TRUE;
    return ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

} // namespace bowright
