// The repository-copy path dialog.
#include <qvcommon2/selectpath.h>

#include "qvcommon2res.h"

#include <qvcommon2/qvcommon2.h>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/cmodalscript.h>
#include <afx/msgbox.h>
#include <utils/winregistry.h>

#include <QFileDialog>

#include <unistd.h>

namespace {

const char kSection[] = "Settings";

// The folder the user chooses (the test hook's queued answer under a script); false when cancelled.
bool ChooseFolder(CWnd* owner, const CString& title, CString& folder)
{
    if (CModalScript::IsActive())
        return CModalScript::OnFileQuestion(folder) != FALSE;
    const QString chosen = QFileDialog::getExistingDirectory(owner != nullptr ? owner->GetWidget() : nullptr,
                                                             QString::fromUtf8(static_cast<const char*>(title)));
    // Qt reports a cancelled dialog as an empty string; the caller's folder then keeps its old
    // value.
    if (chosen.isEmpty())
        return false;
    folder = chosen.toUtf8().constData();
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectPath, CDialog)
    ON_BN_CLICKED(IDC_QV_PATH_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CSelectPath::CSelectPath(CWnd* pParent)
    : CDialog(IDD_QV_SELECT_PATH, pParent),
      m_pRegistry(std::make_unique<CWinRegistry>("Orrisant", "ReposCopy"))
{
    // Starts from the choice last confirmed in OnOK. On a first run that is kind 0, a file, with
    // an empty path.
    m_nKind = m_pRegistry->GetProfileIntA(kSection, "isFile", 0);
    m_strPath = m_pRegistry->GetProfileStringA(kSection, "Path", "");
}

CSelectPath::~CSelectPath() = default;

INT_PTR CSelectPath::DoModal()
{
    // Held as a local so that it lasts through the whole modal run, not just the creation of the
    // dialog.
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CSelectPath::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QV_PATH, m_strPath);
    // The kind is the zero-based position of the chosen button in the group: 0 for a file, 1 for a
    // folder.
    DDX_Radio(pDX, IDC_QV_PATH_FILE, m_nKind);
}

void CSelectPath::OnBrowse()
{
    CQvResourceSpan span;
    // Fetches what the user has typed and chosen so far. Without it the UpdateData(FALSE) at the
    // end would put older member values back over the controls, even after a cancelled browse.
    if (!UpdateData(TRUE))
        return;
    if (m_nKind == 1) {
        CString folder;
        if (ChooseFolder(this, QvLoadString(IDS_QV_PATH_FOLDER_TITLE), folder))
            m_strPath = folder;
    } else {
        // Each filter is a description and its patterns.
        CFileDialog dlg(TRUE, "*.jar", "Orrisant.jar", OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY,
                        "Jar Files (*.jar;*.zip)|*.jar;*.zip|All Files (*.*)|*.*||", this);
        const CString title = QvLoadString(IDS_QV_PATH_FILE_TITLE);
        // The structure holds a bare pointer, so the title needs a named variable that outlives
        // DoModal.
        dlg.m_ofn.lpstrTitle = title;
        if (dlg.DoModal() == IDOK)
            m_strPath = dlg.GetPathName();
    }
    UpdateData(FALSE);
}

void CSelectPath::OnOK()
{
    CQvResourceSpan span;
    if (!UpdateData(TRUE))
        return;
    // F_OK asks just whether the path exists. An empty or missing path shows the message and
    // leaves the dialog open for another try.
    if (m_strPath.IsEmpty() || access(m_strPath, F_OK) != 0) {
        AfxMessageBox(QvLoadString(IDS_QV_PATH_MISSING), MB_OK);
        return;
    }
    // Stored after the checks have passed, so cancelling or a bad path leaves the remembered
    // choice unchanged.
    m_pRegistry->WriteProfileInt(kSection, "isFile", m_nKind);
    m_pRegistry->WriteProfileStringA(kSection, "Path", m_strPath);
    EndDialog(IDOK);
}
