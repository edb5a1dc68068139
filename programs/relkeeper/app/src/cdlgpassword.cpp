/*
 * Extends the common log-on dialog with one more text field, created at run time, and makes the
 * window taller to hold it. The field's text travels through DoDataExchange along with the base
 * dialog's own fields, and the caller reads it from m_strRelationship.
 */
#include <relkeeperapp/cdlgpassword.h>

#include "relkeeperres.h"

#include <utils/resourcedll.h>

#include <afx/cdataexchange.h>

namespace relkeeper {

CDlgPassword::CDlgPassword(CWnd* pParent) : qvcommon::CLogin(CString(), pParent) {}

CDlgPassword::~CDlgPassword() = default;

void CDlgPassword::DoDataExchange(CDataExchange* pDX)
{
    qvcommon::CLogin::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOGIN_RELATIONSHIP, m_strRelationship);
}

BOOL CDlgPassword::OnInitDialog()
{
    // The field and its label exist before the common initialisation
    // exchanges the data.
    m_editRelationship.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(87, 132, 87 + 197, 132 + 23), this,
                              IDC_LOGIN_RELATIONSHIP);
    CString strLabel = DllLoadString(IDS_LOGIN_RELATIONSHIP);
    if (strLabel.IsEmpty())
        strLabel = "Relationship";
    m_label.Create(strLabel + " :", WS_CHILD | WS_VISIBLE, CRect(21, 135, 21 + 65, 135 + 23), this);
    qvcommon::CLogin::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    // Done after the base initialisation, so the extra height is added to the size that left
    // behind. OK and Cancel then move down by the same kExtraHeight and keep their distance from
    // the bottom edge.
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() + kExtraHeight, SWP_NOMOVE | SWP_NOZORDER);
    for (const int nId : {IDOK, IDCANCEL}) {
        CWnd* pButton = GetDlgItem(nId);
        if (pButton == nullptr)
            continue;
        CRect button;
        pButton->GetWindowRect(&button);
        // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
        // client coordinates.
        ScreenToClient(&button);
        pButton->SetWindowPos(nullptr, button.left, button.top + kExtraHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

} // namespace relkeeper
