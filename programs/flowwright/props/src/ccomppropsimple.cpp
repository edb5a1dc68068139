/*
 * Implements the blank, split and join pages and the two helpers that read and move child controls
 * in their parent's client coordinates. LoadComponent copies a component's settings into the
 * controls, and SaveComponent reads the controls back and compares them with the component. With
 * bApply false SaveComponent only reports a difference, with bApply true it also stores it. Both
 * accept a component of another type or null: loading then shows mode 0 and saving reports no
 * change. The OnSize handlers lay the controls out again from their current positions and the new
 * client size.
 */
#include <flowwrightprops/ccomppropsimple.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <algorithm>

namespace flowwright {

// A missing control gives the default rect, which the split page's OnSize tests for before it
// moves anything.
CRect ChildRect(const CWnd& parent, int nId)
{
    CRect rect;
    CWnd* pChild = parent.GetDlgItem(nId);
    if (pChild == nullptr)
        return rect;
    pChild->GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// The rect is in the parent's client coordinates, as ChildRect returns it. An id without a control
// is passed over.
void MoveChild(CWnd& parent, int nId, const CRect& rect)
{
    if (CWnd* pChild = parent.GetDlgItem(nId))
        pChild->MoveWindow(&rect);
}

// Blank pages share one dialog template, so the position is kept to tell them apart.
CCompPropPageBlank::CCompPropPageBlank(int nPosition) : CCompPropPage(IDD_COMP_PAGE_BLANK), m_nPosition(nPosition) {}

// ---- split ----

BEGIN_MESSAGE_MAP(CCompPropPageSplit, CCompPropPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageSplit::CCompPropPageSplit() : CCompPropPage(IDD_COMP_PAGE_SPLIT) {}

void CCompPropPageSplit::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pSplit = dynamic_cast<CZTSymSplit*>(pComponent);
    m_nMode = pSplit != nullptr ? pSplit->m_nMode : 0;
    // Any mode other than 1 shows as the first choice, so one of the two buttons is always
    // checked.
    CheckRadioButton(IDC_SPLIT_MODE_0, IDC_SPLIT_MODE_1, m_nMode == 1 ? IDC_SPLIT_MODE_1 : IDC_SPLIT_MODE_0);
    for (int nId : {IDC_SPLIT_MODE_0, IDC_SPLIT_MODE_1}) {
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(!bReadOnly);
    }
}

bool CCompPropPageSplit::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    m_nMode = IsDlgButtonChecked(IDC_SPLIT_MODE_1) != 0 ? 1 : 0;
    auto* pSplit = dynamic_cast<CZTSymSplit*>(pComponent);
    // The mode was read from the button just before, so this compares what the user sees with what
    // the component holds.
    if (pSplit == nullptr || m_nMode == pSplit->m_nMode)
        return false;
    if (bApply)
        pSplit->m_nMode = m_nMode;
    return true;
}

void CCompPropPageSplit::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    CRect frame = ChildRect(*this, IDC_SPLIT_FRAME);
    if (frame.IsRectEmpty())
        return;
    // The frame spans the page; the two choices are spread evenly in it.
    frame.right = cx - frame.left;
    MoveChild(*this, IDC_SPLIT_FRAME, frame);
    CRect first = ChildRect(*this, IDC_SPLIT_MODE_0);
    CRect second = ChildRect(*this, IDC_SPLIT_MODE_1);
    const int nWidth = second.Width();
    // The free width is cut into three equal gaps: left, between and right. With a frame from 10
    // to 290 and buttons 80 wide, the gap is (280 - 160) / 3 = 40, so the buttons lie at 50 to 130
    // and 170 to 250.
    const int nGap = (frame.Width() - 2 * nWidth) / 3;
    first = CRect(frame.left + nGap, first.top, frame.left + nGap + nWidth, first.bottom);
    // This uses the left edge already computed for the first button, so the order of the two
    // assignments matters.
    second = CRect(first.left + nGap + nWidth, second.top, first.left + 2 * nWidth + nGap, second.bottom);
    MoveChild(*this, IDC_SPLIT_MODE_0, first);
    MoveChild(*this, IDC_SPLIT_MODE_1, second);
}

// ---- join ----

BEGIN_MESSAGE_MAP(CCompPropPageJoin, CCompPropPage)
    ON_BN_CLICKED(IDC_JOIN_MODE_0, OnModeClicked)
    ON_BN_CLICKED(IDC_JOIN_MODE_1, OnModeClicked)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageJoin::CCompPropPageJoin() : CCompPropPage(IDD_COMP_PAGE_JOIN) {}

BOOL CCompPropPageJoin::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    // Until this call m_text has no window, which is why OnSetActive and LoadComponent test its
    // handle first.
    m_text.SubclassDlgItem(IDC_JOIN_TEXT_3, this);
    return TRUE;
}

// The message is posted, so it is handled from the queue after the activation has finished; sent
// directly, it would come before the base class has done its part.
BOOL CCompPropPageJoin::OnSetActive()
{
    // The text comes up without a selection.
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.PostMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    return CCompPropPage::OnSetActive();
}

// Reads the button and not m_nMode, since m_nMode is only brought up to date on load and save, not
// on a click.
int CCompPropPageJoin::ReadMode()
{
    return IsDlgButtonChecked(IDC_JOIN_MODE_1) != 0 ? 1 : 0;
}

void CCompPropPageJoin::EnableTexts()
{
    const BOOL bEnable = ReadMode() == 1 ? TRUE : FALSE;
    for (int nId : {IDC_JOIN_TEXT_1, IDC_JOIN_TEXT_2}) {
        if (CWnd* pCombo = GetDlgItem(nId))
            pCombo->EnableWindow(bEnable);
    }
}

void CCompPropPageJoin::OnModeClicked()
{
    EnableTexts();
}

void CCompPropPageJoin::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pJoin = dynamic_cast<CZTSymJoin*>(pComponent);
    CString strShown;
    GetDlgItemText(IDC_JOIN_TEXT_3, strShown);
    if (pJoin != nullptr) {
        m_nMode = pJoin->m_nMode;
        // Text that is already shown is not set again, because setting it would reset the caret
        // and the selection of the edit.
        if (strShown != pJoin->m_strText3)
            SetDlgItemText(IDC_JOIN_TEXT_3, pJoin->m_strText3);
        SetDlgItemText(IDC_JOIN_TEXT_1, pJoin->m_strText1);
        SetDlgItemText(IDC_JOIN_TEXT_2, pJoin->m_strText2);
    } else {
        m_nMode = 0;
        SetDlgItemText(IDC_JOIN_TEXT_3, "");
        SetDlgItemText(IDC_JOIN_TEXT_1, "");
        SetDlgItemText(IDC_JOIN_TEXT_2, "");
    }
    CheckRadioButton(IDC_JOIN_MODE_1, IDC_JOIN_MODE_0, m_nMode == 1 ? IDC_JOIN_MODE_1 : IDC_JOIN_MODE_0);
    // This has to follow CheckRadioButton, as the mode is read from the buttons.
    EnableTexts();
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.SetReadOnly(bReadOnly ? TRUE : FALSE);
}

// Each setting is compared on its own, so a changed text is found even when the mode is the same.
bool CCompPropPageJoin::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    m_nMode = ReadMode();
    auto* pJoin = dynamic_cast<CZTSymJoin*>(pComponent);
    if (pJoin == nullptr)
        return false;
    bool bChanged = false;
    if (m_nMode != pJoin->m_nMode) {
        bChanged = true;
        if (bApply)
            pJoin->m_nMode = m_nMode;
    }
    CString strText3;
    GetDlgItemText(IDC_JOIN_TEXT_3, strText3);
    if (strText3 != pJoin->m_strText3) {
        bChanged = true;
        if (bApply)
            pJoin->m_strText3 = strText3;
    }
    // The two texts count only in mode 1. When the user leaves mode 1, the comparison of the modes
    // above has already set bChanged, so the other branch clears the texts without reporting it.
    if (m_nMode == 1) {
        CString strText1;
        CString strText2;
        GetDlgItemText(IDC_JOIN_TEXT_1, strText1);
        GetDlgItemText(IDC_JOIN_TEXT_2, strText2);
        if (strText1 != pJoin->m_strText1) {
            bChanged = true;
            if (bApply)
                pJoin->m_strText1 = strText1;
        }
        if (strText2 != pJoin->m_strText2) {
            bChanged = true;
            if (bApply)
                pJoin->m_strText2 = strText2;
        }
    } else if (bApply) {
        // Without the condition the two texts mean nothing.
        pJoin->m_strText1.Empty();
        pJoin->m_strText2.Empty();
    }
    return bChanged;
}

void CCompPropPageJoin::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    // A size message can arrive before the controls exist; there is nothing to lay out then.
    if (GetDlgItem(IDC_JOIN_MODE_0) == nullptr)
        return;
    CRect frame = ChildRect(*this, IDC_JOIN_FRAME);
    frame.right = cx - frame.left;
    MoveChild(*this, IDC_JOIN_FRAME, frame);
    for (int nId : {IDC_JOIN_TEXT_1, IDC_JOIN_TEXT_2}) {
        CRect combo = ChildRect(*this, nId);
        // The combo ends 10 pixels inside the frame, but never left of its own start. With cx 300
        // and the frame at 8, the frame ends at 292 and the combo at 282.
        combo.right = std::max(combo.left, frame.right - 10);
        MoveChild(*this, nId, combo);
    }
    CRect text = ChildRect(*this, IDC_JOIN_TEXT_3);
    text.right = std::max(text.left, cx - text.left);
    // The left margin serves for the right and the bottom too: with the text at 12 in a page of
    // 300 by 400, it ends at 288 and 388.
    text.bottom = std::max(text.top, cy - text.left);
    MoveChild(*this, IDC_JOIN_TEXT_3, text);
}

} // namespace flowwright
