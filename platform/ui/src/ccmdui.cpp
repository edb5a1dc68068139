/*
 * Applies the state an update handler chooses to a menu item or, when there is none, to the
 * control in m_pOther. DoUpdate sends the update request to a target, whose handler calls back
 * into Enable, SetCheck, SetRadio or SetText.
 */
#include <afx/ccmdui.h>

#include <afx/cmenu.h>
#include <afx/cwnd.h>

#include <QAction>

namespace {

QAction* MenuItem(const CCmdUI& ui)
{
    return ui.m_pMenu ? ui.m_pMenu->FindAction(ui.m_nIndex, MF_BYPOSITION) : nullptr;
}

} // namespace

void CCmdUI::Enable(BOOL bOn)
{
    if (QAction* a = MenuItem(*this))
        a->setEnabled(bOn != FALSE);
    else if (m_pOther)
        m_pOther->EnableWindow(bOn);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (QAction* a = MenuItem(*this)) {
        a->setCheckable(true);
        a->setChecked(nCheck != 0);
    } else if (m_pOther) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (QAction* a = MenuItem(*this))
        a->setText(QString::fromUtf8(lpszText ? lpszText : ""));
    else if (m_pOther)
        m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    // Reset for each update, because Enable sets it; a choice already made by a handler that
    // passed the request on is then not overridden below.
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // No update handler: enabled exactly when some target handles the command.
        AFX_CMDHANDLERINFO info{};
        // Passing info makes OnCmdMsg look the handler up without running the command.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
