// The import file dialog: Qt's open-file dialog with the library's child
// template below it, holding the project label and combo made at opening.
#include <qvcommon2/importdialog.h>

#include "qvcommon2res.h"

#include <qvcommon2/cprojdlgutils.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cstringarray.h>

namespace {

// Pixels between the label's left edge and the combo's.
constexpr int kLabelWidth = 72;

} // namespace

IMPLEMENT_DYNAMIC(CImportDialog, CFileDialog)

BEGIN_MESSAGE_MAP(CImportDialog, CFileDialog)
    // The window layer's combo box reports a completed choice as CBN_SELCHANGE.
    ON_CBN_SELCHANGE(IDC_QV_IMPORT_PROJECT, OnSelChangeProject)
END_MESSAGE_MAP()

CImportDialog::CImportDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                             LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_EXPLORER;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_QV_IMPORT_FILE);
}

INT_PTR CImportDialog::DoModal()
{
    CQvResourceSpan span;
    return CFileDialog::DoModal();
}

BOOL CImportDialog::OnInitDialog()
{
    CQvResourceSpan span;
    CFileDialog::OnInitDialog();

    // The template holds no controls of its own: the combo lies right of the
    // label's width. Its rectangle is the box alone: the window layer's combo
    // opens its list as a pop-up of its own.
    CRect combo(4, 3, 240, 15);
    MapDialogRect(&combo);
    const int labelLeft = combo.left;
    combo.left += kLabelWidth;
    const int top = combo.top;
    const int height = combo.Height();
    m_comboProject.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, combo, this,
                          IDC_QV_IMPORT_PROJECT);

    // The layer's label centres its text vertically: it spans the combo's height.
    CRect label(labelLeft, top, combo.left, top + height);
    m_staticProject.Create("Project", WS_CHILD | WS_VISIBLE, label, this, IDC_QV_IMPORT_PROJECT_LABEL);
    m_staticProject.SetFont(GetFont());
    m_staticProject.SetWindowText(QvLoadString(IDS_QV_IMPORT_PROJECT));

    if (CProjDlgUtils::IsLoggedToSysdesk())
        Populate();
    else
        m_comboProject.EnableWindow(FALSE);
    return TRUE;
}

void CImportDialog::Populate()
{
    CStringArray projects;
    CProjDlgUtils::GetSysdeskProjects(projects);
    if (projects.GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < projects.GetSize(); ++i)
        m_comboProject.AddString(projects[i]);
    m_comboProject.SetCurSel(0);
    m_strProject = projects[0];
}

void CImportDialog::OnSelChangeProject()
{
    const int index = m_comboProject.GetCurSel();
    if (index != CB_ERR)
        m_comboProject.GetLBText(index, m_strProject);
}
