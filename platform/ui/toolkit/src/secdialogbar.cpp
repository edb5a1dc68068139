/*
 * Builds a dockable bar from a dialog template through CDialogBar and then titles the dock with
 * the caption of the dialog inside it.
 */
#include <toolkit/secdialogbar.h>

#include <QDockWidget>

IMPLEMENT_DYNCREATE(SECDialogBar, CDialogBar)

SECDialogBar::SECDialogBar() = default;
SECDialogBar::~SECDialogBar() = default;

BOOL SECDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, DWORD dwExStyle, UINT nID)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    m_dwExStyle = dwExStyle;
    // Without a content window the dock's title is left as it was.
    if (CWnd* content = GetContent()) {
        CString caption;
        content->GetWindowText(caption);
        GetDockWidget()->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(caption)));
    }
    return TRUE;
}
