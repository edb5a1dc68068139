// The canvas's row selection, its temporary slots and their variables'
// cell editors (see cmapwrightclassicview.h and ctmpvariables.h), and the
// slot property sheet of a window; a destination row's code window opened
// by a double click.
#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/cmapsheets.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/ctmpvariables.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cobjtmp.h>

#include <afx/ccmdui.h>
#include <afx/cwinapp.h>

#include <algorithm>

namespace mapwrightclassic {

static_assert(CMapwrightclassicView::kIdAddVariable == ID_MAP_ADD_VARIABLE);
static_assert(CMapwrightclassicView::kIdDeleteVariables == ID_MAP_DELETE_VARIABLES);
static_assert(CMapwrightclassicView::kIdAddTemporary == ID_MAP_ADD_TEMPORARY);
static_assert(CMapwrightclassicView::kIdSlotProperties == ID_MAP_SLOT_PROPERTIES);

void CMapwrightclassicView::SelectRow(CObjMapBODefAttr* pAttr, bool bAdd)
{
    const bool bSelected = std::find(m_selection.begin(), m_selection.end(), pAttr) != m_selection.end();
    if (!bAdd)
        m_selection.clear();
    if (!bSelected || !bAdd)
        m_selection.push_back(pAttr);
    // Ctrl on a selected row: out again at the button's release, unless a
    // drag starts (whose source stays among the selected).
    m_bUnselectOnUp = bAdd && bSelected;
    m_pSelected = pAttr;
    MirrorSelection();
    Invalidate();
}

void CMapwrightclassicView::Forget(CObjMapBODefAttr* pAttr)
{
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), pAttr), m_selection.end());
    if (m_pSelected == pAttr)
        m_pSelected = nullptr;
    if (m_pTypeVar == pAttr)
        m_pTypeVar = nullptr;
}

bool CMapwrightclassicView::FindTemporaryWindow(size_t& window) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return false;
    const std::vector<CBusObjWindowData*>& windows = pDoc->Model().m_windows;
    if (m_bClickedWindow && m_nClickedWindow < windows.size() &&
        windows[m_nClickedWindow]->m_pDef->GetRole() == SlotTemporary) {
        window = m_nClickedWindow;
        return true;
    }
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->m_pDef->GetRole() == SlotTemporary) {
            window = i;
            return true;
        }
    return false;
}

CBusObjWindowData* CMapwrightclassicView::AddTemporary(CPoint point)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        point = CPoint(10, 10);
    const CPoint at = ClientToCanvas(point);
    CBusObjWindowData* pWindow = pDoc->Model().AddWindow("Temporary", SlotTemporary, at.x, at.y, nullptr);
    const size_t i = pDoc->Model().m_windows.size() - 1;
    PlaceWindow(i, WindowRect(i));
    m_bClickedWindow = true;
    m_nClickedWindow = i;
    return pWindow;
}

void CMapwrightclassicView::OnAddTemporary()
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    AddTemporary(point);
}

CObjTmpVar* CMapwrightclassicView::AddVariable(size_t window)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return nullptr;
    EndCellEditors();
    CObjTmpVar* pVar = CTmpVariables::Add(*pDoc->Model().m_windows[window]->m_pDef);
    if (pVar == nullptr)
        return nullptr;
    pDoc->SetModifiedFlag(TRUE);
    SelectRow(pVar, false);
    m_bUnselectOnUp = false;
    // Named at once.
    EditCell(pVar, 0);
    return pVar;
}

void CMapwrightclassicView::OnAddVariable()
{
    size_t window = 0;
    if (FindTemporaryWindow(window))
        AddVariable(window);
}

int CMapwrightclassicView::DeleteVariables(size_t window)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return 0;
    EndCellEditors();
    CObjMapBODef& tmp = *pDoc->Model().m_windows[window]->m_pDef;
    // The window's rows that are selected (the selection is only compared:
    // a row it names may be gone).
    std::vector<CObjMapBODefAttr*> doomed;
    for (const Row& row : RowsOf(window))
        if (std::find(m_selection.begin(), m_selection.end(), row.pAttr) != m_selection.end())
            doomed.push_back(row.pAttr);
    for (CObjMapBODefAttr* pAttr : doomed)
        Forget(pAttr);
    const int nRemoved = CTmpVariables::Remove(pDoc->Model(), tmp, doomed);
    if (nRemoved > 0)
        pDoc->SetModifiedFlag(TRUE);
    Invalidate();
    return nRemoved;
}

void CMapwrightclassicView::OnDeleteVariables()
{
    size_t window = 0;
    if (FindTemporaryWindow(window))
        DeleteVariables(window);
}

void CMapwrightclassicView::OnUpdateDeleteVariables(CCmdUI* pCmdUI)
{
    size_t window = 0;
    bool bAny = false;
    if (FindTemporaryWindow(window))
        for (const Row& row : RowsOf(window))
            bAny = bAny || std::find(m_selection.begin(), m_selection.end(), row.pAttr) != m_selection.end();
    pCmdUI->Enable(bAny);
}

int CMapwrightclassicView::CellColumnAt(size_t window, int x) const
{
    // The columns start at the left of the window's rows.
    const CTreeListItem* pList = ListOf(window);
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pList == nullptr || pDoc == nullptr)
        return -1;
    const CRect frame = pList->m_rect;
    if (x < frame.left || x >= frame.right)
        return -1;
    if (pDoc->Model().m_windows[window]->m_pDef->GetRole() == SlotDestination)
        return x < frame.left + kDestinationNameWidth ? 0 : 2;
    int left = frame.left;
    for (int c = 0; c < 3; ++c) {
        if (x >= left && x < left + kTmpColumns[c])
            return x < frame.right ? c : -1;
        left += kTmpColumns[c];
    }
    return -1;
}

CCellEdit* CMapwrightclassicView::GetCellEdit() const
{
    return dynamic_cast<CCellEdit*>(GetDlgItem(kCellEditId));
}

CTypeBox* CMapwrightclassicView::GetTypeBox() const
{
    return dynamic_cast<CTypeBox*>(GetDlgItem(kTypeBoxId));
}

void CMapwrightclassicView::EndCellEditors()
{
    if (CCellEdit* pEdit = GetCellEdit())
        pEdit->Commit();
    if (CTypeBox* pBox = GetTypeBox())
        pBox->DestroyWindow();
    m_pTypeVar = nullptr;
}

bool CMapwrightclassicView::EditCell(CObjMapBODefAttr* pVar, int nColumn)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    const CRect row = RowRect(pVar);
    if (pDoc == nullptr || pVar == nullptr || pVar->m_pOwner == nullptr || row.IsRectEmpty() || nColumn < 0 ||
        nColumn > 2)
        return false;
    const BYTE role = pVar->m_pOwner->GetRole();
    // A destination row's action cell only; a variable's three cells.
    if (role != SlotTemporary && (role != SlotDestination || nColumn != 2))
        return false;
    EndCellEditors();
    CRect cell(row.left, row.top, row.left, row.bottom);
    if (role == SlotDestination) {
        // From the name column's end to the row's, as the row draws it.
        cell.left = row.left + kDestinationNameWidth;
        cell.right = std::max<LONG>(row.right, cell.left + kMinWidth / 2);
    } else {
        for (int c = 0; c <= nColumn; ++c) {
            cell.left = cell.right;
            cell.right += kTmpColumns[c];
        }
    }
    if (nColumn == 1) {
        // The three types in a list without an edit field, the current one
        // chosen; a choice sets the type.
        auto* pBox = new CTypeBox;
        CRect rect(cell.left + 2, cell.top + 3, cell.right - 2, cell.bottom - 3 + 70);
        rect.OffsetRect(CanvasToClient(CPoint(0, 0))); // a child window: client coordinates
        if (!pBox->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_DISABLENOSCROLL, rect,
                          this, kTypeBoxId)) {
            delete pBox;
            return false;
        }
        pBox->LimitText(20);
        for (const char* pszType : CTmpVariables::kTypes)
            pBox->AddString(pszType);
        pBox->SelectString(-1, pVar->IattrType());
        pBox->SetFocus();
        m_pTypeVar = pVar;
        return true;
    }
    // The name, or the whole action text; Return or leaving commits.
    auto* pEdit = new CCellEdit([this, pVar, nColumn](bool bCommit, const CString& text) {
        CMapwrightclassicDoc* pMapDoc = GetMapDoc();
        if (!bCommit || pMapDoc == nullptr)
            return;
        bool bChanged = false;
        if (nColumn == 0) {
            bChanged = text != pVar->GetName() && CTmpVariables::Rename(*pVar, text);
        } else if (text != pVar->GetActionText(false)) {
            pVar->SetActionText(text);
            bChanged = true;
        }
        if (bChanged)
            pMapDoc->SetModifiedFlag(TRUE);
        Invalidate();
    });
    CRect rect(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2);
    rect.OffsetRect(CanvasToClient(CPoint(0, 0)));
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, this, kCellEditId)) {
        delete pEdit;
        return false;
    }
    pEdit->SetWindowText(nColumn == 0 ? pVar->GetName() : pVar->GetActionText(false));
    pEdit->SetFocus();
    pEdit->SetSel(0, -1);
    return true;
}

void CMapwrightclassicView::OnTypeChosen()
{
    CTypeBox* pBox = GetTypeBox();
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pBox == nullptr || pDoc == nullptr || m_pTypeVar == nullptr)
        return;
    const int nIndex = pBox->GetCurSel();
    CString type;
    if (nIndex >= 0)
        pBox->GetLBText(nIndex, type);
    if (type != m_pTypeVar->IattrType() && CTmpVariables::SetType(*m_pTypeVar, type))
        pDoc->SetModifiedFlag(TRUE);
    m_pTypeVar = nullptr;
    pBox->DestroyWindow();
    Invalidate();
}

void CMapwrightclassicView::OnLButtonDblClk(UINT, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    const Hit hit = HitTest(point);
    if (hit.part != Part::Row || hit.pAttr == nullptr || hit.pAttr->m_pOwner == nullptr)
        return;
    switch (hit.pAttr->m_pOwner->GetRole()) {
    case SlotTemporary:
        // A variable's cell is edited in place; a code window opened over
        // it would take the focus and end the edit at once.
        EditCell(hit.pAttr, CellColumnAt(hit.window, point.x));
        break;
    case SlotDestination:
        // The action cell is edited in place (the code window, which
        // would take the focus from the edit, opens from the name or the
        // row's menu); the name opens the row's code window.
        if (CellColumnAt(hit.window, point.x) == 2)
            EditCell(hit.pAttr, 2);
        else
            OpenCodeWindow(hit.pAttr);
        break;
    default: break; // a source row carries no code
    }
}

CFrmCode* CMapwrightclassicView::OpenCodeWindow(CObjMapBODefAttr* pAttr)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    CRect row;
    size_t window = 0;
    if (pDoc == nullptr || pAttr == nullptr || !RowPlaceOf(pAttr, row, window))
        return nullptr;
    // The row's place on the screen: the window opens left of it, below.
    row.OffsetRect(CanvasToClient(CPoint(0, 0)));
    ClientToScreen(&row);
    CWnd* pMainWnd = GetParentFrame();
    return CFrmCode::Open(*pAttr, *pDoc, row, pMainWnd != nullptr ? pMainWnd : AfxGetMainWnd());
}

std::vector<CObjMapBODefAttr*> CMapwrightclassicView::CollectSources(CObjMapBODefAttr& dragged, bool bMultiSource) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    const auto selected = [this](const CObjMapBODefAttr* pAttr) {
        return std::find(m_selection.begin(), m_selection.end(), pAttr) != m_selection.end();
    };
    // A row dragged without being selected is dragged alone.
    if (pDoc == nullptr || !selected(&dragged))
        return {&dragged};
    std::vector<CObjMapBODefAttr*> sources;
    for (size_t w = 0; w < pDoc->Model().m_windows.size(); ++w) {
        const std::vector<Row> rows = RowsOf(w);
        const bool bDraggedHere =
            std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.pAttr == &dragged; });
        if (!bMultiSource && !bDraggedHere)
            continue;
        // Window by window, each window's selected rows in their order.
        for (const Row& row : rows)
            if (selected(row.pAttr))
                sources.push_back(row.pAttr);
    }
    return sources;
}

void CMapwrightclassicView::ShowRow(CObjMapBODefAttr* pAttr)
{
    if (pAttr == nullptr)
        return;
    SelectRow(pAttr, false);
    m_bUnselectOnUp = false;
    ScrollToAttr(pAttr);
}

void CMapwrightclassicView::ClearRowSelection()
{
    m_selection.clear();
    m_pSelected = nullptr;
    MirrorSelection();
    Invalidate();
}

bool CMapwrightclassicView::ShowSlotProperties(size_t window)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return false;
    EndCellEditors();
    CPSMapBO sheet(*pDoc->Model().m_windows[window]->m_pDef, pDoc, this);
    if (sheet.DoModal() != IDOK)
        return false;
    Invalidate(); // the caption shows the variable name
    return true;
}

void CMapwrightclassicView::OnSlotProperties()
{
    if (m_bClickedWindow)
        ShowSlotProperties(m_nClickedWindow);
}

void CMapwrightclassicView::OnUpdateSlotProperties(CCmdUI* pCmdUI)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    pCmdUI->Enable(m_bClickedWindow && pDoc != nullptr && m_nClickedWindow < pDoc->Model().m_windows.size());
}

} // namespace mapwrightclassic
