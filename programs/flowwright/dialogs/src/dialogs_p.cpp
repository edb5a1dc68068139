/*
 * Holds what the dialogs share: the installed host, message helpers, the description limit and the
 * project selector. The host is one plain global pointer without ownership or locking, so whoever
 * installs a host must keep it alive until it is replaced.
 */
#include "dialogs_p.h"

#include <flowwrightdialogs/cdlgcreatetemplate.h>
#include <flowwrightdialogs/cflowwrightdialogshost.h>

#include "flowwrightdialogsres.h"

#include <flowwrightserver/cztserver.h>
#include <flowwrightsheet/ctmplproppagegeneral.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cimagelist.h>
#include <afx/cstringarray.h>
#include <afx/msgbox.h>

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace flowwright {
namespace {

CFlowwrightDialogsHost* g_pDialogsHost = nullptr;

} // namespace

CFlowwrightDialogsHost::~CFlowwrightDialogsHost() = default;

CFlowwrightDialogsHost* GetFlowwrightDialogsHost()
{
    return g_pDialogsHost;
}

// Handing back the previous host lets a caller install its own for a while and then restore the
// old one.
CFlowwrightDialogsHost* SetFlowwrightDialogsHost(CFlowwrightDialogsHost* pHost)
{
    CFlowwrightDialogsHost* pPrevious = g_pDialogsHost;
    g_pDialogsHost = pHost;
    return pPrevious;
}

// Both strings are passed to Format each time; a resource text with a single placeholder just
// ignores the second.
CString DialogsMessage(UINT nId, const CString& strArg1, const CString& strArg2)
{
    CString strText;
    strText.Format(DialogsString(nId), strArg1.GetString(), strArg2.GetString());
    return strText;
}

int DialogsBox(const CString& strText)
{
    return AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

bool CheckNoQuotes(const CString& strText)
{
    if (strText.FindOneOf("'\"") == -1)
        return true;
    DialogsBox(DialogsString(IDS_DESCRIPTION_QUOTES));
    return false;
}

// Returns true only when the text was cut. Replacing the text can raise a change notice, which is
// why the callers hold a flag around this call.
bool ApplyDescriptionLimit(CWnd& dialog, int nEditId)
{
    auto* pEdit = static_cast<CEdit*>(dialog.GetDlgItem(nEditId));
    if (pEdit == nullptr)
        return false;
    CString strText;
    pEdit->GetWindowText(strText);
    const CString strCut = CTmplPropPageGeneral::CutDescription(strText);
    if (strCut == strText) {
        pEdit->LimitText(CTmplPropPageGeneral::kDescriptionBytes);
        return false;
    }
    pEdit->SetWindowText(strCut);
    // After a cut the limit is the length of what is left, so nothing can be added until the text
    // is shortened; the next change that fits restores the general limit.
    pEdit->LimitText(strCut.GetLength());
    return true;
}

void FillProjectSelector(CComboBox& selector, CZTServer* pServer)
{
    selector.ResetContent();
    // The selector has been emptied by now, so a failed connection or listing leaves no stale
    // projects.
    if (pServer == nullptr || !pServer->EnsureConnected(false))
        return;
    CStringArray projects;
    if (!pServer->ListProjects(projects) || projects.IsEmpty())
        return;
    CFlowwrightDialogsHost* pHost = GetFlowwrightDialogsHost();
    CImageList* pImages = pHost != nullptr ? pHost->GetSmallImageList() : nullptr;
    QIcon icon;
    if (pImages != nullptr && pImages->GetImageCount() > 0)
        icon = QIcon(QPixmap::fromImage(pImages->GetQImage(0, ILD_TRANSPARENT)));
    auto* pBox = qobject_cast<QComboBox*>(selector.GetWidget());
    const CString strCurrent = pServer->GetCurrentProjectName();
    // The first project is selected when the server's current one is not in the list.
    int nCurrent = 0;
    for (INT_PTR i = 0; i < projects.GetSize(); ++i) {
        // The returned position, not i, is used for the icon and the selection, so both follow the
        // row actually inserted.
        const int nAt = selector.InsertString(static_cast<int>(i), projects[i]);
        if (pBox != nullptr && !icon.isNull())
            pBox->setItemIcon(nAt, icon);
        if (projects[i] == strCurrent)
            nCurrent = nAt;
    }
    selector.SetCurSel(nCurrent);
}

// Nothing selected gives a negative index and so an empty string, which the create-template dialog
// takes as no project chosen.
CString SelectedText(CComboBox& selector)
{
    CString strText;
    const int nSelected = selector.GetCurSel();
    if (nSelected >= 0)
        selector.GetLBText(nSelected, strText);
    return strText;
}

} // namespace flowwright
