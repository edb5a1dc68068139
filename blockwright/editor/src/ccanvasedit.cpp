/*
 * An edit for use inside a canvas control. It offers each key to the control, or to its parent
 * window if no control is set, before acting on it, and a non-zero answer takes the key away. Its
 * command notifications go to the control as well.
 */
#include <blockwright/ccanvasedit.h>

#include <blockwright/aemessages.h>

#include <afx/winmsg.h>

namespace blockwright {

IMPLEMENT_DYNAMIC(CCanvasEdit, CEdit)

BEGIN_MESSAGE_MAP(CCanvasEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCanvasEdit::CCanvasEdit() = default;
CCanvasEdit::~CCanvasEdit() = default;

LRESULT CCanvasEdit::OfferKey(WPARAM nKey, LPARAM lKeyData)
{
    CWnd* pTarget = m_pCtrl != nullptr ? m_pCtrl : GetParent();
    return pTarget != nullptr ? pTarget->SendMessage(WM_AE_EDITKEYDOWN, nKey, lKeyData) : 0;
}

BOOL CCanvasEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The control's notifications, which the canvas window would not know.
    // (The control's own command handling asks again: then it is its own.)
    if (message == WM_COMMAND && m_pCtrl != nullptr && !m_bForwarding) {
        m_bForwarding = true;
        m_pCtrl->SendMessage(WM_COMMAND, wParam, lParam);
        m_bForwarding = false;
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CCanvasEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const MSG* pMsg = GetCurrentMessage();
    // The message's own parameter is preferred; without a current message it is rebuilt from the
    // repeat count and flags.
    const LPARAM lKeyData = pMsg != nullptr ? pMsg->lParam : MAKELPARAM(nRepCnt, nFlags);
    if (OfferKey(nChar, lKeyData) != 0)
        return;
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CCanvasEdit::DeleteForward()
{
    if (GetSafeHwnd() == nullptr || OfferKey(VK_DELETE, MAKELPARAM(1, 0)) != 0)
        return false;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Without a selection the character after the caret is selected and removed: at position 2 of
    // 5, that is 2 to 3. At the end of the text there is nothing to delete.
    if (nStart == nEnd) {
        if (nEnd >= GetWindowTextLength())
            return false;
        SetSel(nStart, nStart + 1);
    }
    ReplaceSel("", TRUE);
    return true;
}

} // namespace blockwright
