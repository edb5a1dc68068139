// The define dialogs.
#include <qvcommon2/dlgdefine.h>

#include "qvcommon2res.h"

#include <qvcommon2/qvcommon2.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <srvlink2/cdatamanager.h>
#include <utils/utilfunc.h>

#include <functional>

namespace {

// Asks for the name of a new business object, connector, map or template and ends with IDOK once
// the name is acceptable. The four dialogs share one path: each text change switches the OK
// button, and OnOK transfers the controls, then hands the name to AcceptName with a lambda that
// looks for an existing object of that kind. The data manager behind these lookups may be null, in
// which case the duplicate test is passed over. On success the trimmed name stays in m_strName for
// the caller.
constexpr int kMaxName = 80;
constexpr int kMaxTemplateName = 79;

void Show(const CString& text)
{
    AfxMessageBox(text, MB_OK);
}

// The acceptance steps the four dialogs share, after the controls were
// transferred: a name without blanks at its end, its characters, and the
// dialog's duplicate test (which shows its own message). True to end with IDOK.
bool AcceptName(CString& name, const std::function<bool()>& isDuplicate)
{
    // Trims the caller's own member through the reference, so the duplicate test, which reads that
    // member, and later the caller both see the trimmed name.
    name.TrimRight();
    if (name.IsEmpty()) {
        Show(QvLoadString(IDS_QV_DEF_NO_NAME));
        return false;
    }
    // Nothing is shown from here on this path; the dialog just stays open.
    if (!CUtilFunc::IsAlphanumeric(name))
        return false;
    // An empty function object counts as no duplicate test and accepts the name.
    return !(isDuplicate && isDuplicate());
}

// Text change of a name edit: OK only for a name that is not blank.
void EnableOkForName(CDialog& dlg, CString& name)
{
    // Only the member is trimmed, not the edit. While "Order Item" is being typed, the edit keeps
    // the blank after "Order" although m_strName holds "Order" at that moment.
    dlg.UpdateData(TRUE);
    name.TrimRight();
    dlg.GetDlgItem(IDOK)->EnableWindow(!name.IsEmpty());
}

} // namespace

// ---- CDlgBODefine ----

BEGIN_MESSAGE_MAP(CDlgBODefine, CDialog)
    ON_EN_CHANGE(IDC_QV_DEF_NAME, OnChangeEdit)
END_MESSAGE_MAP()

CDlgBODefine::CDlgBODefine(srvlink2::CDataManager* pDataManager, CWnd* pParent)
    : CDialog(IDD_QV_BO_DEFINE, pParent),
      m_pDataManager(pDataManager)
{}

void CDlgBODefine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_DEF_NAME, m_editName);
    DDX_Text(pDX, IDC_QV_DEF_BO_DESC, m_strDescription);
    // The name is transferred last because a DDV check has to follow directly on the DDX call of
    // the control it checks.
    DDX_Text(pDX, IDC_QV_DEF_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxName);
}

BOOL CDlgBODefine::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strName.TrimRight();
    // The base call has already put the untrimmed name into the edit, so the trimmed one must be
    // sent again.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgBODefine::OnChangeEdit()
{
    EnableOkForName(*this, m_strName);
}

void CDlgBODefine::OnOK()
{
    // A failed transfer, such as a name over the length limit, has already been reported by the
    // framework, so the dialog simply stays open.
    if (!UpdateData(TRUE))
        return;
    const bool accepted = AcceptName(m_strName, [this] {
        // A null result from GetBO means that the name is free.
        if (m_pDataManager == nullptr || m_pDataManager->GetBO(m_strName, 0, 0) == nullptr)
            return false;
        Show(QvLoadString(IDS_QV_DEF_EXISTS));
        return true;
    });
    if (accepted)
        EndDialog(IDOK);
}

// ---- CDlgConnectorDefine ----

BEGIN_MESSAGE_MAP(CDlgConnectorDefine, CDialog)
    ON_EN_CHANGE(IDC_QV_DEF_CONN_NAME, OnChangeEdit)
END_MESSAGE_MAP()

CDlgConnectorDefine::CDlgConnectorDefine(srvlink2::CDataManager* pDataManager, _E_QvObjType nObjType, CWnd* pParent)
    : CDialog(IDD_QV_CONNECTOR_DEFINE, pParent),
      m_pDataManager(pDataManager),
      m_nObjType(nObjType)
{}

INT_PTR CDlgConnectorDefine::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CDlgConnectorDefine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_DEF_CONN_NAME, m_editName);
    DDX_Text(pDX, IDC_QV_DEF_CONN_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxName);
}

BOOL CDlgConnectorDefine::OnInitDialog()
{
    CQvResourceSpan span;
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_strName.TrimRight();
    UpdateData(FALSE);
    m_editName.SetFocus();
    // FALSE tells the dialog manager that the focus was set here; with TRUE it would move the
    // focus to its own default control.
    return FALSE;
}

void CDlgConnectorDefine::OnChangeEdit()
{
    EnableOkForName(*this, m_strName);
}

void CDlgConnectorDefine::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const bool accepted = AcceptName(m_strName, [this] {
        // Object type 0 also turns the test off, so a caller without a type gets only the blank
        // and character checks.
        if (m_pDataManager == nullptr || m_nObjType == 0 || m_pDataManager->IsUnique(m_nObjType, m_strName))
            return false;
        Show(QvLoadString(IDS_QV_DEF_EXISTS));
        return true;
    });
    if (accepted)
        EndDialog(IDOK);
}

// ---- CDlgMapDefine ----

BEGIN_MESSAGE_MAP(CDlgMapDefine, CDialog)
    ON_EN_CHANGE(IDC_QV_DEF_NAME, OnChangeEditValue)
END_MESSAGE_MAP()

CDlgMapDefine::CDlgMapDefine(srvlink2::CDataManager* pDataManager, CWnd* pParent)
    : CDialog(IDD_QV_MAP_DEFINE, pParent),
      m_pDataManager(pDataManager)
{}

void CDlgMapDefine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QV_DEF_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxName);
    DDX_Text(pDX, IDC_QV_DEF_MAP_DESC, m_strDescription);
}

BOOL CDlgMapDefine::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strName.TrimRight();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgMapDefine::OnChangeEditValue()
{
    EnableOkForName(*this, m_strName);
}

void CDlgMapDefine::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const bool accepted = AcceptName(m_strName, [this] {
        if (m_pDataManager == nullptr || m_pDataManager->GetMap(m_strName) == nullptr)
            return false;
        Show(QvLoadString(IDS_QV_DEF_EXISTS));
        return true;
    });
    if (accepted)
        EndDialog(IDOK);
}

// ---- CDlgTmplDefine ----

BEGIN_MESSAGE_MAP(CDlgTmplDefine, CDialog)
    ON_EN_CHANGE(IDC_QV_DEF_NAME, OnChangeEdit)
END_MESSAGE_MAP()

CDlgTmplDefine::CDlgTmplDefine(srvlink2::CDataManager* pDataManager, CWnd* pParent)
    : CDialog(IDD_QV_TMPL_DEFINE, pParent),
      m_pDataManager(pDataManager)
{}

void CDlgTmplDefine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QV_DEF_NAME, m_strName);
    DDX_Text(pDX, IDC_QV_DEF_TMPL_DESC, m_strDescription);
}

BOOL CDlgTmplDefine::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Takes the place of a DDV check, as this dialog's transfer has none. It stops typing at 79
    // characters but does not shorten text set by the program.
    static_cast<CEdit*>(GetDlgItem(IDC_QV_DEF_NAME))->LimitText(kMaxTemplateName);
    // Zero does not forbid text: for an edit control it stands for the largest limit the control
    // supports.
    static_cast<CEdit*>(GetDlgItem(IDC_QV_DEF_TMPL_DESC))->LimitText(0);
    // Sets the first state of OK, which is disabled while the name is blank, before any change
    // notification arrives.
    EnableButtons();
    return TRUE;
}

void CDlgTmplDefine::EnableButtons()
{
    EnableOkForName(*this, m_strName);
}

void CDlgTmplDefine::OnChangeEdit()
{
    EnableButtons();
}

void CDlgTmplDefine::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const bool accepted = AcceptName(m_strName, [this] {
        if (m_pDataManager == nullptr || m_pDataManager->GetTemplate(m_strName) == nullptr)
            return false;
        CString text;
        // Format takes variable arguments, so the string is passed explicitly as a character
        // pointer to match the text's %s.
        text.Format(QvLoadString(IDS_QV_TMPL_EXISTS), static_cast<const char*>(m_strName));
        Show(text);
        return true;
    });
    if (accepted)
        EndDialog(IDOK);
}
