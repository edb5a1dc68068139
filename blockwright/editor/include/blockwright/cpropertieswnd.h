// The Properties pane: a two-column sheet (label, value) of the one thing
// shown last: the canvas object selected last, the library or content item
// selected last, or the activity itself. A few values are edited in place
// (a call's display name, a constant's type and first value, a note's
// content, an output parameter's type): the change goes straight into the
// object that the cell names and marks the fragment modified.
//
// CPropertiesWnd is the pane's window, created as a child of the frame's
// pane bar (Create); it holds the sheet, CPropertiesGrid, on the grid kit.
// The frame relays WM_AE_LIBSELCHANGED and WM_AE_CONTENTSELCHANGED to the
// grid window; the canvas and the document call its display operations.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <utils/ztgrid.h>

namespace blockwright {

class CActivityDoc;
class CActivityObject;
class CObjConstant;
class CObjFunc;
class CObjLink;
class CObjParam;
class CObjPort;
class CObjSticky;

class BLOCKWRIGHTEDITOR_EXPORT CPropertiesGrid : public ZTGrid {
    DECLARE_DYNAMIC(CPropertiesGrid)
public:
    // The grid's own user attributes: the kind of the activity object a cell
    // edits (0: the cell is not edited) and that object's id.
    static constexpr WORD UA_GRIDTYPE = 25245;
    static constexpr WORD UA_GRIDKEY = 25246;
    // The grid's own cell controls.
    static constexpr WORD IDS_OPEN_CTRL = 25237;
    static constexpr WORD IDS_CLOSE_CTRL = 25238;
    static constexpr WORD IDS_INDENT_CTRL = 25239;
    // Backgrounds of the cells.
    static constexpr COLORREF WHITE = RGB(255, 255, 255);
    static constexpr COLORREF GREY = RGB(231, 231, 231);

    CPropertiesGrid();
    ~CPropertiesGrid() override;

    void OnGridInitialUpdate() override;
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    bool IsInitialized() const { return m_bInitialized; }

    // No rows, no columns.
    void ClearGrid();
    // Column 1 30 % and column 2 70 % of the grid's width less one pixel.
    void FitColumns();

    // Each display operation rebuilds the whole sheet and answers whether it
    // showed something; a refusal leaves the sheet as it was.
    bool ShowActivity(const CString& strLabel, const CString& strDescription);
    bool ShowConstant(CObjConstant* pConstant);
    bool ShowNote(CObjSticky* pNote);
    bool ShowFuncCall(CObjFunc* pCall);
    bool ShowLink(CObjLink* pLink, CActivityObject* pStart, CActivityObject* pEnd);
    bool ShowParam(CObjParam* pParam, CObjFunc* pCall);
    bool ShowPort(CObjPort* pPort);
    bool ShowFuncBlock(const CString& strPath);
    bool ShowCategory(const CString& strName, const CString& strType);
    bool ShowFolder(const CString& strName, const CString& strDescription);
    bool ShowVariable(const CString& strName, const CString& strType);
    bool ShowBusObjVariable(const CString& strName, const CString& strAttrType, const CString& strDataType);
    bool ShowLibraryVariable(int nKind, int nSubKind, const CString& strText0, const CString& strText1,
                             const CString& strText2);

    // The document of the fragment frame above the grid, or null.
    CActivityDoc* GetActiveActivityDoc() const;
    int GetCellObjType(ROWCOL nRow, ROWCOL nCol);
    CString GetCellKey(ROWCOL nRow, ROWCOL nCol);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // WM_AE_LIBSELCHANGED and WM_AE_CONTENTSELCHANGED: wParam a LibraryItemInfo
    // or 0 (which empties the sheet and answers 0).
    afx_msg LRESULT ShowLibraryItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum class Emphasis { Unchanged, On, Off };
    // Empties the sheet and makes it nRows by two (the column widths stay).
    void StartSheet(ROWCOL nRows);
    void SetCell(ROWCOL nRow, ROWCOL nCol, WORD nControl, COLORREF crInterior, Emphasis emphasis,
                 const CString& strValue, int nObjType = 0, const CString& strKey = CString());
    void SetLabel(ROWCOL nRow, UINT nTextId);
    void SetTitle(WORD nControl, Emphasis emphasis, const CString& strValue, int nObjType = 0,
                  const CString& strKey = CString());
    void SetGreyValue(ROWCOL nRow, const CString& strValue, Emphasis emphasis = Emphasis::Unchanged);
    // A tabbed drop-down list of types: shows the current type's display
    // name, stores the chosen type.
    void SetTypeChoiceCell(ROWCOL nRow, ROWCOL nCol, const CString& strType, const CString& strChoices, int nObjType,
                           const CString& strKey);
    void ShowTypeChoice(ROWCOL nRow, ROWCOL nCol, const CString& strType, int nObjType, const CString& strKey);
    void ShowTypeChoiceFrom(ROWCOL nRow, ROWCOL nCol, const CString& strTypes, const CString& strType, int nObjType,
                            const CString& strKey);
    CString TypeListDisplay(const CString& strTypes) const;

    bool m_bInitialized = false;
};

class BLOCKWRIGHTEDITOR_EXPORT CPropertiesWnd : public CWnd {
    DECLARE_DYNAMIC(CPropertiesWnd)
public:
    static constexpr UINT GRID_ID = 25012;

    CPropertiesWnd();
    ~CPropertiesWnd() override;

    // The pane's window as a child of pParent (the frame's pane bar).
    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect = RECT{0, 0, 0, 0});
    CPropertiesGrid* GetGrid() { return &m_grid; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CPropertiesGrid m_grid;
};

} // namespace blockwright
