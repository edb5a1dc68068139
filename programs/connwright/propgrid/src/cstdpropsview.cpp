/*
 * Shows the connector's standard properties in a grid and writes changes back as they are made.
 * Populate turns the property list into rows, and OnModifyCell sends an edited value to the
 * connector, then refills and sorts again because one change can alter other properties. Changes
 * of application name or broker type are first checked against the open documents. The grid is
 * locked read-only for the user, so code that writes cells lifts the lock and puts the earlier
 * state back. The page class saves and validates by reading the rows, not the stored values.
 */
#include <connwrightpropgrid/cstdpropsview.h>

#include <connwrightpropgrid/cinputdialogs.h>
#include <connwrightpropgrid/userpropcol.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <utils/ztpasswordcontrol.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cdoctemplate.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <set>
#include <vector>

using srvlink2::CRZConnectorXML;
using srvlink2::QvProperty;

namespace connwright {
namespace {

OpenDocumentFinder& Finder()
{
    // Built on first use, so it can be set or asked at any point of program start.
    static OpenDocumentFinder finder;
    return finder;
}

constexpr ROWCOL kStdNameCol = 1;
constexpr ROWCOL kStdValueCol = 2;
constexpr ROWCOL kStdUpdateCol = 3;

// Compares without regard to case. Text that names none of the three brokers gives nCurrent back,
// so a mistyped name asks for no switch.
int BrokerFromText(const CString& strText, int nCurrent)
{
    if (strText.CompareNoCase("Tornix") == 0)
        return CRZConnectorXML::TORNIX_BROKER;
    if (strText.CompareNoCase("HBX") == 0)
        return CRZConnectorXML::HBX_BROKER;
    if (strText.CompareNoCase("Halvex") == 0)
        return CRZConnectorXML::HALVEX_BROKER;
    return nCurrent;
}

// Encrypted by the property itself or by its template's rule (a property
// made from the template may not carry the flag itself).
bool IsSecretProperty(const QvProperty* p)
{
    return p != nullptr && (p->IsEncrypted() || (p->GetStandardRef() != nullptr && p->GetStandardRef()->IsEncrypted()));
}

void AppendStdResult(const CString& strLine)
{
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(strLine);
}

} // namespace

void SetOpenDocumentFinder(OpenDocumentFinder finder)
{
    // Setting an empty finder brings back the search through the document templates.
    Finder() = std::move(finder);
}

CConnwrightDoc* FindOpenDocument(const CString& strName, int nBrokerType)
{
    // An installed finder has the last word: when it returns null, the templates are not searched.
    if (Finder())
        return Finder()(strName, nBrokerType);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return nullptr;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
        for (POSITION docPos = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr; docPos != nullptr;) {
            auto* pDoc = dynamic_cast<CConnwrightDoc*>(pTemplate->GetNextDoc(docPos));
            // Name and broker type must both match, so two documents with the same connector name
            // but different brokers do not collide. Documents of other classes fail the cast and
            // are passed over.
            if (pDoc != nullptr && pDoc->GetConnector() != nullptr && pDoc->GetBrokerType() == nBrokerType &&
                pDoc->GetConnector()->GetConnectorName().CompareNoCase(strName) == 0)
                return pDoc;
        }
    }
    return nullptr;
}

// ---- the grid ----

CStdPropGridCtrl::CStdPropGridCtrl()
{
    AddActionStyle(0, ZTGRID_AS_DISPLAYTEXT);
}

CConnwrightDoc* CStdPropGridCtrl::GetDoc() const
{
    // The document is reached through the parent view, so the result is null while the grid has no
    // such parent. Callers have to test it.
    auto* pPage = dynamic_cast<CConnwrightView*>(const_cast<CStdPropGridCtrl*>(this)->GetParent());
    return pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr;
}

void CStdPropGridCtrl::OnGridInitialUpdate()
{
    CWaitCursor wait;
    ZTGrid::OnGridInitialUpdate();
    EnableUndo(FALSE);
    if (CConnwrightDoc* pDoc = GetDoc())
        m_nBrokerType = pDoc->GetBrokerType();
    EnableCellTips(TRUE);
    // The initial update called above is not CPropGridBase's, which would have registered these
    // controls, so it is done here. It must come before Populate, whose styles name the controls
    // by id.
    RegisterCellControls();
    RegisterControl(kCtrlPassword, new ZTPasswordControl(this, kCtrlPassword));
    // The Memory value: an edit cell with a button at its right.
    RegisterControl(kCtrlMemoryEdit, new CGridButtonEdit(this, kCtrlMemoryEdit));
    SetColumnsFromTable(StdPropColumns(), 3);
    Populate();
    SortByColumn(kStdNameCol, true);
    // The Delete key deletes whole rows that can go, and otherwise reaches
    // the grid only in the value column.
    FilterGridKeys([this](int nKey, bool) {
        // Returning true keeps the key from the grid. When whole rows are selected but none of
        // them may go, DeleteSelectedRows returns false and the column test below decides.
        if (nKey != propgrid::CGridKeyFilter::kKeyDelete)
            return false;
        if (HasWholeRowsSelected() && DeleteSelectedRows())
            return true;
        return !AcceptsDeleteKey();
    });
    LoadContextMenu(IDR_STD_PROPS_MENU, GetParent());
}

// Picks the editor for a value; the first matching case wins, so the order of the tests matters. A
// secret is tested before the plain read-only case, or a read-only secret would be shown as
// readable text in a grey cell.
void CStdPropGridCtrl::StyleValueCell(ROWCOL nRow, void* pData)
{
    auto* p = static_cast<QvProperty*>(pData);
    QvProperty* pTwin = p->GetStandardRef();
    const CString& strValue = p->GetValue();
    CGridStyle style;
    style.SetValue(strValue).SetReadOnly(FALSE).SetHorizontalAlignment(DT_LEFT).SetInterior(propgrid::kWhite);
    // Only the first possible value is asked whether it is a range, and its two limits go into the
    // cell's style together with the finished hint text.
    if (!p->IsReadOnly() && pTwin != nullptr && pTwin->GetPossibleValues().GetSize() > 0 &&
        pTwin->GetPossibleValues()[0].IsRangeValue()) {
        const CString strMin = pTwin->GetPossibleValues()[0].GetMinValue();
        const CString strMax = pTwin->GetPossibleValues()[0].GetMaxValue();
        style.SetControl(kCtrlSpinEdit)
            .SetUserAttribute(51011, strMin)
            .SetUserAttribute(51012, strMax)
            .SetUserAttribute(51013, propgrid::Message(IDS_RANGE_HINT, {strMin, strMax}));
    } else if (!p->IsReadOnly() && pTwin != nullptr && pTwin->GetValidValues().GetSize() > 0) {
        CString strChoices;
        // The choice list takes one entry per line: the values A and B become "A\nB\n".
        for (INT_PTR i = 0; i < pTwin->GetValidValues().GetSize(); ++i)
            strChoices += pTwin->GetValidValues()[i] + "\n";
        style.SetControl(kCtrlChoiceList).SetChoiceList(strChoices);
    } else if (IsSecretProperty(p)) {
        style.SetControl(kCtrlPassword);
    } else if (p->IsReadOnly()) {
        style.SetControl(kCtrlEdit).SetInterior(propgrid::kLightGrey).SetReadOnly(TRUE);
    } else if (p->GetType() == srvlink2::QV_TYPE_MEMORY) {
        // Closed to typing; the value changes through the cell's button, handled in
        // OnClickedButtonRowCol.
        style.SetControl(kCtrlMemoryEdit).SetReadOnly(TRUE);
    } else {
        style.SetControl(kCtrlEdit);
    }
    if (!p->GetValueLabel().IsEmpty())
        style.SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, p->GetValueLabel());
    SetStyleRange(CGridRange(nRow, kStdValueCol), style, gridCopy);
}

void CStdPropGridCtrl::Populate()
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    srvlink2::QvPropertyList* pList = pConnector != nullptr ? pConnector->GetStandardProperties() : nullptr;
    // The earlier lock state is kept and restored on both ways out, because Populate also runs
    // inside OnModifyCell and must not change what its caller had.
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount());
    // An empty list still shows one blank row. CanDeleteRow knows it by its empty name and value,
    // and saving and validating skip it for its empty name.
    if (pList == nullptr || pList->IsEmpty()) {
        SetRowCount(1);
        SetLockReadOnly(bLock);
        return;
    }
    // An upper bound, since hidden properties get no row. With ten properties of which three are
    // hidden, rows 1 to 7 are filled, nRow ends at 8 and the count is cut to 7 after the loop.
    SetRowCount(static_cast<ROWCOL>(pList->GetCount()));
    const CGridStyle greyText =
        CGridStyle().SetControl(kCtrlStatic).SetInterior(propgrid::kGrey).SetHorizontalAlignment(DT_LEFT);
    ROWCOL nRow = 1;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = pList->GetNext(pos);
        if (p == nullptr || !p->IsVisible())
            continue;
        CGridStyle name(greyText);
        name.SetValue(p->GetName());
        if (!p->GetDescription().IsEmpty())
            name.SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, p->GetDescription());
        SetStyleRange(CGridRange(nRow, kStdNameCol), name);
        CGridStyle update(greyText);
        update.SetValue(p->GetUpdateMethod());
        SetStyleRange(CGridRange(nRow, kStdUpdateCol), update);
        StyleValueCell(nRow, p);
        ++nRow;
    }
    SetRowCount(nRow - 1);
    SetLockReadOnly(bLock);
}

// With bToggle, the first click on a column sorts ascending, the second descending, the third
// ascending again; a click on another column starts over with ascending. Without bToggle the last
// sort is repeated and nCol is not looked at.
void CStdPropGridCtrl::SortByColumn(ROWCOL nCol, bool bToggle)
{
    ROWCOL nSortCol = GetLastSortedCol();
    if (bToggle) {
        m_nSortDirection = (nCol == nSortCol && m_nSortDirection == 0) ? 1 : 0;
        nSortCol = nCol;
    }
    // Column 0 means that nothing has been sorted yet.
    if (nSortCol == 0 || nSortCol > GetColCount())
        return;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    SortRows(nSortCol, m_nSortDirection == 0);
    SetLockReadOnly(bLock);
}

bool CStdPropGridCtrl::AcceptsDeleteKey() const
{
    ROWCOL nRow = 0, nCol = 0;
    return GetCurrentCell(nRow, nCol) && nCol == kStdValueCol;
}

bool CStdPropGridCtrl::HasWholeRowsSelected()
{
    // A left edge of 0 or 1 counts, so a selection that includes the row header is a whole row
    // too. The right edge must reach the last column.
    for (const CGridRange& range : GetSelectedRanges())
        if (range.IsValid() && range.left <= 1 && range.right >= GetColCount())
            return true;
    return false;
}

// A row may go only if the connector knows no standard property of its name. Without a connector
// every row that is not blank may go.
bool CStdPropGridCtrl::CanDeleteRow(ROWCOL nRow)
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (nRow == 0 || nRow > GetRowCount())
        return false;
    const CString strName = GetValueRowCol(nRow, kStdNameCol);
    // The empty row of an empty list holds nothing to delete.
    if (strName.IsEmpty() && GetValueRowCol(nRow, kStdValueCol).IsEmpty())
        return false;
    return pConnector == nullptr || pConnector->FindStdProperty(strName) == nullptr;
}

std::vector<ROWCOL> CStdPropGridCtrl::RowsToDelete()
{
    // The set keeps the rows unique and in ascending order, so overlapping selections count once
    // and DeleteSelectedRows can walk them backwards.
    std::set<ROWCOL> rows;
    for (const CGridRange& range : GetSelectedRanges()) {
        const CGridRange r = range.Expanded(1, 1, GetRowCount(), GetColCount());
        if (!r.IsValid() || r.left > 1 || r.right < GetColCount())
            continue;
        for (ROWCOL nRow = r.top; nRow <= r.bottom && nRow <= GetRowCount(); ++nRow)
            rows.insert(nRow);
    }
    ROWCOL nCurrentRow = 0, nCurrentCol = 0;
    // With no whole row selected, the row of the current cell stands in. The Delete key does not
    // get this far in that case, since its filter asks for whole rows first.
    if (rows.empty() && GetCurrentCell(nCurrentRow, nCurrentCol) && nCurrentRow > 0)
        rows.insert(nCurrentRow);
    std::vector<ROWCOL> deletable;
    for (ROWCOL nRow : rows)
        if (CanDeleteRow(nRow))
            deletable.push_back(nRow);
    return deletable;
}

bool CStdPropGridCtrl::DeleteSelectedRows()
{
    // Must be worked out before the selection and the current cell are cleared below, as it is
    // read from them.
    const std::vector<ROWCOL> rows = RowsToDelete();
    if (rows.empty())
        return false;
    // An edit still open in a row that goes is dropped with it.
    CancelEditing();
    ClearSelection();
    ResetCurrentCell();
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    // From the bottom up, so that the remaining numbers stay right: for rows 2 and 5, removing 2
    // first would move row 5 to 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        RemoveRows(*it, *it);
    if (GetRowCount() == 0)
        SetRowCount(1); // as an empty list shows
    SetLockReadOnly(bLock);
    Redraw();
    return true;
}

BOOL CStdPropGridCtrl::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow > 0 && nRow <= GetRowCount()) {
        bool bSelected = false;
        for (const CGridRange& range : GetSelectedRanges())
            bSelected = bSelected || (range.IsValid() && range.left <= 1 && range.right >= GetColCount() &&
                                      range.top <= nRow && nRow <= range.bottom);
        // A right click outside the selected rows selects the clicked row, so the menu acts on
        // what was clicked. A click inside them keeps the whole selection.
        if (!bSelected) {
            ClearSelection();
            SelectRange(CGridRange(nRow, 1, nRow, GetColCount()));
        }
    }
    return CPropGridBase::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

// Returns true when the change has to be dropped because another open document already has that
// name and broker. The document finding itself is no conflict. The old text is put back into the
// cell; OnModifyCell has m_bInModify set meanwhile, so a notification from that write is not taken
// for a new edit.
bool CStdPropGridCtrl::RefuseDuplicate(ROWCOL nRow, CConnwrightDoc* pDoc, CConnwrightDoc* pOther,
                                       const CString& strOldValue)
{
    if (pOther == nullptr || pOther == pDoc)
        return false;
    AfxMessageBox(propgrid::Message(IDS_CONNECTOR_ALREADY_OPEN, {pOther->GetConnector()->GetConnectorName()}),
                  MB_OK | MB_ICONEXCLAMATION);
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    SetValueRange(CGridRange(nRow, kStdValueCol), strOldValue);
    SetLockReadOnly(bLock);
    pDoc->SetModifiedFlag(TRUE);
    return true;
}

// Document and connector both get the new type before the conversion runs, and the pages are
// rebuilt last, from the converted connector. Each direction between two brokers has its own
// conversion: going from HBX to Tornix runs AddBOsFromHBXtoTornix, the way back
// AddBOsFromTornixtoHBX.
void CStdPropGridCtrl::ChangeBroker(CConnwrightDoc* pDoc, int nNewBroker)
{
    const int nOld = pDoc->GetBrokerType();
    m_nBrokerType = nNewBroker;
    if (nNewBroker == nOld)
        return;
    CRZConnectorXML* pConnector = pDoc->GetConnector();
    pDoc->SetBrokerType(nNewBroker);
    pConnector->SetBrokerType(static_cast<CRZConnectorXML::_E_BROKER_TYPE>(nNewBroker));
    using B = CRZConnectorXML;
    if (nOld == B::HBX_BROKER && nNewBroker == B::TORNIX_BROKER)
        pConnector->AddBOsFromHBXtoTornix();
    else if (nOld == B::HALVEX_BROKER && nNewBroker == B::TORNIX_BROKER)
        pConnector->AddBOsFromHalvextoTornix();
    else if (nOld == B::HBX_BROKER && nNewBroker == B::HALVEX_BROKER)
        pConnector->AddBOsFromHBXtoHalvex();
    else if (nOld == B::TORNIX_BROKER && nNewBroker == B::HALVEX_BROKER)
        pConnector->AddBOsFromTornixtoHalvex();
    else if (nOld == B::TORNIX_BROKER && nNewBroker == B::HBX_BROKER)
        pConnector->AddBOsFromTornixtoHBX();
    else if (nOld == B::HALVEX_BROKER && nNewBroker == B::HBX_BROKER)
        pConnector->AddBOsFromHalvextoHBX();
    pDoc->RebuildPages();
}

void CStdPropGridCtrl::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CConnwrightDoc* pDoc = GetDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    // Writes made while a change is being handled come back here; with the flag set they go to the
    // base class only. Without it they would start another change.
    if (m_bInModify || pConnector == nullptr || nRow == 0 || nRow > GetRowCount()) {
        CPropGridBase::OnModifyCell(nRow, nCol);
        return;
    }
    m_bInModify = true;
    CString strName = GetValueRowCol(nRow, static_cast<ROWCOL>(GetAppPropColumnIndex(1)));
    CString strValue = GetValueRowCol(nRow, static_cast<ROWCOL>(GetAppPropColumnIndex(2)));
    QvProperty* p = pConnector->FindStdProperty(strName);
    const CString strOld = p != nullptr ? p->GetValue() : CString();
    // A name the connector does not know, or a value that differs only in case, ends here: typing
    // TRUE over true stores nothing and does not mark the document as modified.
    if (p == nullptr || strValue.CompareNoCase(strOld) == 0) {
        m_bInModify = false;
        return;
    }
    bool bStop = false;
    // Name and broker together identify a connector, so either change can cause a clash. A new
    // name is looked up with the present broker, a new broker with the present name.
    if (strName.CompareNoCase("ApplicationName") == 0) {
        bStop = RefuseDuplicate(nRow, pDoc, FindOpenDocument(strValue, m_nBrokerType), strOld);
    } else if (strName.CompareNoCase("BrokerType") == 0) {
        const int nNewBroker = BrokerFromText(strValue, m_nBrokerType);
        bStop = RefuseDuplicate(nRow, pDoc, FindOpenDocument(pConnector->GetConnectorName(), nNewBroker), strOld);
        if (!bStop)
            ChangeBroker(pDoc, nNewBroker);
    }
    // A refused change never reaches the connector; the base class is still told about the cell.
    if (bStop) {
        m_bInModify = false;
        CPropGridBase::OnModifyCell(nRow, nCol);
        return;
    }
    strName.Trim();
    strValue.Trim();
    // Whether the value was taken: the change itself or a dependant's.
    const bool bChanged = pConnector->SetStdProperty(strName, strValue, false) || p->GetValue() == strValue;
    // A value that was taken refills the rows, so dependants show their new values.
    // RepositoryDirectory is the exception: an ordinary path leaves the rows alone, and only
    // <REMOTE> refills them.
    if (bChanged && (strName.CompareNoCase("RepositoryDirectory") != 0 || strValue.CompareNoCase("<REMOTE>") == 0)) {
        Populate();
        // Repeats the last sort, so the refill does not lose the order the user chose.
        SortByColumn(0, false);
        Redraw();
    }
    pDoc->SetModifiedFlag(TRUE);
    m_bInModify = false;
    CPropGridBase::OnModifyCell(nRow, nCol);
}

BOOL CStdPropGridCtrl::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0 && nCol != 0) {
        // The rows are read anew from the connector before sorting, so what gets sorted is its
        // present list.
        Populate();
        SortByColumn(nCol, true);
    } else if (nRow > 0 && nCol == kStdValueCol) {
        CConnwrightDoc* pDoc = GetDoc();
        QvProperty* p = pDoc != nullptr && pDoc->GetConnector() != nullptr
                            ? pDoc->GetConnector()->FindStdProperty(GetValueRowCol(nRow, kStdNameCol))
                            : nullptr;
        if (p != nullptr && p->GetType() == srvlink2::QV_TYPE_MEMORY) {
            CString strValue = GetValueRowCol(nRow, kStdValueCol);
            bool bOk = false;
            // A callback, when set, takes the place of the dialog and edits strValue directly; the
            // dialog hands its text back through m_strValue.
            if (m_askMemorySize) {
                bOk = m_askMemorySize(strValue);
            } else {
                CInput dialog(strValue, this);
                bOk = dialog.DoModal() == IDOK;
                strValue = dialog.m_strValue;
            }
            if (bOk) {
                const BOOL bLock = IsLockReadOnly();
                SetLockReadOnly(FALSE);
                // The cell is read-only, so one style opens it and writes the value, and the next
                // closes it again.
                SetStyleRange(CGridRange(nRow, kStdValueCol), CGridStyle().SetReadOnly(FALSE).SetValue(strValue));
                SetStyleRange(CGridRange(nRow, kStdValueCol), CGridStyle().SetReadOnly(TRUE));
                SetLockReadOnly(bLock);
                // Called by hand so that the new size takes the same way to the connector as a
                // typed value.
                OnModifyCell(nRow, kStdValueCol);
            }
        }
    }
    return CPropGridBase::OnClickedButtonRowCol(nRow, nCol);
}

// ---- the page ----

IMPLEMENT_DYNCREATE(CStdPropsView, CPropGridPage)

CStdPropsView::CStdPropsView() : CPropGridPage(IDD_STD_PROPS_PAGE, m_grid, IDC_STD_PROPS_GRID) {}

CStdPropsView::~CStdPropsView() = default;

void CStdPropsView::OnInitialUpdate()
{
    CPropGridPage::OnInitialUpdate();
    // The grid control has to exist before it can be bound, so this follows the base class's
    // initial update.
    AttachGrid();
    m_bInitialised = true;
}

void CStdPropsView::DeleteRows()
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.DeleteSelectedRows();
}

bool CStdPropsView::CanDeleteRows()
{
    return !m_grid.RowsToDelete().empty();
}

bool CStdPropsView::SaveToConnector(CConnwrightDoc* pDoc)
{
    AppendStdResult(propgrid::String(IDS_SAVING_STD_PROPS));
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    // Without a connector or a grid window there is nothing to save, which counts as success.
    if (pConnector == nullptr || m_grid.GetSafeHwnd() == nullptr)
        return true;
    for (ROWCOL nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow) {
        const CString strName = m_grid.GetValueRowCol(nRow, 1);
        const CString strValue = m_grid.GetValueRowCol(nRow, 2);
        if (!strName.IsEmpty())
            pConnector->SetStdProperty(strName, strValue, false);
    }
    return true;
}

bool CStdPropsView::ValidatePage(CConnwrightDoc* pDoc)
{
    AppendStdResult(propgrid::String(IDS_CHECKING_STD_PROPS));
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr || m_grid.GetSafeHwnd() == nullptr)
        return true;
    // A bad row does not end the loop, so one run reports all refused values.
    bool bValid = true;
    for (ROWCOL nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow) {
        const CString strName = m_grid.GetValueRowCol(nRow, 1);
        const CString strValue = m_grid.GetValueRowCol(nRow, 2);
        if (strName.IsEmpty() || pConnector->ValidateStdProperty(strName, strValue))
            continue;
        bValid = false;
        QvProperty* p = pConnector->FindStdProperty(strName);
        if (IsSecretProperty(p)) {
            // Neither the secret nor its default goes into the results.
            AppendStdResult(propgrid::Message(IDS_SECRET_VALUE_REFUSED, {strName}));
            continue;
        }
        CString strDefault = p != nullptr ? p->GetDefaultValue() : CString();
        // With no default of its own, the property is given the one from its template. If it is
        // still empty, the stored value is named instead: an empty default with the stored value
        // 10 reports 10.
        if (strDefault.IsEmpty() && p != nullptr) {
            pConnector->SetDefaultValue(p, p->GetStandardRef());
            strDefault = p->GetDefaultValue().IsEmpty() ? p->GetValue() : p->GetDefaultValue();
        }
        // A default is named only where there is one.
        if (strDefault.IsEmpty())
            AppendStdResult(strValue.IsEmpty() ? propgrid::Message(IDS_VALUE_EMPTY_REFUSED_NO_DEFAULT, {strName})
                                               : propgrid::Message(IDS_VALUE_REFUSED_NO_DEFAULT, {strName, strValue}));
        else if (!strValue.IsEmpty())
            AppendStdResult(propgrid::Message(IDS_VALUE_REFUSED, {strName, strValue, strDefault}));
        else
            AppendStdResult(propgrid::Message(IDS_VALUE_EMPTY_REFUSED, {strName, strDefault}));
    }
    return bValid;
}

} // namespace connwright
