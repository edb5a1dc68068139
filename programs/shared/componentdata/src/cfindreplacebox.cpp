/*
 * Drives a find and replace box over search parameters that its owner binds and both share.
 * Finding moves on one hit at a time with the find text locked; replacing a hit goes on to the
 * next through the same step, while replacing all is one pass in its own mode. A search that runs
 * out reports its result and is then reset.
 */
#include <suitecomponentdata/cfindreplacebox.h>
#include <suitecomponentdata/componentrecords.h>

#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>

namespace suite {

CFindReplaceBox::CFindReplaceBox(const Controls& controls, bool bReplaceOnlyOnHit)
    : m_controls(controls),
      m_bReplaceOnlyOnHit(bReplaceOnlyOnHit)
{}

CFindReplaceBox::~CFindReplaceBox()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CFindReplaceBox::Bind(FindReplaceParams* pParams, bool bReadOnly)
{
    // Only the pointer is kept, so the parameters must outlive their use here; after binding null,
    // the search and replace handlers return without doing anything.
    m_pParams = pParams;
    m_bReadOnly = bReadOnly;
}

void CFindReplaceBox::EnableControl(int nID, bool bEnable)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

CString CFindReplaceBox::ControlText(int nID) const
{
    CString strText;
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->GetWindowText(strText);
    return strText;
}

void CFindReplaceBox::Tell(EMessage nMessage, const CString& strFind, const CString& strWith)
{
    const int nReplaced = m_pParams != nullptr ? m_pParams->nReplaced : 0;
    const int nHits = m_pParams != nullptr ? m_pParams->nHits : 0;
    AfxMessageBox(MessageText(nMessage, strFind, strWith, nReplaced, nHits), MB_OK | MB_ICONINFORMATION);
}

void CFindReplaceBox::EndSearch()
{
    if (HasDiagram() && m_pParams != nullptr)
        ResetSearch(*m_pParams);
    EnableControl(m_controls.nFind, true);
    if (m_bReplaceOnlyOnHit)
        EnableControl(m_controls.nReplace, false);
}

void CFindReplaceBox::OnOK()
{
    const CString strFind = ControlText(m_controls.nFind);
    if (strFind.IsEmpty() || !HasDiagram() || m_pParams == nullptr)
        return;
    m_pParams->nMode = 0;
    m_pParams->strFind = strFind;
    m_pParams->bMatchCase = IsDlgButtonChecked(m_controls.nMatchCase) != 0;
    m_pParams->bFound = false;
    if (SearchStep(*m_pParams)) {
        // The find text stays as it is until this search ends.
        EnableControl(m_controls.nFind, false);
        EnableControl(m_controls.nReplace, !m_bReadOnly);
        ShowHit();
        return;
    }
    // The message is chosen and shown before EndSearch, since the reset there works on the same
    // parameters that hold the counts.
    Tell(m_pParams->nHits > 0 ? kNoMore : kNotFound, strFind);
    EndSearch();
}

void CFindReplaceBox::OnCancel()
{
    // The window is hidden, not destroyed, and the search is not ended: a locked find text is
    // still locked when the box is shown again.
    ShowWindow(SW_HIDE);
}

void CFindReplaceBox::OnReplace()
{
    if (!HasDiagram() || m_pParams == nullptr || m_bReadOnly)
        return;
    // The occurrence replaced is no longer one to be told of.
    if (ReplaceShownHit(ControlText(m_controls.nFind), ControlText(m_controls.nReplaceWith)))
        m_pParams->nHits = std::max(0, m_pParams->nHits - 1);
    // Disabled first, so that the button comes back only if OnOK finds another hit.
    EnableControl(m_controls.nReplace, false);
    OnOK();
}

void CFindReplaceBox::OnReplaceAll()
{
    const CString strFind = ControlText(m_controls.nFind);
    if (strFind.IsEmpty() || !HasDiagram() || m_pParams == nullptr || m_bReadOnly)
        return;
    const CString strWith = ControlText(m_controls.nReplaceWith);
    // Drops a search under way before the fields are filled in, so the reset cannot undo them.
    ResetSearch(*m_pParams);
    m_pParams->nMode = FindReplaceParams::kReplaceAll;
    m_pParams->bMatchCase = IsDlgButtonChecked(m_controls.nMatchCase) != 0;
    m_pParams->strFind = strFind;
    m_pParams->strReplace = strWith;
    SearchStep(*m_pParams);
    OnReplacedAll();
    if (m_pParams->nHits > 0)
        Tell(m_pParams->nReplaced > 1 ? kReplacedMany : kReplacedOne, strFind, strWith);
    else
        Tell(kNotFound, strFind);
    // The parameters outlive this pass, so the replace-all mode is taken back out of them.
    m_pParams->nMode = 0;
    EndSearch();
}

} // namespace suite
