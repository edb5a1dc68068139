/*
 * Lists the server's definition names in a tree and hands a chosen name to other windows by drag
 * and drop or the clipboard. Both ways pack the name into the same global memory block under the
 * canvas's format, so a receiver reads one layout. The names come from the data manager, either
 * directly in Fill or under a cancellable wait in Refresh, and both end in FillNames, which
 * rebuilds the tree. The Copy command, its enabling and the context menu all depend on CanCopy.
 */
#include <mapwrightclassicapp/cservertreeview.h>

#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/dragpayload.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <afx/ccmdui.h>
#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/cstringlist.h>
#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace mapwrightclassic {

static_assert(CServerTreeView::kIdCopy == ID_SERVER_COPY);
static_assert(CServerTreeView::kIdRefresh == ID_SERVER_REFRESH);

IMPLEMENT_DYNCREATE(CServerTreeView, CView)

BEGIN_MESSAGE_MAP(CServerTreeView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(TVN_BEGINDRAG, kTreeId, OnBeginDrag)
    ON_NOTIFY(NM_RCLICK, kTreeId, OnRightClick)
    ON_COMMAND(kIdCopy, OnCopy)
    ON_UPDATE_COMMAND_UI(kIdCopy, OnUpdateCopy)
    ON_COMMAND(kIdRefresh, OnRefresh)
END_MESSAGE_MAP()

namespace {

// A definition's name as "CF_BUSOBJ" carries it: this process and the
// name, in a block of its own (null when none could be had).
HGLOBAL BusObjBlock(const CString& strName)
{
    DragPayload payload;
    payload.nProcessId = static_cast<std::uint32_t>(::getpid());
    payload.strPath = strName;
    const std::vector<BYTE> bytes = EncodeDragPayload(payload);
    // The clipboard requires movable memory, which GHND gives. Whoever receives the handle has to
    // see to its release.
    HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
    if (hMem == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    return hMem;
}

} // namespace

int CServerTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    return m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT, client, this, kTreeId) ? 0 : -1;
}

void CServerTreeView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the tree.
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.MoveWindow(0, 0, cx, cy);
}

void CServerTreeView::Fill(srvlink::CRZServer* pServer)
{
    // A server that cannot list them leaves the tree empty; its access
    // library tells why.
    std::vector<CString> names;
    // The server pointer only decides whether to ask; the names come from the data manager, on the
    // calling thread.
    if (pServer != nullptr)
        if (CStringList* pNames = srvlink::CDataManager::InitInstance()->RefreshBONames(1))
            for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
                names.push_back(pNames->GetNext(pos));
    FillNames(std::move(names));
}

void CServerTreeView::FillNames(std::vector<CString> names)
{
    m_tree.DeleteAllItems();
    // Sorted without regard to case: "b", "A", "C" become "A", "b", "C". Duplicate names each keep
    // an item.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& name : names)
        m_tree.InsertItem(name);
}

bool CServerTreeView::Refresh()
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    srvlink::CRZServer* pServer = pDm->GetServer();
    if (pServer == nullptr) {
        // Having no server counts as success: there is nothing to list, so old names must not
        // remain.
        m_tree.DeleteAllItems();
        return true;
    }
    // The list is read aside; the call owns what it fills.
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    // The call may still be running after the wait has given up, so it shares ownership of the
    // list instead of referring to a local that would be gone by then.
    auto pNames = std::make_shared<std::vector<CString>>();
    if (!wait.Run([pDm, pNames] {
            if (CStringList* pList = pDm->RefreshBONames(1))
                for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
                    pNames->push_back(pList->GetNext(pos));
        }))
        return false;
    // Reached only after the call has ended, so nothing else is writing to the list. When the wait
    // fails, the tree keeps its earlier names.
    FillNames(*pNames);
    return true;
}

DROPEFFECT CServerTreeView::BeginBusObjDrag(const CString& strName)
{
    HGLOBAL hMem = BusObjBlock(strName);
    if (hMem == nullptr)
        return DROPEFFECT_NONE;
    COleDataSource source;
    // The data source takes over the block, so it is not freed here, unlike on the failure paths
    // of CopySelected.
    source.CacheGlobalData(CMapwrightclassicView::BusObjFormat(), hMem);
    return source.DoDragDrop(DROPEFFECT_COPY);
}

void CServerTreeView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // The dragged item comes from the notification, since it need not be the selected one.
    BeginBusObjDrag(m_tree.GetItemText(nm->itemNew.hItem));
    *pResult = 0;
}

bool CServerTreeView::CanCopy() const
{
    return m_tree.GetSafeHwnd() != nullptr && m_tree.GetSelectedItem() != nullptr;
}

bool CServerTreeView::CopySelected()
{
    if (!CanCopy())
        return false;
    HGLOBAL hMem = BusObjBlock(m_tree.GetItemText(m_tree.GetSelectedItem()));
    if (hMem == nullptr)
        return false;
    if (!OpenClipboard(GetSafeHwnd())) {
        // Until SetClipboardData succeeds the block still belongs to this method, so each failure
        // after its allocation has to free it. After success it must not be touched again.
        GlobalFree(hMem);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the block once it took it.
    const bool bSet = SetClipboardData(CMapwrightclassicView::BusObjFormat(), hMem) != nullptr;
    if (!bSet)
        GlobalFree(hMem);
    CloseClipboard();
    return bSet;
}

bool CServerTreeView::LoadTreeMenu(CMenu& menu) const
{
    if (!menu.LoadMenu(IDR_SERVER_TREE_MENU) || menu.GetSubMenu(0) == nullptr)
        return false;
    // The state is set by hand from the same test OnUpdateCopy uses, so the menu and the command
    // agree.
    menu.GetSubMenu(0)->EnableMenuItem(ID_SERVER_COPY, CanCopy() ? MF_ENABLED : MF_GRAYED);
    return true;
}

void CServerTreeView::RightClickAt(CPoint point)
{
    // Copy works on the selection, so the item under the pointer is selected first. A click beside
    // the items leaves the selection as it was.
    if (const HTREEITEM hItem = m_tree.HitTest(point))
        m_tree.SelectItem(hItem);
    CMenu menu;
    if (!LoadTreeMenu(menu))
        return;
    CPoint screen = point;
    m_tree.ClientToScreen(&screen);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CServerTreeView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    // NM_RCLICK carries no position, so the cursor is asked and converted to the tree's
    // coordinates, which RightClickAt expects.
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    RightClickAt(point);
    *pResult = 0;
}

void CServerTreeView::OnCopy()
{
    CopySelected();
}

void CServerTreeView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCopy());
}

void CServerTreeView::OnRefresh()
{
    Refresh();
}

} // namespace mapwrightclassic
