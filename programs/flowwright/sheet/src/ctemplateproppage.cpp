#include <flowwrightsheet/ctemplateproppage.h>

#include <flowwrightsheet/itmplpropsheet.h>

#include "flowwrightsheetres.h"
#include "guiproperties_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <suitevaluerules/valuerules.h>

#include <utils/utilfunc.h>
#include <utils/zttreectrl.h>

#include <afx/cedit.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>
#include <gridkit/cgridunlock.h>

#include <cstdlib>

namespace flowwright {
namespace {

constexpr DWORD kHelpContextId = 60048;
constexpr int kMaxValuesLimit = 10000;
constexpr int kGap = 10;
constexpr ROWCOL kDefaultCol = 2;

const char* const kGeneralGroup = "GeneralProperties";
const char* const kProbeGroup = "BOProbeProperties";

// The types of the type box, in its order.
const char* const kPropertyTypes[] = {"String", "Boolean", "Integer", "Float", "Double", "Date", "Time", "URL"};

// The controls right of the tree: they keep their size and move with the
// right edge.
const int kRightControls[] = {IDC_GUIPROP_PROPERTY_FRAME,
                              IDC_GUIPROP_TYPE_LABEL,
                              IDC_GUIPROP_TYPE,
                              IDC_GUIPROP_DESCRIPTION_LABEL,
                              IDC_GUIPROP_DESCRIPTION,
                              IDC_GUIPROP_VALUES,
                              IDC_GUIPROP_ADD_VALUE,
                              IDC_GUIPROP_DELETE_VALUES,
                              IDC_GUIPROP_LIMITS_FRAME,
                              IDC_GUIPROP_MAX_LENGTH_LABEL,
                              IDC_GUIPROP_MAX_LENGTH,
                              IDC_GUIPROP_MAX_VALUES_LABEL,
                              IDC_GUIPROP_MAX_VALUES,
                              IDC_GUIPROP_MAX_VALUES_SPIN,
                              IDC_GUIPROP_APPLY,
                              IDC_GUIPROP_CANCEL,
                              IDOK,
                              IDCANCEL};
// The limits frame and what stands in it: moved together.
const int kLimitControls[] = {IDC_GUIPROP_LIMITS_FRAME,     IDC_GUIPROP_MAX_LENGTH_LABEL, IDC_GUIPROP_MAX_LENGTH,
                              IDC_GUIPROP_MAX_VALUES_LABEL, IDC_GUIPROP_MAX_VALUES,       IDC_GUIPROP_MAX_VALUES_SPIN};

bool IsType(const CString& strType, const char* pszName)
{
    return strType.CompareNoCase(pszName) == 0;
}

// A limit typed into an edit: empty is none (-1), else its integer value
// (0 when it is no number).
int ReadLimit(CWnd& page, int nId)
{
    CString strText;
    page.GetDlgItemText(nId, strText);
    strText.Trim();
    return strText.IsEmpty() ? -1 : std::atoi(strText);
}

CZTTemplateDOM* TemplateDOM()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? &pHost->GetTemplateDOM() : nullptr;
}

} // namespace

using guiproperties::String;

BEGIN_MESSAGE_MAP(CTemplatePropPage, CPropertyPage)
    ON_NOTIFY(TVN_SELCHANGING, IDC_GUIPROP_TREE, OnSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_GUIPROP_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_GUIPROP_TREE, OnTreeRightClick)
    ON_COMMAND(ID_GUIPROP_NEW, OnNewProperty)
    ON_BN_CLICKED(IDC_GUIPROP_NEW, OnNewProperty)
    ON_COMMAND(ID_GUIPROP_DELETE, OnDeleteProperty)
    ON_BN_CLICKED(IDC_GUIPROP_DELETE, OnDeleteProperty)
    ON_COMMAND(ID_GUIPROP_RENAME, OnRenameProperty)
    ON_BN_CLICKED(IDC_GUIPROP_RENAME, OnRenameProperty)
    ON_BN_CLICKED(IDC_GUIPROP_APPLY, OnApplyProperty)
    ON_BN_CLICKED(IDC_GUIPROP_CANCEL, OnCancelProperty)
    ON_BN_CLICKED(IDC_GUIPROP_ADD_VALUE, OnAddValue)
    ON_BN_CLICKED(IDC_GUIPROP_DELETE_VALUES, OnDeleteValues)
    ON_CBN_SELCHANGE(IDC_GUIPROP_TYPE, OnTypeChosen)
    ON_EN_CHANGE(IDC_GUIPROP_DESCRIPTION, OnEditChanged)
    ON_EN_CHANGE(IDC_GUIPROP_MAX_LENGTH, OnEditChanged)
    ON_EN_CHANGE(IDC_GUIPROP_MAX_VALUES, OnEditChanged)
    ON_CONTROL(CPropertyValuesGrid::kValuesChanged, IDC_GUIPROP_VALUES, OnValuesChanged)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTemplatePropPage::CTemplatePropPage() : CPropertyPage(IDD_GUI_PROPERTIES, IDS_TAB_GUI_PROPERTIES)
{
    SetResourceModule(ResHandle<guiproperties::kResources>);
}

CTemplatePropPage::~CTemplatePropPage()
{
    delete m_pTree;
    DeleteGUIProperties(m_generalProperties);
    DeleteGUIProperties(m_probeProperties);
}

void CTemplatePropPage::SetShowProperties(bool bGeneral, bool bProbes)
{
    m_bShowGeneral = bGeneral;
    m_bShowProbes = bProbes;
}

void CTemplatePropPage::SetElementPath(const CString& strPath)
{
    m_strElementPath = strPath;
}

CString CTemplatePropPage::GeneralRootText()
{
    return String(IDS_GUIPROP_GENERAL_ROOT);
}

CString CTemplatePropPage::ProbeRootText()
{
    return String(IDS_GUIPROP_PROBE_ROOT);
}

// ---- the tree ----

HTREEITEM CTemplatePropPage::FindRoot(const CString& strText) const
{
    if (m_pTree == nullptr || m_pTree->GetSafeHwnd() == nullptr)
        return nullptr;
    for (HTREEITEM hRoot = m_pTree->GetRootItem(); hRoot != nullptr; hRoot = m_pTree->GetNextSiblingItem(hRoot))
        if (m_pTree->GetItemText(hRoot).CompareNoCase(strText) == 0)
            return hRoot;
    return nullptr;
}

HTREEITEM CTemplatePropPage::GetGeneralRoot() const
{
    return m_bShowGeneral ? FindRoot(GeneralRootText()) : nullptr;
}

HTREEITEM CTemplatePropPage::GetProbeRoot() const
{
    return m_bShowProbes ? FindRoot(ProbeRootText()) : nullptr;
}

CGUIProperty* CTemplatePropPage::GetItemProperty(HTREEITEM hItem) const
{
    if (m_pTree == nullptr || hItem == nullptr)
        return nullptr;
    return reinterpret_cast<CGUIProperty*>(m_pTree->GetItemData(hItem));
}

bool CTemplatePropPage::IsProbeItem(HTREEITEM hItem) const
{
    if (m_pTree == nullptr || hItem == nullptr)
        return false;
    const HTREEITEM hParent = m_pTree->GetParentItem(hItem);
    const HTREEITEM hRoot = hParent != nullptr ? hParent : hItem;
    return m_pTree->GetItemText(hRoot).CompareNoCase(ProbeRootText()) == 0;
}

void CTemplatePropPage::InsertRoots()
{
    if (m_bShowGeneral)
        m_pTree->InsertItem(GeneralRootText(), TVI_ROOT, TVI_LAST);
    if (m_bShowProbes)
        m_pTree->InsertItem(ProbeRootText(), TVI_ROOT, TVI_LAST);
}

void CTemplatePropPage::FillRoot(HTREEITEM hRoot, const CGUIPropertyArray& properties)
{
    if (hRoot == nullptr)
        return;
    while (HTREEITEM hChild = m_pTree->GetChildItem(hRoot))
        m_pTree->DeleteItem(hChild);
    for (INT_PTR i = 0; i < properties.GetSize(); ++i) {
        CGUIProperty* pProperty = properties[i];
        if (pProperty == nullptr)
            continue;
        const HTREEITEM hItem = m_pTree->InsertItem(pProperty->m_strName, hRoot, TVI_LAST);
        m_pTree->SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
    }
    m_pTree->Expand(hRoot, TVE_EXPAND);
}

bool CTemplatePropPage::IsPropertyNameUsed(const CString& strName) const
{
    for (const CGUIPropertyArray* pList : {&m_generalProperties, &m_probeProperties})
        for (INT_PTR i = 0; i < pList->GetSize(); ++i)
            if ((*pList)[i] != nullptr && (*pList)[i]->m_strName.CompareNoCase(strName) == 0)
                return true;
    return false;
}

// ---- load and save ----

void CTemplatePropPage::ExchangeDocumentProbes(bool bSave)
{
    // The probes of a diagram's links: the document copies them out of its
    // model and back into it.
    if (m_pProbeDocument == nullptr)
        return;
    if (bSave)
        m_pProbeDocument->SetBOProbeProperties(m_probeProperties);
    else
        m_pProbeDocument->GetBOProbeProperties(m_probeProperties);
}

bool CTemplatePropPage::TransferData(bool bSave)
{
    CZTTemplateDOM* pDOM = TemplateDOM();
    const bool bWindow = m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr;
    if (bSave) {
        if (m_bDirty) {
            if (!CommitProperty(bWindow ? m_pTree->GetSelectedItem() : nullptr))
                return false;
            SetDirty(false);
        }
        // Only what was read goes back: a group the page does not show
        // keeps what the document holds.
        if (m_bLoaded && (m_pSheet != nullptr || m_bChanged)) {
            if (m_bShowGeneral && pDOM != nullptr) {
                pDOM->WriteGUIProperties(m_strElementPath, kGeneralGroup, m_generalProperties);
                pDOM->SetModified(true);
                pDOM->SetPropertiesChanged(true);
            }
            if (m_bShowProbes) {
                if (m_pProbeDocument != nullptr) {
                    ExchangeDocumentProbes(true);
                } else if (pDOM != nullptr) {
                    pDOM->WriteGUIProperties(m_strElementPath, kProbeGroup, m_probeProperties);
                }
                if (pDOM != nullptr) {
                    pDOM->SetModified(true);
                    pDOM->SetPropertiesChanged(true);
                }
            }
            m_bChanged = false;
        }
        return true;
    }

    // The editors let go of the properties before the lists are read anew,
    // and the selection moves to a root so that no freed property is shown.
    m_bFilling = true;
    SetDirty(false);
    if (bWindow) {
        m_grid.LoadValues(nullptr, nullptr);
        if (m_pTree->GetRootItem() == nullptr)
            InsertRoots();
        HTREEITEM hSelected = m_pTree->GetSelectedItem();
        if (hSelected != nullptr && m_pTree->GetParentItem(hSelected) != nullptr)
            hSelected = m_pTree->GetParentItem(hSelected);
        m_pTree->SelectItem(hSelected != nullptr ? hSelected : m_pTree->GetRootItem());
    }
    if (m_bShowGeneral && pDOM != nullptr)
        pDOM->ReadGUIProperties(m_strElementPath, kGeneralGroup, m_generalProperties);
    if (m_bShowProbes) {
        if (m_pProbeDocument != nullptr)
            ExchangeDocumentProbes(false);
        else if (pDOM != nullptr)
            pDOM->ReadGUIProperties(m_strElementPath, kProbeGroup, m_probeProperties);
    }
    m_bLoaded = true;
    if (bWindow) {
        FillRoot(GetGeneralRoot(), m_generalProperties);
        FillRoot(GetProbeRoot(), m_probeProperties);
    }
    m_bFilling = false;
    if (bWindow)
        SelectItem(m_pTree->GetSelectedItem());
    SetDirty(false);
    m_bChanged = false;
    return true;
}

// ---- the window ----

BOOL CTemplatePropPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_typeBox.SubclassDlgItem(IDC_GUIPROP_TYPE, this);
    for (const char* pszType : kPropertyTypes)
        m_typeBox.AddString(pszType);
    m_maxValuesSpin.SubclassDlgItem(IDC_GUIPROP_MAX_VALUES_SPIN, this);
    m_maxValuesSpin.SetRange32(1, kMaxValuesLimit);
    if (CWnd* pBuddy = GetDlgItem(IDC_GUIPROP_MAX_VALUES))
        m_maxValuesSpin.SetBuddy(pBuddy);
    m_grid.SubclassDlgItem(IDC_GUIPROP_VALUES, this);
    m_grid.InitGrid();
    delete m_pTree;
    m_pTree = new ZTTreeCtrl;
    m_pTree->SubclassDlgItem(IDC_GUIPROP_TREE, this);

    m_bFilling = true;
    InsertRoots();
    m_bFilling = false;
    HTREEITEM hFirst = m_bShowGeneral ? GetGeneralRoot() : GetProbeRoot();
    m_pTree->SelectItem(hFirst);
    if (m_pSheet == nullptr) {
        TransferData(false);
    } else {
        for (int nId : {IDOK, IDCANCEL})
            if (CWnd* pButton = GetDlgItem(nId)) {
                pButton->ShowWindow(SW_HIDE);
                pButton->EnableWindow(FALSE);
            }
        // Read before the window was made: the tree shows the lists.
        if (m_bLoaded) {
            m_bFilling = true;
            FillRoot(GetGeneralRoot(), m_generalProperties);
            FillRoot(GetProbeRoot(), m_probeProperties);
            m_bFilling = false;
            SelectItem(m_pTree->GetSelectedItem());
        }
    }
    SetDirty(false);
    m_bChanged = false;
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

BOOL CTemplatePropPage::OnSetActive()
{
    CWnd* pFrame = GetParent();
    for (int i = 0; i < 2 && pFrame != nullptr; ++i)
        pFrame = pFrame->GetParent();
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && pFrame != nullptr)
        pHost->SetHelpWindow(pFrame, kHelpContextId);
    return CPropertyPage::OnSetActive();
}

void CTemplatePropPage::SetDirty(bool bDirty)
{
    m_bDirty = bDirty;
    for (int nId : {IDC_GUIPROP_APPLY, IDC_GUIPROP_CANCEL})
        if (CWnd* pButton = GetSafeHwnd() != nullptr ? GetDlgItem(nId) : nullptr)
            pButton->EnableWindow(bDirty);
}

bool CTemplatePropPage::CommitPendingEdit()
{
    if (!m_bDirty)
        return true;
    if (m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr) {
        const HTREEITEM hItem = m_pTree->GetSelectedItem();
        if (hItem != nullptr && GetItemProperty(hItem) != nullptr && !CommitProperty(hItem))
            return false;
    }
    SetDirty(false);
    return true;
}

void CTemplatePropPage::MarkChanged()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetModified(true);
    else
        m_bChanged = true;
}

CString CTemplatePropPage::ChosenType() const
{
    CString strType;
    const int nChosen = m_typeBox.GetSafeHwnd() != nullptr ? m_typeBox.GetCurSel() : -1;
    if (nChosen >= 0)
        m_typeBox.GetLBText(nChosen, strType);
    return strType.Trim();
}

void CTemplatePropPage::ChooseType(const CString& strType)
{
    m_typeBox.SetCurSel(strType.IsEmpty() ? -1 : m_typeBox.FindStringExact(-1, strType));
}

void CTemplatePropPage::EnableEditors(bool bEnable)
{
    for (int nId : {IDC_GUIPROP_TYPE, IDC_GUIPROP_DESCRIPTION, IDC_GUIPROP_MAX_LENGTH, IDC_GUIPROP_MAX_VALUES,
                    IDC_GUIPROP_MAX_VALUES_SPIN, IDC_GUIPROP_VALUES, IDC_GUIPROP_ADD_VALUE, IDC_GUIPROP_DELETE_VALUES})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bEnable);
    SetGridReadOnly(!bEnable);
}

void CTemplatePropPage::SetGridReadOnly(bool bReadOnly)
{
    m_grid.SetEditable(!bReadOnly);
    const ROWCOL nRows = m_grid.GetRowCount();
    if (nRows == 0)
        return;
    CGridUnlock unlock(m_grid);
    m_grid.SetStyleRange(CGridRange(1, kDefaultCol, nRows, kDefaultCol),
                         CGridStyle().SetReadOnly(bReadOnly ? TRUE : FALSE));
}

// ---- selecting, showing and committing ----

void CTemplatePropPage::SelectItem(HTREEITEM hItem)
{
    SetDirty(false);
    CGUIProperty* pProperty = GetItemProperty(hItem);
    const bool bProbe = IsProbeItem(hItem);
    const bool bGeneralProperty = pProperty != nullptr && !bProbe;
    const bool bGeneralRoot = hItem != nullptr && pProperty == nullptr && hItem == GetGeneralRoot();
    if (CWnd* pNew = GetDlgItem(IDC_GUIPROP_NEW))
        pNew->EnableWindow(bGeneralProperty || bGeneralRoot);
    for (int nId : {IDC_GUIPROP_DELETE, IDC_GUIPROP_RENAME})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bGeneralProperty);
    m_bEditable = bGeneralProperty;
    EnableEditors(bGeneralProperty);
    if (pProperty != nullptr && bProbe)
        if (CWnd* pDescription = GetDlgItem(IDC_GUIPROP_DESCRIPTION))
            pDescription->EnableWindow(TRUE);
    ShowProperty(hItem);
}

void CTemplatePropPage::ShowProperty(HTREEITEM hItem)
{
    CGUIProperty* pProperty = GetItemProperty(hItem);
    m_bShowing = true;
    m_typeBox.SetCurSel(-1);
    for (int nId : {IDC_GUIPROP_DESCRIPTION, IDC_GUIPROP_MAX_LENGTH, IDC_GUIPROP_MAX_VALUES})
        SetDlgItemText(nId, "");
    m_grid.LoadValues(nullptr, nullptr);
    m_strLastType.Empty();
    if (pProperty != nullptr) {
        ChooseType(pProperty->m_strType);
        SetDlgItemText(IDC_GUIPROP_DESCRIPTION, pProperty->m_strDescription);
        CString strNumber;
        if (pProperty->m_nMaxStringLength > 0) {
            strNumber.Format("%ld", static_cast<long>(pProperty->m_nMaxStringLength));
            SetDlgItemText(IDC_GUIPROP_MAX_LENGTH, strNumber);
        }
        if (pProperty->m_nMaxMultipleValues > 0) {
            strNumber.Format("%ld", static_cast<long>(pProperty->m_nMaxMultipleValues));
            SetDlgItemText(IDC_GUIPROP_MAX_VALUES, strNumber);
        }
        m_strLastType = ChosenType();
        // A default that matches no value tells the page (it becomes dirty).
        m_bShowing = false;
        m_grid.LoadValues(this, pProperty);
    }
    m_bShowing = false;
    ApplyTypeRules(false);
}

bool CTemplatePropPage::CommitProperty(HTREEITEM hItem)
{
    CGUIProperty* pProperty = GetItemProperty(hItem);
    if (pProperty == nullptr)
        return true;
    const CString strType = ChosenType();
    if (strType.IsEmpty()) {
        AfxMessageBox(String(IDS_GUIPROP_NO_TYPE), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    pProperty->m_strType = strType;
    CString strDescription;
    GetDlgItemText(IDC_GUIPROP_DESCRIPTION, strDescription);
    pProperty->m_strDescription = strDescription.Trim();
    pProperty->m_nMaxStringLength = IsType(strType, "String") ? ReadLimit(*this, IDC_GUIPROP_MAX_LENGTH) : -1;
    pProperty->m_nMaxMultipleValues = IsType(strType, "Boolean") ? 1 : ReadLimit(*this, IDC_GUIPROP_MAX_VALUES);
    if (m_grid.GetProperty() == pProperty)
        m_grid.SaveValues(suite::IsOrderedType(strType));
    MarkChanged();
    return true;
}

void CTemplatePropPage::ApplyTypeRules(bool bByUser)
{
    const CString strType = ChosenType();
    if (!m_grid.ValidateValues(strType)) {
        ChooseType(m_strLastType);
        return;
    }
    const bool bNone = strType.IsEmpty();
    const bool bBoolean = IsType(strType, "Boolean");
    if (CWnd* pLength = GetDlgItem(IDC_GUIPROP_MAX_LENGTH))
        pLength->EnableWindow(m_bEditable && IsType(strType, "String"));
    if (bBoolean && bByUser) {
        SetDlgItemText(IDC_GUIPROP_MAX_VALUES, "1");
        m_grid.SetBooleanValues();
    }
    SetGridReadOnly(!m_bEditable || bNone || bBoolean);
    const bool bLimits = m_bEditable && !bNone && !bBoolean;
    for (int nId :
         {IDC_GUIPROP_MAX_VALUES, IDC_GUIPROP_MAX_VALUES_SPIN, IDC_GUIPROP_ADD_VALUE, IDC_GUIPROP_DELETE_VALUES})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bLimits);
    m_strLastType = strType;
    if (bByUser)
        SetDirty(true);
}

// ---- notifications ----

void CTemplatePropPage::OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bFilling || !m_bDirty)
        return;
    const auto* pNotice = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if (!CommitProperty(pNotice->itemOld.hItem))
        *pResult = 1;
}

void CTemplatePropPage::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bFilling)
        return;
    SelectItem(reinterpret_cast<const NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
}

void CTemplatePropPage::OnTypeChosen()
{
    ApplyTypeRules(true);
}

void CTemplatePropPage::OnEditChanged()
{
    if (!m_bShowing && !m_bFilling)
        SetDirty(true);
}

void CTemplatePropPage::OnValuesChanged()
{
    if (!m_bFilling)
        SetDirty(true);
}

void CTemplatePropPage::OnApplyProperty()
{
    if (m_pTree != nullptr && CommitProperty(m_pTree->GetSelectedItem()))
        SetDirty(false);
}

void CTemplatePropPage::OnCancelProperty()
{
    if (m_pTree == nullptr)
        return;
    ShowProperty(m_pTree->GetSelectedItem());
    SetDirty(false);
}

void CTemplatePropPage::OnAddValue()
{
    // The grid appends when its command cell is a row header.
    m_grid.SetCommandCell(0, 0);
    m_grid.OnAppendValue();
}

void CTemplatePropPage::OnDeleteValues()
{
    for (ROWCOL nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow)
        if (m_grid.IsCellSelected(nRow, 1) || m_grid.IsCellSelected(nRow, 0)) {
            m_grid.SetCommandCell(nRow, 0);
            m_grid.OnDeleteValues();
            return;
        }
}

// ---- new, rename, delete ----

HTREEITEM CTemplatePropPage::CommandItem() const
{
    return m_pTree != nullptr ? m_pTree->GetSelectedItem() : nullptr;
}

void CTemplatePropPage::OnNewProperty()
{
    const HTREEITEM hItem = CommandItem();
    const HTREEITEM hRoot = GetGeneralRoot();
    if (hItem == nullptr || hRoot == nullptr || (hItem != hRoot && m_pTree->GetParentItem(hItem) != hRoot))
        return;
    CDlgNewProperty dlg(this, this);
    dlg.m_strCaption = String(IDS_GUIPROP_MENU_NEW);
    if (dlg.DoModal() == IDOK) {
        auto* pProperty = new CGUIProperty;
        pProperty->m_strName = dlg.m_strName;
        pProperty->m_strType = "String";
        m_generalProperties.Add(pProperty);
        const HTREEITEM hNew = m_pTree->InsertItem(dlg.m_strName, hRoot, TVI_LAST);
        m_pTree->SetItemData(hNew, reinterpret_cast<DWORD_PTR>(pProperty));
        m_pTree->Expand(hRoot, TVE_EXPAND);
        m_pTree->SelectItem(hNew);
        m_pTree->Invalidate();
    }
    // Cancelled too: the template counts as changed.
    MarkChanged();
}

void CTemplatePropPage::OnRenameProperty()
{
    const HTREEITEM hItem = CommandItem();
    CGUIProperty* pProperty = GetItemProperty(hItem);
    if (pProperty == nullptr || IsProbeItem(hItem))
        return;
    CDlgNewProperty dlg(this, this);
    dlg.m_strCaption = String(IDS_GUIPROP_MENU_RENAME);
    dlg.m_strName = pProperty->m_strName;
    dlg.m_strFormerName = pProperty->m_strName;
    if (dlg.DoModal() != IDOK)
        return;
    m_pTree->SetItemText(hItem, dlg.m_strName);
    pProperty->m_strName = dlg.m_strName;
    MarkChanged();
}

void CTemplatePropPage::OnDeleteProperty()
{
    const HTREEITEM hItem = CommandItem();
    CGUIProperty* pProperty = GetItemProperty(hItem);
    if (pProperty == nullptr || IsProbeItem(hItem))
        return;
    // Its pending edits go with it; the grid lets go of it first.
    SetDirty(false);
    m_grid.LoadValues(nullptr, nullptr);
    for (INT_PTR i = 0; i < m_generalProperties.GetSize(); ++i)
        if (m_generalProperties[i] == pProperty) {
            m_generalProperties.RemoveAt(i);
            break;
        }
    // The tree selects another item and shows it.
    m_pTree->DeleteItem(hItem);
    delete pProperty;
    MarkChanged();
}

void CTemplatePropPage::OnTreeRightClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    // The pressed item is the selected one.
    const HTREEITEM hItem = CommandItem();
    if (hItem == nullptr)
        return;
    const HTREEITEM hParent = m_pTree->GetParentItem(hItem);
    const HTREEITEM hGeneralRoot = GetGeneralRoot();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_GUIPROP_NEW, String(IDS_GUIPROP_MENU_NEW));
    menu.AppendMenu(MF_STRING, ID_GUIPROP_DELETE, String(IDS_GUIPROP_MENU_DELETE));
    menu.AppendMenu(MF_STRING, ID_GUIPROP_RENAME, String(IDS_GUIPROP_MENU_RENAME));
    const bool bGeneral = hGeneralRoot != nullptr && (hParent == hGeneralRoot || hItem == hGeneralRoot);
    const bool bOnRoot = hParent == nullptr;
    menu.EnableMenuItem(ID_GUIPROP_NEW, MF_BYCOMMAND | (bGeneral ? MF_ENABLED : MF_GRAYED));
    for (UINT nId : {ID_GUIPROP_DELETE, ID_GUIPROP_RENAME})
        menu.EnableMenuItem(nId, MF_BYCOMMAND | (bGeneral && !bOnRoot ? MF_ENABLED : MF_GRAYED));
    CPoint point;
    GetCursorPos(&point);
    const UINT nChosen =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (nChosen != 0)
        SendMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
}

// ---- as a dialog ----

bool CTemplatePropPage::QueryClose()
{
    if (m_bDirty) {
        const int nAnswer = AfxMessageBox(String(IDS_GUIPROP_UNAPPLIED), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return false;
        if (nAnswer == IDYES && !CommitProperty(CommandItem()))
            return false;
        SetDirty(false);
    }
    if (m_pSheet == nullptr && m_bChanged) {
        const int nAnswer = AfxMessageBox(String(IDS_GUIPROP_UNSAVED), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return false;
        if (nAnswer == IDYES && !TransferData(true))
            return false;
    }
    return true;
}

void CTemplatePropPage::OnClose()
{
    if (m_pSheet != nullptr)
        return;
    if (QueryClose())
        EndDialog(IDCANCEL);
}

void CTemplatePropPage::OnOK()
{
    if (!TransferData(true))
        return;
    if (m_pSheet == nullptr)
        EndDialog(IDOK);
}

void CTemplatePropPage::OnCancel()
{
    // As a dialog, Cancel and Escape close as the close box does.
    if (m_pSheet == nullptr)
        OnClose();
}

// ---- layout ----

void CTemplatePropPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pFrame = GetDlgItem(IDC_GUIPROP_PROPERTY_FRAME);
    CWnd* pNew = GetDlgItem(IDC_GUIPROP_NEW);
    if (m_pTree == nullptr || m_pTree->GetSafeHwnd() == nullptr || pFrame == nullptr || pNew == nullptr)
        return;
    auto rectOf = [this](CWnd* pControl) {
        CRect rect;
        pControl->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    auto moveTo = [](CWnd* pControl, int x, int y, int nWidth, int nHeight) {
        pControl->MoveWindow(x, y, nWidth > 0 ? nWidth : 0, nHeight > 0 ? nHeight : 0);
    };
    const int h = rectOf(pNew).Height();
    const CRect frame = rectOf(pFrame);
    const int dx = cx - kGap - frame.right;
    for (int nId : kRightControls)
        if (CWnd* pControl = GetDlgItem(nId)) {
            const CRect rect = rectOf(pControl);
            moveTo(pControl, rect.left + dx, rect.top, rect.Width(), rect.Height());
        }
    for (int nId : {IDC_GUIPROP_APPLY, IDC_GUIPROP_CANCEL, IDOK, IDCANCEL})
        if (CWnd* pControl = GetDlgItem(nId)) {
            const CRect rect = rectOf(pControl);
            moveTo(pControl, rect.left, cy - kGap - rect.Height(), rect.Width(), rect.Height());
        }
    if (CWnd* pLimits = GetDlgItem(IDC_GUIPROP_LIMITS_FRAME)) {
        const int dy = cy - 2 * kGap - h - rectOf(pLimits).bottom;
        for (int nId : kLimitControls)
            if (CWnd* pControl = GetDlgItem(nId)) {
                const CRect rect = rectOf(pControl);
                moveTo(pControl, rect.left, rect.top + dy, rect.Width(), rect.Height());
            }
    }
    if (CWnd* pGrid = GetDlgItem(IDC_GUIPROP_VALUES)) {
        const CRect rect = rectOf(pGrid);
        moveTo(pGrid, rect.left, rect.top, rect.Width(), cy - 4 * kGap - 2 * h - rect.top);
    }
    for (int nId : {IDC_GUIPROP_ADD_VALUE, IDC_GUIPROP_DELETE_VALUES})
        if (CWnd* pControl = GetDlgItem(nId)) {
            const CRect rect = rectOf(pControl);
            moveTo(pControl, rect.left, cy - 3 * kGap - h - rect.Height(), rect.Width(), rect.Height());
        }
    const CRect tree = rectOf(m_pTree);
    const int nTreeWidth = cx - frame.Width() - 3 * kGap;
    moveTo(m_pTree, tree.left, tree.top, nTreeWidth, cy - 2 * kGap - h - tree.top);
    // New, Delete and Rename in a row under the tree, Delete centred under
    // the tree's middle plus 10.
    CWnd* pDelete = GetDlgItem(IDC_GUIPROP_DELETE);
    CWnd* pRename = GetDlgItem(IDC_GUIPROP_RENAME);
    if (pDelete == nullptr || pRename == nullptr)
        return;
    const CRect del = rectOf(pDelete);
    const int nCentre = tree.left + (nTreeWidth > 0 ? nTreeWidth : 0) / 2 + kGap;
    const int nDeleteLeft = nCentre - del.Width() / 2;
    const int nTop = cy - kGap - h;
    const CRect add = rectOf(pNew);
    moveTo(pNew, nDeleteLeft - kGap - add.Width(), nTop, add.Width(), add.Height());
    moveTo(pDelete, nDeleteLeft, nTop, del.Width(), del.Height());
    const CRect ren = rectOf(pRename);
    moveTo(pRename, nDeleteLeft + del.Width() + kGap, nTop, ren.Width(), ren.Height());
    Invalidate();
}

// ---- the name dialog ----

BEGIN_MESSAGE_MAP(CDlgNewProperty, suite::CNameDialog)
    ON_EN_CHANGE(IDC_GUIPROP_NAME, OnNameChange)
END_MESSAGE_MAP()

CDlgNewProperty::CDlgNewProperty(CTemplatePropPage* pPage, CWnd* pParent)
    : CNameDialog(IDD_GUI_PROPERTY_NAME, IDC_GUIPROP_NAME, pParent, ResHandle<guiproperties::kResources>),
      m_pPage(pPage)
{}

CString CDlgNewProperty::EmptyNameMessage() const
{
    return String(IDS_GUIPROP_NO_NAME);
}

bool CDlgNewProperty::AcceptName(const CString& strName)
{
    if (!CUtilFunc::IsValidTemplateProperty(strName))
        return false; // the rule told why
    if (strName.CompareNoCase(m_strFormerName) != 0 && m_pPage != nullptr && m_pPage->IsPropertyNameUsed(strName)) {
        AfxMessageBox(guiproperties::kResources.Format(IDS_GUIPROP_DUPLICATE_NAME, {strName}),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

} // namespace flowwright
