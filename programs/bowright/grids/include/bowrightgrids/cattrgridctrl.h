// CAttrGridCtrl: the attributes of a business object definition, one row
// each, one column per property; a contained definition (an attribute whose
// type is another definition) expands in place below its row, indented one
// level deeper and tinted one step darker. Row 0 is the header, column 0 the
// row number ("2.1" for the first attribute of row 2's contained
// definition), column 1 the position; the last row is the placeholder that
// becomes a new attribute when a cell of it is changed. Every change is
// written into the attributes at once; structural changes rebuild the rows.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <srvlink2/crzbusobjdef.h>

#include <utils/ztgrid.h>

#include <afx/cmapstringtoob.h>
#include <afx/cstring.h>

#include <vector>

namespace srvlink2 {
class CDataManager;
class CPointerArray;
} // namespace srvlink2

namespace bowright {

class CAttrGridHost;

// Control identifiers of the attribute grid's cells.
enum : WORD {
    kCtrlBOEdit = 61916,
    kCtrlBOCombo = 61475,
    kCtrlHeaderButton = 61468,
    kCtrlExpandedName = 21475,  // + depth
    kCtrlCollapsedName = 61527, // + depth
    kCtrlPlainName = 61578,     // + depth
    kCtrlTypeList = 52529,
};

class BOWRIGHTGRIDS_EXPORT CAttrGridCtrl : public ZTGrid {
public:
    CAttrGridCtrl();
    ~CAttrGridCtrl() override;

    // The editor the grid works for; set before the window is created.
    void SetHost(CAttrGridHost* pHost) { m_pHost = pHost; }
    CAttrGridHost* GetHost() const { return m_pHost; }
    srvlink2::CRZBusObjDef* GetDefinition() const { return m_pDef; }
    srvlink2::CDataManager* GetDataManager() const { return m_pDataManager; }

    // ---- set-up and rows ----
    void OnGridInitialUpdate() override;
    // Rebuilds every row from the definition; 0 when no row could be built.
    int Populate();
    int FillRows(srvlink2::CRZBusObjDef* pDef, int nFirstRow, srvlink2::CBODefAttr* pParent,
                 const CString& strPosPrefix, const CString& strRowPrefix, int nDepth);
    void InitTypeList();
    void FillTypeList();
    // The type list's entries: the new-definition entry, the basic types,
    // then the project's definitions sorted ignoring case.
    const std::vector<CString>& GetTypeList() const { return m_typeList; }
    // One name more or less in the type list (kept sorted after entry 8).
    void AddTypeName(const CString& strName);
    void RemoveTypeName(const CString& strName);
    ROWCOL PlaceholderRow() const { return GetRowCount(); }

    // ---- rows to attributes ----
    srvlink2::CBODefAttrArray* GetHoldingArray(const CString& strRowNumber, bool bMark,
                                               srvlink2::CRZBusObjDef** ppHolder = nullptr);
    srvlink2::CBODefAttr* GetAttributeAt(const CString& strRowNumber, bool bMark, srvlink2::CPointerArray* pPath);
    // The attribute of a row (by its row number), without marking.
    srvlink2::CBODefAttr* AttributeOfRow(ROWCOL nRow);

    // ---- editing ----
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    CString GetCellText(ROWCOL nRow, ROWCOL nCol);
    void StoreCellValue(ROWCOL nRow, ROWCOL nCol, int nLogical);
    void ChangeType(ROWCOL nRow, ROWCOL nCol, int nLogical);
    int CreateContainedDefinition(srvlink2::CBODefAttr* pAttr, ROWCOL nRow, ROWCOL nCol);
    void MakeContained(srvlink2::CBODefAttr* pAttr, const CString& strType);
    bool ForgetOpenedType(srvlink2::CBODefAttr* pAttr);
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // Marks a definition modified (state 8 on, 0x100 off) and the document.
    void MarkModified(srvlink2::CRZBusObjDef* pDef);

    // ---- commands and their rules ----
    void InsertAttribute(int nMode, ROWCOL nRow); // 0 after, 1 before
    void OnInsertBefore();
    void OnInsertAfter();
    void OnDeleteAttributes();
    void OnMoveToParent();
    void OnMoveUp();
    void OnMoveDown();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    bool CanInsertBefore();
    bool CanInsertAfter();
    bool CanDelete();
    bool CanMoveToParent();
    bool CanMoveUp();
    bool CanMoveDown();
    bool CanCopy();
    bool CanPaste();
    bool CanPasteTextInto(int nColumn);
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // The Delete key deletes the selected attributes; false when none were.
    bool OnDeleteKey();
    BOOL MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags = GRID_UPDATENOW) override;

    // ---- contained definitions and sorting ----
    int ToggleExpand();
    int ToggleExpandAt(ROWCOL nRow, ROWCOL nCol);
    bool CanExpand();
    bool CanCollapse();
    bool CanOpenContained();
    void ExpandAll(srvlink2::CRZBusObjDef* pDef);
    void CollapseAll(srvlink2::CRZBusObjDef* pDef);
    srvlink2::CBODefAttr* FindExpandedOfType(srvlink2::CRZBusObjDef* pDef, const CString& strType);
    void OpenContainedDefinition(ROWCOL nRow, ROWCOL nCol);
    void SortByColumn(int nColumn);
    void ApplySortTo(srvlink2::CRZBusObjDef* pDef);
    void RestorePositionOrder(srvlink2::CRZBusObjDef* pDef);
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;
    void ClearExpansionGuard() { m_guard.RemoveAll(); }
    // Gives a released definition up (the message of another window's
    // claim): 201 when it collapsed an attribute showing it, else 0.
    long ReleaseDefinition(const CString& strName);

    // The selected whole rows, ascending (row 0 left out).
    std::vector<ROWCOL> SelectedRows();

private:
    void FillAttributeRow(ROWCOL nRow, srvlink2::CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                          int nDepth);
    void FillContainedRow(ROWCOL nRow, srvlink2::CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                          int nDepth);
    void FillEventIdRow(ROWCOL nRow, srvlink2::CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                        int nDepth);
    void AddPlaceholderRow(const CString& strRow, ROWCOL nRow, CString strPos);
    void ResetRowStyles(COLORREF color, ROWCOL nRow, int nDepth);
    void SetGreyCells(ROWCOL nRow, int nFirst, int nLast, const CString& strText);
    void SetNameCell(ROWCOL nRow, WORD nBase, COLORREF color, const CString& strText, int nDepth);
    void SetCheckCell(ROWCOL nRow, int nCol, COLORREF color, int nFlag);
    void SetLongTextCell(ROWCOL nRow, int nCol, COLORREF color, const CString& strText, int nMax);
    void SetTypeCell(ROWCOL nRow, COLORREF color, const CString& strType);
    void RegisterDepthControls();
    // The name controls of a depth, registered when a row of that depth
    // first needs them (a grid rarely goes deeper than a few levels).
    void EnsureDepthControls(int nDepth);
    bool IsEventIdRow(ROWCOL nRow);
    bool IsPositionOrder() const;
    // Removes the rows' attributes (bDestroy: deleting them) from their arrays.
    void RemoveRowAttribute(ROWCOL nRow, bool bDestroy);
    void Message(UINT nId);
    bool Guard(const CString& strName);
    void Unguard(const CString& strName);
    // Widens the row number column to the longest row number of the fill.
    void FitRowNumberColumn(const CString& strPlaceholderRow);

    CAttrGridHost* m_pHost = nullptr;
    srvlink2::CRZBusObjDef* m_pDef = nullptr;
    srvlink2::CDataManager* m_pDataManager = nullptr;
    std::vector<CString> m_typeList;
    std::vector<bool> m_depthRegistered;
    CMapStringToOb m_guard;
    // The longest row number the last fill wrote ("18.1.3"): the row number
    // column is made wide enough for it.
    CString m_strLongestRowNumber;
    bool m_bFitTypeList = true;
    // The shared sort of the comparison.
    int m_nSortColumn = 1;
    bool m_bSortDescending = false;
};

} // namespace bowright
