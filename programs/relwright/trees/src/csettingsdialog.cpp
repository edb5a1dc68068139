// The storage settings dialog and its pages.
#include <relwrighttrees/csettingsdialog.h>

#include <relwrighttrees/cdlgchangeindex.h>
#include <relwrighttrees/cnodeinfo.h>

#include "relwrightids.h"
#include "trees_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <algorithm>

namespace relwright {

using srvlink2::CRZException;
using srvlink2::CRZRelationDef;
using srvlink2::CRZRole;
using srvlink2::CRZRoleBO;
using srvlink2::CRZRoleBOAttr;

namespace {

CString TextOf(CWnd& page, int nId)
{
    CString strText;
    page.GetDlgItemText(nId, strText);
    return strText;
}

// The result is 1 or 0 so that it compares directly with the int flags of the node records in
// Take. A box in a third, undetermined state counts as 0.
int CheckOf(CWnd& page, int nId)
{
    return page.IsDlgButtonChecked(nId) == BST_CHECKED ? 1 : 0;
}

// A page's value that differs from the record's replaces it.
template <typename T> void Take(T& field, const T& value, bool& bChanged)
{
    if (field != value) {
        field = value;
        bChanged = true;
    }
}

} // namespace

// The resource scope object has to live until Create returns, because the dialog template is
// looked up during that call.
BOOL CSettingsPage::CreatePage(CWnd* pParent)
{
    CRelwrightTreesResources resources;
    return Create(m_nTemplate, pParent);
}

// The static box is a child of the page, so its click is sent to the page and not to the settings
// dialog. That is why this page has a class and a message map of its own, while the other three
// are plain CSettingsPage objects.
BEGIN_MESSAGE_MAP(CRelSettings, CSettingsPage)
    ON_BN_CLICKED(IDC_STATIC_REL, OnStaticClicked)
END_MESSAGE_MAP()

CRelSettings::CRelSettings() : CSettingsPage(IDD_PAGE_RELATIONSHIP) {}

// Caching applies to static relationships alone. Clearing the static box therefore also clears and
// disables the cached box. Setting it again enables the cached box but leaves it clear until the
// user checks it.
void CRelSettings::OnStaticClicked()
{
    const bool bStatic = IsDlgButtonChecked(IDC_STATIC_REL) == BST_CHECKED;
    if (!bStatic)
        CheckDlgButton(IDC_CACHED, BST_UNCHECKED);
    if (CWnd* pCached = GetDlgItem(IDC_CACHED))
        pCached->EnableWindow(bStatic);
}

BEGIN_MESSAGE_MAP(CSettingsDialog, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_NODE_TREE, OnSelChanged)
    ON_BN_CLICKED(IDC_GLOBAL_DEFAULTS, OnGlobalDefaults)
END_MESSAGE_MAP()

CSettingsDialog::CSettingsDialog(srvlink2::CRZServer* pServer, CWnd* pParent, CObject* pObject)
    : CDialog(IDD_STORAGE_SETTINGS, pParent, ResHandle<kRelwrightTreesResources>),
      m_pServer(pServer),
      m_pRelPage(std::make_unique<CRelSettings>()),
      m_pRolePage(std::make_unique<CSettingsPage>(IDD_PAGE_ROLE)),
      m_pRoleBOPage(std::make_unique<CSettingsPage>(IDD_PAGE_ROLEBO)),
      m_pAttrPage(std::make_unique<CSettingsPage>(IDD_PAGE_ATTRIBUTE)),
      m_pObject(pObject)
{}

CSettingsDialog::~CSettingsDialog() = default;

void CSettingsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The first data exchange attaches m_wndTree to the tree control of the template, so the tree
    // can be used once CDialog::OnInitDialog has run and not before.
    DDX_Control(pDX, IDC_NODE_TREE, m_wndTree);
}

BOOL CSettingsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndTree.SetCaption(TreeString(IDS_RELATIONSHIPS));
    m_wndTree.m_bContextMenu = 0;
    CRect rcArea;
    // The pages are children of the dialog, so the placeholder's screen rectangle is turned into
    // client coordinates before it is used to place them.
    if (CWnd* pArea = GetDlgItem(IDC_PAGE_AREA)) {
        pArea->GetWindowRect(&rcArea);
        ScreenToClient(&rcArea);
    }
    // The pointers are cast to one base type because a braced list in a range-based for needs a
    // single element type.
    for (CDialog* pPage : {static_cast<CDialog*>(m_pRelPage.get()), static_cast<CDialog*>(m_pRolePage.get()),
                           static_cast<CDialog*>(m_pRoleBOPage.get()), static_cast<CDialog*>(m_pAttrPage.get())}) {
        static_cast<CSettingsPage*>(pPage)->CreatePage(this);
        pPage->MoveWindow(rcArea.left, rcArea.top, rcArea.Width(), rcArea.Height());
    }
    if (CWnd* pGlobal = GetDlgItem(IDC_GLOBAL_DEFAULTS))
        pGlobal->EnableWindow(!DefaultManager()->GetCurrentProjectName().IsEmpty());
    // LoadPage and StorePage use the position in this list as the DBMS type, so the three names
    // must stay at 0, 1 and 2. A further name belongs at the end, and the range test in LoadPage
    // has to grow with it.
    if (auto* pTypes = static_cast<CComboBox*>(m_pRelPage->GetDlgItem(IDC_DB_TYPE)))
        for (const UINT nId : {IDS_DB_ORACLE, IDS_DB_SQLSERVER, IDS_DB_VARBASE})
            pTypes->AddString(TreeString(nId));
    m_pRoleBOPage->CheckDlgButton(IDC_MANAGED, BST_CHECKED);
    for (CDialog* pPage : {static_cast<CDialog*>(m_pRelPage.get()), static_cast<CDialog*>(m_pRolePage.get()),
                           static_cast<CDialog*>(m_pRoleBOPage.get()), static_cast<CDialog*>(m_pAttrPage.get())})
        pPage->ShowWindow(SW_HIDE);
    // Given an object, Fill leaves its node selected. The pages have to exist by now, since the
    // code below loads the selected node into one of them.
    m_wndTree.Fill(m_pServer, m_pObject, 0);
    // Sorting comes before the choice of a first child, so a dialog opened without an object
    // starts on the relationship that is first in sorted order.
    m_wndTree.SortChildren(m_wndTree.GetRootItem());
    if (m_pObject == nullptr && m_wndTree.GetChildItem(m_wndTree.GetRootItem()) != nullptr)
        m_wndTree.SelectItem(m_wndTree.GetChildItem(m_wndTree.GetRootItem()));
    // The selected node's page (selecting it told nothing before the pages were there).
    if (const HTREEITEM hSelected = m_wndTree.GetSelectedItem()) {
        LoadPage(hSelected);
        ShowPageOf(hSelected);
    }
    return TRUE;
}

// Ordinary and key attributes share one page. A null result means the node has nothing to edit:
// ShowPageOf then hides all four pages and StorePage returns at once.
CDialog* CSettingsDialog::PageOf(int nType)
{
    switch (nType) {
    case relnode::kRelationship: return m_pRelPage.get();
    case relnode::kRole: return m_pRolePage.get();
    case relnode::kRoleBusObj: return m_pRoleBOPage.get();
    case relnode::kAttribute:
    case relnode::kKeyAttribute: return m_pAttrPage.get();
    default: return nullptr;
    }
}

// At most one page ends up visible, because each page is compared with the single one PageOf
// picked. A page without a window yet is passed over.
void CSettingsDialog::ShowPageOf(HTREEITEM hItem)
{
    CRelNodeInfo* pRecord = m_wndTree.GetRecord(hItem);
    CDialog* pShown = PageOf(pRecord != nullptr ? pRecord->m_nType : 0);
    for (CDialog* pPage : {static_cast<CDialog*>(m_pRelPage.get()), static_cast<CDialog*>(m_pRolePage.get()),
                           static_cast<CDialog*>(m_pRoleBOPage.get()), static_cast<CDialog*>(m_pAttrPage.get())})
        if (pPage->GetSafeHwnd() != nullptr)
            pPage->ShowWindow(pPage == pShown ? SW_SHOW : SW_HIDE);
}

// The old node is stored before the new one is loaded because both may use the same page. Going
// from role Buyer to role Seller, loading first would overwrite Buyer's typed values in the
// controls before they were read.
void CSettingsDialog::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (pInfo->itemNew.hItem == nullptr || m_pRelPage->GetSafeHwnd() == nullptr)
        return;
    // The old handle may belong to an item that has left the tree, so it is looked up before its
    // record is touched.
    if (pInfo->itemOld.hItem != nullptr && m_wndTree.FindItem(pInfo->itemOld.hItem))
        StorePage(pInfo->itemOld.hItem);
    LoadPage(pInfo->itemNew.hItem);
    ShowPageOf(pInfo->itemNew.hItem);
}

// Fills the page from a working copy kept in the node's m_pProperties. The first visit builds that
// copy from the repository object, and later visits reuse it, so stored edits reappear when the
// user returns to the node. The object itself is not changed here; OnOK does that.
void CSettingsDialog::LoadPage(HTREEITEM hItem)
{
    CRelNodeInfo* pRecord = m_wndTree.GetRecord(hItem);
    if (pRecord == nullptr || pRecord->m_pObject == nullptr) {
        SetDlgItemText(IDC_NODE_NAME, "");
        return;
    }
    try {
        switch (pRecord->m_nType) {
        case relnode::kRelationship: {
            auto* pDef = static_cast<CRZRelationDef*>(pRecord->m_pObject);
            // The cast gives null both when there is no working copy and when the one present is
            // of another kind. In either case a new copy is filled from the relationship and takes
            // the place of the old one.
            auto* pProps = dynamic_cast<CRelNodeProperties*>(pRecord->m_pProperties);
            if (pProps == nullptr) {
                pProps = new CRelNodeProperties;
                pProps->m_strURL = pDef->getDBMSUrl();
                pProps->m_strLogin = pDef->getLoginName();
                pProps->m_strPassword = pDef->getLoginPassword();
                pProps->m_nType = pDef->getDBMSType();
                pProps->m_bIdentity = pDef->isIdentity();
                pProps->m_bStatic = pDef->isStatic();
                pProps->m_bCached = pDef->isCached();
                delete pRecord->m_pProperties;
                pRecord->m_pProperties = pProps;
            }
            CDialog& page = *m_pRelPage;
            page.SetDlgItemText(IDC_DB_URL, pProps->m_strURL);
            page.SetDlgItemText(IDC_DB_LOGIN, pProps->m_strLogin);
            page.SetDlgItemText(IDC_DB_PASSWORD, pProps->m_strPassword);
            page.CheckDlgButton(IDC_IDENTITY, pProps->m_bIdentity ? BST_CHECKED : BST_UNCHECKED);
            page.CheckDlgButton(IDC_STATIC_REL, pProps->m_bStatic ? BST_CHECKED : BST_UNCHECKED);
            // A relationship with static 0 and cached 1 shows the cached box clear and disabled.
            // StorePage then takes cached as 0, which differs from the copy and so counts as a
            // change.
            page.CheckDlgButton(IDC_CACHED, pProps->m_bStatic && pProps->m_bCached ? BST_CHECKED : BST_UNCHECKED);
            if (CWnd* pCached = page.GetDlgItem(IDC_CACHED))
                pCached->EnableWindow(pProps->m_bStatic != 0);
            // Types 0 to 2 select the name at that position. Another value, such as 3, gives -1,
            // which leaves the list without a selection.
            if (auto* pTypes = static_cast<CComboBox*>(page.GetDlgItem(IDC_DB_TYPE)))
                pTypes->SetCurSel(pProps->m_nType >= 0 && pProps->m_nType <= 2 ? pProps->m_nType : -1);
            // The version comes straight from the definition and has no place in the working copy:
            // it is shown here, and StorePage does not read it back.
            page.SetDlgItemText(IDC_VERSION, pDef->version());
            SetDlgItemText(IDC_NODE_NAME, pDef->name(srvlink2::RZ_NAME_FORM));
            break;
        }
        case relnode::kRole: {
            auto* pRole = static_cast<CRZRole*>(pRecord->m_pObject);
            auto* pProps = dynamic_cast<CRoleNodeProperties*>(pRecord->m_pProperties);
            if (pProps == nullptr) {
                pProps = new CRoleNodeProperties;
                pRole->getStorageSpecification(pProps->m_strTable, pProps->m_strOwner, pProps->m_strInstanceIdColumn,
                                               pProps->m_strStatusColumn);
                pRole->getStoredProcedureSpecification(pProps->m_strSPOwner, pProps->m_strSPName);
                pProps->m_bManaged = pRole->getZTManaged();
                delete pRecord->m_pProperties;
                pRecord->m_pProperties = pProps;
            }
            CDialog& page = *m_pRolePage;
            page.SetDlgItemText(IDC_TABLE, pProps->m_strTable);
            page.SetDlgItemText(IDC_OWNER, pProps->m_strOwner);
            page.SetDlgItemText(IDC_INSTANCE_COLUMN, pProps->m_strInstanceIdColumn);
            page.SetDlgItemText(IDC_STATUS_COLUMN, pProps->m_strStatusColumn);
            page.SetDlgItemText(IDC_SP_OWNER, pProps->m_strSPOwner);
            page.SetDlgItemText(IDC_SP_NAME, pProps->m_strSPName);
            page.CheckDlgButton(IDC_MANAGED, pProps->m_bManaged ? BST_CHECKED : BST_UNCHECKED);
            SetDlgItemText(IDC_NODE_NAME, pRole->name(srvlink2::RZ_NAME_FORM));
            break;
        }
        case relnode::kRoleBusObj: {
            auto* pBO = static_cast<CRZRoleBO*>(pRecord->m_pObject);
            auto* pProps = dynamic_cast<CRoleBONodeProperties*>(pRecord->m_pProperties);
            if (pProps == nullptr) {
                pProps = new CRoleBONodeProperties;
                pProps->m_bManaged = pBO->isZTManaged();
                delete pRecord->m_pProperties;
                pRecord->m_pProperties = pProps;
            }
            m_pRoleBOPage->CheckDlgButton(IDC_MANAGED, pProps->m_bManaged ? BST_CHECKED : BST_UNCHECKED);
            // The name goes to a control of the dialog itself, outside the pages, so it stays
            // visible whichever page is shown.
            SetDlgItemText(IDC_NODE_NAME, pBO->getBusinessObjectName());
            break;
        }
        case relnode::kAttribute:
        case relnode::kKeyAttribute: {
            auto* pAttr = static_cast<CRZRoleBOAttr*>(pRecord->m_pObject);
            auto* pProps = dynamic_cast<CRoleBOAttrNodeProperties*>(pRecord->m_pProperties);
            if (pProps == nullptr) {
                pProps = new CRoleBOAttrNodeProperties;
                pProps->m_strColumnName = pAttr->getColumnName();
                delete pRecord->m_pProperties;
                pRecord->m_pProperties = pProps;
            }
            m_pAttrPage->SetDlgItemText(IDC_COLUMN_NAME, pProps->m_strColumnName);
            SetDlgItemText(IDC_NODE_NAME, pAttr->name());
            break;
        }
        default: SetDlgItemText(IDC_NODE_NAME, ""); break;
        }
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
}

// Reads the controls back into the node's working copy and notes the node if something differs.
// The page must still hold this node's values when it is called, so callers run it before another
// node is loaded.
void CSettingsDialog::StorePage(HTREEITEM hItem)
{
    CRelNodeInfo* pRecord = m_wndTree.GetRecord(hItem);
    // Nodes without a page stop here. This is what lets the default case below treat the remaining
    // types as attributes.
    if (pRecord == nullptr || pRecord->m_pObject == nullptr || PageOf(pRecord->m_nType) == nullptr)
        return;
    // Without a working copy there is nothing to compare with. LoadPage builds one and refills the
    // controls from it.
    if (pRecord->m_pProperties == nullptr)
        LoadPage(hItem);
    bool bChanged = false;
    try {
        switch (pRecord->m_nType) {
        case relnode::kRelationship: {
            auto* pProps = dynamic_cast<CRelNodeProperties*>(pRecord->m_pProperties);
            CDialog& page = *m_pRelPage;
            Take(pProps->m_strURL, TextOf(page, IDC_DB_URL), bChanged);
            Take(pProps->m_strLogin, TextOf(page, IDC_DB_LOGIN), bChanged);
            Take(pProps->m_strPassword, TextOf(page, IDC_DB_PASSWORD), bChanged);
            if (auto* pTypes = static_cast<CComboBox*>(page.GetDlgItem(IDC_DB_TYPE)))
                Take(pProps->m_nType, pTypes->GetCurSel(), bChanged);
            Take(pProps->m_bIdentity, CheckOf(page, IDC_IDENTITY), bChanged);
            // The static flag has to be taken before the cached one, because the next line decides
            // by the new static value. Clearing static in the page thus stores cached as 0 in the
            // same pass.
            Take(pProps->m_bStatic, CheckOf(page, IDC_STATIC_REL), bChanged);
            Take(pProps->m_bCached, pProps->m_bStatic ? CheckOf(page, IDC_CACHED) : 0, bChanged);
            break;
        }
        case relnode::kRole: {
            auto* pProps = dynamic_cast<CRoleNodeProperties*>(pRecord->m_pProperties);
            CDialog& page = *m_pRolePage;
            const CString strTable = TextOf(page, IDC_TABLE);
            // A name of exactly kTableLimit characters is taken. One character more brings the
            // message and the copy keeps its former table, while the other fields of the page are
            // still taken.
            if (strTable.GetLength() <= kTableLimit)
                Take(pProps->m_strTable, strTable, bChanged);
            else
                AfxMessageBox(TreeString(IDS_TABLE_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
            Take(pProps->m_strOwner, TextOf(page, IDC_OWNER), bChanged);
            Take(pProps->m_strInstanceIdColumn, TextOf(page, IDC_INSTANCE_COLUMN), bChanged);
            Take(pProps->m_strStatusColumn, TextOf(page, IDC_STATUS_COLUMN), bChanged);
            Take(pProps->m_strSPOwner, TextOf(page, IDC_SP_OWNER), bChanged);
            const CString strProcedure = TextOf(page, IDC_SP_NAME);
            if (strProcedure.GetLength() <= kProcedureLimit)
                Take(pProps->m_strSPName, strProcedure, bChanged);
            else
                AfxMessageBox(TreeString(IDS_SP_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
            Take(pProps->m_bManaged, CheckOf(page, IDC_MANAGED), bChanged);
            break;
        }
        case relnode::kRoleBusObj: {
            auto* pProps = dynamic_cast<CRoleBONodeProperties*>(pRecord->m_pProperties);
            Take(pProps->m_bManaged, CheckOf(*m_pRoleBOPage, IDC_MANAGED), bChanged);
            break;
        }
        default: {
            auto* pProps = dynamic_cast<CRoleBOAttrNodeProperties*>(pRecord->m_pProperties);
            const CString strColumn = TextOf(*m_pAttrPage, IDC_COLUMN_NAME);
            // Type and length are fetched before the new name is set. If fetching throws, the copy
            // keeps its old column name and the node is not marked as changed.
            if (strColumn != pProps->m_strColumnName) {
                // The column's type and length come along from the attribute.
                CString strName;
                static_cast<CRZRoleBOAttr*>(pRecord->m_pObject)
                    ->getColumnInfo(strName, pProps->m_strColumnType, pProps->m_nColumnLength);
                pProps->m_nColumnLength = static_cast<CRZRoleBOAttr*>(pRecord->m_pObject)->getColumnLength();
                pProps->m_strColumnName = strColumn;
                bChanged = true;
            }
            break;
        }
        }
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
    // A node edited, left and edited again is entered more than once. OnOK and OnCancel both cope
    // with such repeats.
    if (bChanged)
        m_aChangedItems.push_back(hItem);
}

// Writes the working copies of the changed nodes to their repository objects. The selected node is
// stored first, since its latest edits have not yet been picked up by a change of selection.
void CSettingsDialog::OnOK()
{
    if (const HTREEITEM hSelected = m_wndTree.GetSelectedItem())
        StorePage(hSelected);
    for (const HTREEITEM hItem : m_aChangedItems) {
        CRelNodeInfo* pRecord = m_wndTree.GetRecord(hItem);
        // A node listed twice is skipped the second time, because its working copy was deleted and
        // set to null after the first.
        if (pRecord == nullptr || pRecord->m_pProperties == nullptr)
            continue;
        try {
            switch (pRecord->m_nType) {
            case relnode::kRelationship: {
                auto* pDef = static_cast<CRZRelationDef*>(pRecord->m_pObject);
                auto* pProps = static_cast<CRelNodeProperties*>(pRecord->m_pProperties);
                // isIdentity, isStatic and isCached give access to the flag itself, so assigning
                // to the call's result changes the definition.
                pDef->isIdentity() = pProps->m_bIdentity;
                pDef->isStatic() = pProps->m_bStatic;
                pDef->isCached() = pProps->m_bCached;
                srvlink2::DBMSProperties db;
                db.m_strURL = pProps->m_strURL;
                db.m_nType = pProps->m_nType;
                db.m_strLogin = pProps->m_strLogin;
                db.m_strPassword = pProps->m_strPassword;
                pDef->setDBMSProperties(db);
                break;
            }
            case relnode::kRole: {
                auto* pRole = static_cast<CRZRole*>(pRecord->m_pObject);
                auto* pProps = static_cast<CRoleNodeProperties*>(pRecord->m_pProperties);
                pRole->setStorageSpecification(pProps->m_strTable, pProps->m_strOwner, pProps->m_strInstanceIdColumn,
                                               pProps->m_strStatusColumn);
                pRole->setStoredProcedureSpecification(pProps->m_strSPOwner, pProps->m_strSPName);
                pRole->setZTManaged(pProps->m_bManaged);
                break;
            }
            case relnode::kRoleBusObj:
                static_cast<CRZRoleBO*>(pRecord->m_pObject)
                    ->setIsZTManaged(static_cast<CRoleBONodeProperties*>(pRecord->m_pProperties)->m_bManaged);
                break;
            default: {
                auto* pProps = static_cast<CRoleBOAttrNodeProperties*>(pRecord->m_pProperties);
                auto* pAttr = static_cast<CRZRoleBOAttr*>(pRecord->m_pObject);
                // An attribute gets into the list only through StorePage, which has filled type
                // and length by then. LoadPage alone sets just the column name.
                pAttr->setColumnInfo(pProps->m_strColumnName, pProps->m_strColumnType, pProps->m_nColumnLength);
                // The column is saved with its relationship: mark it.
                CRelNodeInfo* pParent = m_wndTree.GetRecord(m_wndTree.GetParentItem(hItem));
                auto* pBO = pParent != nullptr ? static_cast<CRZRoleBO*>(pParent->m_pObject) : nullptr;
                if (pBO != nullptr && pBO->getRole() != nullptr)
                    pBO->getRole()->MarkRelationModified();
                break;
            }
            }
            // The copy is dropped only after the object has taken it. When a setter throws, the
            // error is shown, the copy stays, the loop goes on with the next node and the dialog
            // still closes.
            delete pRecord->m_pProperties;
            pRecord->m_pProperties = nullptr;
        } catch (const CRZException& e) {
            ShowRepositoryError(e);
        }
    }
    m_aChangedItems.clear();
    CDialog::OnOK();
}

// The repository objects need no undoing, because edits have gone no further than the working
// copies. Deleting a copy and nulling it makes a repeated entry harmless, as deleting null does
// nothing. Values still in the controls of the shown page are simply not stored.
void CSettingsDialog::OnCancel()
{
    for (const HTREEITEM hItem : m_aChangedItems)
        if (CRelNodeInfo* pRecord = m_wndTree.GetRecord(hItem)) {
            delete pRecord->m_pProperties;
            pRecord->m_pProperties = nullptr;
        }
    m_aChangedItems.clear();
    CDialog::OnCancel();
}

void CSettingsDialog::OnGlobalDefaults()
{
    CGlobalDefaults::EditProjectDefaults(this);
}

} // namespace relwright
