/*
 * Keeps a two-level tree, a block at the root and its sub-graph parameters below it, and turns the
 * choice of a parameter into a call that has the document show that sub-activity. Document hints
 * drive it: a show hint naming both block and parameter fills the tree and shows its splitter
 * pane, while one lacking either id hides the pane. Ids travel in column 1 of the items, so
 * handlers read the choice from there. A user's choice is stored and posted, then acted on after
 * the notification has returned.
 */
#include <blockwright/cchoiceview.h>

#include <blockwright/cactivitydoc.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cztsplitter.h>
#include <blockwright/editorresources.h>

#include <afx/cgdiobject.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

namespace {

constexpr int kImageSize = 18;
// Posted to the view itself: select the item of the parameter shown again;
// show the sub-activity of the parameter chosen (the tree is filled anew
// then, which cannot happen while it is still busy with the click).
constexpr UINT kReselectShown = WM_APP + 1;
constexpr UINT kShowChosen = WM_APP + 2;
constexpr COLORREF kMaskColour = RGB(0, 255, 255);

} // namespace

IMPLEMENT_DYNCREATE(CChoiceView, SECTreeView)

BEGIN_MESSAGE_MAP(CChoiceView, SECTreeView)
    ON_NOTIFY(TVN_SELCHANGED, SECTreeView::kTreeId, OnSelChanged)
    ON_MESSAGE(kReselectShown, OnReselectShown)
    ON_MESSAGE(kShowChosen, OnShowChosen)
END_MESSAGE_MAP()

CChoiceView::CChoiceView() = default;
CChoiceView::~CChoiceView() = default;

CActivityDoc* CChoiceView::GetActivityDoc() const
{
    return dynamic_cast<CActivityDoc*>(GetDocument());
}

DWORD CChoiceView::GetTreeStyle() const
{
    // TVS_SHOWSELALWAYS keeps the shown parameter marked while the focus is in another window.
    return SECTreeView::GetTreeStyle() | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
}

void CChoiceView::OnInitialUpdate()
{
    SECTreeView::OnInitialUpdate();
    // The handle test makes the list once, even if the view gets a second initial update. Add cuts
    // the strip into pictures 18 pixels wide, so their order in the bitmap must match the IMAGE_
    // constants.
    if (m_images.GetSafeHandle() == nullptr && m_images.Create(kImageSize, kImageSize, ILC_COLOR16 | ILC_MASK, 3, 0)) {
        CEditorResourceScope resources;
        CBitmap strip;
        if (strip.LoadBitmap(IDB_AE_OBJECTTREE))
            m_images.Add(&strip, kMaskColour);
    }
    GetTreeCtrl().SetImageList(&m_images, TVSIL_NORMAL);
}

void CChoiceView::SetSplitterPane(CZtSplitter* pSplitter, int nRow, int nCol)
{
    m_pSplitter = pSplitter;
    m_nRow = nRow;
    m_nCol = nCol;
}

void CChoiceView::ShowPane()
{
    if (m_pSplitter != nullptr)
        m_pSplitter->ShowPane(m_nRow, m_nCol);
}

void CChoiceView::HidePane()
{
    if (m_pSplitter != nullptr)
        m_pSplitter->HidePane(m_nRow, m_nCol);
}

bool CChoiceView::FillChoices(const CString& strBlockId, const CString& strParamId)
{
    SECTreeCtrl& tree = GetTreeCtrl();
    // Deleting or selecting items can raise TVN_SELCHANGED; the flag makes OnSelChanged ignore
    // what the view does itself.
    m_bFilling = true;
    tree.DeleteAllItems();
    m_bFilling = false;
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr)
        return false;
    auto* pBlock = dynamic_cast<CObjFunc*>(pDoc->FindObject(strBlockId));
    // The tree is already empty here, so a failed lookup leaves no items, while m_strBlockId and
    // m_strParamId keep their earlier values.
    if (pBlock == nullptr || pDoc->FindObject(strParamId) == nullptr)
        return false;
    CObjParams params;
    pBlock->GetSubGraphParams(params);
    m_bFilling = true;
    const HTREEITEM hRoot = tree.InsertItem(pBlock->GetDisplayName(), IMAGE_BLOCK, IMAGE_BLOCK);
    tree.SetItemText(hRoot, 1, strBlockId);
    HTREEITEM hShown = nullptr;
    for (INT_PTR i = 0; i < params.GetSize(); ++i) {
        CObjParam* pParam = params[i];
        const HTREEITEM hItem = tree.InsertItem(pParam->GetName(), IMAGE_PARAM, IMAGE_PARAM, hRoot);
        tree.SetItemText(hItem, 1, pParam->GetId());
        if (pParam->GetId() == strParamId)
            hShown = hItem;
    }
    tree.Expand(hRoot, TVE_EXPAND);
    m_strBlockId = strBlockId;
    m_strParamId = strParamId;
    // If the document knows strParamId but the block does not list it, hShown is still null and
    // the tree ends up with no selection.
    tree.SelectItem(hShown);
    m_bFilling = false;
    return true;
}

void CChoiceView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    const auto* pAeHint = dynamic_cast<const AE_Hint*>(pHint);
    const bool bBoth = pAeHint != nullptr && !pAeHint->m_strBlockId.IsEmpty() && !pAeHint->m_strParamId.IsEmpty();
    if (lHint == AE_HINT_SHOWCODEUNIT && pAeHint != nullptr) {
        // A sub-activity of a block with several: listed; anything else the
        // canvas shows hides the tree (which keeps its items).
        if (bBoth) {
            FillChoices(pAeHint->m_strBlockId, pAeHint->m_strParamId);
            ShowPane();
        } else {
            HidePane();
        }
    } else if (lHint == AE_HINT_CLEAR && bBoth) {
        GetTreeCtrl().DeleteAllItems();
    }
}

void CChoiceView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bFilling)
        return;
    const auto* pInfo = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    SECTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM hItem = pInfo->itemNew.hItem;
    if (hItem == nullptr)
        return;
    if (tree.ItemHasChildren(hItem)) {
        // The block's own item cannot be chosen: the selection goes back to
        // the parameter shown (once the tree has finished this change).
        PostMessage(kReselectShown, 0, 0);
        return;
    }
    // The text shown is only a name; the id in column 1 is what the document is asked for.
    const CString strParamId = tree.GetItemString(hItem, 1);
    if (strParamId == m_strParamId)
        return;
    // Only the latest choice is kept. If A and then B are chosen before the first message is
    // handled, that message shows B and the second finds the id empty and does nothing.
    m_strChosenId = strParamId;
    PostMessage(kShowChosen, 0, 0);
}

} // namespace blockwright

namespace blockwright {

LRESULT CChoiceView::OnReselectShown(WPARAM, LPARAM)
{
    SECTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM hRoot = tree.GetRootItem();
    // Selecting the parameter again must not count as a new choice, hence the flag around the
    // loop.
    m_bFilling = true;
    for (HTREEITEM hChild = hRoot != nullptr ? tree.GetChildItem(hRoot) : nullptr; hChild != nullptr;
         hChild = tree.GetNextSiblingItem(hChild))
        if (tree.GetItemString(hChild, 1) == m_strParamId)
            tree.SelectItem(hChild);
    m_bFilling = false;
    return 0;
}

} // namespace blockwright

namespace blockwright {

LRESULT CChoiceView::OnShowChosen(WPARAM, LPARAM)
{
    // Taken and emptied before the call below, because showing a sub-activity can come back
    // through OnUpdate and refill the tree.
    const CString strParamId = m_strChosenId;
    m_strChosenId.Empty();
    if (strParamId.IsEmpty() || strParamId == m_strParamId)
        return 0;
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->ShowSubActivity(m_strBlockId, strParamId, true);
    return 0;
}

} // namespace blockwright
