/*
 * Lists the children of the library item selected as icons, and lets the user drag them out, open
 * folders and delete collections. A selection message brings in a tree item; the old rows are
 * dropped, the image list for its kind is set, and a row is added for each direct child. Each
 * row's item data points to an entry owned by m_entries, so rows and entries must be added and
 * cleared together, and handlers get back to the entry through GetEntry. Selections and deletions
 * are reported to the parent frame with SendMessage, which returns only after the frame has dealt
 * with them.
 */
#include <blockwright/ccontentwnd.h>

#include <blockwright/aemessages.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfuncblocks.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/csystemblocks.h>
#include <blockwright/dragpayload.h>
#include <blockwright/editorresources.h>
#include <blockwright/objecttypes.h>

#include <afx/afxole.h>
#include <afx/cframewnd.h>
#include <afx/cgdiobject.h>
#include <afx/cmapstringtoob.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>

#include <QImage>
#include <QPainter>

#include "../../res/blockwrightres.h"

namespace blockwright {

namespace {

bool IsFolderKind(WORD nType)
{
    return nType == FUNC_CATEGORY || nType == SYSM_CATEGORY || nType == USERGROUP_CATEGORY ||
           nType == GLOBALVAR_CATEGORY;
}

// Adds a picture to the list: its transparent parts become the mask colour,
// which the list leaves out.
int AddPicture(::CImageList& list, const QImage& picture, COLORREF crMask)
{
    // Whatever the size of the picture, it is scaled to 32 by 32. Format_RGB32 takes 4 bytes a
    // pixel, so a row is 128 bytes without padding, the layout CreateBitmap reads below.
    QImage flat(32, 32, QImage::Format_RGB32);
    flat.fill(QColor(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask)));
    {
        // The inner block ends the painter before the pixels are read through constBits.
        QPainter painter(&flat);
        painter.drawImage(QRect(0, 0, 32, 32), picture);
    }
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(32, 32, 1, 32, flat.constBits()))
        return -1;
    return list.Add(&bitmap, crMask);
}

} // namespace

IMPLEMENT_DYNAMIC(CContentWnd, CWnd)

BEGIN_MESSAGE_MAP(CContentWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_AE_CONTENTLIST, OnItemChanged)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_AE_CONTENTLIST, OnBeginDrag)
    ON_NOTIFY(NM_DBLCLK, IDC_AE_CONTENTLIST, OnDoubleClick)
    ON_NOTIFY(NM_RCLICK, IDC_AE_CONTENTLIST, OnRightClick)
    ON_MESSAGE(WM_AE_LIBSELCHANGED, OnLibSelChanged)
    ON_MESSAGE(WM_AE_COLLECTIONADDED, OnCollectionNotice)
    ON_MESSAGE(WM_AE_COLLECTIONDELETED, OnCollectionNotice)
END_MESSAGE_MAP()

CContentWnd::CContentWnd() = default;

CContentWnd::~CContentWnd() = default;

BOOL CContentWnd::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    return CWnd::Create(nullptr, "Content", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CContentWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 0, 0), this, IDC_AE_CONTENTLIST))
        return 0;
    m_list.InsertColumn(0, "Name");
    m_list.InsertColumn(1, "Information");
    m_list.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    BuildImageList();
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    return 0;
}

void CContentWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the window is being created, before the list exists.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CContentWnd::BuildImageList()
{
    CEditorProfile* pProfile = GetEditorProfile();
    // Without a loaded library m_images is never created, and as this runs only from OnCreate, a
    // library loaded later does not fill it.
    if (pProfile == nullptr || !pProfile->IsLibraryLoaded())
        return;
    CMapStringToOb* pBlocks = pProfile->GetFuncBlockMap();
    m_images.Create(m_imageRect.Width(), m_imageRect.Height(), ILC_COLOR16 | ILC_MASK,
                    static_cast<int>(pBlocks->GetCount()), 0);
    POSITION pos = pBlocks->GetStartPosition();
    while (pos != nullptr) {
        CString strPath;
        CObject* pObject = nullptr;
        pBlocks->GetNextAssoc(pos, strPath, pObject);
        const QImage* pImage = static_cast<CFuncBlock*>(pObject)->GetImage();
        // A block without a picture gets no entry in m_blockImages; GetEntryImage then falls back
        // to index 0.
        if (pImage == nullptr || pImage->isNull())
            continue;
        const int nIndex = AddPicture(m_images, *pImage, m_crMask);
        // The key is the block's path in the profile's map. GetEntryImage looks it up by strName,
        // so column 1 of the library tree has to hold the same text.
        if (nIndex >= 0)
            m_blockImages[strPath.GetString()] = nIndex;
    }
    const CEditorResourceScope resources;
    CBitmap folder;
    if (folder.LoadBitmap(IDB_AE_FOLDER)) {
        // Added after the blocks, so its index depends on how many pictures went in: after 40 of
        // them, the folder is 40.
        const int nIndex = m_images.Add(&folder, m_crMask);
        if (nIndex >= 0)
            m_nFolderImage = nIndex;
    }
}

const LibraryItemInfo* CContentWnd::GetEntry(int nItem) const
{
    // Covers the -1 that list notifications and GetNextItem use for no item. The pointer returned
    // is good only until the next Clear.
    if (nItem < 0 || nItem >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<const LibraryItemInfo*>(m_list.GetItemData(nItem));
}

int CContentWnd::GetEntryImage(const LibraryItemInfo& entry) const
{
    switch (entry.nType) {
    case FUNC_BLOCK: {
        const auto it = m_blockImages.find(entry.strName.GetString());
        return it != m_blockImages.end() ? it->second : 0;
    }
    case FUNC_CATEGORY:
    case SYSM_CATEGORY:
    case USERGROUP_CATEGORY:
    case GLOBALVAR_CATEGORY: return m_nFolderImage;
    // This index counts in the system blocks' own image list, which ShowLibraryItem sets for that
    // kind, not in m_images.
    case SYSM_BLOCK: return CSystemBlocks::GetImageIndex(entry.nSubCode);
    case USERGROUP_BLOCK: {
        CEditorProfile* pProfile = GetEditorProfile();
        return pProfile != nullptr ? pProfile->GetUserGroupImage(entry.strLabel) : -1;
    }
    case GLOBALVAR_SIMPLE:
    case GLOBALVAR_BUSOBJ: return 0;
    default: return -1;
    }
}

void CContentWnd::Clear()
{
    // Rows go first, since their item data points to the entries freed on the next line.
    m_list.DeleteAllItems();
    m_entries.clear();
}

void CContentWnd::AddEntry(const LibraryItemInfo& entry)
{
    // Each entry is allocated on its own, so its address stays the same when the vector grows; the
    // item data relies on that.
    m_entries.push_back(std::make_unique<LibraryItemInfo>(entry));
    const int nItem = m_list.InsertItem(m_list.GetItemCount(), entry.strLabel, GetEntryImage(entry));
    m_list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(m_entries.back().get()));
}

LRESULT CContentWnd::OnLibSelChanged(WPARAM wParam, LPARAM)
{
    return ShowLibraryItem(reinterpret_cast<const LibraryItemInfo*>(wParam));
}

LRESULT CContentWnd::ShowLibraryItem(const LibraryItemInfo* pItem)
{
    if (pItem == nullptr) {
        Clear();
        return 0;
    }
    // An item without its tree is refused with -1 and the list stays as it was, whereas a null
    // item empties it.
    if (pItem->pTree == nullptr || pItem->hItem == nullptr)
        return -1;
    Clear();
    if (CEditorProfile* pProfile = GetEditorProfile()) {
        ::CImageList* pImages = &m_images;
        switch (pItem->nType) {
        case SYSM_BLOCK:
        case SYSM_CATEGORY: pImages = pProfile->GetSystemBlocks()->GetImageList(); break;
        case USERGROUP_BLOCK:
        case USERGROUP_CATEGORY: pImages = pProfile->GetUserGroupImageList(); break;
        case GLOBALVAR_CATEGORY:
        case GLOBALVAR_SIMPLE:
        case GLOBALVAR_BUSOBJ: pImages = pProfile->GetGlobalVarImageList(); break;
        default: break;
        }
        m_list.SetImageList(pImages, LVSIL_NORMAL);
    }
    CLibraryTree* pTree = pItem->pTree;
    HTREEITEM hChild = pTree->GetChildItem(pItem->hItem);
    if (hChild == nullptr) {
        // A single item lists itself; an empty folder lists nothing.
        if (pItem->nType != SYSM_CATEGORY && pItem->nType != USERGROUP_CATEGORY && pItem->nType != GLOBALVAR_CATEGORY)
            AddEntry(*pItem);
        return 0;
    }
    for (; hChild != nullptr; hChild = pTree->GetNextSiblingItem(hChild)) {
        LibraryItemInfo entry;
        // The item data packs kind and sub-code into one value; TypeOf and SubCodeOf take them
        // apart.
        const DWORD_PTR data = pTree->GetItemData(hChild);
        entry.nType = CLibraryTree::TypeOf(data);
        entry.nSubCode = CLibraryTree::SubCodeOf(data);
        entry.strLabel = pTree->GetItemString(hChild, 0);
        entry.strName = pTree->GetItemString(hChild, 1);
        entry.strType = pTree->GetItemString(hChild, 2);
        // Tree and handle are kept so that a double click can select this same item in the
        // library.
        entry.pTree = pTree;
        entry.hItem = hChild;
        AddEntry(entry);
    }
    return 0;
}

void CContentWnd::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pChange = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    const LibraryItemInfo* pEntry = GetEntry(pChange->iItem);
    CFrameWnd* pFrame = GetParentFrame();
    if (pEntry == nullptr || pFrame == nullptr)
        return;
    // The frame gets a copy, because a handler that refills this list would free the entry while
    // still reading it. The copy lives until SendMessage returns.
    LibraryItemInfo copy = *pEntry;
    pFrame->SendMessage(WM_AE_CONTENTSELCHANGED, reinterpret_cast<WPARAM>(&copy), 0);
}

void CContentWnd::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = BeginDrag(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem);
}

LRESULT CContentWnd::BeginDrag(int nItem)
{
    const LibraryItemInfo* pEntry = GetEntry(nItem);
    if (pEntry == nullptr)
        return 0;
    const WORD nType = pEntry->nType;
    // Folders and unknown kinds cannot be dragged; that is no error, so the result is 0, while a
    // failure further on gives -1.
    if (nType != FUNC_BLOCK && nType != GLOBALVAR_SIMPLE && nType != GLOBALVAR_BUSOBJ && nType != USERGROUP_BLOCK &&
        nType != SYSM_BLOCK)
        return 0;
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr)
        return -1;
    CString text = pEntry->strName;
    // A user group carries its stored data instead of its name: GetUserGroupData replaces the
    // text, and no data means no drag.
    if (nType == USERGROUP_BLOCK && (!pProfile->GetUserGroupData(pEntry->strName, text) || text.IsEmpty()))
        return -1;
    HGLOBAL hPayload = MakeDragPayload(nType, pEntry->nSubCode, text);
    if (hPayload == nullptr)
        return -1;
    COleDataSource source;
    // The data source takes over the memory handle, so it is not freed here.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat()), hPayload);
    source.DoDragDrop(DROPEFFECT_COPY, CRect(0, 0, 0, 0));
    return 0;
}

void CContentWnd::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Selecting the item in the library can lead back to ShowLibraryItem and free this entry, so
    // nothing may use pEntry after that call.
    const LibraryItemInfo* pEntry = GetEntry(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem);
    if (pEntry == nullptr || pEntry->pTree == nullptr || pEntry->hItem == nullptr)
        return;
    const bool bBusObj =
        pEntry->nType == GLOBALVAR_BUSOBJ && (pEntry->nSubCode == VAR_BO_CARD_ONE || pEntry->nSubCode == VAR_BO_CARD_N);
    // The library opens the item, which lists its children here.
    if (IsFolderKind(pEntry->nType) || bBusObj)
        pEntry->pTree->SelectItem(pEntry->hItem);
}

// A result of 1 tells the list that the click is handled, which keeps its default processing from
// asking for a context menu a second time.
void CContentWnd::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    CPoint point;
    GetCursorPos(&point);
    ShowContextMenu(point);
}

void CContentWnd::OnContextMenu(CWnd*, CPoint point)
{
    ShowContextMenu(point);
}

void CContentWnd::ShowContextMenu(CPoint point)
{
    CMenu menu;
    {
        const CEditorResourceScope resources;
        if (!menu.LoadMenu(IDR_AE_COLLECTIONMENU))
            return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    CString name;
    const LibraryItemInfo* pEntry = GetEntry(m_list.GetNextItem(-1, LVNI_SELECTED));
    // The name stays empty unless a user group is selected; that greys the delete command and also
    // stops the method after the menu closes. Being a copy, it does not depend on the entry.
    if (pEntry != nullptr && pEntry->nType == USERGROUP_BLOCK)
        name = pEntry->strName;
    pPopup->EnableMenuItem(ID_AE_DELETECOLLECTION, MF_BYCOMMAND | (name.IsEmpty() ? MF_GRAYED : MF_ENABLED));
    // TPM_RETURNCMD makes the call return the chosen command instead of sending WM_COMMAND;
    // closing the menu without a choice gives 0.
    const UINT nCommand = static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (nCommand != ID_AE_DELETECOLLECTION || name.IsEmpty())
        return;
    CEditorProfile* pProfile = GetEditorProfile();
    // The frame is told only once the profile has really removed the group. The window handle sent
    // along names this pane as the sender.
    if (pProfile == nullptr || !pProfile->RemoveUserGroup(name))
        return;
    // The Library pane drops the item; this list keeps the entry until the
    // library's selection changes.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SendMessage(WM_AE_COLLECTIONDELETED, reinterpret_cast<WPARAM>(name.GetString()),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

LRESULT CContentWnd::OnCollectionNotice(WPARAM, LPARAM)
{
    return 1;
}

} // namespace blockwright
