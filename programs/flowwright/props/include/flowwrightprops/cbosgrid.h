// CBOsGrid: a tree grid of business objects and their attributes in which
// the user ticks attributes. Plain mode (check, name, type): the template's
// business-object variables, expandable level by level through the
// console (the probes of transition links). Correlation mode (a further
// column of variable names): one business object's attributes, or the
// template's variables, whose ticked paths pair with variables (the
// correlation sets). The grid tells its owner of every change the user
// makes (WM_COMMAND, notification code 773, the grid's control id).
//
// The kit's row header cannot hold a check box, so the columns are one to
// the right of the classic layout: 1 the check box, 2 the name, 3 the
// type, 4 the variable; the row header stays hidden.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <gridkit/cgridcontrol.h>
#include <utils/ztgrid.h>

#include <memory>
#include <vector>

namespace flowwright {

struct CCorrelationAttribute;
using CCorrelationAttributeArray = std::vector<CCorrelationAttribute>;
class ICorrelationGrid;

// The notice a business-object grid sends its owner.
inline constexpr UINT kBOsGridChanged = 773;

// One row of the grid.
struct FLOWWRIGHTPROPS_EXPORT CBOTreeNode {
    CString m_strName; // trimmed; empty for a simple attribute
    bool m_bExpandable = false;
    int m_nChildRows = -1; // -1 while not expanded
    CBOTreeNode* m_pParent = nullptr;

    bool IsExpanded() const { return m_nChildRows >= 0; }
    CString GetPath() const;
    CString GetParentPath() const;
    // 20 pixels (the picture and 5) per ancestor.
    int GetIndent() const;
};

// The name cell: the indent of the row's node, then its picture (plus,
// minus or none), then the text; a click on the picture reaches the grid
// as a click on the cell's button.
class FLOWWRIGHTPROPS_EXPORT CIndentedBitmapTextControl : public CGridStatic {
public:
    static constexpr int kBitmapSize = 15;

    CIndentedBitmapTextControl(CGridCore* pGrid, WORD nID);

    const char* GetControlClass() const override { return "CIndentedBitmapTextControl"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;

    // The picture a node shows: 212 collapsible, 211 expanded, 210 none.
    static UINT BitmapOf(const CBOTreeNode* pNode);

private:
    int IndentOf(ROWCOL nRow) const;

    CGridBitmapButtonChild* m_pButton;
};

class FLOWWRIGHTPROPS_EXPORT CBOsGrid : public ZTGrid {
public:
    enum : ROWCOL { kCheckCol = 1, kNameCol = 2, kTypeCol = 3, kVariableCol = 4 };

    CBOsGrid();
    ~CBOsGrid() override;

    // The columns and controls of the mode, then filled (correlation mode:
    // with the business object's attributes, or the template's variables
    // when the name is empty; plain mode: the template's variables).
    void Initialize(const CString& strBO, bool bCorrelation);
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    bool IsCorrelationMode() const { return m_bCorrelation; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }

    // Filled with the template's business-object variables, each path ticked.
    void SetCheckedAttributes(const std::vector<CString>& paths);
    // Filled with the business object's attributes (or the template's
    // variables), not expandable, each pair's path ticked with its variable;
    // a pair whose attributes could not be read is kept as given.
    void SetCorrelationAttributes(const CString& strBO, const CCorrelationAttributeArray& pairs);
    // The paths of the ticked simple-attribute rows.
    void GetCheckedAttributes(std::vector<CString>& paths);
    // (path, variable) of the ticked rows having both, trimmed, then the
    // pairs kept unread.
    void GetCorrelationAttributes(CCorrelationAttributeArray& pairs);

    // Expands a collapsed row or collapses an expanded one (refused while
    // an attribute below it is ticked).
    void ToggleRow(ROWCOL nRow);
    CBOTreeNode* GetNode(ROWCOL nRow) const;
    // Whether the row is a simple attribute (it has a check box).
    bool IsAttributeRow(ROWCOL nRow) const;
    bool IsTicked(ROWCOL nRow);
    void NotifyOwner();

    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

private:
    void FillWithVariables();
    void FillWithAttributes(const CString& strBO);
    ROWCOL AppendRow(const CString& strName, const CString& strType, std::unique_ptr<CBOTreeNode> pNode);
    void FormatRows(ROWCOL nFrom, ROWCOL nTo);
    void ClearRows();
    bool Expand(ROWCOL nRow);
    bool Collapse(ROWCOL nRow);
    // Rows below nRow that belong to its subtree.
    ROWCOL SubtreeRows(ROWCOL nRow) const;
    bool SubtreeTicked(ROWCOL nRow);
    void TickPath(const CString& strPath, const CString& strVariable);
    CString FullPath(ROWCOL nRow);
    // The console's attribute entries of a business object; false (and a
    // message when bShowErrors) when the console could not give them.
    bool FetchAttributes(const CString& strBO, bool bShowErrors, CStringArray& entries);

    bool m_bCorrelation = false;
    bool m_bExpandChildren = true;
    bool m_bReadOnly = false;
    bool m_bFilling = false;
    // The business objects whose attributes could not be fetched (no
    // console link, or it did not answer) since the paths were last set.
    std::vector<CString> m_unreadTypes;
    // Stored paths that could not be checked against the business objects
    // because their attributes could not be fetched: kept as they are.
    std::vector<CString> m_keptPaths;
    // The same for the correlation mode's pairs.
    CCorrelationAttributeArray m_keptPairs;
    CWnd* m_pOwner = nullptr;
    // The node of each row, row 1 first.
    std::vector<std::unique_ptr<CBOTreeNode>> m_nodes;
};

// The Advanced service-call dialog's correlation grid: a business-object
// grid in correlation mode over the dialog's control.
FLOWWRIGHTPROPS_EXPORT std::unique_ptr<ICorrelationGrid> MakeBOsCorrelationGrid();

// An attribute entry of the console, "name::type" with a further "::" for
// a business object: false when name or type is empty.
FLOWWRIGHTPROPS_EXPORT bool ParseAttributeEntry(const CString& strEntry, CString& strName, CString& strType,
                                                bool& bBusinessObject);
// A line of the generated variable declarations: the variable and its
// business-object type; false for a line that declares none.
FLOWWRIGHTPROPS_EXPORT bool ParseGeneratedVar(const CString& strLine, CString& strName, CString& strType);

} // namespace flowwright
