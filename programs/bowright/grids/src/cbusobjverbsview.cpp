/*
 * Shows the definition's application info in an edit field above a grid of its verbs. Changes to
 * the field go straight into the definition, while Copy, Cut and Paste act on the field or the
 * grid depending on the focus. The window is registered with the data manager under the
 * definition's name from OnInitialUpdate until OnDestroy, and a refresh message makes it reread
 * the definition.
 */
#include <bowrightgrids/cbusobjverbsview.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/ccmdui.h>

#include <algorithm>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

namespace {

constexpr int kMargin = 5;
constexpr int kEditHeight = 20;

} // namespace

IMPLEMENT_DYNCREATE(CBusObjVerbsView, CView)

BEGIN_MESSAGE_MAP(CBusObjVerbsView, CView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_EN_CHANGE(CBusObjVerbsView::kInfoId, OnInfoChanged)
    ON_COMMAND(ID_ATTR_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_ATTR_EDIT_CUT, OnCut)
    ON_COMMAND(ID_ATTR_EDIT_PASTE, OnPaste)
    ON_COMMAND(ID_ATTR_DELETE, OnDelete)
    ON_COMMAND(kSelectAllCommand, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_ATTR_DELETE, OnUpdateDelete)
END_MESSAGE_MAP()

CBusObjVerbsView::CBusObjVerbsView() = default;

CBusObjVerbsView::~CBusObjVerbsView() = default;

CBowrightDoc* CBusObjVerbsView::GetBowrightDoc() const
{
    return dynamic_cast<CBowrightDoc*>(GetDocument());
}

// Builds both child windows and registers the view last. Without a definition neither child is
// created, and the handle checks in OnSize cover that case.
void CBusObjVerbsView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CBowrightDoc* doc = GetBowrightDoc();
    CRZBusObjDef* def = doc ? doc->GetDefinition() : nullptr;
    if (def == nullptr)
        return;
    m_host.Attach(doc, GetSafeHwnd());
    m_grid.SetHost(&m_host);
    CRect client;
    GetClientRect(&client);
    // Setting the text of an edit control sends a change notification. The flag makes
    // OnInfoChanged ignore it, so that opening the view does not count as an edit.
    m_bFilling = true;
    m_info.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                  CRect(kMargin, kMargin, client.right - kMargin, kMargin + kEditHeight), this, kInfoId);
    // Limits what the user can type; text set by the program is not cut by it.
    m_info.LimitText(255);
    m_info.SetWindowText(def->GetAppInfo());
    m_bFilling = false;
    m_grid.Create(WS_CHILD | WS_VISIBLE,
                  CRect(kMargin, 2 * kMargin + kEditHeight, client.right - kMargin, client.bottom - kMargin), this,
                  kGridId);
    m_strName = def->name(RZ_NAME_FORM);
    CDataManager::InitInstance(def->GetParentProject())->AddWindowHandle(GetSafeHwnd(), m_strName);
    m_bRegistered = true;
}

// Stacks the field and the grid with a margin of 5 around each. The grid starts at 5 + 20 + 5 =
// 30, and a client height of 200 leaves it 200 - 15 - 20 = 165, ending 5 above the edge. Sizes are
// held at 0 or more for very small windows.
void CBusObjVerbsView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_info.GetSafeHwnd() != nullptr)
        m_info.MoveWindow(kMargin, kMargin, std::max(0, cx - 2 * kMargin), kEditHeight);
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.MoveWindow(kMargin, 2 * kMargin + kEditHeight, std::max(0, cx - 2 * kMargin),
                          std::max(0, cy - 3 * kMargin - kEditHeight));
}

LRESULT CBusObjVerbsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == srvlink2::WM_DM_REFRESHMSG) {
        RefreshFromDefinition();
        return 0;
    }
    return CView::WindowProc(message, wParam, lParam);
}

void CBusObjVerbsView::OnDestroy()
{
    CBowrightDoc* doc = GetBowrightDoc();
    if (m_bRegistered && doc != nullptr && doc->GetDefinition() != nullptr)
        CDataManager::InitInstance(doc->GetDefinition()->GetParentProject())->RemoveView(m_strName, GetSafeHwnd());
    m_bRegistered = false;
    CView::OnDestroy();
}

// Stores the field's text after each change, then marks the definition and the document as
// modified. Text equal to the stored info is ignored, so no modification is recorded for it.
void CBusObjVerbsView::OnInfoChanged()
{
    CBowrightDoc* doc = GetBowrightDoc();
    CRZBusObjDef* def = doc ? doc->GetDefinition() : nullptr;
    if (m_bFilling || def == nullptr)
        return;
    CString text;
    m_info.GetWindowText(text);
    if (text == def->GetAppInfo())
        return;
    def->SetAppInfo(text);
    def->AddState(kStateModified);
    def->RemoveState(kStateSaved);
    doc->SetModifiedFlag(TRUE);
}

// Takes the document's modified flag from the definition, so it can be cleared as well as set. A
// visible view refills its grid; a hidden one only sorts the verbs by name, if there are some.
void CBusObjVerbsView::RefreshFromDefinition()
{
    CBowrightDoc* doc = GetBowrightDoc();
    CRZBusObjDef* def = doc ? doc->GetDefinition() : nullptr;
    if (def == nullptr)
        return;
    doc->SetModifiedFlag(def->IsModified() ? TRUE : FALSE);
    if (IsWindowVisible())
        m_grid.Fill(true);
    else if (def->GetVerbs(0)->GetSize() > 0)
        m_grid.SortByName();
}

// Compares window handles, because GetFocus may return a temporary object for the same window. No
// focus window counts as false, which sends the edit commands to the grid.
bool CBusObjVerbsView::FocusInInfo() const
{
    const CWnd* focus = CWnd::GetFocus();
    return focus != nullptr && focus->GetSafeHwnd() == m_info.GetSafeHwnd();
}

void CBusObjVerbsView::OnCopy()
{
    if (FocusInInfo())
        m_info.Copy();
    else
        m_grid.CopyVerbs();
}

void CBusObjVerbsView::OnCut()
{
    if (FocusInInfo())
        m_info.Cut();
    else
        m_grid.CutVerbs();
}

void CBusObjVerbsView::OnPaste()
{
    if (FocusInInfo())
        m_info.Paste();
    else
        m_grid.PasteVerbs();
}

void CBusObjVerbsView::OnDelete()
{
    m_grid.OnDeleteKey();
}

void CBusObjVerbsView::OnSelectAll()
{
    m_grid.SelectRange(CGridRange().SetTable());
}

// Delete is offered only while the grid has at least one selected row.
void CBusObjVerbsView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_grid.SelectedRows().empty());
}

} // namespace bowright
