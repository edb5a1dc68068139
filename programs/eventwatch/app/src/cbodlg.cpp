/*
 * Shows the dump of one business object as a two-column tree or as raw text, and saves it to a
 * file. SetDump replaces the dump and its grid row, then Populate parses the text and fills both
 * views, so switching between them only hides one and shows the other. Next and Previous ask the
 * owning console to show the neighbouring row. Closing destroys the window, and PostNcDestroy
 * tells the console and deletes the object, which must therefore come from new.
 */
#include <eventwatchapp/cbodlg.h>
#include <eventwatchapp/ceventwatchdlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <eventwatchcore/cbodump.h>

#include <utils/textconv.h>

#include <afx/ccmdtarget.h>
#include <afx/cfiledialog.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace eventwatch {

namespace {

// Goes depth first: an item is inserted before its children because they need its handle as their
// parent, and TVI_LAST keeps the order of the dump.
void AddItems(SECTreeCtrl& tree, const std::vector<BODumpItem>& items, HTREEITEM hParent)
{
    for (const BODumpItem& item : items) {
        HTREEITEM hItem = tree.InsertItem(item.strLabel, hParent, TVI_LAST);
        tree.SetItemText(hItem, 1, item.strValue);
        AddItems(tree, item.children, hItem);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CBODlg, CDialog)
    ON_BN_CLICKED(IDC_BO_SAVE, OnSave)
    ON_BN_CLICKED(IDC_BO_TOGGLE, OnToggle)
    ON_BN_CLICKED(IDC_BO_NEXT, OnNext)
    ON_BN_CLICKED(IDC_BO_PREVIOUS, OnPrevious)
END_MESSAGE_MAP()

CBODlg::CBODlg(const CString& strDump, CEventwatchDlg* pOwner)
    : CDialog(IDD_BO_DUMP, nullptr),
      m_strDump(strDump),
      m_pOwner(pOwner)
{}

BOOL CBODlg::CreateWindowFor(CWnd* pOwner)
{
    return Create(IDD_BO_DUMP, pOwner);
}

BOOL CBODlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Populate returns early while the tree has no window, so the tree is attached and given its
    // columns before the first fill.
    m_tree.SubclassDlgItem(IDC_BO_TREE, this);
    CRect client;
    m_tree.GetClientRect(&client);
    m_tree.InsertColumn(0, EventwatchString(IDS_FILTER_ATTRIBUTE), 0, client.Width() / 2);
    m_tree.InsertColumn(1, EventwatchString(IDS_FILTER_VALUE), 0, client.Width() / 2);
    ShowRawText(false);
    Populate();
    UpdateNavigation();
    return TRUE;
}

void CBODlg::Reset()
{
    m_strName.Empty();
    m_strVerb.Empty();
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
    SetDlgItemText(IDC_BO_NAME, "");
    SetDlgItemText(IDC_BO_VERB, "");
    SetDlgItemText(IDC_BO_RAW, "");
}

void CBODlg::SetDump(const CString& strDump, int nRow)
{
    Reset();
    m_strDump = strDump;
    // The row is set before UpdateNavigation, which works out both buttons from it.
    m_nRow = nRow;
    UpdateNavigation();
    Populate();
}

void CBODlg::Populate()
{
    if (m_tree.GetSafeHwnd() == nullptr)
        return;
    m_tree.DeleteAllItems();
    const BODumpTree tree = BODumpTree::Parse(m_strDump);
    m_strName = tree.strName;
    m_strVerb = tree.strVerb;
    AddItems(m_tree, tree.items, TVI_ROOT);
    for (HTREEITEM h = m_tree.GetChildItem(TVI_ROOT); h != nullptr; h = m_tree.GetNextItem(h, TVGN_NEXT))
        m_tree.Expand(h, TVE_EXPAND);
    SetDlgItemText(IDC_BO_NAME, m_strName);
    SetDlgItemText(IDC_BO_VERB, m_strVerb);
    SetDlgItemText(IDC_BO_RAW, m_strDump);
}

// Rows count from 1, and row 0 disables both buttons. With three rows, row 1 enables only Next,
// row 2 both and row 3 only Previous.
void CBODlg::UpdateNavigation()
{
    const int rows = m_pOwner != nullptr ? static_cast<int>(m_pOwner->GetGrid().GetRowCount()) : 0;
    if (CWnd* pNext = GetDlgItem(IDC_BO_NEXT))
        pNext->EnableWindow(m_nRow >= 1 && m_nRow < rows);
    if (CWnd* pPrevious = GetDlgItem(IDC_BO_PREVIOUS))
        pPrevious->EnableWindow(m_nRow > 1);
}

void CBODlg::ShowRawText(bool bRaw)
{
    m_bRaw = bRaw;
    if (CWnd* pRaw = GetDlgItem(IDC_BO_RAW))
        pRaw->ShowWindow(bRaw ? SW_SHOW : SW_HIDE);
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.ShowWindow(bRaw ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_BO_TOGGLE, EventwatchString(bRaw ? IDS_BO_SHOW_TREE : IDS_BO_SHOW_TEXT));
}

void CBODlg::OnToggle()
{
    ShowRawText(!m_bRaw);
}

// A failure before the rename leaves an existing target file as it was. The first error is the one
// kept and shown, and the result is true only when no step failed.
bool CBODlg::SaveTo(const CString& strPath)
{
    const CString bytes = NativeToUTF8(m_strDump);
    // A temporary file beside the target, renamed over it once complete.
    std::string temporary = std::string(strPath.GetString()) + ".XXXXXX";
    // mkstemp writes the real name over the X characters, so the rename and unlink below use the
    // name it made.
    const int fd = ::mkstemp(temporary.data());
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        size_t done = 0;
        const size_t size = static_cast<size_t>(bytes.GetLength());
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next starts
        // at 4096 with 5904 left. An interrupted call (EINTR) sets no error and is tried again.
        while (error == 0 && done < size) {
            const ssize_t n = ::write(fd, bytes.GetString() + done, size - done);
            if (n < 0 && errno != EINTR)
                error = errno;
            else if (n > 0)
                done += static_cast<size_t>(n);
        }
        // The data is flushed to disk before the rename, so the target name is not given to
        // contents still waiting to be written.
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && std::rename(temporary.c_str(), strPath.GetString()) != 0)
            error = errno;
        if (error != 0)
            ::unlink(temporary.c_str());
    }
    if (error != 0) {
        CString text;
        text.Format(EventwatchString(IDS_BO_SAVE_FAILED).GetString(), strPath.GetString(), std::strerror(error));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return error == 0;
}

void CBODlg::OnSave()
{
    CString filter;
    filter.Format("%s | *.bo||", EventwatchString(IDS_LABEL_BUSOBJ).GetString());
    CString name = m_strName;
    // A slash would be taken as a folder separator, so an object named "A/B" is offered as
    // "A_B.bo".
    name.Replace("/", "_");
    CFileDialog dialog(FALSE, "bo", name + ".bo", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, this);
    if (dialog.DoModal() == IDOK)
        SaveTo(dialog.GetPathName());
}

void CBODlg::OnNext()
{
    // The row count is read again because the grid may have changed since the buttons were last
    // set.
    if (m_pOwner != nullptr && m_nRow >= 1 && m_nRow < static_cast<int>(m_pOwner->GetGrid().GetRowCount()))
        m_pOwner->ShowEventRow(m_nRow + 1);
}

void CBODlg::OnPrevious()
{
    if (m_pOwner != nullptr && m_nRow > 1)
        m_pOwner->ShowEventRow(m_nRow - 1);
}

void CBODlg::OnOK()
{
    // The object is deleted while this call runs, so no member may be used after it.
    DestroyWindow();
}

void CBODlg::OnCancel()
{
    DestroyWindow();
}

void CBODlg::PostNcDestroy()
{
    // The message is posted and carries no pointer, so the console can handle it after this object
    // is gone.
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->PostMessage(WM_EVENTWATCH_BODESTROYED, 0, 0);
    delete this;
}

} // namespace eventwatch
