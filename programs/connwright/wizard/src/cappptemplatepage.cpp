// The wizard's property list page and its two tabs.
#include <connwrightwizard/cappptemplatepage.h>

#include <connwrightwizard/valuerules.h>

#include "connwrightwizardres.h"
#include "wizard_p.h"

#include <utils/afxmessageboxf.h>

#include <afx/ccmdui.h>
#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <cstdio>

namespace connwright {
namespace {

using srvlink2::QvProperty;
using srvlink2::QvPropertyList;

const char kAgentRestart[] = "agent restart";
const char* const kTypeNames[] = {"Boolean", "Integer",  "Float", "Double", "String", "Date",
                                  "Text",    "Password", "Time",  "URL",    "Memory"};
const char* const kCustomerFlags[] = {"true/false", "1/0", "yes/no"};
constexpr int kMaxValuesLimit = 10;

// Selects the first entry that begins with the text (ignoring case); none
// for an empty text.
void SelectEntryBeginningWith(CComboBox& combo, const CString& strText)
{
    combo.SetCurSel(-1);
    if (strText.IsEmpty())
        return;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString strEntry;
        combo.GetLBText(i, strEntry);
        if (strEntry.Left(strText.GetLength()).CompareNoCase(strText) == 0) {
            combo.SetCurSel(i);
            return;
        }
    }
}

CString SelectedEntry(CComboBox& combo)
{
    CString strText;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), strText);
    strText.Trim();
    return strText;
}

CString DecimalText(long nValue)
{
    char szText[24];
    std::snprintf(szText, sizeof szText, "%ld", nValue);
    return szText;
}

long NumberOfEdit(CWnd& dialog, int nId)
{
    CString strText;
    dialog.GetDlgItemText(nId, strText);
    strText.Trim();
    long nValue = 0;
    return ParseIntegerValue(strText, &nValue) ? nValue : 0;
}

// Inserts the property into list right after the anchor (at the end when
// the anchor is not in the list).
void InsertAfter(QvPropertyList& list, QvProperty* pAnchor, QvProperty* pProperty)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
        if (list.GetAt(pos) == pAnchor) {
            list.InsertAfter(pos, pProperty);
            return;
        }
    }
    list.AddTail(pProperty);
}

bool RemoveFromList(QvPropertyList& list, QvProperty* pProperty)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
        if (list.GetAt(pos) == pProperty) {
            list.RemoveAt(pos);
            return true;
        }
    }
    return false;
}

} // namespace

// ---- CAppTemplateGeneral ----

BEGIN_MESSAGE_MAP(CAppTemplateGeneral, CDialog)
    ON_MESSAGE(WM_TEMPLATE_SHOW_PROPERTY, OnShowProperty)
    ON_MESSAGE(WM_TEMPLATE_APPLY_PROPERTY, OnApplyProperty)
    ON_CBN_SELCHANGE(IDC_PROPERTY_TYPE, OnTypeChanged)
    ON_CBN_SELCHANGE(IDC_PROPERTY_CUSTOMER_FLAG, OnCustomerFlagChanged)
END_MESSAGE_MAP()

CAppTemplateGeneral::CAppTemplateGeneral() : CDialog(IDD_TEMPLATE_GENERAL_TAB) {}

void CAppTemplateGeneral::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROPERTY_TYPE, m_typeList);
    DDX_Text(pDX, IDC_PROPERTY_UPDATE_METHOD, m_strUpdateMethod);
    DDX_Text(pDX, IDC_PROPERTY_DESCRIPTION, m_strDescription);
    DDX_Control(pDX, IDC_PROPERTY_CUSTOMER_FLAG, m_customerFlagList);
    DDX_Check(pDX, IDC_PROPERTY_REQUIRED, m_nRequired);
    DDX_Check(pDX, IDC_PROPERTY_DEPRECATED, m_nDeprecated);
    DDX_Check(pDX, IDC_PROPERTY_OVERRIDDEN, m_nOverridden);
}

BOOL CAppTemplateGeneral::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* pszType : kTypeNames)
        m_typeList.AddString(pszType);
    for (const char* pszFlag : kCustomerFlags)
        m_customerFlagList.AddString(pszFlag);
    m_typeList.SetCurSel(-1);
    m_customerFlagList.SetCurSel(-1);
    m_nRequired = 1;
    m_nDeprecated = 0;
    m_nOverridden = 0;
    UpdateData(FALSE);
    return TRUE;
}

BOOL CAppTemplateGeneral::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the controls as typed (no dialog navigation inside a tab).
    CWnd::PreTranslateMessage(pMsg);
    return FALSE;
}

LRESULT CAppTemplateGeneral::OnShowProperty(WPARAM /*wParam*/, LPARAM lParam)
{
    m_pProperty = reinterpret_cast<QvProperty*>(lParam);
    if (m_pProperty != nullptr) {
        m_strDescription = m_pProperty->GetDescription();
        m_strUpdateMethod = kAgentRestart;
        SelectEntryBeginningWith(m_typeList, m_pProperty->GetTypeString());
        SelectEntryBeginningWith(m_customerFlagList, m_pProperty->GetCustomerFlagString());
        m_nRequired = m_pProperty->IsValidRequired() ? 1 : 0;
        m_nDeprecated = m_pProperty->IsDeprecated() ? 1 : 0;
        m_nOverridden = m_pProperty->IsOverridden() ? 1 : 0;
    } else {
        m_typeList.SetCurSel(-1);
        m_customerFlagList.SetCurSel(-1);
        m_strDescription.Empty();
        m_strUpdateMethod.Empty();
        m_nRequired = 1;
        m_nDeprecated = 0;
        m_nOverridden = 0;
    }
    UpdateData(FALSE);
    return 0;
}

LRESULT CAppTemplateGeneral::OnApplyProperty(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pProperty == nullptr)
        return 0;
    UpdateData(TRUE);
    const CString strType = SelectedEntry(m_typeList);
    if (strType.IsEmpty()) {
        AfxMessageBox(ConnwrightWizardString(IDS_EMPTY_TYPE), MB_OK);
        return 0;
    }
    m_pProperty->SetType(QvProperty::GetPropType(strType));
    m_pProperty->SetUpdateMethod(kAgentRestart);
    m_pProperty->SetDescription(m_strDescription);
    m_pProperty->SetCustomerFlagString(SelectedEntry(m_customerFlagList));
    m_pProperty->SetValidRequired(m_nRequired);
    m_pProperty->SetDeprecated(m_nDeprecated);
    m_pProperty->SetOverridden(m_nOverridden);
    m_pProperty->AddState(srvlink2::QV_STATE_MODIFIED);
    return 0;
}

void CAppTemplateGeneral::OnTypeChanged()
{
    if (m_pProperty != nullptr && m_typeList.GetCurSel() >= 0)
        m_pProperty->SetType(QvProperty::GetPropType(SelectedEntry(m_typeList)));
}

void CAppTemplateGeneral::OnCustomerFlagChanged()
{
    if (m_pProperty != nullptr && m_customerFlagList.GetCurSel() >= 0)
        m_pProperty->SetCustomerFlagString(SelectedEntry(m_customerFlagList));
}

// ---- CAppTemplateValue ----

BEGIN_MESSAGE_MAP(CAppTemplateValue, CDialog)
    ON_MESSAGE(WM_TEMPLATE_SHOW_PROPERTY, OnShowProperty)
    ON_MESSAGE(WM_TEMPLATE_APPLY_PROPERTY, OnApplyProperty)
    ON_NOTIFY(UDN_DELTAPOS, IDC_MAX_VALUES_SPIN, OnSpinDelta)
END_MESSAGE_MAP()

CAppTemplateValue::CAppTemplateValue() : CDialog(IDD_TEMPLATE_VALUE_TAB) {}

void CAppTemplateValue::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAX_VALUES_SPIN, m_spin);
}

BOOL CAppTemplateValue::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spin.SetRange(0, kMaxValuesLimit);
    m_valueGrid.SubclassDlgItem(IDC_VALUE_GRID, this);
    m_valueGrid.InitGrid();
    return TRUE;
}

BOOL CAppTemplateValue::PreTranslateMessage(MSG* pMsg)
{
    CWnd::PreTranslateMessage(pMsg);
    return FALSE;
}

LRESULT CAppTemplateValue::OnShowProperty(WPARAM /*wParam*/, LPARAM lParam)
{
    SetDlgItemText(IDC_MAX_STRING_LENGTH, "");
    SetDlgItemText(IDC_MAX_VALUES, "");
    m_valueGrid.LoadProperty(nullptr, nullptr);
    m_pProperty = reinterpret_cast<QvProperty*>(lParam);
    if (m_pProperty != nullptr) {
        GetDlgItem(IDC_MAX_VALUES)->EnableWindow(TRUE);
        if (m_pProperty->GetMaxStringLength() > 0)
            SetDlgItemText(IDC_MAX_STRING_LENGTH, DecimalText(m_pProperty->GetMaxStringLength()));
        SetDlgItemText(IDC_MAX_VALUES, DecimalText(m_pProperty->GetNumOfMultiValues()));
        m_valueGrid.LoadProperty(this, m_pProperty);
    }
    return 0;
}

LRESULT CAppTemplateValue::OnApplyProperty(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pProperty == nullptr)
        return 0;
    m_pProperty->SetMaxStringLength(static_cast<int>(NumberOfEdit(*this, IDC_MAX_STRING_LENGTH)));
    m_valueGrid.SaveValuesFromRangeColumn(m_pProperty);
    m_pProperty->SetMaxMultipleValues(static_cast<int>(NumberOfEdit(*this, IDC_MAX_VALUES)));
    m_pProperty->AddState(srvlink2::QV_STATE_MODIFIED);
    return 0;
}

void CAppTemplateValue::OnSpinDelta(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pUpDown = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    const int nLimit = m_valueGrid.CountDefaults();
    const int nTarget = pUpDown->iPos + pUpDown->iDelta;
    if ((pUpDown->iDelta > 0 && nTarget > kMaxValuesLimit - 1) || (pUpDown->iDelta < 0 && nTarget < nLimit))
        m_spin.SetRange(static_cast<short>(nLimit), kMaxValuesLimit);
    if (pResult != nullptr)
        *pResult = 0;
}

// ---- CAppTemplatePage ----

BEGIN_MESSAGE_MAP(CAppTemplatePage, CAppTemplateBasePage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TEMPLATE_PROPERTIES, OnSelChangedTree)
    ON_NOTIFY(NM_RCLICK, IDC_TEMPLATE_PROPERTIES, OnRightClickTree)
    ON_BN_CLICKED(IDC_PROPERTY_NEW, OnNewProperty)
    ON_BN_CLICKED(IDC_PROPERTY_DELETE, OnDeleteProperty)
    ON_BN_CLICKED(IDC_PROPERTY_NEW_CHILD, OnNewChildProperty)
    ON_BN_CLICKED(IDC_PROPERTY_RENAME, OnRenameProperty)
    ON_COMMAND(ID_PROPERTY_NEW, OnNewProperty)
    ON_COMMAND(ID_PROPERTY_NEW_CHILD, OnNewChildProperty)
    ON_COMMAND(ID_PROPERTY_DELETE, OnDeleteProperty)
    ON_COMMAND(ID_PROPERTY_RENAME, OnRenameProperty)
    ON_UPDATE_COMMAND_UI(ID_PROPERTY_NEW_CHILD, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_PROPERTY_DELETE, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_PROPERTY_RENAME, OnUpdateNeedsSelection)
END_MESSAGE_MAP()

CAppTemplatePage::CAppTemplatePage() : CAppTemplateBasePage(IDD_TEMPLATE_PROPERTIES) {}

CAppTemplatePage::~CAppTemplatePage()
{
    delete m_pTree;
}

BOOL CAppTemplatePage::OnInitDialog()
{
    CAppTemplateBasePage::OnInitDialog();
    m_pTree = new ZTTreeCtrl;
    m_pTree->SubclassDlgItem(IDC_TEMPLATE_PROPERTIES, this);
    CRect rect(110, 15, 372, 300);
    MapDialogRect(&rect);
    m_tabWnd.Create(this, rect, IDC_PROPERTY_TABS, TWS_TABS_ON_BOTTOM);
    m_general.Create(IDD_TEMPLATE_GENERAL_TAB, &m_tabWnd);
    m_value.Create(IDD_TEMPLATE_VALUE_TAB, &m_tabWnd);
    m_tabWnd.AddTab(&m_general, ConnwrightWizardString(IDS_GENERAL_TAB));
    m_tabWnd.AddTab(&m_value, ConnwrightWizardString(IDS_VALUE_COLUMN));
    m_tabWnd.ActivateTab(0);
    m_tabWnd.ShowWindow(SW_SHOW);
    m_popupMenu.CreatePopupMenu();
    m_popupMenu.AppendMenu(MF_STRING, ID_PROPERTY_NEW, ConnwrightWizardString(IDS_NEW_PROPERTY_MENU));
    m_popupMenu.AppendMenu(MF_STRING, ID_PROPERTY_NEW_CHILD, ConnwrightWizardString(IDS_NEW_CHILD_PROPERTY_MENU));
    m_popupMenu.AppendMenu(MF_STRING, ID_PROPERTY_DELETE, ConnwrightWizardString(IDS_DELETE_TEMPLATE));
    m_popupMenu.AppendMenu(MF_STRING, ID_PROPERTY_RENAME, ConnwrightWizardString(IDS_RENAME_TEMPLATE_MENU));
    return TRUE;
}

void CAppTemplatePage::SendToTabs(UINT nMessage, QvProperty* pProperty)
{
    for (CWnd* pTab : {static_cast<CWnd*>(&m_general), static_cast<CWnd*>(&m_value)})
        if (pTab->GetSafeHwnd() != nullptr)
            pTab->SendMessage(nMessage, 0, reinterpret_cast<LPARAM>(pProperty));
}

QvProperty* CAppTemplatePage::SelectedProperty() const
{
    if (m_pTree == nullptr)
        return nullptr;
    const HTREEITEM hItem = m_pTree->GetSelectedItem();
    return hItem != nullptr ? reinterpret_cast<QvProperty*>(m_pTree->GetItemData(hItem)) : nullptr;
}

BOOL CAppTemplatePage::OnSetActive()
{
    CAppTemplateWizard* pWizard = GetWizard();
    if (pWizard != nullptr)
        pWizard->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The tabs forget what they showed: the list may have been reloaded.
    SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, nullptr);
    if (m_pTree != nullptr) {
        m_bReleasing = true;
        m_pTree->DeleteAllItems();
        m_bReleasing = false;
        m_pTemplate = pWizard != nullptr ? &pWizard->m_properties : nullptr;
        if (m_pTemplate != nullptr)
            InsertPropertyTree(*m_pTree, *m_pTemplate, TVI_ROOT);
        ExpandTreeBranches(*m_pTree, TVI_ROOT);
        m_pTree->Invalidate();
    }
    if (QvProperty* pProperty = SelectedProperty())
        SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, pProperty);
    UpdateButtons();
    return CAppTemplateBasePage::OnSetActive();
}

LRESULT CAppTemplatePage::OnWizardNext()
{
    if (QvProperty* pProperty = SelectedProperty()) {
        SendToTabs(WM_TEMPLATE_APPLY_PROPERTY, nullptr);
        SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, pProperty);
    }
    return 0;
}

void CAppTemplatePage::ShowSelectedProperty()
{
    SendToTabs(WM_TEMPLATE_APPLY_PROPERTY, nullptr);
    SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, SelectedProperty());
}

void CAppTemplatePage::ReleaseProperties()
{
    m_bReleasing = true;
    SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, nullptr);
    if (m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr)
        m_pTree->DeleteAllItems();
    m_pTemplate = nullptr;
    m_bReleasing = false;
}

void CAppTemplatePage::OnSelChangedTree(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    if (m_bReleasing) {
        if (pResult != nullptr)
            *pResult = 0;
        return;
    }
    ShowSelectedProperty();
    UpdateButtons();
    if (pResult != nullptr)
        *pResult = 0;
}

void CAppTemplatePage::OnRightClickTree(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    const UINT nEnable = (m_pTree != nullptr && m_pTree->GetSelectedItem() != nullptr) ? MF_ENABLED : MF_GRAYED;
    for (UINT nId : {ID_PROPERTY_NEW_CHILD, ID_PROPERTY_DELETE, ID_PROPERTY_RENAME})
        m_popupMenu.EnableMenuItem(nId, MF_BYCOMMAND | nEnable);
    CPoint point;
    GetCursorPos(&point);
    m_popupMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    if (pResult != nullptr)
        *pResult = 0;
}

void CAppTemplatePage::OnUpdateNeedsSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pTree != nullptr && m_pTree->GetSelectedItem() != nullptr);
}

void CAppTemplatePage::UpdateButtons()
{
    const BOOL bSelected = m_pTree != nullptr && m_pTree->GetSelectedItem() != nullptr;
    for (int nId : {IDC_PROPERTY_NEW_CHILD, IDC_PROPERTY_DELETE, IDC_PROPERTY_RENAME})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bSelected);
    if (CWnd* pNew = GetDlgItem(IDC_PROPERTY_NEW))
        pNew->EnableWindow(TRUE);
}

void CAppTemplatePage::SelectNewItem(HTREEITEM hItem)
{
    // The selection change applies the tabs to the property shown before
    // and shows the new one.
    m_pTree->SelectItem(hItem);
    if (SelectedProperty() != reinterpret_cast<QvProperty*>(m_pTree->GetItemData(hItem)))
        return;
    ExpandTreeBranches(*m_pTree, TVI_ROOT);
    m_pTree->Invalidate();
    UpdateButtons();
}

void CAppTemplatePage::OnNewProperty()
{
    if (m_pTree == nullptr || m_pTemplate == nullptr)
        return;
    CDlgWizardName dlg(ConnwrightWizardString(IDS_NEW_PROPERTY), CString(), this, true);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strName = dlg.m_strName;
    const HTREEITEM hSelected = m_pTree->GetSelectedItem();
    HTREEITEM hParent = hSelected != nullptr ? m_pTree->GetParentItem(hSelected) : nullptr;
    if (hParent == nullptr)
        hParent = TVI_ROOT;
    if (FindChildItemNoCase(*m_pTree, hParent, strName) != nullptr) {
        AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_DUPLICATE_PROPERTY).GetString(), strName.GetString());
        return;
    }
    if (hParent == TVI_ROOT && strName != "PollQuantity") {
        QvProperty::LoadStandard();
        if (QvProperty::FindStdProperty(strName) != nullptr) {
            AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_STANDARD_PROPERTY_NAME).GetString(), strName.GetString());
            return;
        }
    }
    auto* pProperty = new QvProperty(strName, "", srvlink2::QV_TYPE_STRING, kAgentRestart, srvlink2::QV_STATE_NEW);
    // Beside the selected property, in the list that holds it.
    QvProperty* pAnchor =
        hSelected != nullptr ? reinterpret_cast<QvProperty*>(m_pTree->GetItemData(hSelected)) : nullptr;
    QvProperty* pOwner = pAnchor != nullptr ? pAnchor->GetParent() : nullptr;
    pProperty->SetParent(pOwner);
    InsertAfter(pOwner != nullptr ? pOwner->GetChildren() : *m_pTemplate, pAnchor, pProperty);
    const HTREEITEM hItem = m_pTree->InsertItem(strName, hParent, hSelected != nullptr ? hSelected : TVI_LAST);
    m_pTree->SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
    SelectNewItem(hItem);
}

void CAppTemplatePage::OnNewChildProperty()
{
    if (m_pTree == nullptr || m_pTemplate == nullptr)
        return;
    const HTREEITEM hSelected = m_pTree->GetSelectedItem();
    if (hSelected == nullptr)
        return;
    CDlgWizardName dlg(ConnwrightWizardString(IDS_NEW_CHILD_PROPERTY), CString(), this, true);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strName = dlg.m_strName;
    if (FindChildItemNoCase(*m_pTree, hSelected, strName) != nullptr) {
        AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_DUPLICATE_PROPERTY).GetString(), strName.GetString());
        return;
    }
    auto* pProperty = new QvProperty(strName, "", srvlink2::QV_TYPE_STRING, kAgentRestart, srvlink2::QV_STATE_NEW);
    auto* pParent = reinterpret_cast<QvProperty*>(m_pTree->GetItemData(hSelected));
    if (pParent != nullptr) {
        pProperty->SetParent(pParent);
        pParent->GetChildren().AddTail(pProperty);
    } else {
        m_pTemplate->AddTail(pProperty);
    }
    const HTREEITEM hItem = m_pTree->InsertItem(strName, hSelected);
    m_pTree->SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
    SelectNewItem(hItem);
}

void CAppTemplatePage::OnDeleteProperty()
{
    if (m_pTree == nullptr || m_pTemplate == nullptr)
        return;
    const HTREEITEM hSelected = m_pTree->GetSelectedItem();
    QvProperty* pProperty = SelectedProperty();
    if (hSelected == nullptr || pProperty == nullptr)
        return;
    // The tabs let go of what they show before the property goes (its
    // children with it); nothing is applied to it any more.
    SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, nullptr);
    QvProperty* pParent = pProperty->GetParent();
    if (!RemoveFromList(pParent != nullptr ? pParent->GetChildren() : *m_pTemplate, pProperty))
        return;
    m_pTree->DeleteItem(hSelected);
    delete pProperty;
    UpdateButtons();
    SendToTabs(WM_TEMPLATE_SHOW_PROPERTY, SelectedProperty());
}

void CAppTemplatePage::OnRenameProperty()
{
    if (m_pTree == nullptr)
        return;
    const HTREEITEM hSelected = m_pTree->GetSelectedItem();
    if (hSelected == nullptr)
        return;
    CDlgWizardName dlg(ConnwrightWizardString(IDS_RENAME_TEMPLATE), m_pTree->GetItemText(hSelected), this, true);
    if (dlg.DoModal() != IDOK)
        return;
    m_pTree->SetItemText(hSelected, dlg.m_strName);
    if (QvProperty* pProperty = SelectedProperty())
        pProperty->SetName(dlg.m_strName);
}

} // namespace connwright
