/*
 * Shows business objects and their attributes as a tree laid out in grid rows, where attributes
 * can be ticked and, in correlation mode, paired with template variables. Row and CBOTreeNode
 * match by position, and an empty node name marks a tickable attribute, a filled one a business
 * object. Filling reads the template's declarations or an attribute list from the server; TickPath
 * then opens the rows along each stored path and ticks its end. Ticks live in the cells alone,
 * while stored paths that could not be checked are kept aside and handed back together with the
 * ticked ones.
 */
#include <flowwrightprops/cbosgrid.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightprops/ccomppropservicecall.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightserver/cztserver.h>

#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <gridkit/cgridcore.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace flowwright {
namespace {

constexpr int kRowHeight = 20;
// Room left of the text: the indent, 3 pixels and the picture.
constexpr int kBitmapGap = 3;

CString Trimmed(CString str)
{
    str.Trim();
    return str;
}

// Cuts at each dot and keeps empty elements: "a.b" gives "a" and "b", while "a." gives "a" and an
// empty one, because the loop still runs when nFrom equals the length. The result has at least one
// element.
std::vector<CString> SplitPath(const CString& strPath)
{
    std::vector<CString> elements;
    int nFrom = 0;
    while (nFrom <= strPath.GetLength()) {
        const int nDot = strPath.Find('.', nFrom);
        if (nDot < 0) {
            elements.push_back(strPath.Mid(nFrom));
            break;
        }
        elements.push_back(strPath.Mid(nFrom, nDot - nFrom));
        nFrom = nDot + 1;
    }
    return elements;
}

CZTServer* HostServer()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? pHost->GetServer() : nullptr;
}

} // namespace

// ---- the tree nodes ----

CString CBOTreeNode::GetPath() const
{
    // Recurses through the ancestors, so a node "buyer" under "order" gives "order.buyer". Only
    // nodes with a name can be expanded, so no parent in a path is nameless.
    const CString strParent = GetParentPath();
    return strParent.IsEmpty() ? m_strName : strParent + "." + m_strName;
}

CString CBOTreeNode::GetParentPath() const
{
    return m_pParent != nullptr ? m_pParent->GetPath() : CString();
}

int CBOTreeNode::GetIndent() const
{
    // Each ancestor moves the row right by one picture and 5 pixels; a top-level row gets 0, a row
    // two levels down twice that step.
    int nIndent = 0;
    for (const CBOTreeNode* pNode = m_pParent; pNode != nullptr; pNode = pNode->m_pParent)
        nIndent += CIndentedBitmapTextControl::kBitmapSize + 5;
    return nIndent;
}

// Splits "name::type"; a second "::" marks a business object, and what follows it is dropped.
// "total::float" is an attribute, "buyer::Person::x" a business object "buyer" of type "Person".
// Without any "::" the result is false, though strName is set.
bool ParseAttributeEntry(const CString& strEntry, CString& strName, CString& strType, bool& bBusinessObject)
{
    const int nAt = strEntry.Find("::");
    strName = Trimmed(nAt >= 0 ? strEntry.Left(nAt) : strEntry);
    CString strRest = nAt >= 0 ? strEntry.Mid(nAt + 2) : CString();
    const int nMore = strRest.Find("::");
    bBusinessObject = nMore >= 0;
    if (bBusinessObject)
        strRest = strRest.Left(nMore);
    strType = Trimmed(strRest);
    return !strName.IsEmpty() && !strType.IsEmpty();
}

// Reads a declaration such as BusObj order = new BusObj("Purchase"); into "order" and "Purchase".
// The text up to the first blank is skipped, the name runs to the equals sign, and the type is the
// quoted text in the parentheses, with one blank allowed on either side of the quotes. Both
// outputs are empty on the early returns.
bool ParseGeneratedVar(const CString& strLine, CString& strName, CString& strType)
{
    strName.Empty();
    strType.Empty();
    const CString strTrimmed = Trimmed(strLine);
    const int nBlank = strTrimmed.Find(' ');
    if (strTrimmed.IsEmpty() || nBlank < 0)
        return false;
    const CString strRest = strTrimmed.Mid(nBlank + 1);
    const int nEquals = strRest.Find('=');
    if (nEquals < 0)
        return false;
    int nOpen = strRest.Find("(\"");
    int nOpenLength = 2;
    if (nOpen < 0) {
        nOpen = strRest.Find("( \"");
        nOpenLength = 3;
    }
    if (nOpen < 0)
        return false;
    const int nTypeFrom = nOpen + nOpenLength;
    int nClose = strRest.Find("\")", nTypeFrom);
    if (nClose < 0)
        nClose = strRest.Find("\" )", nTypeFrom);
    if (nClose < 0)
        return false;
    strName = Trimmed(strRest.Left(nEquals));
    strType = Trimmed(strRest.Mid(nTypeFrom, nClose - nTypeFrom));
    return !strName.IsEmpty() && !strType.IsEmpty();
}

// ---- the name cell ----

CIndentedBitmapTextControl::CIndentedBitmapTextControl(CGridCore* pGrid, WORD nID)
    : CGridStatic(pGrid, nID),
      m_pButton(new CGridBitmapButtonChild(this))
{
    const CPropsResources resources;
    m_pButton->LoadBitmaps(IDB_BO_LEAF);
    AddChild(m_pButton);
}

UINT CIndentedBitmapTextControl::BitmapOf(const CBOTreeNode* pNode)
{
    if (pNode == nullptr)
        return IDB_BO_LEAF;
    if (pNode->IsExpanded())
        return IDB_BO_EXPANDED;
    if (!pNode->m_strName.IsEmpty() && pNode->m_bExpandable)
        return IDB_BO_COLLAPSED;
    return IDB_BO_LEAF;
}

int CIndentedBitmapTextControl::IndentOf(ROWCOL nRow) const
{
    const auto* pGrid = dynamic_cast<const CBOsGrid*>(m_pGrid);
    const CBOTreeNode* pNode = pGrid != nullptr ? pGrid->GetNode(nRow) : nullptr;
    return pNode != nullptr ? pNode->GetIndent() : 0;
}

// The text starts behind indent, gap and picture. OnInitChildren places the picture by the same
// indent and gap, and AddBorders adds the same sum to the size, so the three must change together.
CRect CIndentedBitmapTextControl::GetCellRect(ROWCOL nRow, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect rect(rectItem);
    rect.left += IndentOf(nRow) + kBitmapGap + kBitmapSize;
    return rect;
}

CSize CIndentedBitmapTextControl::AddBorders(CSize size, const CGridStyle& style)
{
    return CGridStatic::AddBorders(CSize(size.cx + IndentOf(m_nRow) + kBitmapGap + kBitmapSize, size.cy), style);
}

// One button serves the rows in turn, so picture and place are set for the row at hand; bitmaps
// are loaded again only when the picture differs.
void CIndentedBitmapTextControl::OnInitChildren(ROWCOL nRow, ROWCOL, const CRect& rect)
{
    const auto* pGrid = dynamic_cast<const CBOsGrid*>(m_pGrid);
    const CBOTreeNode* pNode = pGrid != nullptr ? pGrid->GetNode(nRow) : nullptr;
    const UINT nBitmap = BitmapOf(pNode);
    if (m_pButton->GetBitmapID() != nBitmap) {
        const CPropsResources resources;
        m_pButton->LoadBitmaps(nBitmap);
    }
    const int nIndent = pNode != nullptr ? pNode->GetIndent() : 0;
    const int nOffset = std::max(0, rect.Height() / 2 - kBitmapSize / 2 - 1);
    const int nLeft = rect.left + nIndent + kBitmapGap;
    CRect button(nLeft, rect.top + nOffset, nLeft + kBitmapSize, rect.top + nOffset + kBitmapSize);
    CRect clipped;
    // A row that cannot be expanded shows no button at all.
    if (nBitmap == IDB_BO_LEAF || !clipped.IntersectRect(&button, &rect))
        clipped.SetRectEmpty();
    m_pButton->SetRect(clipped);
}

// ---- the grid ----

CBOsGrid::CBOsGrid()
{
    // Filling writes read-only cells too; the user's edits are governed by
    // the cells' protection.
    SetLockReadOnly(FALSE);
}

CBOsGrid::~CBOsGrid() = default;

// Needs an existing window, which Attach provides by subclassing first. Columns and controls are
// set up before the fill at the end, since FormatRows names the registered control ids. Nothing is
// ticked yet; stored ticks come with a later call.
void CBOsGrid::Initialize(const CString& strBO, bool bCorrelation)
{
    const CPropsResources resources;
    m_bCorrelation = bCorrelation;
    EnableUndo(FALSE);
    SetLockReadOnly(FALSE);
    SetColCount(bCorrelation ? kVariableCol : kTypeCol);
    SetColWidth(0, 0, 0);
    HideCols(0, 0);
    SetColWidth(kCheckCol, kCheckCol, 20);
    SetColWidth(kNameCol, kNameCol, 180);
    SetColWidth(kTypeCol, kTypeCol, bCorrelation ? 100 : 66);
    SetStyleRange(CGridRange(0, kNameCol), CGridStyle().SetValue(PropsString(IDS_BOS_NAME)));
    SetStyleRange(CGridRange(0, kTypeCol), CGridStyle().SetValue(PropsString(IDS_BOS_TYPE)));
    if (bCorrelation)
        SetStyleRange(CGridRange(0, kVariableCol), CGridStyle().SetValue(PropsString(IDS_BOS_VARIABLE)));
    SetDefaultRowHeight(kRowHeight);
    RegisterControl(IDC_BOSGRID_CHECK, new CGridCheckBox(this, IDC_BOSGRID_CHECK));
    RegisterControl(IDC_BOSGRID_NAME, new CIndentedBitmapTextControl(this, IDC_BOSGRID_NAME));
    if (bCorrelation)
        RegisterControl(IDC_BOSGRID_VARIABLE, new CGridComboBox(this, IDC_BOSGRID_VARIABLE));
    if (bCorrelation)
        SetCorrelationAttributes(strBO, {});
    else
        SetCheckedAttributes({});
}

void CBOsGrid::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    ChangeStandardStyle(CGridStyle().SetReadOnly(bReadOnly ? TRUE : FALSE));
}

// Grid rows count from 1 and m_nodes from 0, so row 1 is m_nodes[0]. The header row 0 and rows
// that have no node yet give null, so callers must test for it.
CBOTreeNode* CBOsGrid::GetNode(ROWCOL nRow) const
{
    if (nRow < 1 || nRow > m_nodes.size())
        return nullptr;
    return m_nodes[nRow - 1].get();
}

// An attribute's name stands only in its name cell and its node name stays empty; a business
// object carries its name in the node too. A row without a node is not an attribute row.
bool CBOsGrid::IsAttributeRow(ROWCOL nRow) const
{
    const CBOTreeNode* pNode = GetNode(nRow);
    return pNode != nullptr && pNode->m_strName.IsEmpty();
}

bool CBOsGrid::IsTicked(ROWCOL nRow)
{
    return GetValueRowCol(nRow, kCheckCol) == "1";
}

// Works like a control's notification: the owner gets WM_COMMAND with the grid's id in the low
// word and kBOsGridChanged in the high one. SendMessage returns after the owner has handled it.
void CBOsGrid::NotifyOwner()
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return;
    m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kBOsGridChanged),
                          reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CBOsGrid::ClearRows()
{
    SetRowCount(0);
    m_nodes.clear();
}

ROWCOL CBOsGrid::AppendRow(const CString& strName, const CString& strType, std::unique_ptr<CBOTreeNode> pNode)
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    m_nodes.push_back(std::move(pNode));
    SetValueRange(CGridRange(nRow, kNameCol), strName);
    SetValueRange(CGridRange(nRow, kTypeCol), strType);
    return nRow;
}

// Meant for new rows: the check cell of an attribute is set to "0", so a second call would clear
// ticks. The nodes must be in place first, because IsAttributeRow chooses between check box and
// plain cell. An empty range, such as 1 to 0 after a fill without rows, returns at once.
void CBOsGrid::FormatRows(ROWCOL nFrom, ROWCOL nTo)
{
    if (nFrom < 1 || nTo < nFrom)
        return;
    SetRowHeight(nFrom, nTo, kRowHeight);
    for (ROWCOL nRow = nFrom; nRow <= nTo; ++nRow) {
        if (IsAttributeRow(nRow))
            SetStyleRange(CGridRange(nRow, kCheckCol),
                          CGridStyle().SetControl(IDC_BOSGRID_CHECK).SetHorizontalAlignment(DT_CENTER).SetValue("0"));
        else
            SetStyleRange(CGridRange(nRow, kCheckCol), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE));
        if (m_bCorrelation) {
            if (IsAttributeRow(nRow))
                SetStyleRange(CGridRange(nRow, kVariableCol), CGridStyle().SetControl(IDC_BOSGRID_VARIABLE));
            else
                SetStyleRange(CGridRange(nRow, kVariableCol), CGridStyle()
                                                                  .SetControl(GRID_IDS_CTRL_STATIC)
                                                                  .SetInterior(GetSysColor(COLOR_BTNFACE))
                                                                  .SetReadOnly(TRUE));
        }
    }
    SetStyleRange(CGridRange(nFrom, kNameCol, nTo, kNameCol), CGridStyle().SetControl(IDC_BOSGRID_NAME));
    SetStyleRange(CGridRange(nFrom, kTypeCol, nTo, kTypeCol), CGridStyle().SetReadOnly(TRUE));
}

void CBOsGrid::FillWithVariables()
{
    ClearRows();
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    // A template without declarations shows an empty grid, untold: the
    // pages fill their grids whenever a component is shown.
    const CString strVars = pHost != nullptr ? pHost->GetTemplateDOM().GetGeneratedVars(false) : CString();
    // One declaration a line (CR LF as written; a parser may have left
    // the line feeds alone, the carriage returns are trimmed).
    int nFrom = 0;
    while (nFrom < strVars.GetLength()) {
        int nEnd = strVars.Find('\n', nFrom);
        if (nEnd < 0)
            nEnd = strVars.GetLength();
        const CString strLine = strVars.Mid(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        CString strName;
        CString strType;
        if (!ParseGeneratedVar(strLine, strName, strType))
            continue;
        auto pNode = std::make_unique<CBOTreeNode>();
        pNode->m_strName = strName;
        pNode->m_bExpandable = true;
        AppendRow(strName, strType, std::move(pNode));
    }
    FormatRows(1, GetRowCount());
}

// Each failure is noted in m_unreadTypes, by which TickPath tells a path that could not be checked
// from one that no longer exists. bShowErrors goes only to the connection attempt; a read that
// fails after it is reported either way.
bool CBOsGrid::FetchAttributes(const CString& strBO, bool bShowErrors, CStringArray& entries)
{
    entries.RemoveAll();
    CZTServer* pServer = HostServer();
    if (pServer == nullptr || !pServer->EnsureConnected(bShowErrors)) {
        m_unreadTypes.push_back(strBO);
        return false;
    }
    if (pServer->GetBOAttributes(strBO, entries))
        return true;
    m_unreadTypes.push_back(strBO);
    // The console did not answer in time or refused: the row stays empty
    // and the user is told which business object it was.
    AfxMessageBox(PropsMessage(IDS_BOS_ATTRIBUTES_FAILED, {strBO}), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Entries that do not parse are skipped here, unlike in Expand, because rows are appended one at a
// time and no count was fixed beforehand.
void CBOsGrid::FillWithAttributes(const CString& strBO)
{
    ClearRows();
    CStringArray entries;
    FetchAttributes(strBO, false, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CString strName;
        CString strType;
        bool bBusinessObject = false;
        if (!ParseAttributeEntry(entries[i], strName, strType, bBusinessObject))
            continue;
        auto pNode = std::make_unique<CBOTreeNode>();
        if (bBusinessObject)
            pNode->m_strName = strName;
        pNode->m_bExpandable = m_bExpandChildren;
        AppendRow(strName, strType, std::move(pNode));
    }
    FormatRows(1, GetRowCount());
}

// m_bFilling keeps OnModifyCell from notifying while cells are written. A stored path that no
// longer fits still reaches the owner through TickPath, so it learns that the list has changed.
void CBOsGrid::SetCheckedAttributes(const std::vector<CString>& paths)
{
    m_bFilling = true;
    m_keptPaths.clear();
    m_unreadTypes.clear();
    FillWithVariables();
    for (const CString& strPath : paths)
        TickPath(strPath, CString());
    m_bFilling = false;
}

// With a type, the rows are that object's attributes; with none, the template's variables. The
// kept lists and m_unreadTypes are cleared first, as they describe the former fill.
void CBOsGrid::SetCorrelationAttributes(const CString& strBO, const CCorrelationAttributeArray& pairs)
{
    m_bFilling = true;
    m_keptPaths.clear();
    m_keptPairs.clear();
    m_unreadTypes.clear();
    // Set before the fill because each node copies the flag when it is made; business objects
    // found among the attributes then cannot be opened.
    m_bExpandChildren = false;
    if (strBO.IsEmpty())
        FillWithVariables();
    else
        FillWithAttributes(strBO);
    for (const CCorrelationAttribute& pair : pairs)
        TickPath(pair.m_strAttribute, pair.m_strVariable);
    m_bFilling = false;
}

// Walks down one path element at a time. For "order.buyer.name" it finds "order", opens it if it
// can, looks for "buyer" with the parent path "order", and so on until "name" is ticked. The
// search only moves forward, since children stand right below their parent.
void CBOsGrid::TickPath(const CString& strPath, const CString& strVariable)
{
    const std::vector<CString> elements = SplitPath(strPath);
    bool bUnread = false;
    ROWCOL nRow = 1;
    CString strPrefix;
    for (size_t i = 0; i < elements.size(); ++i) {
        const CString& strElement = elements[i];
        bool bFound = false;
        for (; nRow <= GetRowCount(); ++nRow) {
            const CBOTreeNode* pNode = GetNode(nRow);
            if (pNode == nullptr)
                continue;
            const CString strName =
                pNode->m_strName.IsEmpty() ? CString(GetValueRowCol(nRow, kNameCol)) : pNode->m_strName;
            // Comparing the parent path as well keeps "buyer.name" and "seller.name" apart.
            if (strName == strElement && pNode->GetParentPath() == strPrefix) {
                bFound = true;
                break;
            }
        }
        if (!bFound) {
            if (m_bCorrelation && (bUnread || (i == 0 && !m_unreadTypes.empty()))) {
                // The business object's attributes could not be read: the
                // pair cannot be checked, so it stays as stored.
                m_keptPairs.push_back({strPath, strVariable});
                return;
            }
            if ((bUnread || GetRowCount() == 0) && !m_bCorrelation) {
                // The attributes could not be read (or the template declares
                // no business objects to read them from): the path cannot
                // be checked, so it stays as stored rather than being lost.
                m_keptPaths.push_back(strPath);
                return;
            }
            // The stored path no longer fits the business objects.
            NotifyOwner();
            return;
        }
        if (i + 1 < elements.size()) {
            CBOTreeNode* pNode = GetNode(nRow);
            if (!pNode->m_strName.IsEmpty() && !pNode->IsExpanded())
                Expand(nRow);
            // Expand notes a type it could not read, so this lookup tells whether a child missing
            // in the next round is unknown or really gone.
            const CString strType = GetValueRowCol(nRow, kTypeCol);
            bUnread = std::find(m_unreadTypes.begin(), m_unreadTypes.end(), strType) != m_unreadTypes.end();
            strPrefix = strPrefix.IsEmpty() ? strElement : strPrefix + "." + strElement;
            ++nRow;
            continue;
        }
        if (IsAttributeRow(nRow)) {
            SetValueRange(CGridRange(nRow, kCheckCol), "1");
            if (m_bCorrelation)
                SetValueRange(CGridRange(nRow, kVariableCol), strVariable);
        }
    }
}

CString CBOsGrid::FullPath(ROWCOL nRow)
{
    const CBOTreeNode* pNode = GetNode(nRow);
    if (pNode == nullptr)
        return {};
    const CString strParent = pNode->GetParentPath();
    const CString strText = GetValueRowCol(nRow, kNameCol);
    if (strText.IsEmpty())
        return {};
    return strParent.IsEmpty() ? strText : strParent + "." + strText;
}

// Kept paths follow the ticked ones, so a caller that stores the result does not lose them when
// the attributes could not be read; the order may differ from the stored one.
void CBOsGrid::GetCheckedAttributes(std::vector<CString>& paths)
{
    paths.clear();
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        if (!IsAttributeRow(nRow) || !IsTicked(nRow))
            continue;
        const CString strPath = FullPath(nRow);
        if (!strPath.IsEmpty())
            paths.push_back(strPath);
    }
    paths.insert(paths.end(), m_keptPaths.begin(), m_keptPaths.end());
}

// A ticked attribute without a chosen variable yields no pair. Outside correlation mode there is
// no variable column, so the rows yield none at all.
void CBOsGrid::GetCorrelationAttributes(CCorrelationAttributeArray& pairs)
{
    pairs.clear();
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        if (!IsAttributeRow(nRow) || !IsTicked(nRow))
            continue;
        const CString strPath = Trimmed(FullPath(nRow));
        const CString strVariable = m_bCorrelation ? Trimmed(GetValueRowCol(nRow, kVariableCol)) : CString();
        if (!strPath.IsEmpty() && !strVariable.IsEmpty())
            pairs.push_back({strPath, strVariable});
    }
    pairs.insert(pairs.end(), m_keptPairs.begin(), m_keptPairs.end());
}

// Counts the rows at all levels below, while m_nChildRows counts direct children only. Take row 3
// with two children, the first opened to three rows: SubtreeRows(4) gives 3, so the second child
// is row 8 and the total is 1 + 3 + 1 = 5.
ROWCOL CBOsGrid::SubtreeRows(ROWCOL nRow) const
{
    const CBOTreeNode* pNode = GetNode(nRow);
    if (pNode == nullptr || !pNode->IsExpanded())
        return 0;
    ROWCOL nTotal = 0;
    ROWCOL nChild = nRow + 1;
    for (int k = 0; k < pNode->m_nChildRows; ++k) {
        const ROWCOL nBelow = SubtreeRows(nChild);
        nTotal += 1 + nBelow;
        nChild += 1 + nBelow;
    }
    return nTotal;
}

bool CBOsGrid::SubtreeTicked(ROWCOL nRow)
{
    const ROWCOL nLast = nRow + SubtreeRows(nRow);
    for (ROWCOL nBelow = nRow + 1; nBelow <= nLast; ++nBelow) {
        if (IsAttributeRow(nBelow) && IsTicked(nBelow))
            return true;
    }
    return false;
}

// Fetches the attributes of the row's type and inserts them as child rows. False means that the
// row cannot be expanded or already is; a fetch that brought nothing still returns true, with no
// rows added.
bool CBOsGrid::Expand(ROWCOL nRow)
{
    CBOTreeNode* pNode = GetNode(nRow);
    if (pNode == nullptr || pNode->m_strName.IsEmpty() || !pNode->m_bExpandable || pNode->IsExpanded())
        return false;
    const CString strType = GetValueRowCol(nRow, kTypeCol);
    CStringArray entries;
    FetchAttributes(strType, true, entries);
    // Counts each entry, even one that does not parse, because a row is inserted for each.
    // SubtreeRows and Collapse rely on this number matching the rows.
    pNode->m_nChildRows = static_cast<int>(entries.GetSize());
    if (pNode->m_nChildRows > 0) {
        const auto nCount = static_cast<ROWCOL>(pNode->m_nChildRows);
        InsertRows(nRow + 1, nCount);
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            CString strName;
            CString strAttrType;
            bool bBusinessObject = false;
            ParseAttributeEntry(entries[i], strName, strAttrType, bBusinessObject);
            auto pChild = std::make_unique<CBOTreeNode>();
            // The nodes are held by unique_ptr, so this pointer stays valid when m_nodes grows or
            // shifts. Collapse removes a whole subtree at once, so no child outlives its parent
            // there.
            pChild->m_pParent = pNode;
            if (bBusinessObject)
                pChild->m_strName = strName;
            pChild->m_bExpandable = m_bExpandChildren;
            const ROWCOL nChild = nRow + 1 + static_cast<ROWCOL>(i);
            m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(nChild - 1), std::move(pChild));
            SetValueRange(CGridRange(nChild, kNameCol), strName);
            SetValueRange(CGridRange(nChild, kTypeCol), strAttrType);
        }
        FormatRows(nRow + 1, nRow + nCount);
    }
    RedrawRowCol(nRow, kNameCol);
    return true;
}

// Refuses while an attribute at any depth below is ticked, since the tick exists only in the rows
// that would be removed.
bool CBOsGrid::Collapse(ROWCOL nRow)
{
    CBOTreeNode* pNode = GetNode(nRow);
    if (pNode == nullptr || !pNode->IsExpanded() || SubtreeTicked(nRow))
        return false;
    const ROWCOL nRows = SubtreeRows(nRow);
    if (nRows > 0) {
        RemoveRows(nRow + 1, nRow + nRows);
        // Row numbers are one above the indices: with row 3 and 5 rows below it, rows 4 to 8 go
        // from the grid and m_nodes[3] to m_nodes[7] from the vector.
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(nRow),
                      m_nodes.begin() + static_cast<std::ptrdiff_t>(nRow + nRows));
    }
    pNode->m_nChildRows = -1;
    RedrawRowCol(nRow, kNameCol);
    return true;
}

void CBOsGrid::ToggleRow(ROWCOL nRow)
{
    const CBOTreeNode* pNode = GetNode(nRow);
    if (pNode == nullptr)
        return;
    if (pNode->IsExpanded())
        Collapse(nRow);
    else
        Expand(nRow);
}

BOOL CBOsGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow >= 1 && nCol == kNameCol)
        ToggleRow(nRow);
    return TRUE;
}

// Builds the choice list each time a variable cell is about to be edited, so it follows the
// template's current variables, with the row's type as the filter. Names are joined by line feeds.
// The base class comes last, so that it starts the edit with the new list.
BOOL CBOsGrid::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    if (m_bCorrelation && nCol == kVariableCol && nRow >= 1 && !m_bReadOnly) {
        const CString strType = GetValueRowCol(nRow, kTypeCol);
        CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
        if (!strType.IsEmpty() && pHost != nullptr) {
            CStringArray filter;
            filter.Add(strType);
            CStringArray names;
            pHost->GetTemplateDOM().ReadTemplateVariables(filter, names);
            CString strChoices;
            for (INT_PTR i = 0; i < names.GetSize(); ++i) {
                if (i > 0)
                    strChoices += "\n";
                strChoices += names[i];
            }
            SetStyleRange(CGridRange(nRow, nCol), CGridStyle().SetChoiceList(strChoices));
        }
    }
    return ZTGrid::OnStartEditing(nRow, nCol);
}

// Only ticks and variable choices count as changes for the owner; names and types are written by
// the grid itself, and so are all cells while m_bFilling is set.
void CBOsGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnModifyCell(nRow, nCol);
    if (!m_bFilling && (nCol == kCheckCol || nCol == kVariableCol))
        NotifyOwner();
}

namespace {

// Lets a dialog use the grid through ICorrelationGrid. If Attach cannot subclass the control, the
// grid has no window: setting pairs then does nothing, and getting them gives an empty list.
class CBOsCorrelationGrid : public ICorrelationGrid {
public:
    void Attach(CWnd& dialog, int nId, const CString& strBusObjType) override
    {
        if (!m_grid.SubclassDlgItem(static_cast<UINT>(nId), &dialog))
            return;
        m_grid.Initialize(strBusObjType, true);
        m_grid.SetOwner(&dialog);
    }
    void SetCorrelationAttributes(const CString& strBusObjType, const CCorrelationAttributeArray& pairs) override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.SetCorrelationAttributes(strBusObjType, pairs);
    }
    void GetCorrelationAttributes(CCorrelationAttributeArray& pairs) override
    {
        pairs.clear();
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.GetCorrelationAttributes(pairs);
    }

private:
    CBOsGrid m_grid;
};

} // namespace

std::unique_ptr<ICorrelationGrid> MakeBOsCorrelationGrid()
{
    return std::make_unique<CBOsCorrelationGrid>();
}

} // namespace flowwright
