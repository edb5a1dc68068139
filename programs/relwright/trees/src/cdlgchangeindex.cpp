// The index dialog and the global storage defaults.
#include <relwrighttrees/cdlgchangeindex.h>

#include "relwrightids.h"
#include "trees_p.h"

#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>

#include <cstdlib>

namespace relwright {

CDlgChangeIndex::CDlgChangeIndex(CWnd* pParent)
    : CDialog(IDD_CHANGE_INDEX, pParent, ResHandle<kRelwrightTreesResources>)
{}

CDlgChangeIndex::~CDlgChangeIndex() = default;

// The index goes in as the text first shown and is replaced only after OK; on Cancel the caller's
// string is untouched and false is returned.
bool CDlgChangeIndex::Ask(CWnd* pParent, CString& strIndex)
{
    CDlgChangeIndex dlg(pParent);
    dlg.m_strIndex = strIndex;
    if (dlg.DoModal() != IDOK)
        return false;
    strIndex = dlg.m_strIndex;
    return true;
}

// Takes one or two digits, blanks around them allowed, up to kMaxIndex: " 7 " is read as 7, "-1"
// fails on its sign and "007" on its length. The length test also keeps atoi from overflowing.
bool CDlgChangeIndex::IsIndex(const CString& strText)
{
    const CString strTrimmed = CString(strText).Trim();
    if (strTrimmed.IsEmpty() || strTrimmed.GetLength() > 2)
        return false;
    for (int i = 0; i < strTrimmed.GetLength(); ++i)
        if (strTrimmed[i] < '0' || strTrimmed[i] > '9')
            return false;
    return std::atoi(strTrimmed) <= kMaxIndex;
}

BOOL CDlgChangeIndex::OnInitDialog()
{
    // The base call attaches the spin control through DoDataExchange, so its range can be set only
    // afterwards.
    CDialog::OnInitDialog();
    m_spinIndex.SetRange(0, kMaxIndex);
    return TRUE;
}

void CDlgChangeIndex::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INDEX_SPIN, m_spinIndex);
    DDX_Text(pDX, IDC_INDEX_EDIT, m_strIndex);
}

void CDlgChangeIndex::OnOK()
{
    CString strText;
    GetDlgItemText(IDC_INDEX_EDIT, strText);
    // The text is checked in the control itself, before UpdateData: a refused one brings a
    // message, leaves the dialog open and does not reach m_strIndex.
    if (!IsIndex(strText)) {
        AfxMessageBox(TreeString(IDS_INDEX_RANGE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    UpdateData(TRUE);
    m_strIndex = CString(m_strIndex).Trim();
    CDialog::OnOK();
}

CGlobalDefaults::CGlobalDefaults(const CString& strURL, const CString& strLogin, const CString& strPassword,
                                 int nDBMSType, CWnd* pParent)
    : CDialog(IDD_GLOBAL_DEFAULTS, pParent, ResHandle<kRelwrightTreesResources>),
      m_nDBMSType(nDBMSType),
      m_strLogin(strLogin),
      m_strPassword(strPassword),
      m_strURL(strURL)
{}

CGlobalDefaults::~CGlobalDefaults() = default;

BOOL CGlobalDefaults::OnInitDialog()
{
    CDialog::OnInitDialog();
    // DoDataExchange moves the three texts only when saving, so they are put into the controls
    // here.
    SetDlgItemText(IDC_DB_URL, m_strURL);
    SetDlgItemText(IDC_DB_LOGIN, m_strLogin);
    SetDlgItemText(IDC_DB_PASSWORD, m_strPassword);
    if (m_typeList.GetSafeHwnd() != nullptr) {
        m_typeList.ResetContent();
        // The position in the list is the type number, as DoDataExchange stores GetCurSel, so this
        // order must match the numbers. Types 0 to 2 select their row; another value, such as 5,
        // leaves no row selected.
        for (const UINT nId : {IDS_DB_ORACLE, IDS_DB_SQLSERVER, IDS_DB_VARBASE})
            m_typeList.AddString(TreeString(nId));
        m_typeList.SetCurSel(m_nDBMSType >= 0 && m_nDBMSType <= 2 ? m_nDBMSType : -1);
    }
    return TRUE;
}

void CGlobalDefaults::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_TYPE, m_typeList);
    if (pDX->m_bSaveAndValidate) {
        // With no row selected GetCurSel gives -1, which is then the type handed on.
        m_nDBMSType = m_typeList.GetCurSel();
        DDX_Text(pDX, IDC_DB_LOGIN, m_strLogin);
        DDX_Text(pDX, IDC_DB_PASSWORD, m_strPassword);
        DDX_Text(pDX, IDC_DB_URL, m_strURL);
    }
}

// True only when the dialog ended with OK and Save reported success; a missing global
// relationship, Cancel and both kinds of exception give false.
bool CGlobalDefaults::EditProjectDefaults(CWnd* pParent)
{
    try {
        // The process keeps the global relationship.
        srvlink2::CRZRelationDef* pGlobal = srvlink2::CRZRelationDef::GetGlobalRelationship();
        if (pGlobal == nullptr)
            return false;
        CGlobalDefaults dlg(pGlobal->getDBMSUrl(), pGlobal->getLoginName(), pGlobal->getLoginPassword(),
                            pGlobal->getDBMSType(), pParent);
        if (dlg.DoModal() != IDOK)
            return false;
        srvlink2::DBMSProperties props;
        props.m_strURL = dlg.m_strURL;
        props.m_nType = dlg.m_nDBMSType;
        props.m_strLogin = dlg.m_strLogin;
        props.m_strPassword = dlg.m_strPassword;
        pGlobal->setDBMSProperties(props);
        return pGlobal->Save() != 0;
    } catch (const srvlink2::CRZException& e) {
        ShowRepositoryError(e);
    } catch (srvlink2::ZtCommsException* e) {
        AfxMessageBox(e->getMessage(), MB_OK | MB_ICONSTOP);
        // Thrown as a pointer, so the catch has to free it.
        delete e;
    }
    return false;
}

} // namespace relwright
