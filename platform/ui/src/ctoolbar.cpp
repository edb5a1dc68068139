#include <afx/ctoolbar.h>

#include <afx/ccmdui.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr const char* kId = "afxCommandId";
constexpr const char* kStyle = "afxButtonStyle";

UINT IdOfAction(const QAction* a)
{
    return a->property(kId).toUInt();
}

// The state request of one button.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(QAction* action) : m_action(action) {}
    void Enable(BOOL bOn) override
    {
        m_action->setEnabled(bOn != FALSE);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        m_action->setCheckable(true);
        m_action->setChecked(nCheck != 0);
    }
    void SetText(LPCTSTR) override {} // buttons keep their texts, as tool bars do

private:
    QAction* m_action;
};

} // namespace

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CControlBar::Create(pParentWnd, "", dwStyle, nID))
        return FALSE;
    m_pBar = new QToolBar(GetDockWidget());
    m_pBar->setMovable(false);
    GetDockWidget()->setWidget(m_pBar);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_pBar || nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    m_pBar->clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        QAction* a = id == ID_SEPARATOR ? m_pBar->addSeparator() : m_pBar->addAction(QString());
        a->setProperty(kId, id);
        a->setProperty(kStyle, id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON);
        if (id == ID_SEPARATOR)
            continue;
        const HWND self = m_hWnd;
        QObject::connect(a, &QAction::triggered, m_pBar, [this, self, id] {
            // The frame takes the command like a menu item's (a disabled state is honoured there too).
            if (!IsWindow(self))
                return;
            CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
            if (frame)
                frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
    return TRUE;
}

int CToolBar::GetCount() const
{
    return m_pBar ? static_cast<int>(m_pBar->actions().size()) : 0;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return IdOfAction(m_pBar->actions().at(nIndex));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemID(i) == nIDFind)
            return i;
    }
    return -1;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_pBar->actions().at(nIndex)->setText(QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const QByteArray text = m_pBar->actions().at(nIndex)->text().toUtf8();
    return CString(text.constData(), static_cast<int>(text.size()));
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    const QAction* a = m_pBar->actions().at(nIndex);
    UINT style = a->property(kStyle).toUInt() & 0xFFFF;
    if (a->isChecked())
        style |= TBBS_CHECKED;
    if (!a->isEnabled())
        style |= TBBS_DISABLED;
    return style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    QAction* a = m_pBar->actions().at(nIndex);
    a->setProperty(kStyle, nStyle & 0xFFFF);
    a->setCheckable((nStyle & TBBS_CHECKBOX) != 0);
    a->setChecked((nStyle & TBBS_CHECKED) != 0);
    a->setEnabled((nStyle & TBBS_DISABLED) == 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        QAction* a = m_pBar->actions().at(i);
        if (a->isSeparator())
            continue;
        CToolCmdUI state(a);
        state.m_nID = IdOfAction(a);
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        // The bar's own handlers first, then the frame's route.
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
