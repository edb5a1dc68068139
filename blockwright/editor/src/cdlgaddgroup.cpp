/*
 * Saves chosen canvas objects as a named user group with a description and a picture.
 * AddToMyCollection drives it all: it runs the dialog, exports the objects as XML, stores the
 * group in the editor profile and then tells the frame window. The dialog closes with IDOK only
 * once OnOK has found a name that is not yet taken.
 */
#include <blockwright/cdlgaddgroup.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/editorresources.h>

#include <afx/cdataexchange.h>
#include <afx/cframewnd.h>
#include <afx/cimagelist.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

BEGIN_MESSAGE_MAP(CDlgAddGroup, CDialog)
    ON_EN_UPDATE(IDC_AE_GROUPNAME, OnUpdateName)
    ON_EN_CHANGE(IDC_AE_GROUPNAME, OnUpdateName)
END_MESSAGE_MAP()

CDlgAddGroup::CDlgAddGroup(CWnd* pParent) : CDialog(IDD_AE_ADDGROUP, pParent) {}

void CDlgAddGroup::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AE_GROUPIMAGES, m_list);
    DDX_Text(pDX, IDC_AE_GROUPDESC, m_strDesc);
    DDX_Text(pDX, IDC_AE_GROUPNAME, m_strName);
    DDV_MaxChars(pDX, m_strName, MAX_NAME);
}

BOOL CDlgAddGroup::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CEditorProfile* pProfile = GetEditorProfile()) {
        ::CImageList* pImages = pProfile->GetUserGroupImageList();
        m_list.SetImageList(pImages, LVSIL_NORMAL);
        m_list.SetIconSpacing(44, 44);
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        // Item i shows image i, which lets OnOK use the selected item's index directly as the
        // image number.
        for (int i = 0; i < pImages->GetImageCount(); ++i)
            m_list.InsertItem(i, "", i);
    }
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // OK stays disabled until OnUpdateName sees a name that is more than blanks.
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(FALSE);
    return TRUE;
}

void CDlgAddGroup::OnUpdateName()
{
    CString name;
    // Read straight from the control, so typing does not trigger the checks of UpdateData. Three
    // blanks trim to nothing and disable OK.
    GetDlgItemText(IDC_AE_GROUPNAME, name);
    name.Trim();
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(!name.IsEmpty());
}

void CDlgAddGroup::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        if (CWnd* pName = GetDlgItem(IDC_AE_GROUPNAME))
            pName->SetFocus();
        return;
    }
    CEditorProfile* pProfile = GetEditorProfile();
    // On a duplicate name the dialog stays open with its entries, so the user can pick another
    // one.
    if (pProfile != nullptr && pProfile->HasUserGroup(m_strName)) {
        CString message = LoadResString(IDS_AE_COLLECTION_EXISTS);
        message.Replace("%1", m_strName);
        AfxMessageBox(message, MB_ICONINFORMATION);
        return;
    }
    const int nSelected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // GetNextItem gives -1 when nothing is selected; the first image is used then.
    m_nImage = nSelected >= 0 ? nSelected : 0;
    EndDialog(IDOK);
}

// Returns true only when the group was stored. A cancelled dialog or a failed export ends the call
// before AddUserGroup, so the profile is not touched.
bool CDlgAddGroup::AddToMyCollection(CWnd* pView, CActivityDoc* pDoc, const CStringArray& ids)
{
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr || pDoc == nullptr)
        return false;
    CDlgAddGroup dialog(pView);
    {
        // The inner block ends the resource scope as soon as the dialog is done, before the export
        // starts.
        const CEditorResourceScope resources;
        if (dialog.DoModal() != IDOK)
            return false;
    }
    CString xml;
    if (!pDoc->ExportObjects(ids, xml))
        return false;
    if (!pProfile->AddUserGroup(dialog.m_strName, dialog.m_strDesc, dialog.m_nImage, xml))
        return false;
    CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
    // The message is sent, not posted, so the name's buffer inside the local dialog outlives its
    // handling.
    if (pFrame != nullptr)
        pFrame->SendMessage(WM_AE_COLLECTIONADDED, reinterpret_cast<WPARAM>(dialog.m_strName.GetString()),
                            reinterpret_cast<LPARAM>(pView->GetSafeHwnd()));
    return true;
}

} // namespace blockwright
