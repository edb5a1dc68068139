// The cell controls of the grid: CGridControl decides how a cell shows its
// value, whether and how it is edited, and how it answers mouse and keys.
// One control object serves every cell registered for its identifier; the
// grid tells it which cell it works on (GetRow/GetCol). Standard controls:
// edit, static (read-only text), password, check box and three combo
// boxes. Identifiers below are the ones every grid registers on creation.
#pragma once

#include <gridkit/cgridstyle.h>
#include <afx/cgdiobject.h>
#include <afx/crect.h>

#include <memory>
#include <vector>

class CDC;
class CGridCore;
class CGridChild;

// Identifiers of the standard controls.
enum : WORD {
    GRID_IDS_CTRL_EDIT = 52500,      // free text (the default)
    GRID_IDS_CTRL_STATIC = 52501,    // text, never edited
    GRID_IDS_CTRL_PASSWORD = 52502,  // masked text
    GRID_IDS_CTRL_CHECKBOX = 52503,  // "1" ticked, "0" or empty not
    GRID_IDS_CTRL_COMBOBOX = 52504,  // text chosen from the choice list or typed
    GRID_IDS_CTRL_CBS_INDEX = 52525, // choice list; stores the zero-based index, shows the item
    GRID_IDS_CTRL_CBS_KEYED = 52532, // choice list of "shown\tkey" items; stores the key, shows the text
};

// What kind of editor a control opens in its cell.
enum class GridEditorKind { None, Text, Password, Choice, CheckBox };

class PLATFORMUI_EXPORT CGridControl {
public:
    explicit CGridControl(CGridCore* pGrid, WORD nID = 0);
    virtual ~CGridControl();
    CGridControl(const CGridControl&) = default;
    CGridControl& operator=(const CGridControl&) = default;

    // The text the cell displays for a stored value (pszRawValue, or the
    // style's value when null). False when the control shows no text.
    virtual BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                const CGridStyle& style);
    // The value a displayed/typed text stores (the inverse of GetControlText).
    virtual BOOL GetValueFromText(CString& strValue, const CString& strText, const CGridStyle& style);
    // While the cell is being edited: the text typed so far (unsaved).
    virtual BOOL GetCurrentText(CString& strResult);
    virtual void SetCurrentText(const CString& str);
    // Before a programmatic change of the cell: ends an edit in progress
    // (bStore true keeps what was typed, false drops it).
    virtual void OnPrepareChange(BOOL bStore);

    virtual GridEditorKind GetEditorKind() const { return GridEditorKind::Text; }
    virtual const char* GetControlClass() const { return "CGridControl"; }

    // The part of a cell's rectangle (rectItem) that shows its text and holds
    // its editor; the default is the whole rectangle.
    virtual CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle);
    // The size of a cell whose text takes size: the text's size plus what the
    // control draws beside it (used when columns are fitted to their texts).
    virtual CSize AddBorders(CSize size, const CGridStyle& style);

    // Children: parts the control draws in a cell beside its text (buttons).
    // The control owns them. Before a cell is drawn, OnInitChildren places
    // them for its rectangle; a click on a child reaches the grid as a click
    // on the cell's button (OnClickedButtonRowCol).
    void AddChild(CGridChild* pChild);
    const std::vector<std::unique_ptr<CGridChild>>& GetChildren() const { return m_children; }
    virtual void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect);
    // Whether the grid draws the cell through Draw: controls with children or
    // with a text rectangle of their own do, besides those that HasOwnDraw.
    BOOL DrawsItself(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle& style);

    // Drawing: controls that draw their cells themselves return true from
    // HasOwnDraw; Draw then paints the cell (rect in grid coordinates). The
    // default Draw fills the interior, draws the children and the text in
    // the text rectangle.
    virtual BOOL HasOwnDraw() const { return FALSE; }
    virtual void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style,
                      const CGridStyle* pStandardStyle);
    virtual void InvertBorders(CDC* pDC, const CRect& rect);

    // Mouse and keys on a cell of this control (points in grid coordinates).
    // True when the control handled the event.
    virtual BOOL LButtonDown(UINT nFlags, CPoint pt, UINT nHitState);
    virtual BOOL LButtonUp(UINT nFlags, CPoint pt, UINT nHitState);
    virtual BOOL MouseMove(UINT nFlags, CPoint pt, UINT nHitState);
    virtual BOOL RButtonDown(UINT nFlags, CPoint pt, UINT nHitState);
    virtual BOOL RButtonUp(UINT nFlags, CPoint pt, UINT nHitState);
    // A key on the current cell while it is not edited comes as WM_KEYDOWN
    // with its virtual-key code, then, when it types a character, WM_CHAR
    // with that character; true from either keeps it from the grid. A
    // control that answers true from WantsKeyUp hears the key's release
    // too, as WM_KEYUP (a button cell clicks when the space bar goes up).
    virtual BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0);
    virtual BOOL WantsKeyUp() const { return FALSE; }

    // The cell this control works on.
    void SetRowCol(ROWCOL nRow, ROWCOL nCol)
    {
        m_nRow = nRow;
        m_nCol = nCol;
    }
    ROWCOL GetRow() const { return m_nRow; }
    ROWCOL GetCol() const { return m_nCol; }
    CGridCore* Grid() const { return m_pGrid; }
    WORD GetID() const { return m_nID; }
    // The rectangle of the current cell in grid coordinates.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol);
    // Redraws the cell the control works on.
    void Refresh();
    // Reports a button click on the current cell to the grid (OnClickedButtonRowCol).
    void OnClickedButton();
    // A click (press and release) on one of the control's children; the
    // default reports it as the cell's button (OnClickedButton). A control
    // whose children do different things, or nothing, overrides it.
    virtual void OnClickedButton(CGridChild* pChild);

protected:
    CGridCore* m_pGrid;
    WORD m_nID;
    ROWCOL m_nRow = 0;
    ROWCOL m_nCol = 0;
    std::vector<std::unique_ptr<CGridChild>> m_children;
    CGridChild* m_pPressedChild = nullptr;
};

// A part of a cell that its control draws beside the text.
class PLATFORMUI_EXPORT CGridChild {
public:
    explicit CGridChild(CGridControl* pComposite) : m_pComposite(pComposite) {}
    virtual ~CGridChild();
    CGridChild(const CGridChild&) = delete;
    CGridChild& operator=(const CGridChild&) = delete;

    void SetRect(const CRect& rect) { m_rect = rect; }
    const CRect& GetRect() const { return m_rect; }
    CGridControl* GetComposite() const { return m_pComposite; }
    virtual void Draw(CDC* pDC, BOOL bActive) = 0;
    // Pressed by a button press on it, clicked by the release over it.
    BOOL IsPressed() const { return m_bPressed; }
    void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }

protected:
    CGridControl* m_pComposite;
    CRect m_rect;
    BOOL m_bPressed = FALSE;
};

// A child showing a picture (a BITMAP resource), clipped to its rectangle,
// drawn sunken by a pixel while pressed.
class PLATFORMUI_EXPORT CGridBitmapButtonChild : public CGridChild {
public:
    using CGridChild::CGridChild;
    // False when the resource is not there (the child then draws nothing).
    BOOL LoadBitmaps(UINT nIDBitmap);
    UINT GetBitmapID() const { return m_nIDBitmap; }
    void Draw(CDC* pDC, BOOL bActive) override;

private:
    CBitmap m_bitmap;
    UINT m_nIDBitmap = 0;
};

// A child drawn as the drop-down arrow of a combo box: a raised button face
// (sunken while pressed) with a small triangle pointing down.
class PLATFORMUI_EXPORT CGridArrowButtonChild : public CGridChild {
public:
    using CGridChild::CGridChild;
    void Draw(CDC* pDC, BOOL bActive) override;
};

class PLATFORMUI_EXPORT CGridEditControl : public CGridControl {
public:
    using CGridControl::CGridControl;
    const char* GetControlClass() const override { return "CGridEditControl"; }
};

// An edit cell with a drop-down arrow button at its right edge; the text
// keeps to the room left of it. A click on the button is reported as the
// cell's button (OnClickedButtonRowCol) unless a derived control answers
// OnClickedButton itself.
class PLATFORMUI_EXPORT CGridButtonEdit : public CGridEditControl {
public:
    CGridButtonEdit(CGridCore* pGrid, WORD nID);
    const char* GetControlClass() const override { return "CGridButtonEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;

    static constexpr int kButtonWidth = 16;

private:
    CGridArrowButtonChild* m_pButton;
};

class PLATFORMUI_EXPORT CGridStatic : public CGridControl {
public:
    using CGridControl::CGridControl;
    GridEditorKind GetEditorKind() const override { return GridEditorKind::None; }
    const char* GetControlClass() const override { return "CGridStatic"; }
};

// Shows every character of the value as the masking character (none: clear text).
class PLATFORMUI_EXPORT CGridPasswordControl : public CGridEditControl {
public:
    using CGridEditControl::CGridEditControl;
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGridStyle& style) override;
    GridEditorKind GetEditorKind() const override
    {
        return m_chPassword ? GridEditorKind::Password : GridEditorKind::Text;
    }
    const char* GetControlClass() const override { return "CGridPasswordControl"; }
    void SetPasswordChar(char ch) { m_chPassword = ch; }
    char GetPasswordChar() const { return m_chPassword; }

private:
    char m_chPassword = '*';
};

class PLATFORMUI_EXPORT CGridCheckBox : public CGridControl {
public:
    using CGridControl::CGridControl;
    GridEditorKind GetEditorKind() const override { return GridEditorKind::CheckBox; }
    const char* GetControlClass() const override { return "CGridCheckBox"; }
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGridStyle& style) override;
};

// Combo box over the style's choice list. Modes: the text itself is stored
// (GRID_IDS_CTRL_COMBOBOX), the item's index (CBS_INDEX), or the key after
// a tab in "shown\tkey" items (CBS_KEYED). Only Text takes typed text;
// ListText stores the text too but offers the list alone (a drop-down list).
class PLATFORMUI_EXPORT CGridComboBox : public CGridEditControl {
public:
    enum class Store { Text, Index, Key, ListText };
    CGridComboBox(CGridCore* pGrid, WORD nID, Store store = Store::Text);
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGridStyle& style) override;
    BOOL GetValueFromText(CString& strValue, const CString& strText, const CGridStyle& style) override;
    GridEditorKind GetEditorKind() const override { return GridEditorKind::Choice; }
    const char* GetControlClass() const override { return "CGridComboBox"; }
    Store GetStore() const { return m_store; }
    // Before the drop-down list of the cell being edited (nRow, nCol) opens.
    // strChoiceList comes with the style's list; a control that fills its
    // list only now replaces it (items separated by line feeds) and may set
    // nSelect to the item the list highlights (-1, the default: the item
    // equal to the cell's text). The cell's text stays as it is until the
    // user picks an item. False keeps the list shut. The default opens the
    // style's list.
    virtual BOOL OnOpenList(ROWCOL nRow, ROWCOL nCol, CString& strChoiceList, int& nSelect);
    // The drop-down switch: on, the list drops down as soon as a cell's
    // editor opens (a click on the cell shows the choices); off, the
    // default, it waits for the editor's arrow or Alt+Down. Editors open
    // from now on follow it.
    void SetDropDownOnOpen(BOOL bOnOpen) { m_bDropDownOnOpen = bOnOpen != FALSE; }
    BOOL IsDropDownOnOpen() const { return m_bDropDownOnOpen; }

private:
    Store m_store;
    bool m_bDropDownOnOpen = false;
};
