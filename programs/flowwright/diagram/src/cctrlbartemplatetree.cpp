/*
 * Shows the open template as a tree of definitions, scenarios, diagrams and messages, and turns
 * clicks on it into calls to the program's host or commands to the main window. Each item has one
 * record (kind, path, label) owned by the map m_data under the item's handle, and nearly every
 * query goes through that map, so tree and map have to change together. FillFromTemplate rebuilds
 * both from the template's DOM; later additions, removals and renames touch only the items
 * concerned. Diagrams are found by walking down the dotted path from the scenarios item, so a
 * parent must be inserted before its children.
 */
#include "diagram_p.h"

#include <utils/ztstringarray.h>

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagramres.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/cgdiobject.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>
#include <vector>

namespace flowwright {
namespace {

// The images of the item kinds in the bar's image list.
int ImageOf(int nKind)
{
    // The numbers are positions in the bitmap strip loaded in OnCreate, so the strip's order and
    // this switch must agree. The scenarios folder has no case of its own and takes image 5 by the
    // default.
    switch (nKind) {
    case CCtrlBarTemplateTree::kindTemplate: return 0;
    case CCtrlBarTemplateTree::kindScenario: return 1;
    case CCtrlBarTemplateTree::kindSubDiagram: return 2;
    case CCtrlBarTemplateTree::kindDefinitions: return 3;
    case CCtrlBarTemplateTree::kindMessages: return 4;
    default: return 5;
    }
}

// A label on one line: every line break a blank.
CString OneLine(const CString& strLabel)
{
    CString strText = strLabel;
    strText.Replace("\r\n", " ");
    return strText;
}

// The images: 20 by 20, eight at first, eight more at a time.
constexpr int kImageSize = 20;
constexpr int kImageGrow = 8;

} // namespace

// WM_ACTIVATE is mapped as a plain message, so its handler receives the raw wParam and unpacks the
// state itself.
BEGIN_MESSAGE_MAP(CCtrlBarTemplateTree, ZTControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ACTIVATE, OnActivateBar)
END_MESSAGE_MAP()

CCtrlBarTemplateTree::CCtrlBarTemplateTree() = default;

CCtrlBarTemplateTree::~CCtrlBarTemplateTree() = default;

int CCtrlBarTemplateTree::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    // TVS_SHOWSELALWAYS keeps the selection visible while another window has the focus, which
    // matters because a null item means the selected one in many methods here.
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
    // The tree starts with an empty rectangle. Without a tree the bar is useless, so -1 makes the
    // creation of the bar's window fail too.
    if (!m_tree.Create(dwStyle, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    // A changed extended border style takes effect only when the frame is recalculated, hence
    // SWP_FRAMECHANGED; the other flags leave place, size and order alone.
    m_tree.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // A failure here is not fatal: the tree then works without images.
    if (m_images.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, kImageGrow, kImageGrow)) {
        const CFlowwrightDiagramResources resources;
        CBitmap bitmap;
        // White is the mask colour, so white pixels are drawn transparent. The image list copies
        // the bitmap's pixels, so the local bitmap may go at the end of the block.
        if (bitmap.LoadBitmap(IDB_TEMPLATE_TREE))
            m_images.Add(&bitmap, RGB(255, 255, 255));
        // The tree control does not own a normal image list; m_images is a member so that it lasts
        // as long as the tree uses it.
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    }
    m_tree.SetControlBar(this);
    return 0;
}

// The tree loses its link to the bar before the records are freed, so a late click finds no bar to
// call. The items' own data pointers are stale afterwards, but DataOf looks only in the map and
// gives null.
void CCtrlBarTemplateTree::OnDestroy()
{
    ZTControlBar::OnDestroy();
    m_tree.SetControlBar(nullptr);
    FreeAll();
}

LRESULT CCtrlBarTemplateTree::OnActivateBar(WPARAM wParam, LPARAM /*lParam*/)
{
    // The low word of wParam is 0 on deactivation and non-zero for activation by click or
    // otherwise. The help window is the bar's parent while active and none afterwards; Default()
    // then lets the message take its normal course.
    constexpr WORD kInactive = 0;
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(LOWORD(wParam) != kInactive ? GetParent() : nullptr, 0);
    return Default();
}

// ---- items and their data ----

HTREEITEM CCtrlBarTemplateTree::InsertWithData(int nKind, const CDiagramPath& path, const CString& strText,
                                               HTREEITEM hParent)
{
    // The record is complete before the item is inserted because the item's text is computed from
    // it. Until it is moved into the map the unique_ptr owns it, so a failed insertion frees it
    // and leaves no entry behind.
    auto pData = std::make_unique<CItemData>();
    pData->nKind = nKind;
    pData->path = path;
    pData->strText = strText;
    const int nImage = ImageOf(nKind);
    const HTREEITEM hItem = m_tree.InsertItem(DisplayText(*pData), nImage, nImage, hParent, TVI_LAST);
    if (hItem == nullptr)
        return nullptr;
    // The tree gets only a plain pointer to the record; the map stays the owner. The record's
    // address does not change when the unique_ptr is moved.
    m_tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pData.get()));
    m_data[hItem] = std::move(pData);
    return hItem;
}

// Gives null for a null handle and for a handle without a record, so callers test the result and
// not the handle.
CCtrlBarTemplateTree::CItemData* CCtrlBarTemplateTree::DataOf(HTREEITEM hItem) const
{
    const auto it = hItem != nullptr ? m_data.find(hItem) : m_data.end();
    return it != m_data.end() ? it->second.get() : nullptr;
}

HTREEITEM CCtrlBarTemplateTree::ItemOrSelected(HTREEITEM hItem) const
{
    // A null item stands for the selected one. The window check lets the question be asked before
    // the tree exists or after it is gone.
    if (hItem != nullptr)
        return hItem;
    return m_tree.GetSafeHwnd() != nullptr ? m_tree.GetSelectedItem() : nullptr;
}

// Gives 0 for an item without a record; OnItemRightClick relies on 0 not being a real kind.
int CCtrlBarTemplateTree::GetItemKind(HTREEITEM hItem) const
{
    const CItemData* pData = DataOf(hItem);
    return pData != nullptr ? pData->nKind : 0;
}

bool CCtrlBarTemplateTree::IsKind(HTREEITEM hItem, int nKind) const
{
    return GetItemKind(ItemOrSelected(hItem)) == nKind;
}

bool CCtrlBarTemplateTree::IsDiagramItem(HTREEITEM hItem) const
{
    const int nKind = GetItemKind(ItemOrSelected(hItem));
    return nKind == kindScenario || nKind == kindSubDiagram;
}

CString CCtrlBarTemplateTree::DisplayText(const CItemData& data) const
{
    // The fixed folders show their stored text. The template and the scenarios show their path,
    // which is their name, so a rename has to change the path and not the text.
    if (data.nKind != kindTemplate && data.nKind != kindScenario && data.nKind != kindSubDiagram)
        return data.strText;
    if (data.path.IsTopLevel())
        return data.path;
    // A sub-diagram: its label, with its identifier (the text after the
    // first "_" of its last name) when it has none or the setting asks.
    CString strText = data.strText;
    strText.Trim();
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (strText.IsEmpty() || (pHost != nullptr && pHost->GetShowSubdiagramID())) {
        // For a last name "Step_12" the underscore is at 4 and the identifier is "12": the label
        // "Check" becomes "Check (12)" when the setting asks for it. A name without an underscore
        // gives empty parentheses.
        const CString strLast = data.path.GetLastName();
        const int nUnderscore = strLast.Find('_');
        strText += " (" + (nUnderscore >= 0 ? strLast.Mid(nUnderscore + 1) : CString()) + ")";
    }
    return strText;
}

// Removes the records of an item and all below it, but not the items themselves. It must run
// before the item is deleted, since it finds the children through the tree, and a record left
// behind could be taken for that of a later item given the same handle.
void CCtrlBarTemplateTree::FreeSubtree(HTREEITEM hItem)
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        FreeSubtree(hChild);
    m_data.erase(hItem);
}

void CCtrlBarTemplateTree::FreeAll()
{
    m_data.clear();
}

// Looks at direct children only and gives the first of the kind, which is enough for the folders
// under the root, each inserted once.
HTREEITEM CCtrlBarTemplateTree::FindChild(HTREEITEM hParent, int nKind) const
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hParent); hChild != nullptr;
         hChild = m_tree.GetNextSiblingItem(hChild)) {
        if (GetItemKind(hChild) == nKind)
            return hChild;
    }
    return nullptr;
}

// ---- filling and keeping in step ----

void CCtrlBarTemplateTree::FillTree(const CString& strTemplateName)
{
    // Items and records are cleared together, so no handle of the old tree can still find a
    // record.
    m_tree.DeleteAllItems();
    FreeAll();
    const HTREEITEM hRoot = InsertWithData(kindTemplate, strTemplateName, CString(), TVI_ROOT);
    if (hRoot == nullptr)
        return;
    InsertWithData(kindDefinitions, strTemplateName, FlowwrightDiagramString(IDS_TREE_DEFINITIONS), hRoot);
    InsertWithData(kindScenarios, strTemplateName, FlowwrightDiagramString(IDS_TREE_SCENARIOS), hRoot);
    InsertWithData(kindMessages, strTemplateName, FlowwrightDiagramString(IDS_TREE_MESSAGES), hRoot);
    // Expanding comes last because an item without children cannot be expanded.
    m_tree.Expand(hRoot, TVE_EXPAND);
}

void CCtrlBarTemplateTree::FillFromTemplate()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return;
    CZTTemplateDOM& dom = pHost->GetTemplateDOM();
    FillTree(dom.GetTemplateName());
    CStringArray scenarioNames;
    dom.GetScenarioNames(scenarioNames);
    std::vector<CString> scenarios(scenarioNames.GetData(), scenarioNames.GetData() + scenarioNames.GetSize());
    // Scenarios are inserted at the end of their folder, so this sort, which ignores case, decides
    // the order shown.
    SortNoCase(scenarios);
    for (const CString& strScenario : scenarios) {
        // The scenario, then its diagrams' paths: sorted, each after the
        // path it lies below.
        AddDiagram(strScenario, CString());
        CStringArray paths;
        CStringArray labels;
        dom.GetDiagramLabels(strScenario, paths, labels);
        for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
            // The list may contain the scenario's own path, which is already in the tree; adding
            // it again would show it twice. A path without a matching label gets an empty one, and
            // DisplayText then shows its identifier.
            if (paths[i] != strScenario)
                AddDiagram(paths[i], i < labels.GetSize() ? labels[i] : CString());
        }
    }
    ExpandRoot();
}

void CCtrlBarTemplateTree::AddDiagram(const CDiagramPath& path, const CString& strLabel)
{
    HTREEITEM hParent = nullptr;
    int nKind = kindSubDiagram;
    // A path of one name is a scenario and goes into the scenarios folder; a longer one goes below
    // the item of its parent path.
    if (path.IsTopLevel()) {
        nKind = kindScenario;
        hParent = FindChild(m_tree.GetRootItem(), kindScenarios);
    } else {
        hParent = FindItemByPath(path.GetParent());
    }
    // When the parent is not in the tree the item is put at the top level, where FindItemByPath
    // does not look.
    const HTREEITEM hItem = InsertWithData(nKind, path, OneLine(strLabel), hParent != nullptr ? hParent : TVI_ROOT);
    if (hItem != nullptr && hParent != nullptr)
        m_tree.Expand(hParent, TVE_EXPAND);
}

void CCtrlBarTemplateTree::RemoveDiagram(const CDiagramPath& path)
{
    // An empty path stands for the root and so removes the whole tree.
    const HTREEITEM hItem = path.IsEmpty() ? m_tree.GetRootItem() : FindItemByPath(path);
    if (hItem == nullptr)
        return;
    const HTREEITEM hParent = m_tree.GetParentItem(hItem);
    // The records go first, while the children can still be listed; DeleteItem then removes the
    // item with everything below it.
    FreeSubtree(hItem);
    m_tree.DeleteItem(hItem);
    if (hParent != nullptr)
        m_tree.Invalidate();
}

void CCtrlBarTemplateTree::SetDiagramLabel(const CDiagramPath& path, const CString& strLabel)
{
    const HTREEITEM hItem = FindItemByPath(path);
    CItemData* pData = DataOf(hItem);
    if (pData == nullptr)
        return;
    // The record is changed first because the shown text is computed from it. It keeps the plain
    // label, so the identifier can be added or dropped later without the template being read
    // again.
    pData->strText = OneLine(strLabel);
    m_tree.SetItemText(hItem, DisplayText(*pData));
}

void CCtrlBarTemplateTree::RenameTemplate(const CString& strNewName)
{
    const HTREEITEM hRoot = m_tree.GetRootItem();
    CItemData* pData = DataOf(hRoot);
    if (pData == nullptr)
        return;
    pData->path = strNewName;
    m_tree.SetItemText(hRoot, DisplayText(*pData));
}

void CCtrlBarTemplateTree::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    const HTREEITEM hScenarios = FindChild(m_tree.GetRootItem(), kindScenarios);
    HTREEITEM hScenario = nullptr;
    for (HTREEITEM hChild = m_tree.GetChildItem(hScenarios); hScenarios != nullptr && hChild != nullptr;
         hChild = m_tree.GetNextSiblingItem(hChild)) {
        const CItemData* pData = DataOf(hChild);
        if (pData != nullptr && pData->path.GetLastName() == strOldName) {
            hScenario = hChild;
            break;
        }
    }
    if (hScenario == nullptr)
        return;
    // Each path below the scenario begins with the scenario's name, so all of them must follow the
    // rename, or a double click would open a diagram under the old name. Only children are pushed
    // on the stack, so neighbouring scenarios stay untouched.
    std::vector<HTREEITEM> pending{hScenario};
    while (!pending.empty()) {
        const HTREEITEM hItem = pending.back();
        pending.pop_back();
        if (CItemData* pData = DataOf(hItem))
            pData->path.ReplaceRoot(strNewName);
        for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr;
             hChild = m_tree.GetNextSiblingItem(hChild))
            pending.push_back(hChild);
    }
    // Only the scenario's own text shows its name, so the items below need no new text. The record
    // exists, as the search above accepted only an item with one.
    m_tree.SetItemText(hScenario, DisplayText(*DataOf(hScenario)));
}

// ---- reading the tree ----

HTREEITEM CCtrlBarTemplateTree::FindItemByPath(const CDiagramPath& path) const
{
    // One name is taken from the path for each level of the tree. For "Sales.A_1.B_2" it looks for
    // "Sales" among the scenarios, then "A_1" below it, then "B_2"; names are compared with case.
    HTREEITEM hCurrent = FindChild(m_tree.GetRootItem(), kindScenarios);
    CString strRest = path;
    while (hCurrent != nullptr) {
        const int nDot = strRest.Find('.');
        const CString strHead = nDot >= 0 ? strRest.Left(nDot) : strRest;
        HTREEITEM hFound = nullptr;
        for (HTREEITEM hChild = m_tree.GetChildItem(hCurrent); hChild != nullptr;
             hChild = m_tree.GetNextSiblingItem(hChild)) {
            const CItemData* pData = DataOf(hChild);
            if (pData != nullptr && pData->path.GetLastName() == strHead) {
                hFound = hChild;
                break;
            }
        }
        // Ends the walk both ways: a name not found gives null, and after the last name, with no
        // dot left, the item found is the answer.
        if (hFound == nullptr || nDot < 0)
            return hFound;
        strRest = strRest.Mid(nDot + 1);
        hCurrent = hFound;
    }
    return nullptr;
}

// The names are read from the item texts, which for scenarios are their paths, in the order shown.
void CCtrlBarTemplateTree::GetScenarioNames(CStringArray& names) const
{
    names.RemoveAll();
    const HTREEITEM hScenarios = FindChild(m_tree.GetRootItem(), kindScenarios);
    for (HTREEITEM hChild = hScenarios != nullptr ? m_tree.GetChildItem(hScenarios) : nullptr; hChild != nullptr;
         hChild = m_tree.GetNextSiblingItem(hChild))
        names.Add(m_tree.GetItemText(hChild));
}

// Adds the item's own path before those below it; CollectDiagramPaths depends on this order.
void CCtrlBarTemplateTree::CollectBelow(HTREEITEM hItem, CStringArray& paths) const
{
    if (const CItemData* pData = DataOf(hItem))
        paths.Add(pData->path);
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        CollectBelow(hChild, paths);
}

void CCtrlBarTemplateTree::CollectDiagramPaths(const CDiagramPath& path, CStringArray& paths, bool bInclude) const
{
    paths.RemoveAll();
    const HTREEITEM hItem = FindItemByPath(path);
    if (hItem == nullptr)
        return;
    CollectBelow(hItem, paths);
    // The first entry is the starting diagram itself, so dropping it leaves only the diagrams
    // below.
    if (!bInclude && paths.GetSize() > 0)
        paths.RemoveAt(0);
}

// Finds the full path of a diagram given only by its scenario and the end of its path. "Sales.B_2"
// gives "Sales.A_1.B_2": the rest "B_2" is found at 10, and 10 + 3 is the full length of 13. The
// first match in tree order wins, and no match gives an empty path. A path without a dot comes
// back as it is, whether or not the scenario exists.
CDiagramPath CCtrlBarTemplateTree::ResolveDiagramPath(const CDiagramPath& path) const
{
    const int nDot = path.Find('.');
    if (nDot < 0)
        return path;
    const CString strScenario = path.Left(nDot);
    const CString strRest = path.Mid(nDot + 1);
    CStringArray paths;
    CollectDiagramPaths(strScenario, paths, true);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const int nAt = paths[i].Find(strRest);
        if (nAt >= 0 && nAt + strRest.GetLength() == paths[i].GetLength())
            return paths[i];
    }
    return CDiagramPath();
}

CDiagramPath CCtrlBarTemplateTree::GetSelectedPath(HTREEITEM hItem) const
{
    const CItemData* pData = DataOf(ItemOrSelected(hItem));
    return pData != nullptr ? pData->path : CDiagramPath();
}

void CCtrlBarTemplateTree::RefreshBelow(HTREEITEM hItem)
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild)) {
        if (const CItemData* pData = DataOf(hChild))
            m_tree.SetItemText(hChild, DisplayText(*pData));
        RefreshBelow(hChild);
    }
}

// Recomputes the texts from the records, as is needed when the setting that shows identifiers
// changes. A null item means everything below the root, not the selected item as elsewhere.
void CCtrlBarTemplateTree::RefreshItemTexts(HTREEITEM hItem)
{
    if (hItem == nullptr) {
        if (const HTREEITEM hRoot = m_tree.GetRootItem())
            RefreshBelow(hRoot);
        return;
    }
    if (const CItemData* pData = DataOf(hItem))
        m_tree.SetItemText(hItem, DisplayText(*pData));
    RefreshBelow(hItem);
}

void CCtrlBarTemplateTree::ExpandRoot()
{
    if (const HTREEITEM hRoot = m_tree.GetRootItem())
        m_tree.Expand(hRoot, TVE_EXPAND);
}

// ---- opening and commands ----

void CCtrlBarTemplateTree::OpenParentDiagram(const CDiagramPath& path)
{
    // A scenario's main diagram has no diagram above it, so the user gets a message instead.
    if (path.IsTopLevel()) {
        AfxMessageBox(FlowwrightDiagramString(IDS_TOP_LEVEL_DIAGRAM), MB_OK);
        return;
    }
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->OpenDiagram(path.GetParent());
}

void CCtrlBarTemplateTree::OpenChildDiagram(const CDiagramPath& path, const CString& strChildName)
{
    CDiagramPath child = path;
    child.Append(strChildName);
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->OpenDiagram(child);
}

// Diagrams are opened directly through the host; the other kinds become a command for the main
// window. An item without a record does nothing.
void CCtrlBarTemplateTree::OnItemDoubleClick(HTREEITEM hItem)
{
    const CItemData* pData = DataOf(hItem);
    if (pData == nullptr)
        return;
    UINT nCommand = 0;
    switch (pData->nKind) {
    case kindScenario:
    case kindSubDiagram:
        if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
            pHost->OpenDiagram(pData->path);
        return;
    case kindTemplate:
    case kindDefinitions: nCommand = kCmdOpenDefinitions; break;
    case kindMessages: nCommand = kCmdOpenMessages; break;
    case kindScenarios: nCommand = kCmdCreateScenario; break;
    default: return;
    }
    // Posted as the menu's commands are: the command may rebuild the tree
    // that is still handling the click.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

void CCtrlBarTemplateTree::OnItemRightClick(HTREEITEM hItem)
{
    const int nKind = GetItemKind(hItem);
    if (nKind == 0)
        return;
    // The menu's commands act on the tree's selected item: the clicked item
    // becomes it, so that they reach the item the menu was shown for.
    m_tree.SelectItem(hItem);
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    const bool bDeveloper = pHost != nullptr && pHost->IsDeveloperMode();
    struct CMenuEntry {
        UINT nText;
        UINT nCommand;
    };
    std::vector<CMenuEntry> entries;
    switch (nKind) {
    case kindTemplate:
        entries = {{IDS_TREE_OPEN_DEFINITIONS, kCmdOpenDefinitions},
                   {IDS_TREE_OPEN_MESSAGES, kCmdOpenMessages},
                   {IDS_TREE_EXPORT_BPEL, kCmdExportBPEL}};
        // The developer entries are put in before the compile entry is added, so compiling stays
        // last in both modes.
        if (bDeveloper)
            entries.insert(entries.end(), {{IDS_TREE_SHOW_XML, kCmdShowXML}, {IDS_TREE_VALIDATE, kCmdValidate}});
        entries.push_back({IDS_TREE_COMPILE, kCmdCompile});
        break;
    case kindDefinitions: entries = {{IDS_TREE_OPEN_DEFINITIONS, kCmdOpenDefinitions}}; break;
    case kindMessages: entries = {{IDS_TREE_OPEN_MESSAGES, kCmdOpenMessages}}; break;
    case kindScenarios:
        entries = {{IDS_TREE_CREATE_SCENARIO, kCmdCreateScenario}, {IDS_TREE_SHOW_IDS, kCmdShowSubDiagramIDs}};
        break;
    case kindScenario:
        entries = {{IDS_TREE_OPEN_DIAGRAM, kCmdOpenDiagram},
                   {IDS_TREE_SCENARIO_DEFINITION, kCmdScenarioDefinition},
                   {IDS_TREE_RENAME_SCENARIO, kCmdRenameScenario},
                   {IDS_TREE_DELETE_SCENARIO, kCmdDeleteScenario},
                   {IDS_TREE_DIAGRAM_PROPERTIES, kCmdDiagramProperties}};
        if (bDeveloper)
            entries.push_back({IDS_TREE_SCENARIO_DEVELOPER, kCmdScenarioDeveloper});
        break;
    // Sub-diagrams come here; unlike a scenario they offer no renaming or deleting.
    default:
        entries = {{IDS_TREE_OPEN_DIAGRAM, kCmdOpenDiagram}, {IDS_TREE_DIAGRAM_PROPERTIES, kCmdDiagramProperties}};
        if (bDeveloper)
            entries.push_back({IDS_TREE_DIAGRAM_DEVELOPER, kCmdDiagramDeveloper});
        break;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (const CMenuEntry& entry : entries)
        menu.AppendMenu(MF_STRING, entry.nCommand, FlowwrightDiagramString(entry.nText));
    CPoint point;
    ::GetCursorPos(&point);
    // The menu takes screen coordinates, which is what GetCursorPos gives. The main window is the
    // menu's owner, so it receives the chosen command, as it does those posted by a double click.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}

} // namespace flowwright
