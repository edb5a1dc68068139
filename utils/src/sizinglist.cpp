#include <utils/sizinglist.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <memory>

namespace {

// The window object for hChild: the layer's own, or a new attached one the
// caller owns.
CWnd* WindowFor(CWnd* pChild, bool bAttach)
{
    if (!pChild || !bAttach)
        return pChild;
    auto attached = std::make_unique<CWnd>();
    if (!attached->Attach(pChild->m_hWnd))
        return nullptr;
    return attached.release();
}

} // namespace

CSizingList::~CSizingList()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

void CSizingList::ResizeTo(int nWidth, int nHeight)
{
    if (nWidth == 0 || nHeight == 0)
        return;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->ResizeTo(nWidth, nHeight);
}

void CSizingList::SetContainerInitialSize(int nWidth, int nHeight)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->SetContainerInitialSize(nWidth, nHeight);
}

CWnd* CSizingList::GetChildWindow(const CWnd* pParent, UINT nIndex, bool bAttach)
{
    if (!pParent || !::IsWindow(pParent->m_hWnd))
        return nullptr;
    CWnd* child = pParent->GetWindow(GW_CHILD);
    for (UINT i = 0; child && i < nIndex; ++i)
        child = child->GetWindow(GW_HWNDNEXT);
    return WindowFor(child, bAttach);
}

CWnd* CSizingList::GetChildItem(const CWnd* pParent, UINT nID, bool bAttach)
{
    if (!pParent || !::IsWindow(pParent->m_hWnd))
        return nullptr;
    return WindowFor(pParent->GetDlgItem(static_cast<int>(nID)), bAttach);
}

bool CSizingList::IsUptoScale() const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (!GetAt(i)->IsUptoScale())
            return false;
    }
    return true;
}

CControlSizingDefinition* CSizingList::GetForControl(const CWnd* pWnd) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->SizesControl(pWnd))
            return GetAt(i);
    }
    return nullptr;
}

bool CSizingList::SetMinDimensions(UINT nWidth, UINT nHeight)
{
    if (m_nMinWidth != 0 || m_nMinHeight != 0)
        return false;
    m_nMinWidth = nWidth;
    m_nMinHeight = nHeight;
    return true;
}

bool CSizingList::ApplyMinDimensions(MINMAXINFO* pInfo) const
{
    if ((m_nMinWidth == 0 && m_nMinHeight == 0) || !pInfo)
        return false;
    pInfo->ptMinTrackSize.x = static_cast<LONG>(m_nMinWidth);
    pInfo->ptMinTrackSize.y = static_cast<LONG>(m_nMinHeight);
    return true;
}
