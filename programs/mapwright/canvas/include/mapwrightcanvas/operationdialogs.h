// The operation dialogs: each edits one operation of the open map in place
// and writes the user's choices into it on OK (join with its delimiter
// grid, split, submap, set value, cross-reference with the map direction
// question). Result 1: changed; 3: changed, and open the operation's code;
// 2: nothing changed. RunOperationDialog chooses the dialog by the
// operation's class.
#pragma once

#include <mapwrightcanvas/mapwrightcanvas_export.h>

#include <utils/emapdirection.h>
#include <utils/ztgrid.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <afx/crichedit.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cstringarray.h>

#include <vector>

class COperationBase;
class COperationJoin;
class COperationSplit;
class COperationSubMap;
class COperationSetValue;
class COperationIdentity;

namespace mapwright {

// The join grid's messages to its dialog.
inline constexpr UINT WM_JOINGRID_SELECT = 7584;
inline constexpr UINT WM_JOINGRID_CANMOVE = 7585;
inline constexpr UINT WM_JOINGRID_MOVED = 7586;
inline constexpr UINT WM_JOINGRID_MODIFIED = 7587;

// The dialog of the operation's kind, or 2 (cancelled) for a kind without one.
MAPWRIGHTCANVAS_EXPORT int RunOperationDialog(COperationBase* pOperation, CWnd* pParent);

// Rows of the join's sources and delimiters: row 1 the leading delimiter,
// row i + 2 source i with the delimiter after it.
class MAPWRIGHTCANVAS_EXPORT CDlgGridJoin : public ZTGrid {
public:
    // The rows for the sources (unique identifiers) and delimiters.
    void Fill(const CStringArray& sources, const CStringArray& delimiters);
    // The source shown in the row (its index in the operation), -1 for row 1.
    int GetRowSource(ROWCOL nRow) const;
    // Moves a row of a source (2 or more) to another such place, its
    // delimiter with it; a drag asks the dialog first. Sends WM_JOINGRID_MOVED.
    bool MoveRow(ROWCOL nFrom, ROWCOL nTo, bool bDragged);
    // The first whole row selected through the row header; 0 for none.
    ROWCOL GetSelectedRow();
    // Selects the row as a whole (its row header the current cell).
    void SelectRow(ROWCOL nRow);

    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

private:
    std::vector<int> m_rowSources; // by row - 1
};

class MAPWRIGHTCANVAS_EXPORT CDlgJoin : public CDialog {
public:
    CDlgJoin(COperationJoin* pOperation, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CDlgGridJoin m_grid;
    // The preview as the dialog shows it.
    CString BuildPreview();

protected:
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnOpenCode();
    afx_msg LRESULT OnGridSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridCanMove(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridMoved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridModified(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyButtonRules(ROWCOL nRow);
    bool Accept();
    COperationJoin* m_pOperation;
};

class MAPWRIGHTCANVAS_EXPORT CDlgSplit : public CDialog {
public:
    CDlgSplit(COperationSplit* pOperation, CWnd* pParent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CString m_strSeparator;
    int m_nIndex = 0;
    CRichEditCtrl m_preview;
    CSpinButtonCtrl m_spin;

protected:
    afx_msg void OnFieldChanged();
    afx_msg void OnOpenCode();
    DECLARE_MESSAGE_MAP()

private:
    void UpdatePreview();
    bool Accept();
    COperationSplit* m_pOperation;
    bool m_bInitialised = false;
    CHARFORMAT m_defaultFormat{};
    CHARFORMAT m_highlightFormat{};
};

class MAPWRIGHTCANVAS_EXPORT CDlgSubmap : public CDialog {
public:
    CDlgSubmap(COperationSubMap* pOperation, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Forward from the item after nFrom (all items from -1), or backward
    // from the item before it; the item found (selected and focused) or -1.
    int FindForward(int nFrom);
    int FindBackward(int nFrom);
    int GetCurrentIndex() const { return m_nCurrent; }

    CListCtrl m_list;

protected:
    // The maps of the current project with the operation's signature;
    // false when the server could not answer.
    virtual bool QueryCandidateMaps(CStringArray& names);
    afx_msg void OnFindChanged();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnOpenCode();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ShowFound(int nItem);
    bool Accept();
    COperationSubMap* m_pOperation;
    CString m_strFind;
    int m_nCurrent = -1;
};

class MAPWRIGHTCANVAS_EXPORT CDlgSetValue : public CDialog {
public:
    CDlgSetValue(COperationSetValue* pOperation, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnChanged();
    afx_msg void OnOpenCode();
    DECLARE_MESSAGE_MAP()

private:
    void Accept();
    COperationSetValue* m_pOperation;
};

// The direction question of a map whose direction is not known yet.
class MAPWRIGHTCANVAS_EXPORT CDlgMapDirection : public CDialog {
public:
    CDlgMapDirection();
    BOOL OnInitDialog() override;
    void OnOK() override;

    EMapDirection m_direction = EMapDirection::APP_TO_GEN;
};

class MAPWRIGHTCANVAS_EXPORT CDlgIdentity : public CDialog {
public:
    CDlgIdentity(COperationIdentity* pOperation, CWnd* pParent);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl m_list;
    CComboBox m_participants;
    CComboBox m_appAttrs;
    CComboBox m_genAttrs;

protected:
    // The server's answers; the tests answer them without a server.
    virtual bool IsServerReachable();
    virtual bool QueryRelationshipNames(CStringArray& names);
    virtual bool QueryRoleNames(const CString& strRelationship, CStringArray& names);
    afx_msg void OnRelationshipChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAppAttrChanged();
    afx_msg void OnGenAttrChanged();
    afx_msg void OnOpenCode();
    DECLARE_MESSAGE_MAP()

private:
    void FillParticipants(const CString& strRelationship);
    void KeepOpposite(CComboBox& chosen, CComboBox& other);
    bool Check();
    void Write();
    COperationIdentity* m_pOperation;
    CImageList m_images;
    bool m_bReachable = false;
};

} // namespace mapwright
