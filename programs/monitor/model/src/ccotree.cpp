// The hidden object tree: see ccotree.h.
#include <monitor/ccotree.h>

#include <monitor/crzcolobj.h>
#include <monitor/crzobj.h>

#include <afx/winstyles.h>

#include <cstring>

namespace monitor {

BEGIN_MESSAGE_MAP(CCOTree, CTreeCtrl)
    ON_MESSAGE(WM_MONITOR_DISCONNECT, OnDisconnectMessage)
END_MESSAGE_MAP()

LRESULT CCOTree::OnDisconnectMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    if (m_onDisconnect)
        m_onDisconnect(reinterpret_cast<HTREEITEM>(wParam));
    return 0;
}

CCOTree::~CCOTree()
{
    if (GetSafeHwnd() != nullptr)
        DeleteItemAndFollowing(GetRootItem());
}

BOOL CCOTree::CreateHidden(CWnd* parent, UINT id)
{
    const BOOL created = Create(WS_CHILD | WS_DISABLED | TVS_HASBUTTONS, CRect(0, 0, 10, 10), parent, id);
    return created;
}

CRZObj* CCOTree::ObjectOf(HTREEITEM item) const
{
    return item != nullptr ? reinterpret_cast<CRZObj*>(GetItemData(item)) : nullptr;
}

HTREEITEM CCOTree::InsertObject(CRZObj* object, HTREEITEM parent, HTREEITEM insertAfter)
{
    object->SetTreePlace(this, nullptr);
    CString text = object->GetDisplayName();
    // The item comes whole, its object and image with it.
    TVINSERTSTRUCT insert{};
    insert.hParent = parent != nullptr ? parent : TVI_ROOT;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = text.GetBuffer();
    insert.item.iImage = object->GetImageIndex();
    insert.item.iSelectedImage = insert.item.iImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(object);
    HTREEITEM item = InsertItem(&insert);
    text.ReleaseBuffer();
    if (item == nullptr)
        return nullptr;
    object->SetTreePlace(this, item);
    return item;
}

void CCOTree::DeleteObjectItem(HTREEITEM item)
{
    if (item == nullptr)
        return;
    DeleteChildItems(item);
    CRZObj* object = ObjectOf(item);
    SetItemData(item, 0);
    DeleteItem(item);
    delete object;
}

void CCOTree::DeleteItemAndFollowing(HTREEITEM item)
{
    while (item != nullptr) {
        HTREEITEM next = GetNextSiblingItem(item);
        DeleteObjectItem(item);
        item = next;
    }
}

void CCOTree::DeleteChildItems(HTREEITEM item)
{
    if (item == nullptr)
        return;
    DeleteItemAndFollowing(GetChildItem(item));
}

bool CCOTree::RemoveDummyChild(HTREEITEM item)
{
    if (item == nullptr)
        return false;
    HTREEITEM child = GetChildItem(item);
    CRZObj* object = ObjectOf(child);
    if (object == nullptr || !object->IsDummy())
        return false;
    DeleteObjectItem(child);
    return true;
}

void CCOTree::OnExpanding(HTREEITEM item)
{
    CRZObj* object = ObjectOf(item);
    if (object == nullptr)
        return;
    object->LoadContents();
    RemoveDummyChild(item);
}

int CCOTree::CompareObjects(CRZObj* first, CRZObj* second, int colabSort)
{
    auto bytes = [](const CString& a, const CString& b) {
        const int c = std::strcmp(a.GetString(), b.GetString()); // unsigned bytes
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    if (colabSort == 1)
        return bytes(first->GetDisplayName(), second->GetDisplayName());
    if (colabSort == 2) {
        auto* a = dynamic_cast<CRZColObj*>(first);
        auto* b = dynamic_cast<CRZColObj*>(second);
        const CString ta = a != nullptr ? a->TemplateName() : CString();
        const CString tb = b != nullptr ? b->TemplateName() : CString();
        const int byTemplate = bytes(ta, tb);
        return byTemplate != 0 ? byTemplate : bytes(first->GetName(), second->GetName());
    }
    return 0;
}

} // namespace monitor
