// Pages 3 and 4: choosing objects in the agent's tree (or typing an object
// path), and the choice shown again with the object paths kept for page 5.
#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <srvlink2/crzpxkagent.h>

#include <rzmi/rzmidxaexception.h>

#include <utils/textparts.h>

#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <set>

namespace bowright {

using srvlink2::TreeNode;

// --- CDlgStep3 ---

BEGIN_MESSAGE_MAP(CDlgStep3, CWzDialog)
    ON_BN_CLICKED(IDC_WZ_PATH_BUTTON, OnObjectPath)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_WZ_TREE, OnItemExpanding)
    ON_NOTIFY(NM_RCLICK, IDC_WZ_TREE, OnTreeRightClick)
END_MESSAGE_MAP()

CDlgStep3::CDlgStep3() : CWzDialog(IDD_WZ_STEP3, IDS_WZ_STEP3_TITLE) {}

CDlgStep3::~CDlgStep3() = default;

BOOL CDlgStep3::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_WZ_TREE, this);
    m_tree.SetOwnerPage(this);
    m_tree.SetupColumns(WizardString(IDS_WZ_OBJECT_COLUMN), WizardString(IDS_WZ_DESCRIPTION_COLUMN));
    return TRUE;
}

void CDlgStep3::SetupSizing()
{
    AddSizingRule(GetDlgItem(IDC_WZ_TEXT1), 3, 0x421);
    AddSizingRule(GetDlgItem(IDC_WZ_PATH_BUTTON), 2, 0x421);
    AddSizingRule(&m_tree, 15, 0x421);
    CWzDialog::SetupSizing();
}

CString CDlgStep3::GetNodePath(HTREEITEM hItem)
{
    CString strPath;
    for (HTREEITEM h = hItem; h != nullptr && h != TVI_ROOT; h = m_tree.GetParentItem(h)) {
        TreeNode* pParentNode = m_tree.GetNode(m_tree.GetParentItem(h));
        const CString strPart = pParentNode != nullptr && pParentNode->m_nPolymorphicNature != 0
                                    ? m_tree.GetItemString(h, 1)
                                    : m_tree.GetItemText(h);
        strPath = strPath.IsEmpty() ? strPart : strPart + ":" + strPath;
    }
    return strPath;
}

CArray<TreeNode*, TreeNode*>* CDlgStep3::FetchNodes(HTREEITEM hParent, int nLevel, const CString& strPattern)
{
    srvlink2::CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    if (pAgent == nullptr)
        return nullptr;
    CString strPath = hParent == nullptr || hParent == TVI_ROOT ? CString() : GetNodePath(hParent);
    CString strFilter = strPattern;
    CWaitCursor wait;
    m_tree.CountFetch();
    try {
        return pAgent->GetBOTree(strPath, strFilter, nLevel, 1);
    } catch (const CRZmiDXAException& e) {
        ::MessageBox(GetSafeHwnd(), e.m_strDescription, "DXA Error", MB_OK);
    } catch (unsigned long nCode) {
        ::MessageBox(GetSafeHwnd(), AgentResultMessage(static_cast<unsigned>(nCode)), "DXA Error", MB_OK);
    }
    return nullptr;
}

void CDlgStep3::InsertNodes(CArray<TreeNode*, TreeNode*>* pNodes, HTREEITEM hParent)
{
    if (pNodes == nullptr)
        return;
    for (INT_PTR i = 0; i < pNodes->GetSize(); ++i) {
        TreeNode* pNode = pNodes->GetAt(i);
        pNode->m_pchFilter = TreeNode::m_pchDefaultFilter;
        const HTREEITEM hItem = m_tree.InsertNode(pNode, hParent);
        if (!pNode->m_children.IsEmpty()) {
            CArray<TreeNode*, TreeNode*> children;
            children.Copy(pNode->m_children);
            pNode->m_children.RemoveAll();
            InsertNodes(&children, hItem);
        }
    }
}

BOOL CDlgStep3::OnSetActive()
{
    m_bPathWasTyped = m_strTypedPath.IsEmpty() ? 0 : 1;
    m_strTypedPath.Empty();
    if (m_pSheet != nullptr && m_pSheet->GetProgress() <= 2) {
        CArray<TreeNode*, TreeNode*>* pNodes = FetchNodes(nullptr, 0, CString());
        m_tree.DeleteAllNodes();
        m_chosen.RemoveAll();
        InsertNodes(pNodes, nullptr);
        if (srvlink2::CRZPXKAgent* pAgent = m_pSheet->GetAgent())
            m_tree.SetSearchable(pAgent->m_metaData.m_bSearchable, pAgent->m_metaData.m_strSearchPatternDesc);
        MarkDone();
    }
    if (m_pSheet != nullptr)
        m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CWzDialog::OnSetActive();
}

void CDlgStep3::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (pNM->action == TVE_EXPAND)
        m_tree.OnExpanding(pNM->itemNew.hItem);
    *pResult = 0;
}

void CDlgStep3::OnTreeRightClick(NMHDR*, LRESULT* pResult)
{
    m_tree.OnRightClick();
    *pResult = 0;
}

void CDlgStep3::OnObjectPath()
{
    CDlgObjectPath dlg(this);
    dlg.SetPath(m_strRemembered);
    if (dlg.DoModal() != IDOK)
        return;
    m_strTypedPath = dlg.GetPath();
    if (m_strTypedPath != m_strRemembered || !m_bPathWasTyped)
        MarkDone();
    m_strRemembered = m_strTypedPath;
    if (m_pSheet != nullptr)
        m_pSheet->PressButton(PSBTN_NEXT);
}

LRESULT CDlgStep3::OnWizardNext()
{
    if (!m_strTypedPath.IsEmpty())
        return 0;
    srvlink2::CPointerArray collected;
    bool bValid = true;
    for (HTREEITEM h = m_tree.GetFirstSelectedItem(); h != nullptr; h = m_tree.GetNextSelectedItem(h)) {
        collected.Add(h);
        if (!(m_tree.GetItemState(h, TVIS_BOLD) & TVIS_BOLD))
            bValid = false;
    }
    if (collected.IsEmpty() || !bValid) {
        WizardBox(WizardString(IDS_WZ_CHOOSE_GENERATABLE), IDS_WZ_CAPTION, MB_OK | MB_ICONINFORMATION);
        m_tree.SetFocus();
        return -1;
    }
    srvlink2::CPointerArray chosen;
    chosen.Copy(m_chosen);
    if (!(collected == chosen)) {
        m_chosen.RemoveAll();
        for (HTREEITEM h = m_tree.GetFirstSelectedItem(); h != nullptr; h = m_tree.GetNextSelectedItem(h))
            m_chosen.Add(h);
        MarkDone();
    } else if (m_bPathWasTyped) {
        MarkDone();
    }
    return 0;
}

// --- CDlgStep4 ---

CDlgStep4::CDlgStep4() : CWzDialog(IDD_WZ_STEP4, IDS_WZ_STEP4_TITLE) {}

BOOL CDlgStep4::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_WZ_SUMMARY, this);
    m_tree.SetupColumns(WizardString(IDS_WZ_OBJECT_COLUMN), WizardString(IDS_WZ_DESCRIPTION_COLUMN));
    return TRUE;
}

void CDlgStep4::SetupSizing()
{
    AddSizingRule(GetDlgItem(IDC_WZ_TEXT1), 3, 0x241);
    AddSizingRule(&m_tree, 15, 0x241);
    CWzDialog::SetupSizing();
}

BOOL CDlgStep4::OnSetActive()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (m_pSheet == nullptr || m_pSheet->GetProgress() > 3)
        return CWzDialog::OnSetActive();
    MarkDone();
    m_tree.DeleteAllNodes();
    m_paths.RemoveAll();
    auto* pPage3 = dynamic_cast<CDlgStep3*>(m_pSheet->GetPage(2));
    if (pPage3 == nullptr)
        return CWzDialog::OnSetActive();
    const CString strTyped = pPage3->GetTypedPath();
    if (!strTyped.IsEmpty()) {
        m_paths.Add(strTyped);
        HTREEITEM hParent = nullptr;
        for (const CString& strSegment : SplitTrimmed(strTyped, ':')) {
            auto* pNode = new TreeNode;
            pNode->m_strName = strSegment;
            hParent = m_tree.InsertNode(pNode, hParent);
        }
        if (hParent != nullptr) {
            m_tree.SetItemState(hParent, TVIS_BOLD, TVIS_BOLD);
            m_tree.SetColumnText(hParent, 1, WizardString(IDS_WZ_TYPED_OBJECT));
        }
    } else {
        m_tree.CopySelection(pPage3->GetTree());
        srvlink2::CPointerArray& chosen = pPage3->GetChosenItems();
        for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
            m_paths.Add(pPage3->GetNodePath(static_cast<HTREEITEM>(chosen[i])));
    }
    m_tree.ExpandAll();
    if (HTREEITEM hFirst = m_tree.GetRootItem())
        m_tree.EnsureVisible(hFirst);
    MarkDone();
    return CWzDialog::OnSetActive();
}

} // namespace bowright
