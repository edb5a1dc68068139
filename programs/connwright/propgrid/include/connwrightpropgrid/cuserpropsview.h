// The Connector-Specific Properties page: CAppPropGridCtrl shows the
// connector's application properties as a tree (children on demand, one
// row per value of a multi-valued property) and writes every change
// straight into the property: values, names, descriptions, encryption
// (switched off only after the value is typed again). Properties are
// added beside or below a row, renamed and deleted through its context
// menu. A row finds its property again by the names of its row and its
// parent rows when the document's records were replaced, so no row ever
// uses a record that is gone. CUserPropsView hosts the grid and checks the
// names before a save.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>
#include <connwrightpropgrid/cpropgridbase.h>

#include <connwrightpropgrid/cpropgridpage.h>

#include <afx/clist.h>

namespace srvlink2 {
class QvProperty;
}

namespace connwright {

class CConnwrightDoc;

class CONNWRIGHTPROPGRID_EXPORT CAppPropGridCtrl : public CPropGridBase {
public:
    CAppPropGridCtrl();

    CConnwrightDoc* GetDoc() const;
    void OnGridInitialUpdate() override;

    // Empties the grid and fills it with the top-level application
    // properties, all collapsed.
    void Rebuild();
    // Fills the rows of the visible properties of the list: the whole grid
    // (nUnderRow 0) or the children of a row; true when rows were added.
    bool Fill(CList<srvlink2::QvProperty*>& list, ROWCOL nUnderRow);
    void Expand(ROWCOL nRow);
    void Collapse(ROWCOL nRow);
    void CollapseAll();
    // Removes the properties of the selected whole rows, each once.
    void DeleteSelected();
    bool HasWholeRowsSelected();

    // The row's property, found again by name when its record was replaced;
    // null when the row's property is gone.
    srvlink2::QvProperty* GetRowProperty(ROWCOL nRow);
    // The number of value rows of the row's property starting at the row.
    ROWCOL ValueRowCount(ROWCOL nRow);

    // The context menu's commands (the current row decides where).
    void NewProperty(bool bChild);
    void RenameProperty();
    void DeleteProperty();

    // Tab and Shift+Tab: the next cell that takes the focus to the right
    // (left), else the first (last) cell of the next (previous) row; false
    // at the grid's edge.
    bool MoveByTab(bool bBackwards);
    // Delete with whole rows selected deletes their properties.
    bool OnGridKey(int nKey, bool bShift);

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;

protected:
    afx_msg void OnNewProperty() { NewProperty(false); }
    afx_msg void OnNewChildProperty() { NewProperty(true); }
    afx_msg void OnDeleteProperty() { DeleteProperty(); }
    afx_msg void OnRenameProperty() { RenameProperty(); }
    afx_msg void OnUpdateNeedsRow(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRename(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CList<srvlink2::QvProperty*>* ListOfRow(ROWCOL nRow);
    ROWCOL FillProperty(ROWCOL nRow, srvlink2::QvProperty* p, int nDepth, const CString& strParentPath);
    void StyleValueCells(ROWCOL nRow, srvlink2::QvProperty* p, bool bEncrypted);
    bool CheckName(const CString& strName, ROWCOL nRow, bool bChild, srvlink2::QvProperty* pExcept);
    void SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText);
    void SwitchEncryption(ROWCOL nRow, srvlink2::QvProperty* p);
    void StoreValue(ROWCOL nRow, srvlink2::QvProperty* p, const CString& strValue);
    bool RemoveProperty(srvlink2::QvProperty* p);

    bool m_bInModify = false;
    bool m_bSortAscending = true;
};

class CONNWRIGHTPROPGRID_EXPORT CUserPropsView : public CPropGridPage {
    DECLARE_DYNCREATE(CUserPropsView)
public:
    CUserPropsView();
    ~CUserPropsView() override;

    void OnInitialUpdate() override;
    // The grid stores every edit at once: a line in the results bar.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;
    // Names once per level, valid by the naming rule; a property without
    // name and value is dropped.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    CAppPropGridCtrl& GetGrid() { return m_grid; }
    bool NeedsFilling() const { return m_bNeedsFilling; }

protected:
    void DeleteRows() override;
    bool CanDeleteRows() override;

private:
    CAppPropGridCtrl m_grid;
    bool m_bNeedsFilling = true;
};

} // namespace connwright
