// CEventFilterDlg: the console's filter page, a child dialog over the query
// tabs. It narrows, on the client, the events the server's query returned:
// a text the error message must contain, and a grid of conditions on the
// events' business objects (object, attribute, operator, value), one a row;
// the last row is always the empty row where a new condition is typed. The
// matching itself is the filter model's (CFilterModel).
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <eventwatchcore/cfiltermodel.h>

#include <afx/cdialog.h>
#include <utils/ztgrid.h>

#include <map>
#include <utility>
#include <vector>

namespace eventwatch {

class CEventFilterDlg;
class CMemStream;

class EVENTWATCHAPP_EXPORT CEventFilterGrid : public ZTGrid {
public:
    static constexpr WORD kChoiceControl = 52529;

    explicit CEventFilterGrid(CEventFilterDlg* pPage) : m_pPage(pPage) {}
    // A pick in a list is taken at once; typing a value counts as it goes.
    void OnCellChanging(ROWCOL nRow, ROWCOL nCol, const CString& strEditText) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    // Delete: the selected rows go, never the last, empty one.
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;

private:
    CEventFilterDlg* m_pPage;
};

class EVENTWATCHAPP_EXPORT CEventFilterDlg : public CDialog {
public:
    // The business objects a query can select, each with its attributes in
    // definition order (an object without a definition is left out).
    using Objects = std::vector<std::pair<CString, std::vector<CString>>>;

    explicit CEventFilterDlg(CWnd* pParent = nullptr);
    ~CEventFilterDlg() override;
    BOOL CreatePage(CWnd* pParent);
    // The choices; given before the page is created.
    void SetBusinessObjects(Objects objects) { m_objects = std::move(objects); }

    // The page as the model reads it (the text and the complete rows).
    CFilterModel GetModel();
    CString GetDescription();
    void Reset();
    // The grid drop-down preference: on, a choice cell's list drops down as
    // its editor opens; off, it waits for the arrow. The grid is redrawn.
    void ApplyChoicePreference(bool bDropDown);
    void StoreQuery(CMemStream& stream);
    bool LoadQuery(CMemStream& stream);
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);
    void SetText(const CString& strText);
    CEventFilterGrid& GetGrid() { return m_grid; }

    // The cell-changed steps for row nRow (strValue: the cell's text, also
    // while it is being edited).
    void OnCellChanged(ROWCOL nRow, ROWCOL nCol, const CString& strValue);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTextChanged();
    DECLARE_MESSAGE_MAP()

private:
    CString AttributeChoices(const CString& strObject) const;
    void SetRow(ROWCOL nRow, const CFilterModel::Row& row, bool bWithValue = true);
    void AppendEmptyRow();
    void ResizeColumns(int nWidth);

    CEventFilterGrid m_grid;
    Objects m_objects;
    CString m_strAny;
    CString m_strObjectChoices;
    CString m_strAttributeChoices;
    CString m_strOperatorChoices;
    std::array<CString, 4> m_operators;
    bool m_bModified = true;
    bool m_bInCascade = false;
};

} // namespace eventwatch
