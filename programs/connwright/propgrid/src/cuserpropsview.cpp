/*
 * Shows the connector's application properties as a tree in a grid and edits them in place. Fill
 * adds rows for one property list at a time, at the top level or under an expanded row, and
 * collapsing removes them again. A row carries its path, depth, value index and a pointer to its
 * property; GetRowProperty checks that pointer against the list before it is used. Edits go
 * straight to the properties through OnModifyCell, so saving has nothing left to carry over. After
 * properties are deleted the rows must be rebuilt, as they still point to them.
 */
#include <connwrightpropgrid/cuserpropsview.h>

#include <connwrightpropgrid/cinputdialogs.h>
#include <connwrightpropgrid/userpropcol.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <utils/utilfunc.h>
#include <utils/ztpasswordcontrol.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using srvlink2::CRZConnectorXML;
using srvlink2::QvProperty;
using srvlink2::QvPropertyList;

namespace connwright {
namespace {

constexpr ROWCOL kAppNameCol = 1;
constexpr ROWCOL kAppValueCol = 2;
constexpr ROWCOL kAppEncryptCol = 3;
constexpr ROWCOL kAppUpdateCol = 4;
constexpr ROWCOL kAppDescriptionCol = 5;
constexpr int kMaxNameLength = 80;

// A password cell whose text is empty for whatever asks for it (the
// clipboard too); it draws its mask itself.
class CAppPasswordControl : public ZTPasswordControl {
public:
    CAppPasswordControl(CGridCore* pGrid, UINT nID) : ZTPasswordControl(pGrid, nID) {}
    BOOL GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR, const CGridStyle&) override
    {
        // Returning TRUE with an empty string answers the request, so the caller gets no text and
        // does not look for it elsewhere.
        strResult.Empty();
        return TRUE;
    }
    BOOL HasOwnDraw() const override { return TRUE; }
    void Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGridStyle& style, const CGridStyle*) override
    {
        pDC->FillSolidRect(&rect, style.GetInterior());
        CRect text(rect);
        text.left += 3;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(style.GetTextColor());
        // The mask has a fixed length, so it does not show how long the value is, nor whether
        // there is one.
        pDC->DrawText("********", &text, DT_NOPREFIX | DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
};

void AppendUserResult(const CString& strLine)
{
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(strLine);
}

// Whether the pointer is one of the list's (compared, never followed).
bool ListHolds(QvPropertyList& list, const QvProperty* p)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (list.GetNext(pos) == p)
            return true;
    return false;
}

CString NumberText(long nValue)
{
    CString strText;
    strText.Format("%ld", nValue);
    return strText;
}

} // namespace

BEGIN_MESSAGE_MAP(CAppPropGridCtrl, CPropGridBase)
    ON_COMMAND(ID_PROP_NEW, OnNewProperty)
    ON_COMMAND(ID_PROP_NEW_CHILD, OnNewChildProperty)
    ON_COMMAND(ID_PROP_DELETE, OnDeleteProperty)
    ON_COMMAND(ID_PROP_RENAME, OnRenameProperty)
    ON_UPDATE_COMMAND_UI(ID_PROP_NEW_CHILD, OnUpdateNeedsRow)
    ON_UPDATE_COMMAND_UI(ID_PROP_DELETE, OnUpdateNeedsRow)
    ON_UPDATE_COMMAND_UI(ID_PROP_RENAME, OnUpdateRename)
END_MESSAGE_MAP()

CAppPropGridCtrl::CAppPropGridCtrl() = default;

CConnwrightDoc* CAppPropGridCtrl::GetDoc() const
{
    auto* pPage = dynamic_cast<CConnwrightView*>(const_cast<CAppPropGridCtrl*>(this)->GetParent());
    return pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr;
}

void CAppPropGridCtrl::OnGridInitialUpdate()
{
    CPropGridBase::OnGridInitialUpdate();
    // The common set registered by the base class has no password control, so it is added here,
    // before any row is filled with its id.
    RegisterControl(kCtrlPassword, new CAppPasswordControl(this, kCtrlPassword));
    EnableCellTips(TRUE);
    SetColumnsFromTable(AppPropColumns(), 5);
    FilterGridKeys([this](int nKey, bool bShift) { return OnGridKey(nKey, bShift); });
    // The menu commands are in this grid's own message map, so the grid itself is the target.
    LoadContextMenu(IDR_USER_PROPS_MENU, this);
}

// ---- rows and their properties ----

QvPropertyList* CAppPropGridCtrl::ListOfRow(ROWCOL nRow)
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr || nRow == 0 || nRow > GetRowCount())
        return nullptr;
    // Rows at level 0 belong to the connector's own list; deeper ones belong to the children of
    // the property in their parent row.
    if (GetRowLevel(nRow) <= 0)
        return pConnector->GetAppProperties();
    const ROWCOL nParent = GetParentRow(nRow);
    // The parent must lie above the row. GetRowProperty calls back into this method for the
    // parent, and since each step goes up the grid, the recursion ends at level 0.
    if (nParent == 0 || nParent >= nRow)
        return nullptr;
    QvProperty* pParent = GetRowProperty(nParent);
    return pParent != nullptr ? &pParent->GetChildren() : nullptr;
}

QvProperty* CAppPropGridCtrl::GetRowProperty(ROWCOL nRow)
{
    QvPropertyList* pList = ListOfRow(nRow);
    if (pList == nullptr)
        return nullptr;
    // The stored record counts only while the list holds it (then it is
    // alive) and it still has the row's name: the cell's, or the one the row
    // was filled with while a typed name is being taken.
    auto* pStored = static_cast<QvProperty*>(GetRowData(nRow));
    if (pStored != nullptr && ListHolds(*pList, pStored)) {
        // The path ends in the name the row was filled with: "Doc.Server.Port" gives "Port".
        const CString strPath = GetRowValue(nRow);
        const CString strFilledName = strPath.Mid(strPath.ReverseFind('.') + 1);
        if (pStored->GetName() == GetValueRowCol(nRow, kAppNameCol) || pStored->GetName() == strFilledName)
            return pStored;
    }
    // The record was replaced (or removed): the row takes the property of
    // its name at its place, or none.
    QvProperty* pFound = QvProperty::FindPropertyInList(*pList, GetValueRowCol(nRow, kAppNameCol));
    // Remembered, even when null, so the next call can try the pointer before searching by name.
    SetRowData(nRow, pFound);
    return pFound;
}

// Counts the rows that show the values of one property, starting from its first row. FillProperty
// gives them the flags 0, 1, 2 and so on, so a property with three values counts 3: its own row
// and the two after it at the same level with a flag above 0.
ROWCOL CAppPropGridCtrl::ValueRowCount(ROWCOL nRow)
{
    ROWCOL nCount = 1;
    const int nLevel = GetRowLevel(nRow);
    while (nRow + nCount <= GetRowCount() && GetRowLevel(nRow + nCount) == nLevel && GetRowFlag(nRow + nCount) > 0)
        ++nCount;
    return nCount;
}

// Fills only the top level, so rows that were expanded come back collapsed.
void CAppPropGridCtrl::Rebuild()
{
    CConnwrightDoc* pDoc = GetDoc();
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount());
    SetLockReadOnly(bLock);
    if (pDoc != nullptr && pDoc->GetConnector() != nullptr)
        Fill(*pDoc->GetConnector()->GetAppProperties(), 0);
    Redraw();
}

// Returns false, with the grid untouched, when the list has nothing visible to show. Expand relies
// on this to turn such a row into a leaf.
bool CAppPropGridCtrl::Fill(QvPropertyList& list, ROWCOL nUnderRow)
{
    ROWCOL nNeeded = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        // A property takes one row for each of its values and at least one: properties with 0 and
        // 3 values need 4 rows together. Hidden ones are left out, and the filling loop below must
        // skip the same ones, or rows would be left blank or run over.
        if (p != nullptr && p->IsVisible())
            nNeeded += static_cast<ROWCOL>(std::max(p->GetNumOfMultiValues(), 1));
    }
    if (nNeeded == 0)
        return false;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    ROWCOL nRow = 1;
    int nDepth = 0;
    CString strParentPath;
    // Row 0 stands for the top level: the grid gets exactly the needed rows, and paths start with
    // the document's name.
    if (nUnderRow == 0) {
        CConnwrightDoc* pDoc = GetDoc();
        strParentPath = pDoc != nullptr ? pDoc->GetName() : CString();
        SetRowCount(nNeeded);
    } else {
        // Children come below all value rows of their parent. A parent in row 4 with three values
        // has its first child in row 7.
        nRow = nUnderRow + ValueRowCount(nUnderRow);
        nDepth = GetRowLevel(nUnderRow) + 1;
        strParentPath = GetRowValue(nUnderRow);
        InsertRows(nRow, nNeeded);
    }
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr && p->IsVisible())
            nRow = FillProperty(nRow, p, nDepth, strParentPath);
    }
    // Only now do the new rows have their levels, from which the parent links are worked out.
    RebuildParentRows();
    SetLockReadOnly(bLock);
    return true;
}

// Expects the first row of the property, since value k goes into row nRow + k. Encryption comes
// first among the cases, so an encrypted value is masked even when it is read-only.
void CAppPropGridCtrl::StyleValueCells(ROWCOL nRow, QvProperty* p, bool bEncrypted)
{
    const int nRows = std::max(p->GetNumOfMultiValues(), 1);
    QvProperty* pTwin = p->GetStandardRef();
    CArray<srvlink2::QvPropertyValue>& stored = p->GetMultipleValues();
    for (int k = 0; k < nRows; ++k) {
        CString strValue;
        // A single value is the property's own. With several, each comes from the stored list, and
        // one that is missing there shows as empty.
        if (nRows < 2)
            strValue = p->GetValue();
        else if (k < stored.GetSize())
            strValue = stored[k].GetValue();
        CGridStyle style;
        style.SetValue(strValue).SetReadOnly(FALSE).SetInterior(propgrid::kWhite).SetControl(kCtrlEdit);
        if (bEncrypted) {
            style.SetControl(kCtrlPassword);
        } else if (p->IsReadOnly()) {
            style.SetInterior(propgrid::kLightGrey).SetReadOnly(TRUE);
        } else if (pTwin != nullptr && pTwin->GetPossibleValues().GetSize() > 0) {
            CArray<srvlink2::QvPropertyValue>& possible = pTwin->GetPossibleValues();
            if (possible[0].IsRangeValue()) {
                const CString strMin = possible[0].GetMinValue();
                const CString strMax = possible[0].GetMaxValue();
                style.SetControl(kCtrlSpinEdit)
                    .SetUserAttribute(kUaSpinMinimum, strMin)
                    .SetUserAttribute(kUaSpinMaximum, strMax)
                    .SetUserAttribute(kUaSpinMessage, propgrid::Message(IDS_RANGE_HINT, {strMin, strMax}));
            } else if (nRows < 2 || p->GetNumOfMultiValues() < possible.GetSize()) {
                CString strChoices;
                for (INT_PTR i = 0; i < possible.GetSize(); ++i)
                    strChoices += possible[i].GetValue() + "\n";
                style.SetControl(kCtrlChoiceList).SetChoiceList(strChoices);
            }
        }
        SetStyleRange(CGridRange(nRow + static_cast<ROWCOL>(k), kAppValueCol), style, gridCopy);
    }
}

ROWCOL CAppPropGridCtrl::FillProperty(ROWCOL nRow, QvProperty* p, int nDepth, const CString& strParentPath)
{
    const int nRows = std::max(p->GetNumOfMultiValues(), 1);
    const CString strPath = strParentPath + "." + p->GetName();
    for (int k = 0; k < nRows; ++k) {
        const ROWCOL r = nRow + static_cast<ROWCOL>(k);
        // All value rows share the path and the property; k is what tells them apart later, when a
        // value is stored or the rows are counted.
        SetRowInfo(r, strPath, 0, nDepth, p, k);
        // Only the first row of a property with children gets a button. The depth is added to the
        // control id and capped: with a level limit of 8, depth 10 uses offset 7, while the row
        // itself keeps its true depth.
        const WORD nTree = (k == 0 && !p->GetChildren().IsEmpty()) ? kCtrlCollapsed : kCtrlLeafIndent;
        SetStyleRange(CGridRange(r, kAppNameCol),
                      CGridStyle()
                          .SetValue(p->GetName())
                          .SetControl(static_cast<WORD>(nTree + std::min(nDepth, m_nLevelLimit - 1)))
                          .SetInterior(propgrid::kWhite),
                      gridCopy);
        // Encryption, update method and description belong to the property, not to one value, so
        // they stand in its first row; the further rows have these cells closed.
        if (k == 0) {
            SetStyleRange(CGridRange(r, kAppEncryptCol),
                          CGridStyle()
                              .SetControl(kCtrlCellCheckBox)
                              .SetValue(p->IsEncrypted() ? "1" : "0")
                              .SetInterior(propgrid::kWhite),
                          gridCopy);
            SetStyleRange(CGridRange(r, kAppUpdateCol),
                          CGridStyle()
                              .SetControl(kCtrlStatic)
                              .SetValue(p->GetUpdateMethod())
                              .SetInterior(propgrid::kGrey)
                              .SetReadOnly(TRUE),
                          gridCopy);
            SetStyleRange(
                CGridRange(r, kAppDescriptionCol),
                CGridStyle().SetControl(kCtrlEdit).SetValue(p->GetDescription()).SetInterior(propgrid::kWhite),
                gridCopy);
        } else {
            for (ROWCOL nCol : {kAppEncryptCol, kAppUpdateCol, kAppDescriptionCol})
                SetStyleRange(CGridRange(r, nCol),
                              CGridStyle()
                                  .SetControl(kCtrlStatic)
                                  .SetInterior(nCol == kAppUpdateCol ? propgrid::kGrey : propgrid::kLightGrey)
                                  .SetReadOnly(TRUE),
                              gridCopy);
        }
    }
    StyleValueCells(nRow, p, p->IsEncrypted() != 0);
    // The next free row, where Fill puts the next property.
    return nRow + static_cast<ROWCOL>(nRows);
}

void CAppPropGridCtrl::Expand(ROWCOL nRow)
{
    if (IsRowExpanded(nRow))
        return;
    QvProperty* p = GetRowProperty(nRow);
    if (p == nullptr)
        return;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    // When no child is visible the row loses its button, since there is nothing to open.
    if (Fill(p->GetChildren(), nRow))
        SetRowExpandedButton(nRow);
    else
        SetRowLeafIndent(nRow);
    SetLockReadOnly(bLock);
    RebuildParentRows();
    Redraw();
}

void CAppPropGridCtrl::Collapse(ROWCOL nRow)
{
    if (!IsRowExpanded(nRow))
        return;
    const int nLevel = GetRowLevel(nRow);
    // Skips the row's own further values, which are at its level and have to stay.
    const ROWCOL nFirst = nRow + ValueRowCount(nRow);
    ROWCOL nLast = nFirst;
    // Stops at the first row that is not deeper, so grandchildren go as well. With the open row 2
    // and its descendants in rows 3 to 5, nLast ends at 6 and rows 3 to 5 are removed.
    while (nLast <= GetRowCount() && GetRowLevel(nLast) > nLevel)
        ++nLast;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (nLast > nFirst)
        RemoveRows(nFirst, nLast - 1);
    SetRowCollapsedButton(nRow);
    SetLockReadOnly(bLock);
    RebuildParentRows();
    Redraw();
}

void CAppPropGridCtrl::CollapseAll()
{
    for (bool bFound = true; bFound;) {
        bFound = false;
        for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
            // Collapsing a top row takes everything below it along, so deeper rows need no visit.
            // Row numbers and count change with it, so the search starts again from the top.
            if (GetRowLevel(nRow) == 0 && IsRowExpanded(nRow)) {
                Collapse(nRow);
                bFound = true;
                break;
            }
        }
    }
}

// ---- changes ----

void CAppPropGridCtrl::SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    // The earlier state is restored, not simply switched on, so callers that have already lifted
    // the lock can use this.
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    SetValueRange(CGridRange(nRow, nCol), strText);
    SetLockReadOnly(bLock);
}

void CAppPropGridCtrl::StoreValue(ROWCOL nRow, QvProperty* p, const CString& strValue)
{
    CArray<srvlink2::QvPropertyValue>& stored = p->GetMultipleValues();
    // The row's flag is the index of its value. With flag 2 and one stored value the list grows to
    // three, and the one at index 1 stays empty.
    const auto nIndex = static_cast<INT_PTR>(std::max(GetRowFlag(nRow), 0));
    // The row's value must exist among the stored ones: the values in
    // between are left empty.
    while (stored.GetSize() <= nIndex)
        stored.Add(srvlink2::QvPropertyValue());
    stored[nIndex].SetValue(strValue);
    if (nIndex > 0)
        return; // the property's own value is its first
    CConnwrightDoc* pDoc = GetDoc();
    // A nested property, or one without a connector, is written directly. A top-level one goes
    // through the connector, and when that reports a change the rows are filled again.
    if (GetRowLevel(nRow) > 0 || pDoc == nullptr || pDoc->GetConnector() == nullptr) {
        p->SetValue(strValue);
        return;
    }
    if (pDoc->GetConnector()->SetAppProperty(GetValueRowCol(nRow, kAppNameCol), strValue, false))
        Rebuild();
}

// Runs after the check box has changed, so the cell already holds the wanted state. Switching on
// is done at once; switching off asks for the value first and shows it in clear only if the typed
// text matches.
void CAppPropGridCtrl::SwitchEncryption(ROWCOL nRow, QvProperty* p)
{
    const int nIndex = std::max(GetRowFlag(nRow), 0);
    // Styling has to start at the property's first row: row 7 with value index 2 gives row 5.
    const ROWCOL nFirst = nRow - static_cast<ROWCOL>(nIndex);
    if (GetValueRowCol(nRow, kAppEncryptCol) == "1") {
        p->SetEncrypted(1);
        StyleValueCells(nFirst, p, true);
        return;
    }
    CDlgVerify dialog(this);
    const bool bOk = dialog.DoModal() == IDOK;
    CArray<srvlink2::QvPropertyValue>& stored = p->GetMultipleValues();
    // With two or more stored values, the one of this row must be typed, otherwise the property's
    // own.
    const CString strValue =
        stored.GetSize() >= 2 && nIndex < stored.GetSize() ? stored[nIndex].GetValue() : p->GetValue();
    if (bOk && dialog.m_strValue == strValue) {
        p->SetEncrypted(0);
        StyleValueCells(nFirst, p, false);
        return;
    }
    // A cancelled dialog is passed over in silence and a wrong value is reported; in both cases
    // the box is ticked again, as the property is still encrypted.
    if (bOk)
        AfxMessageBox(propgrid::String(IDS_VERIFY_MISMATCH), MB_OK | MB_ICONERROR);
    SetCellText(nRow, kAppEncryptCol, "1");
}

void CAppPropGridCtrl::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    // Restoring or restyling cells below can lead back here. Those calls return at once, so a cell
    // written by code is not taken for an edit.
    if (m_bInModify)
        return;
    // When a name was typed, the cell already holds the new one. The property is still found, by
    // the name the row was filled with.
    QvProperty* p = GetRowProperty(nRow);
    if (p == nullptr)
        return;
    m_bInModify = true;
    const CString strText = GetValueRowCol(nRow, nCol);
    // A name of 80 characters passes; with 81 the old one is put back and the property is left
    // alone.
    if (nCol == kAppNameCol && strText.GetLength() > kMaxNameLength) {
        propgrid::Beep(600, 40);
        SetCellText(nRow, nCol, p->GetName());
        m_bInModify = false;
        return;
    }
    // A negative maximum means no limit.
    if (nCol == kAppValueCol && p->GetMaxStringLength() >= 0 && strText.GetLength() > p->GetMaxStringLength()) {
        propgrid::Beep(600, 40);
        const CArray<srvlink2::QvPropertyValue>& stored = p->GetMultipleValues();
        const INT_PTR nIndex = GetRowFlag(nRow);
        // Puts back the value of this very row: the stored one for the second and further rows,
        // the property's own for the first.
        SetCellText(nRow, nCol, nIndex > 0 && nIndex < stored.GetSize() ? stored[nIndex].GetValue() : p->GetValue());
        m_bInModify = false;
        return;
    }
    if (nCol == kAppNameCol)
        p->SetName(strText);
    else if (nCol == kAppValueCol)
        StoreValue(nRow, p, strText);
    else if (nCol == kAppEncryptCol)
        SwitchEncryption(nRow, p);
    else if (nCol == kAppDescriptionCol)
        p->SetDescription(strText);
    if (CConnwrightDoc* pDoc = GetDoc())
        pDoc->SetModifiedFlag(TRUE);
    m_bInModify = false;
    CPropGridBase::OnModifyCell(nRow, nCol);
}

BOOL CAppPropGridCtrl::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow > 0 && nCol == kAppNameCol && HasRowButton(nRow)) {
        if (IsRowExpanded(nRow))
            Collapse(nRow);
        else
            Expand(nRow);
    } else if (nRow == 0 && nCol == kAppNameCol) {
        // Children are closed first, since sorting all rows by name would pull them away from
        // their parents.
        CollapseAll();
        const BOOL bLock = IsLockReadOnly();
        SetLockReadOnly(FALSE);
        SortRows(kAppNameCol, m_bSortAscending);
        SetLockReadOnly(bLock);
        // The next click on the header sorts the other way.
        m_bSortAscending = !m_bSortAscending;
    }
    return CPropGridBase::OnClickedButtonRowCol(nRow, nCol);
}

// ---- keys ----

bool CAppPropGridCtrl::MoveByTab(bool bBackwards)
{
    ROWCOL nRow = 0, nCol = 0;
    if (!GetCurrentCell(nRow, nCol) || nRow == 0)
        return false;
    // Tab stops only at cells that can be edited: protected ones and those whose control has no
    // editor are skipped.
    auto takesFocus = [this](ROWCOL r, ROWCOL c) {
        CGridControl* pControl = GetControl(r, c);
        return !IsCellProtected(r, c) && pControl != nullptr && pControl->GetEditorKind() != GridEditorKind::None;
    };
    if (!bBackwards) {
        for (ROWCOL c = nCol + 1; c <= GetColCount(); ++c)
            if (takesFocus(nRow, c))
                return SetCurrentCell(nRow, c) != FALSE;
        // Past the last editable cell it goes to column 1 of the next row without asking
        // takesFocus; in the last row it stays where it is and returns false.
        return nRow < GetRowCount() && SetCurrentCell(nRow + 1, 1) != FALSE;
    }
    for (ROWCOL c = nCol - 1; c >= 1; --c)
        if (takesFocus(nRow, c))
            return SetCurrentCell(nRow, c) != FALSE;
    return nRow > 1 && SetCurrentCell(nRow - 1, GetColCount()) != FALSE;
}

bool CAppPropGridCtrl::OnGridKey(int nKey, bool bShift)
{
    if (nKey == propgrid::CGridKeyFilter::kKeyTab) {
        // The result is not used: Tab is swallowed even where the cell could not move, so it does
        // not carry the focus out of the grid.
        MoveByTab(bShift);
        return true;
    }
    if (nKey == propgrid::CGridKeyFilter::kKeyDelete && HasWholeRowsSelected()) {
        DeleteSelected();
        return true;
    }
    // Other keys, and Delete without a whole row selected, go on to the grid, where Delete can act
    // on the cell.
    return false;
}

// ---- new, renamed and deleted properties ----

bool CAppPropGridCtrl::CheckName(const CString& strName, ROWCOL nRow, bool bChild, QvProperty* pExcept)
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr)
        return false;
    // A row outside the grid counts as top level, which is how a new property without a current
    // row is checked.
    const int nDepth = nRow > 0 && nRow <= GetRowCount() ? GetRowLevel(nRow) : 0;
    QvProperty* pRow = nRow > 0 && nRow <= GetRowCount() ? GetRowProperty(nRow) : nullptr;
    if (nDepth > 0 || bChild) {
        if (pRow == nullptr) {
            AfxMessageBox(propgrid::String(IDS_NO_ROW_PROPERTY), MB_OK | MB_ICONERROR);
            return false;
        }
        // Nested names have to be unique only among their siblings, so "Port" may stand under both
        // "Server" and "Client". A new child is compared with the row's children, a sibling with
        // the row's own list.
        QvPropertyList* pList = bChild ? &pRow->GetChildren() : ListOfRow(nRow);
        QvProperty* pTaken = pList != nullptr ? QvProperty::FindPropertyInList(*pList, strName) : nullptr;
        // pExcept lets a property keep its own name in a rename.
        if (pTaken != nullptr && pTaken != pExcept) {
            AfxMessageBox(propgrid::Message(IDS_NAME_TAKEN, {strName}), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    if (pConnector->FindAppProperty(strName) != nullptr) {
        AfxMessageBox(propgrid::Message(IDS_NAME_TAKEN, {strName}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Top-level names must not repeat a standard property's, with PollQuantity as the one name let
    // through.
    if (strName != "PollQuantity" && pConnector->FindStdProperty(strName) != nullptr) {
        AfxMessageBox(propgrid::Message(IDS_STANDARD_NAME, {strName}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CAppPropGridCtrl::NewProperty(bool bChild)
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    ROWCOL nRow = 0, nCol = 0;
    GetCurrentCell(nRow, nCol);
    if (pConnector == nullptr || (bChild && nRow == 0))
        return;
    // Row 0 means there is no row to place the property by, so it is added without an anchor.
    if (GetRowCount() == 0 || nRow > GetRowCount())
        nRow = 0;
    CDlgNewProperty dialog(this);
    dialog.m_strCaption = propgrid::String(IDS_NEW_PROPERTY_CAPTION);
    if (dialog.DoModal() != IDOK)
        return;
    CString strName = dialog.m_strName;
    strName.Trim();
    // The name is checked before the property is created, so a refusal leaves nothing to undo.
    if (!CheckName(strName, nRow, bChild, nullptr))
        return;
    const char* pszUpdate =
        pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER ? "agent restart" : "connector restart";
    auto* pNew = new QvProperty(strName, "", srvlink2::QV_TYPE_STRING, pszUpdate, srvlink2::QV_STATE_NEW);
    QvProperty* pAnchor = nRow > 0 ? GetRowProperty(nRow) : nullptr;
    // Once taken, the property is held by the connector's lists; when refused it is still ours and
    // is deleted here.
    if (!pConnector->AddUserProperty(pNew, pAnchor, bChild)) {
        delete pNew;
        return;
    }
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (GetRowCount() == 0) {
        SetRowCount(1);
        FillProperty(1, pNew, 0, pDoc->GetName());
    } else if (!bChild) {
        const ROWCOL nAt = std::max<ROWCOL>(nRow, 1);
        // The new row takes the place of the current one, which moves down by one. Depth and
        // parent are therefore read from row nAt + 1: with row 3 current, the new property is in
        // row 3 and its neighbour in row 4.
        InsertRows(nAt, 1);
        const int nDepth = GetRowLevel(nAt + 1);
        const ROWCOL nParent = nDepth > 0 ? GetParentRow(nAt + 1) : 0;
        FillProperty(nAt, pNew, nDepth, nParent > 0 ? GetRowValue(nParent) : pDoc->GetName());
    } else {
        // Below the row's other children when it is expanded, else its first.
        const bool bExpanded = IsRowExpanded(nRow);
        ROWCOL nAt = nRow + ValueRowCount(nRow);
        if (bExpanded)
            while (nAt <= GetRowCount() && GetRowLevel(nAt) > GetRowLevel(nRow))
                ++nAt;
        // The new child is already in the list at this point, so a count above 1 means that there
        // were others before it.
        if (!bExpanded && !pAnchor->GetChildren().IsEmpty() && pAnchor->GetChildren().GetCount() > 1) {
            // Collapsed with children before: show them all with the new one.
            Expand(nRow);
        } else {
            // The row was open, or this is its first child, so a single row is enough, and the
            // parent gets the button of an open row.
            InsertRows(nAt, 1);
            FillProperty(nAt, pNew, GetRowLevel(nRow) + 1, GetRowValue(nRow));
            SetRowExpandedButton(nRow);
        }
    }
    SetLockReadOnly(bLock);
    RebuildParentRows();
    pDoc->SetModifiedFlag(TRUE);
    Redraw();
}

void CAppPropGridCtrl::RenameProperty()
{
    ROWCOL nRow = 0, nCol = 0;
    if (!GetCurrentCell(nRow, nCol) || nRow == 0 || nCol != kAppNameCol)
        return;
    QvProperty* p = GetRowProperty(nRow);
    if (p == nullptr)
        return;
    CDlgNewProperty dialog(this);
    dialog.m_strCaption = propgrid::String(IDS_RENAME_PROPERTY_CAPTION);
    dialog.m_strName = p->GetName();
    if (dialog.DoModal() != IDOK)
        return;
    CString strName = dialog.m_strName;
    strName.Trim();
    // Checked as a sibling: a top-level property's own name counts as taken.
    if (!CheckName(strName, nRow, false, GetRowLevel(nRow) > 0 ? p : nullptr))
        return;
    p->SetName(strName);
    // The value rows repeat the property's name, so it is changed in them as well.
    for (ROWCOL r = nRow; r < nRow + ValueRowCount(nRow); ++r)
        SetCellText(r, kAppNameCol, strName);
    if (CConnwrightDoc* pDoc = GetDoc())
        pDoc->SetModifiedFlag(TRUE);
}

// Expects a property that is still alive, as its parent is asked first. If the list does not hold
// it, nothing is touched and false is returned. Rows that show it keep the old pointer until the
// caller rebuilds the grid.
bool CAppPropGridCtrl::RemoveProperty(QvProperty* p)
{
    CConnwrightDoc* pDoc = GetDoc();
    if (p == nullptr || pDoc == nullptr || pDoc->GetConnector() == nullptr)
        return false;
    QvPropertyList& list =
        p->GetParent() != nullptr ? p->GetParent()->GetChildren() : *pDoc->GetConnector()->GetAppProperties();
    POSITION pos = list.Find(p);
    if (pos == nullptr)
        return false;
    // Taken out of the list before it is deleted, so the list does not keep a pointer to freed
    // memory; the children are freed before their parent.
    list.RemoveAt(pos);
    p->AddState(srvlink2::QV_STATE_REMOVED);
    QvProperty::DeleteProperties(p->GetChildren());
    delete p;
    return true;
}

bool CAppPropGridCtrl::HasWholeRowsSelected()
{
    for (const CGridRange& range : GetSelectedRanges())
        if (range.IsValid() && range.left <= 1 && range.right >= GetColCount())
            return true;
    return false;
}

void CAppPropGridCtrl::DeleteSelected()
{
    // Each selected row's own property, once; a property whose parent goes
    // too goes with its parent.
    std::set<ROWCOL> rows;
    for (const CGridRange& range : GetSelectedRanges()) {
        const CGridRange r = range.Expanded(1, 1, GetRowCount(), GetColCount());
        if (!r.IsValid() || r.left > 1 || r.right < GetColCount())
            continue;
        for (ROWCOL nRow = r.top; nRow <= r.bottom && nRow <= GetRowCount(); ++nRow)
            rows.insert(nRow);
    }
    // The properties are gathered while the rows still match them. Several value rows lead to the
    // same property, so it is added only if it is not yet there.
    std::vector<QvProperty*> doomed;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (QvProperty* p = GetRowProperty(*it);
            p != nullptr && std::find(doomed.begin(), doomed.end(), p) == doomed.end())
            doomed.push_back(p);
    auto hasDoomedAncestor = [&](QvProperty* p) {
        for (QvProperty* a = p->GetParent(); a != nullptr; a = a->GetParent())
            if (std::find(doomed.begin(), doomed.end(), a) != doomed.end())
                return true;
        return false;
    };
    std::vector<QvProperty*> removed;
    // With "Server" and its child "Port" both selected, only "Server" is kept. Deleting it frees
    // the child too, and a second removal would touch freed memory. The filter has to finish
    // before the first deletion, since it walks up the parents.
    for (QvProperty* p : doomed)
        if (!hasDoomedAncestor(p))
            removed.push_back(p);
    if (removed.empty())
        return;
    ClearSelection();
    ResetCurrentCell();
    for (QvProperty* p : removed)
        RemoveProperty(p);
    // The old rows still point to the deleted properties, so they are all replaced.
    Rebuild();
    if (CConnwrightDoc* pDoc = GetDoc())
        pDoc->SetModifiedFlag(TRUE);
}

void CAppPropGridCtrl::DeleteProperty()
{
    ROWCOL nRow = 0, nCol = 0;
    if (!GetCurrentCell(nRow, nCol) || nRow == 0)
        return;
    // Without a whole row selected, the current row is selected so that DeleteSelected has
    // something to work on. Otherwise the selected rows go, wherever the current cell is.
    if (!HasWholeRowsSelected()) {
        ClearSelection();
        SelectRange(CGridRange(nRow, 1, nRow, GetColCount()));
    }
    DeleteSelected();
}

void CAppPropGridCtrl::OnUpdateNeedsRow(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0, nCol = 0;
    pCmdUI->Enable(GetCurrentCell(nRow, nCol) && nRow > 0);
}

void CAppPropGridCtrl::OnUpdateRename(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0, nCol = 0;
    // The same condition as in RenameProperty, so the command is offered only where it does
    // something.
    pCmdUI->Enable(GetCurrentCell(nRow, nCol) && nRow > 0 && nCol == kAppNameCol);
}

// ---- the page ----

IMPLEMENT_DYNCREATE(CUserPropsView, CPropGridPage)

CUserPropsView::CUserPropsView() : CPropGridPage(IDD_USER_PROPS_PAGE, m_grid, IDC_USER_PROPS_GRID) {}

CUserPropsView::~CUserPropsView() = default;

void CUserPropsView::OnInitialUpdate()
{
    CPropGridPage::OnInitialUpdate();
    AttachGrid();
    // Filled once, after AttachGrid, because filling works on the bound grid; a later initial
    // update keeps the rows.
    if (m_bNeedsFilling) {
        m_grid.Rebuild();
        m_bNeedsFilling = false;
    }
    m_bInitialised = true;
}

void CUserPropsView::DeleteRows()
{
    m_grid.DeleteSelected();
}

bool CUserPropsView::CanDeleteRows()
{
    // The command needs whole rows here; a current cell alone does not enable it.
    return m_grid.HasWholeRowsSelected();
}

bool CUserPropsView::SaveToConnector(CConnwrightDoc*)
{
    // Only reports the step: OnModifyCell and the commands have already changed the connector's
    // properties.
    AppendUserResult(propgrid::String(IDS_SAVING_USER_PROPS));
    return true;
}

// Checks the connector's top-level list, not the rows, so it works without a grid window. Nested
// properties are not visited.
bool CUserPropsView::ValidatePage(CConnwrightDoc* pDoc)
{
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr)
        return true;
    QvPropertyList& list = *pConnector->GetAppProperties();
    std::map<CString, long> seen;
    std::vector<QvProperty*> dropped;
    bool bValid = true;
    long nCounter = 1;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        // Starts at 1 and is raised before use, so the first property is number 2. Null and
        // removed entries are counted as well, so the numbers follow the places in the list.
        ++nCounter;
        if (p == nullptr || (p->GetState() & srvlink2::QV_STATE_REMOVED) != 0)
            continue;
        const CString& strName = p->GetName();
        // The first holder of a name stays in the map and is the one named in later reports: if
        // the first and third entries share a name, the message gives 4 and 2.
        if (auto it = seen.find(strName); it != seen.end()) {
            AppendUserResult(
                propgrid::Message(IDS_DUPLICATE_PROPERTY, {strName, NumberText(nCounter), NumberText(it->second)}));
            bValid = false;
            continue;
        }
        if (strName.IsEmpty() && p->GetValue().IsEmpty()) {
            // Only noted here and removed after the loop, so the list does not change while it is
            // being walked. It does not make the page invalid.
            dropped.push_back(p);
            continue;
        }
        if (!CUtilFunc::ValidateConnectorPropertyName(strName, 0, nullptr)) {
            AppendUserResult(propgrid::Message(IDS_BAD_PROPERTY_NAME_AT, {strName, NumberText(nCounter)}));
            bValid = false;
            // A refused name is not entered as seen, so when it comes again it is reported as a
            // bad name, not as a duplicate.
            continue;
        }
        seen.emplace(strName, nCounter);
    }
    // A property without name and value goes from the connector and its row.
    for (QvProperty* p : dropped) {
        if (POSITION at = list.Find(p)) {
            list.RemoveAt(at);
            QvProperty::DeleteProperties(p->GetChildren());
            delete p;
        }
    }
    // Rows may still point to the properties just deleted, so they are filled again.
    if (!dropped.empty() && m_grid.GetSafeHwnd() != nullptr)
        m_grid.Rebuild();
    return bValid;
}

} // namespace connwright
