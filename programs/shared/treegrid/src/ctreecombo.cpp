/*
 * Runs a cell whose drop-down list is a tree, by messages between the tree, its popup, the
 * control's hidden window and the grid window. An arrow click leads to DropDown, which creates the
 * popup; creation makes the grid fill the tree before it returns, so the list can then be
 * measured, placed and shown. Clicks and keys in the tree come back as a choice or a cancel, which
 * the control passes to the grid before it destroys the popup. m_pOpenPopup tells whether the list
 * is down, and m_bClosing keeps one closing from being reported as several cancels.
 */
#include <suitetreegrid/ctreecombo.h>

#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <afx/wndclass.h>
#include <gridkit/cgridcore.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <algorithm>

namespace {

// A COLORREF holds red in its lowest byte, QRgb blue, so the parts are passed one by one; handing
// over the number itself would swap the two.
QColor TreeComboColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// The next item after hItem in the order of the whole tree (depth first).
HTREEITEM NextTreeComboItem(const CTreeCtrl& tree, HTREEITEM hItem)
{
    if (HTREEITEM hChild = tree.GetChildItem(hItem))
        return hChild;
    // Without children the walk goes to the next sibling, or to that of the nearest ancestor that
    // has one. In A(B, C), D the item after C is D; after D it is null, which ends the loop in
    // SelectText.
    for (HTREEITEM hAt = hItem; hAt != nullptr; hAt = tree.GetParentItem(hAt))
        if (HTREEITEM hNext = tree.GetNextSiblingItem(hAt))
            return hNext;
    return nullptr;
}

} // namespace

// Watches the popup's widget: a popup closed by the system (a click outside
// it, Escape) is a cancel. The click that closed it is not passed on.
class CTreeComboPopupWatch : public QObject {
public:
    // The popup's widget is the parent, so Qt deletes the watch together with the widget it
    // watches.
    CTreeComboPopupWatch(CTreeComboWnd* pPopup, QObject* parent) : QObject(parent), m_pPopup(pPopup) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Hide also arrives when the program itself closes the popup; OnPopupHidden tells the two
        // apart by m_bClosing.
        if (event->type() == QEvent::Hide)
            m_pPopup->OnPopupHidden();
        return QObject::eventFilter(watched, event);
    }

private:
    CTreeComboWnd* m_pPopup;
};

// ---------------------------------------------------------------------------
// CTreeComboCtrl

IMPLEMENT_DYNAMIC(CTreeComboCtrl, ZTTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeComboCtrl, ZTTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickItem)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClkItem)
END_MESSAGE_MAP()

CTreeComboCtrl::CTreeComboCtrl() = default;

CTreeComboCtrl::~CTreeComboCtrl() = default;

int CTreeComboCtrl::GetItemsHeight() const
{
    auto* view = dynamic_cast<QTreeWidget*>(GetWidget());
    if (view == nullptr)
        return 0;
    int nShown = 0;
    // The iterator also visits items inside collapsed branches; an item counts when it is not
    // hidden and all its ancestors are expanded.
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        bool bShown = !(*it)->isHidden();
        for (QTreeWidgetItem* parent = (*it)->parent(); bShown && parent; parent = parent->parent())
            bShown = parent->isExpanded();
        nShown += bShown ? 1 : 0;
    }
    // The first row's height stands for all rows; an empty tree falls back to the font height.
    // Twelve shown rows of 18 pixels in a frame of 1 give 12 * 18 + 2 = 218.
    int nRowHeight = view->topLevelItemCount() > 0 ? view->sizeHintForRow(0) : 0;
    if (nRowHeight <= 0)
        nRowHeight = view->fontMetrics().height() + 2;
    return nShown * nRowHeight + 2 * view->frameWidth();
}

void CTreeComboCtrl::OnClickItem(NMHDR*, LRESULT* pResult)
{
    // The release of the button over an item: a leaf that is no separator is chosen.
    const HTREEITEM hItem = GetSelectedItem();
    // Posted, not sent: the choice ends in the destruction of this tree, which must not happen
    // inside the tree's own notification.
    if (hItem != nullptr && !ItemHasChildren(hItem) && GetItemData(hItem) != TC_SEPARATOR_DATA)
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_LBUTTONDBLCLK);
    *pResult = 0;
}

// A separator or an item with children can thus be the selection when WM_TC_CHOSEN arrives;
// OnChoose passes it on unchecked, so the grid has to test it.
void CTreeComboCtrl::OnDblClkItem(NMHDR*, LRESULT* pResult)
{
    // Not checked here: the window that gets the choice decides.
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_LBUTTONDBLCLK);
    *pResult = 0;
}

// ---------------------------------------------------------------------------
// CTreeComboWnd

IMPLEMENT_DYNAMIC(CTreeComboWnd, CWnd)

BEGIN_MESSAGE_MAP(CTreeComboWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY(TVN_KEYDOWN, IDC_TREE, OnTreeKeyDown)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnTreeItemExpanding)
END_MESSAGE_MAP()

CTreeComboWnd::CTreeComboWnd() = default;

// Closing here destroys the window while m_tree, a member, still exists.
CTreeComboWnd::~CTreeComboWnd()
{
    Close();
}

BOOL CTreeComboWnd::Create(const CRect& rect, ROWCOL nRow, ROWCOL nCol, CTreeCombo* pOwner)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return FALSE;
    m_pOwner = pOwner;
    m_nRow = nRow;
    m_nCol = nCol;
    // A cancel leaves the flag set, and Close does not clear it when the window is already gone;
    // left set, it would silence the next popup's cancel.
    m_bClosing = false;
    // Class styles: save bits, parent's device context, double clicks.
    constexpr UINT kClassStyle = 0x0800 | 0x0080 | 0x0008;
    LPCTSTR pszClass =
        AfxRegisterWndClass(kClassStyle, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // One pixel wider and one further left, so the right edge stays: left 100 and right 300 give x
    // 99 and width 201.
    const int nWidth = rect.Width() + 1;
    if (!CreateEx(0, pszClass, "Tree Combo", WS_POPUP | WS_BORDER, rect.left - 1, rect.top, nWidth, rect.Height(),
                  pOwner->GetSafeHwnd(), nullptr))
        return FALSE;
    // A popup of the system: above every window, closed by a click outside
    // it, which it swallows.
    QWidget* widget = GetWidget();
    // Changing the flags of a widget hides it, so this comes before the watch is installed and
    // before DropDown shows the popup.
    widget->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_NoMouseReplay);
    widget->setGeometry(rect.left - 1, rect.top, nWidth, rect.Height());
    m_tree.MoveWindow(0, 0, nWidth, rect.Height());
    widget->installEventFilter(new CTreeComboPopupWatch(this, widget));
    // Sent, not posted: the grid fills the tree during this call, and DropDown measures the items
    // right after Create.
    pOwner->SendMessage(WM_TC_READY, MAKELONG(nRow, nCol), 0);
    return TRUE;
}

void CTreeComboWnd::Close()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Destroying a visible popup hides it first; the flag keeps that from posting a cancel.
    // Cleared afterwards, because the same object is created again at the next drop-down.
    m_bClosing = true;
    DestroyWindow();
    m_bClosing = false;
}

void CTreeComboWnd::OnPopupHidden()
{
    if (m_bClosing || m_pOwner == nullptr)
        return;
    m_bClosing = true; // one cancel for one closing
    // Posted because this can run inside the widget's hide event, and handling the cancel destroys
    // that widget.
    m_pOwner->PostMessage(WM_TC_CANCEL);
}

int CTreeComboWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // A failure here returns -1, which makes CreateEx and so Create fail, and DropDown then
    // forgets the popup. The size is provisional; DropDown sets the final one.
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                       client, this, IDC_TREE))
        return -1;
    // Light yellow behind the items (this display has no palette), the
    // selection in the caption's colours.
    if (QWidget* tree = m_tree.GetWidget()) {
        QPalette palette = tree->palette();
        palette.setColor(QPalette::Base, QColor(255, 255, 236));
        palette.setColor(QPalette::Window, QColor(255, 255, 236));
        palette.setColor(QPalette::Text, TreeComboColor(GetSysColor(COLOR_WINDOWTEXT)));
        palette.setColor(QPalette::Highlight, TreeComboColor(GetSysColor(COLOR_ACTIVECAPTION)));
        palette.setColor(QPalette::HighlightedText, TreeComboColor(GetSysColor(COLOR_CAPTIONTEXT)));
        // Comes after the general text colour, since setColor without a group sets all groups and
        // would overwrite this one.
        palette.setColor(QPalette::Disabled, QPalette::Text, TreeComboColor(GetSysColor(COLOR_GRAYTEXT)));
        tree->setPalette(palette);
    }
    return 0;
}

void CTreeComboWnd::OnClose()
{
    // The system closes the popup (a click outside it): a cancel. The
    // window only hides; the owner destroys it when the cancel arrives.
    OnPopupHidden();
    // The hide this causes finds m_bClosing already set by the call above, so no second cancel is
    // posted.
    ShowWindow(SW_HIDE);
}

BOOL CTreeComboWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Arrives as a posted message from the tree, so the choice can be sent at once: the tree's
// notification is over.
void CTreeComboWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (m_pOwner != nullptr)
        m_pOwner->SendMessage(WM_TC_CHOOSE);
}

void CTreeComboWnd::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    const WORD wKey = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR)->wVKey;
    // Posted for the same reason as in OnClickItem: this is still the tree's notification.
    if (m_pOwner != nullptr && wKey == VK_RETURN) {
        m_pOwner->PostMessage(WM_TC_CHOOSE);
    } else if (m_pOwner != nullptr && (wKey == VK_ESCAPE || wKey == VK_CANCEL) && !m_bClosing) {
        m_bClosing = true; // the popup's own closing on Escape is this cancel
        m_pOwner->PostMessage(WM_TC_CANCEL);
    }
    *pResult = 0;
}

void CTreeComboWnd::OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // Children are asked for on expanding and only while there are none, so a filled item is not
    // filled twice, while one that stayed empty is asked for again. Sent, so the children exist
    // before the expansion goes on; the result 0 lets it proceed.
    if (m_pOwner != nullptr && nm->action == TVE_EXPAND && m_tree.GetChildItem(nm->itemNew.hItem) == nullptr)
        m_pOwner->SendMessage(WM_TC_EXPANDING, MAKELONG(m_nRow, m_nCol), reinterpret_cast<LPARAM>(nm->itemNew.hItem));
    *pResult = 0;
}

// ---------------------------------------------------------------------------
// CTreeCombo

IMPLEMENT_DYNAMIC(CTreeCombo, CWnd)

BEGIN_MESSAGE_MAP(CTreeCombo, CWnd)
    ON_MESSAGE(WM_TC_CHOOSE, OnChoose)
    ON_MESSAGE(WM_TC_CANCEL, OnCancel)
    ON_MESSAGE(WM_TC_READY, OnReady)
    ON_MESSAGE(WM_TC_EXPANDING, OnExpanding)
END_MESSAGE_MAP()

CTreeCombo::CTreeCombo(CGridCore* pGrid, WORD nID, UINT nIDBitmap, UINT nIDBitmapDown) : CGridEditControl(pGrid, nID)
{
    if (nIDBitmap != 0) {
        m_pBitmapButton = new CGridBitmapButtonChild(this);
        // The child shows one picture; pressed, it is drawn sunken.
        m_pBitmapButton->LoadBitmaps(nIDBitmap);
        (void)nIDBitmapDown;
        AddChild(m_pBitmapButton);
    }
    m_pArrowButton = new CGridArrowButtonChild(this);
    AddChild(m_pArrowButton);
}

CTreeCombo::~CTreeCombo()
{
    // The popup goes before the window that owns it, and the grid hears neither a choice nor a
    // cancel.
    if (m_pOpenPopup != nullptr) {
        m_pOpenPopup->Close();
        m_pOpenPopup = nullptr;
    }
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Leaves room for the buttons OnInitChildren places: a cell from 0 to 100 keeps its text between 0
// and 85, or between 19 and 85 with a picture button.
CRect CTreeCombo::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    text.right -= 15;
    if (m_pBitmapButton != nullptr)
        text.left += 19;
    return text;
}

void CTreeCombo::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    // The limits matter in small cells: the arrow starts inside a very narrow cell and is at least
    // 17 high. A 100 x 20 cell at (0, 0) puts it at 84 to 99 across and 1 to 19 down.
    m_pArrowButton->SetRect(CRect(std::max(rect.right - 16, rect.left + 1), rect.top + 1, rect.right - 1,
                                  std::max(rect.bottom - 1, rect.top + 18)));
    if (m_pBitmapButton != nullptr) {
        // Centres the 17 pixels: a cell 25 high gives (25 - 17) / 2 = 4, a lower one than 17 gives
        // 0 and the picture is cut below.
        const int nOffset = std::max(0, rect.Height() - 17) / 2;
        CRect button(rect.left + 3, rect.top + nOffset, rect.left + 19, rect.top + nOffset + 17);
        CRect clipped;
        if (!clipped.IntersectRect(&button, &rect))
            clipped.SetRectEmpty();
        m_pBitmapButton->SetRect(clipped);
    }
}

void CTreeCombo::OnClickedButton(CGridChild* pChild)
{
    // In a protected cell neither button does anything, and the grid is not told of the click.
    if (m_pGrid == nullptr || m_pGrid->IsCellProtected(m_nRow, m_nCol))
        return;
    if (pChild == m_pBitmapButton) {
        SendToGrid(WM_TC_BITMAPCLICKED, MAKELONG(m_nRow, m_nCol), 0);
    } else if (pChild == m_pArrowButton) {
        SendToGrid(WM_TC_ARROWCLICKED, MAKELONG(m_nRow, m_nCol), 0);
        DropDown();
    }
}

// TRUE means the key is used up. The letter a (0x61) is; Tab (0x09), Enter (0x0D) and the delete
// character (0x7F) are left to the grid.
BOOL CTreeCombo::KeyPressed(UINT nMessage, UINT nChar, UINT, UINT)
{
    // Characters and the edit key, which would open a text editor on the
    // cell, are the cell's and do nothing; keys that move or act are the grid's.
    if (nMessage == WM_CHAR)
        return nChar >= 0x20 && nChar != 0x7F;
    return nMessage == WM_KEYDOWN && nChar == VK_F2;
}

// Makes the hidden window at the first drop-down, when the grid window it needs as parent exists.
// Create refuses an owner without a window, so DropDown calls this first.
BOOL CTreeCombo::EnsureWindow()
{
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    CWnd* pGridWnd = m_pGrid != nullptr ? m_pGrid->GridWnd() : nullptr;
    if (pGridWnd == nullptr || pGridWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    return CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), pGridWnd, 0);
}

LRESULT CTreeCombo::SendToGrid(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CWnd* pGridWnd = m_pGrid != nullptr ? m_pGrid->GridWnd() : nullptr;
    return pGridWnd != nullptr ? pGridWnd->SendMessage(nMessage, wParam, lParam) : 0;
}

void CTreeCombo::DropDown()
{
    if (m_pOpenPopup != nullptr && m_pOpenPopup->GetSafeHwnd() == nullptr)
        m_pOpenPopup = nullptr; // gone without a word
    if (m_pOpenPopup != nullptr) {
        // A second click on the arrow takes the current selection and closes the list.
        SendMessage(WM_TC_CHOOSE);
        return;
    }
    QWidget* table = m_pGrid != nullptr ? m_pGrid->GetGridWidget() : nullptr;
    if (table == nullptr || !EnsureWindow())
        return;
    // Remembered because the control can stand on another cell by the time the choice or cancel
    // arrives; both are reported for this one.
    m_nPopupRow = m_nRow;
    m_nPopupCol = m_nCol;
    const CRect cell = m_pGrid->CalcRectFromRowCol(m_nPopupRow, m_nPopupCol);
    const QPoint at = table->mapToGlobal(QPoint(cell.left, cell.top));
    const CRect screenCell(at.x(), at.y(), at.x() + cell.Width(), at.y() + cell.Height());
    const int nRight = screenCell.Width() < kPopupMinWidth ? screenCell.left + kPopupMinWidth : screenCell.right;
    const CRect first(screenCell.left, screenCell.bottom, nRight, screenCell.bottom + kPopupMaxHeight);

    // Set before Create, which already lets the grid fill the tree: SelectText and GetOpenPopup
    // work during that call.
    m_pOpenPopup = &m_popup;
    if (!m_popup.Create(first, m_nPopupRow, m_nPopupCol, this)) {
        m_pOpenPopup = nullptr;
        return;
    }
    CRect client;
    m_popup.GetClientRect(&client);
    // The tree is filled by now. Items needing 92 pixels give a list of 100, items needing 542 one
    // of 400.
    const int nHeight = std::clamp(m_popup.GetTree().GetItemsHeight(), kPopupMinHeight, kPopupMaxHeight);
    const int nWidth = client.Width();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // QRect's bottom() is the last row inside, hence the + 1. On a screen ending at 1080, a list
    // of 300 under a cell from 880 to 900 would reach 1200, so it opens above, from 580 to 880.
    // Without a screen it stays below.
    const int nDesktopBottom = screen != nullptr ? screen->geometry().bottom() + 1 : screenCell.bottom + nHeight;
    CRect target(screenCell.left, screenCell.bottom, screenCell.left + nWidth, screenCell.bottom + nHeight);
    if (nDesktopBottom < screenCell.bottom + nHeight)
        target = CRect(screenCell.left, screenCell.top - nHeight, screenCell.left + nWidth, screenCell.top);
    m_popup.MoveWindow(&target);
    // Two pixels less each way for the popup's border of one pixel per side.
    m_popup.GetTree().MoveWindow(0, 0, target.Width() - 2, target.Height() - 2);
    m_popup.ShowWindow(SW_SHOW);
    m_popup.GetTree().ShowWindow(SW_SHOW);
    // With the focus in the tree, Enter and Escape reach OnTreeKeyDown.
    m_popup.GetTree().SetFocus();

    CString strText;
    // Text being edited in the cell goes before the text the grid displays.
    if (!GetCurrentText(strText))
        strText = m_pGrid->GetDisplayTextRowCol(m_nPopupRow, m_nPopupCol);
    SelectText(strText);
}

// Takes the first match in tree order, even when a later item fits exactly: "Ord" stops at "Order"
// if that comes before "Ord". Children the grid has not inserted yet are not found.
BOOL CTreeCombo::SelectText(const CString& strText)
{
    if (m_pOpenPopup == nullptr)
        return FALSE;
    CTreeComboCtrl& tree = m_pOpenPopup->GetTree();
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = NextTreeComboItem(tree, hItem)) {
        const bool bMatch = strText.IsEmpty()
                                ? !tree.ItemHasChildren(hItem)
                                : tree.GetItemText(hItem).Left(strText.GetLength()).CompareNoCase(strText) == 0;
        if (bMatch) {
            tree.SelectItem(hItem);
            tree.EnsureVisible(hItem);
            return TRUE;
        }
    }
    return FALSE;
}

void CTreeCombo::ClosePopup()
{
    if (m_pOpenPopup == nullptr)
        return;
    CTreeComboWnd* pPopup = m_pOpenPopup;
    // Cleared before the window is destroyed, so a call made during the closing finds no open
    // popup.
    m_pOpenPopup = nullptr;
    pPopup->Close();
}

LRESULT CTreeCombo::OnChoose(WPARAM, LPARAM)
{
    CTreeComboCtrl* pTree = m_pOpenPopup != nullptr ? &m_pOpenPopup->GetTree() : nullptr;
    // The grid reads the selection from the tree, so it is told before the popup and its items go.
    // A choice that arrives after the closing still reaches it, with a null tree.
    SendToGrid(WM_TC_CHOSEN, MAKELONG(m_nPopupRow, m_nPopupCol), reinterpret_cast<LPARAM>(pTree));
    ClosePopup();
    // Back to the cell of the popup, so that the redraw shows the value the grid has just stored
    // there.
    SetRowCol(m_nPopupRow, m_nPopupCol);
    Refresh();
    // An edit in progress shows what the grid stored.
    if (m_pGrid != nullptr && m_pGrid->IsCurrentCell(m_nPopupRow, m_nPopupCol) && m_pGrid->IsActiveCurrentCell())
        SetCurrentText(m_pGrid->GetDisplayTextRowCol(m_nPopupRow, m_nPopupCol));
    return 0;
}

LRESULT CTreeCombo::OnCancel(WPARAM, LPARAM)
{
    // Told while the tree still exists, as with a choice.
    SendToGrid(WM_TC_CANCELLED, MAKELONG(m_nPopupRow, m_nPopupCol), 0);
    ClosePopup();
    return 0;
}

LRESULT CTreeCombo::OnReady(WPARAM wParam, LPARAM)
{
    return SendToGrid(WM_TC_FILL, wParam, reinterpret_cast<LPARAM>(&m_popup.GetTree()));
}

// The parameters change places: the popup sends the cell and the item, the grid gets the item in
// wParam and the tree in lParam, without the cell.
LRESULT CTreeCombo::OnExpanding(WPARAM, LPARAM lParam)
{
    return SendToGrid(WM_TC_EXPAND, static_cast<WPARAM>(lParam), reinterpret_cast<LPARAM>(&m_popup.GetTree()));
}
