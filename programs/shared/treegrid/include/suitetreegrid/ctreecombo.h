// CTreeCombo: a grid cell that works like a combo box whose list is a tree.
// The cell shows its text with a drop-down arrow at its right edge (and,
// when asked for, a picture button at its left edge). A click on the arrow
// opens a popup (CTreeComboWnd) below or above the cell holding a tree
// (CTreeComboCtrl); the grid window fills the tree, adds children when an
// item expands and applies the chosen item, all through the WM_TC_*
// messages below, sent to the grid window of the control.
#pragma once

#include <suitetreegrid/suitetreegrid_export.h>

#include <gridkit/cgridcontrol.h>
#include <utils/zttreectrl.h>

#include <afx/cwnd.h>

class CGridArrowButtonChild;
class CGridBitmapButtonChild;
class CTreeCombo;

// wParam MAKELONG(row, column) unless said otherwise.
enum : UINT {
    WM_TC_CHOOSE = 1965,        // to the control's window: report the tree's selection and close
    WM_TC_CANCEL = 1976,        // to the control's window: close without choosing
    WM_TC_CHOSEN = 7589,        // to the grid: apply the selected item; lParam the tree (null without a popup)
    WM_TC_CANCELLED = 7590,     // to the grid: closed without a choice
    WM_TC_FILL = 7591,          // to the grid: fill the empty tree (lParam)
    WM_TC_EXPAND = 7592,        // to the grid: wParam the expanding item; insert its children into lParam's tree
    WM_TC_ARROWCLICKED = 7593,  // to the grid: the arrow was clicked (before the list drops down)
    WM_TC_BITMAPCLICKED = 7594, // to the grid: the picture button was clicked
    WM_TC_READY = 7595,         // popup to the control's window: the popup exists
    WM_TC_EXPANDING = 7596,     // popup to the control's window: lParam an item without children expands
};

// Item data of a separator line: a click never chooses it.
constexpr DWORD_PTR TC_SEPARATOR_DATA = 406;

// The tree of the popup, also used as a plain tree elsewhere: a click on a
// leaf item that is no separator, and any double click, post a left double
// click to the parent window.
class SUITETREEGRID_EXPORT CTreeComboCtrl : public ZTTreeCtrl {
    DECLARE_DYNAMIC(CTreeComboCtrl)
public:
    CTreeComboCtrl();
    ~CTreeComboCtrl() override;

    // The height the tree needs to show its items as they are expanded now.
    int GetItemsHeight() const;

protected:
    afx_msg void OnClickItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkItem(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// The popup window of a dropped-down tree combo.
class SUITETREEGRID_EXPORT CTreeComboWnd : public CWnd {
    DECLARE_DYNAMIC(CTreeComboWnd)
public:
    CTreeComboWnd();
    ~CTreeComboWnd() override;

    // Creates the popup at rect (screen coordinates) for the cell and tells
    // the owner it is there (WM_TC_READY); false without an owner.
    BOOL Create(const CRect& rect, ROWCOL nRow, ROWCOL nCol, CTreeCombo* pOwner);
    CTreeComboCtrl& GetTree() { return m_tree; }
    ROWCOL GetRow() const { return m_nRow; }
    ROWCOL GetCol() const { return m_nCol; }
    // Destroys the window without counting its closing as a cancel.
    void Close();

    enum { IDC_TREE = 102 };

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    friend class CTreeComboPopupWatch;
    // The popup went away without a choice (an outside click, Escape).
    void OnPopupHidden();

    CTreeComboCtrl m_tree;
    CTreeCombo* m_pOwner = nullptr;
    ROWCOL m_nRow = 0;
    ROWCOL m_nCol = 0;
    bool m_bClosing = false;
};

// The cell control. Its own (hidden) window, a child of the grid window,
// receives the popup's messages.
class SUITETREEGRID_EXPORT CTreeCombo : public CGridEditControl, public CWnd {
    DECLARE_DYNAMIC(CTreeCombo)
public:
    // nIDBitmap 0: no picture button; nIDBitmapDown its pressed picture.
    CTreeCombo(CGridCore* pGrid, WORD nID, UINT nIDBitmap = 0, UINT nIDBitmapDown = 0);
    ~CTreeCombo() override;

    const char* GetControlClass() const override { return "CTreeCombo"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild* pChild) override;
    // Typing while the grid has the focus does not edit the cell.
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;

    // Opens the tree below (or, near the screen's bottom, above) the current
    // cell; with the tree open, chooses its selection.
    void DropDown();
    // Selects the first item whose text begins with strText (any case); an
    // empty text selects the first item without children. False when none.
    BOOL SelectText(const CString& strText);
    // The popup while the tree is dropped down, else null.
    CTreeComboWnd* GetOpenPopup() const { return m_pOpenPopup; }
    CGridArrowButtonChild* GetArrowButton() const { return m_pArrowButton; }
    CGridBitmapButtonChild* GetBitmapButton() const { return m_pBitmapButton; }

    // Sizes of the popup: created 400 high and at least 200 wide; its
    // height follows its items within 100 to 400 pixels.
    static constexpr int kPopupMinHeight = 100;
    static constexpr int kPopupMaxHeight = 400;
    static constexpr int kPopupMinWidth = 200;

protected:
    afx_msg LRESULT OnChoose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExpanding(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL EnsureWindow();
    LRESULT SendToGrid(UINT nMessage, WPARAM wParam, LPARAM lParam);
    void ClosePopup();

    CGridArrowButtonChild* m_pArrowButton = nullptr;
    CTreeComboWnd* m_pOpenPopup = nullptr;
    CTreeComboWnd m_popup;
    CGridBitmapButtonChild* m_pBitmapButton = nullptr;
    ROWCOL m_nPopupRow = 0;
    ROWCOL m_nPopupCol = 0;
};
