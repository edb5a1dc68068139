/*
 * Shows the business objects of the current project as a two-level tree, with the project as root
 * and the object names below it. FillTree reads the names from the server; update hints, the
 * project message and the refresh command lead to it, and the old items are removed first on each
 * of these paths. Item data tells the root from the objects. A name leaves the tree as a memory
 * record, either through the clipboard or through a drag.
 */
#include <mapwrightui/cbusobjtreeview.h>

#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>
#include <win/process.h>
#include <afx/winstyles.h>

#include <memory>

namespace mapwright {
namespace {

constexpr DWORD kBoTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr int kBoTreeProjectImage = 10;
constexpr int kBoTreeBusObjImage = 0;

} // namespace

IMPLEMENT_DYNCREATE(CBusObjTreeView, CView)

BEGIN_MESSAGE_MAP(CBusObjTreeView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_BOTREE_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_BOTREE_REFRESH, OnUpdateRefresh)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_BOTREE, OnBeginDrag)
    ON_MESSAGE(UWM_PROJECT_CHANGED, OnProjectChanged)
END_MESSAGE_MAP()

CBusObjTreeView::CBusObjTreeView() = default;

CBusObjTreeView::~CBusObjTreeView() = default;

int CBusObjTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rect;
    GetClientRect(&rect);
    // Returning -1 makes the framework give up the window, so no view is left without its tree.
    if (!m_tree.Create(kBoTreeStyle, rect, this, IDC_BOTREE))
        return -1;
    m_tree.ShowWindow(SW_SHOW);
    return 0;
}

void CBusObjTreeView::OnDraw(CDC* /*pDC*/)
{
    if (CMiscUtilsUi::HasAppPalette())
        CMiscUtilsUi::RealizePalette(this, FALSE);
}

BOOL CBusObjTreeView::OnEraseBkgnd(CDC* /*pDC*/)
{
    CMiscUtilsUi::RealizePalette(this, TRUE);
    // TRUE reports the background as done, which spares an erase beneath the tree that fills the
    // view.
    return TRUE;
}

void CBusObjTreeView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before the tree window exists. The position stays at the origin
    // and only the size follows the view.
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBusObjTreeView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The tree borrows the document's image list and does not own it. The two image constants are
    // indexes into this list.
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc())
        m_tree.SetImageList(&pDoc->GetOperationImages(), TVSIL_NORMAL);
}

void CBusObjTreeView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // A lost connection leaves the tree empty, while a loaded map or changed variable types fill
    // it again.
    if (lHint == HINT_DISCONNECTED) {
        ClearTree();
    } else if (lHint == HINT_MAP_LOADED || lHint == HINT_VARIABLE_TYPES) {
        ClearTree();
        FillTree(false);
    }
}

void CBusObjTreeView::ClearTree()
{
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
}

// With bRefresh false the caller has to call ClearTree first, or a second project root would be
// added below the old one. The flag is also passed on to the server's name query.
void CBusObjTreeView::FillTree(bool bRefresh)
{
    if (m_tree.GetSafeHwnd() == nullptr)
        return;
    // The items go before the logon and the project name are checked, so a refresh that fails
    // there leaves an empty tree instead of old names.
    if (bRefresh)
        m_tree.DeleteAllItems();
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    if (pDoc == nullptr || !server.LogOnSysdesk(false))
        return;
    const CString strProject = pDoc->GetProjectName();
    if (strProject.IsEmpty())
        return;
    CStringArray names;
    server.GetBusObjNames(names, bRefresh, strProject.GetString());
    HTREEITEM hRoot = m_tree.InsertItem(strProject, kBoTreeProjectImage, kBoTreeProjectImage, TVI_ROOT, TVI_LAST);
    // OnEditCopy and its update handler compare this value, which is how the project root is kept
    // from being copied.
    m_tree.SetItemData(hRoot, ITEM_PROJECT);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        HTREEITEM hItem = m_tree.InsertItem(names[i], kBoTreeBusObjImage, kBoTreeBusObjImage, hRoot, TVI_LAST);
        m_tree.SetItemData(hItem, ITEM_BUSOBJ);
    }
    // The root starts expanded.
    m_tree.Expand(hRoot, TVE_EXPAND);
    Invalidate();
}

void CBusObjTreeView::OnRefresh()
{
    FillTree(true);
}

void CBusObjTreeView::OnUpdateRefresh(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CBusObjTreeView::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    CMenu menu;
    if (!LoadUiMenu(menu, IDR_BOTREE_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    CMapwrightHost* pHost = GetMapwrightHost();
    // The menu commands go to the main window if there is one, otherwise to this view.
    CWnd* pReceiver = pHost != nullptr && pHost->GetMainWnd() != nullptr ? pHost->GetMainWnd() : this;
    if (pPopup != nullptr)
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pReceiver);
}

void CBusObjTreeView::OnEditCopy()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr || m_tree.GetItemData(hItem) != ITEM_BUSOBJ)
        return;
    HGLOBAL hRecord = MakeRZObjRecord(CMapwrightDoc::GetServer().GetServerName(), m_tree.GetItemText(hItem));
    if (hRecord == nullptr)
        return;
    // The clipboard owns the data source from now on.
    auto* pSource = new COleDataSource;
    // The record passes to the data source here, so this method does not free it.
    pSource->CacheGlobalData(GetRZObjFormat(), hRecord);
    pSource->SetClipboard();
}

void CBusObjTreeView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    pCmdUI->Enable(hItem != nullptr && m_tree.GetItemData(hItem) == ITEM_BUSOBJ);
}

DWORD CBusObjTreeView::DragItem(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return DROPEFFECT_NONE;
    // The caller owns the image list that CreateDragImage returns. It is declared before the drop
    // source that receives its raw pointer, so it is destroyed after it.
    std::unique_ptr<CImageList> pImage(m_tree.CreateDragImage(hItem));
    COleDataSource source;
    HGLOBAL hRecord = MakeRZObjRecord(CMapwrightDoc::GetServer().GetServerName(), m_tree.GetItemText(hItem));
    if (hRecord == nullptr)
        return DROPEFFECT_NONE;
    source.CacheGlobalData(GetRZObjFormat(), hRecord);
    CDropSourceBusObj dropSource(pImage.get());
    // The call returns only when the drag has ended, so a data source on the stack is enough here,
    // unlike for the clipboard.
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY, nullptr, &dropSource);
    Invalidate();
    return effect;
}

void CBusObjTreeView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pTreeView = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    DragItem(pTreeView->itemNew.hItem);
    *pResult = 0;
}

LRESULT CBusObjTreeView::OnProjectChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // FillTree(false) does not remove old items, so they are cleared here.
    ClearTree();
    FillTree(false);
    return 0;
}

} // namespace mapwright
