// The two document views that edit a user message catalogue (CUserMsgs):
// CUserMsgView, a grid with one row per message (number, text, explanation)
// that always ends in an empty end row where a new message is typed, sorts
// on header clicks and checks its rows before they are stored; and
// CUserMsgCommentView, a labelled multi-line edit box for the catalogue's
// common comment. Both mark their document modified when the user edits.
#pragma once

#include <utils/utils_export.h>
#include <utils/ztgridview.h>

#include <afx/cbutton.h>
#include <afx/cedit.h>
#include <afx/cstringarray.h>
#include <afx/cview.h>

class CCmdUI;
class CUserMsgs;

// Control identifier of the header-button control in the grid's header row.
constexpr WORD IDC_USERMSG_HEADERBTN = 7130;
// Asks a CUserMsgView to fit its columns to its width again (result 0).
constexpr UINT WM_USERMSG_RESIZECOLUMNS = WM_USER + 110;

class UTILS_EXPORT CUserMsgView : public ZTGridView {
    DECLARE_DYNCREATE(CUserMsgView)
protected:
    CUserMsgView();

public:
    ~CUserMsgView() override;

    // Grid columns: 1 number, 2 text, 3 explanation; column 0 row headers.
    enum : ROWCOL { colKey = 1, colBody = 2, colComment = 3 };

    void OnGridInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // One row per message (an empty number cell for a negative key), then the end row.
    void Load(const CUserMsgs& msgs);
    // Replaces the catalogue's messages with the rows (the common comment is
    // left alone): rows that are wholly empty or numbered -1 are skipped, a
    // number cell that is no number gives key 0.
    void Save(CUserMsgs& msgs);
    // Appends a text per faulty row (a text without number, a negative
    // number); true when every row is fine.
    bool IsMsgViewValid(CStringArray& messages);

    // Whether DoDelete has something to delete (whole rows or a current cell).
    bool CanDelete();
    // Removes the selected whole rows, else deletes in the current cell.
    bool DoDelete();

    // Sorts the message rows by a column on a click of its header (row 0):
    // ascending, or the other way round on a second click of the same header.
    virtual void SortDataInColumn(ROWCOL nRow, ROWCOL nCol);
    // Column 0 is 25 pixels; the rest of the width goes 15/60/25 % to the columns.
    void ResetColWidth();
    // Whether the row is the end row (its header shows the end-row bitmap).
    bool IsEndRow(ROWCOL nRow);
    // The last header click's column (0: none yet) and direction.
    ROWCOL GetLastSortedColumn() const { return m_nLastSortedCol; }
    bool IsLastSortAscending() const { return m_bLastSortAscending; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Entering the end row makes it an ordinary row and appends a new end row.
    virtual void OnInitCurrentCell(ROWCOL nRow, ROWCOL nCol);
    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

protected:
    // Appends one row after the last and marks it as the end row.
    bool InsertEndRow();
    void MarkModified();

    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg LRESULT OnResizeColumns(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The row-header value of the end row: the grid's bitmap value of bitmap 135.
    CString m_strEndRowHeader;
    ROWCOL m_nLastSortedCol = 0;
    bool m_bLastSortAscending = false;
    // Set while a Delete key is handed on to the grid, so it is not caught again.
    bool m_bForwardingDelete = false;
};

class UTILS_EXPORT CUserMsgCommentView : public CView {
    DECLARE_DYNCREATE(CUserMsgCommentView)
protected:
    CUserMsgCommentView();

public:
    ~CUserMsgCommentView() override;

    enum : UINT { IDC_COMMENT_LABEL = 5001, IDC_COMMENT_EDIT = 5002 };

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The edit box shows the catalogue's common comment (or the text).
    void Load(const CUserMsgs& msgs);
    void Load(const CString& strComment);
    // The catalogue's common comment becomes the edit box's text.
    void Save(CUserMsgs& msgs);
    CString GetCommonComment() const;

    CEdit& GetEdit() { return m_edit; }
    CButton& GetLabel() { return m_label; }
    int GetMargin() const { return m_nMargin; }

protected:
    void LayOut(int cx, int cy);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()

    CButton m_label;
    CEdit m_edit;
    int m_nMargin = 0;
    // Set while Load fills the edit box: a loaded text is no user edit.
    bool m_bLoading = false;
};
