// CVerbGridCtrl: the verbs of a business object definition, one row each
// with its name and application-specific information, and a last row for
// a new verb. The cells show the definition's verb list as it is when they
// are drawn; every change is made in the list at once and marks the
// definition and the document modified.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <srvlink2/crzbusobjdef.h>

#include <utils/ztbrowserwnd.h>

#include <afx/cstring.h>

#include <vector>

namespace bowright {

class CAttrGridHost;

class BOWRIGHTGRIDS_EXPORT CVerbGridCtrl : public ZTBrowserWnd {
public:
    CVerbGridCtrl();
    ~CVerbGridCtrl() override;

    void SetHost(CAttrGridHost* pHost) { m_pHost = pHost; }
    srvlink2::CRZBusObjDef* GetDefinition() const;
    ROWCOL NewVerbRow() const { return GetRowCount(); }

    void OnGridInitialUpdate() override;
    // The cells of the verb rows come from the list.
    BOOL GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed = FALSE) override;
    // Rebuilds the rows (sorted by name first when bSort).
    void Fill(bool bSort);
    void SortByName();
    void SortByColumn(ROWCOL nCol);

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags = GRID_UPDATENOW) override;
    // Deletes the verbs of the row ranges (refused when one holds the new-verb row).
    virtual void DeleteVerbRows(const std::vector<ROWCOL>& starts, const std::vector<ROWCOL>& ends);
    // The Delete key deletes the selected verb rows; false when none were.
    bool OnDeleteKey();

    void CopyVerbs();
    void CutVerbs();
    void PasteVerbs();
    // The selected whole rows, ascending.
    std::vector<ROWCOL> SelectedRows();

private:
    void MarkModified();
    srvlink2::CBODefVerbArray* Verbs() const;
    void SortVerbs(ROWCOL nCol, bool bDescending);

    CAttrGridHost* m_pHost = nullptr;
    bool m_bSortFlag = false;
};

} // namespace bowright
