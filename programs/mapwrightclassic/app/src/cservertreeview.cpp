#include <mapwrightclassicapp/cservertreeview.h>

#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicmodel/dragpayload.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <afx/commctrl.h>
#include <afx/cstringlist.h>
#include <afx/winstyles.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CServerTreeView, CView)

BEGIN_MESSAGE_MAP(CServerTreeView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(TVN_BEGINDRAG, kTreeId, OnBeginDrag)
END_MESSAGE_MAP()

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
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.MoveWindow(0, 0, cx, cy);
}

void CServerTreeView::Fill(srvlink::CRZServer* pServer)
{
    m_tree.DeleteAllItems();
    if (pServer == nullptr)
        return;
    // A server that cannot list them leaves the tree empty; its access
    // library tells why.
    std::vector<CString> sorted;
    if (CStringList* pNames = srvlink::CDataManager::InitInstance()->RefreshBONames(1))
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
            sorted.push_back(pNames->GetNext(pos));
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& name : sorted)
        m_tree.InsertItem(name);
}

DROPEFFECT CServerTreeView::BeginBusObjDrag(const CString& strName)
{
    DragPayload payload;
    payload.nProcessId = static_cast<std::uint32_t>(::getpid());
    payload.strPath = strName;
    const std::vector<BYTE> bytes = EncodeDragPayload(payload);
    HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
    if (hMem == nullptr)
        return DROPEFFECT_NONE;
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    COleDataSource source;
    source.CacheGlobalData(CMapwrightclassicView::BusObjFormat(), hMem);
    return source.DoDragDrop(DROPEFFECT_COPY);
}

void CServerTreeView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    BeginBusObjDrag(m_tree.GetItemText(nm->itemNew.hItem));
    *pResult = 0;
}

} // namespace mapwrightclassic
