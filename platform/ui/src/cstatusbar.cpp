/*
 * Shows a frame's status bar as a QStatusBar with one QLabel per pane. The Pane records hold id,
 * style, text and width, and ShowPane copies text and style to the label, so changes go to the
 * record first and are then shown. Create must come before SetIndicators, which replaces all
 * panes. OnUpdateCmdUI asks for the state of the panes, and CStatusCmdUI turns the answers into
 * pane styles and texts.
 */
#include <afx/cstatusbar.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

struct CStatusBar::Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    CString text;
    int width = 0;
    // The label belongs to the Qt bar, not to the record; it reads as null once destroyed, and
    // ShowPane then does nothing.
    QPointer<QLabel> label;
};

namespace {

void ShowPane(const CString& text, UINT style, QLabel* label)
{
    if (!label)
        return;
    // A disabled pane looks empty, but its text stays in the record and returns when the pane is
    // enabled.
    label->setText((style & SBPS_DISABLED) ? QString() : QString::fromUtf8(static_cast<LPCTSTR>(text)));
    label->setFrameStyle((style & SBPS_NOBORDERS)
                             ? QFrame::NoFrame
                             : QFrame::Panel | ((style & SBPS_POPOUT) ? QFrame::Raised : QFrame::Sunken));
}

// The state request of one pane.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar* bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override
    {
        // The index, not the id, picks the pane, because several panes can have the same id.
        const int i = static_cast<int>(m_nIndex);
        const UINT style = m_bar->GetPaneStyle(i);
        m_bar->SetPaneStyle(i, bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        const int i = static_cast<int>(m_nIndex);
        const UINT style = m_bar->GetPaneStyle(i);
        // A checked pane is drawn raised and an unchecked one sunken, unless it has no borders.
        m_bar->SetPaneStyle(i, nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    void SetText(LPCTSTR lpszText) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar* m_bar;
};

} // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    CFrameWnd* frame = nullptr;
    // The parent may be the frame itself or a window inside it; either way the bar goes to the
    // frame's main window.
    if (pParentWnd)
        frame = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pParentWnd)
                                                               : pParentWnd->GetParentFrame();
    QMainWindow* main = frame ? frame->GetMainWindow() : nullptr;
    // Fails without a main window, and also when the bar has already been created.
    if (!main || GetWidget())
        return FALSE;
    auto* bar = new QStatusBar(main);
    bar->setSizeGripEnabled(false);
    afxui::SetIdOf(bar, static_cast<int>(nID));
    afxui::SetStyleOf(bar, dwStyle | WS_CHILD);
    m_dwStyle = dwStyle;
    m_pDockSite = frame;
    main->setStatusBar(bar);
    AttachWidget(bar, TRUE);
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar || nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    // The labels must be deleted before the records, which hold the pointers to them. Deleting a
    // label also takes it out of the Qt bar.
    for (Pane& p : m_panes)
        delete p.label.data();
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane p;
        p.id = lpIDArray[i];
        // The first separator pane is the message pane and takes the room left.
        if (i == 0 && p.id == ID_SEPARATOR)
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        p.label = new QLabel(bar);
        if (p.id != ID_SEPARATOR) {
            // An indicator is as wide as its string (MFC sizes it the same way).
            CString indicator;
            // The width is that of the text in the label's font plus 8 pixels, so 30 becomes 38.
            // If the string cannot be loaded, it stays 0.
            if (AfxLoadString(p.id, indicator))
                p.width =
                    p.label->fontMetrics().horizontalAdvance(QString::fromUtf8(static_cast<LPCTSTR>(indicator))) + 8;
            p.label->setMinimumWidth(p.width);
        }
        // A stretch of 1 takes the room left over, while 0 keeps the pane at its own size.
        bar->addWidget(p.label, (p.style & SBPS_STRETCH) ? 1 : 0);
        ShowPane(p.text, p.style, p.label);
        m_panes.push_back(p);
    }
    return TRUE;
}

QLabel* CStatusBar::GetPaneLabel(int nIndex) const
{
    // An index outside the panes gives null; the other getters likewise answer such an index with
    // 0 or an empty string.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].label.data() : nullptr;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_panes.size());
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

// Returns the first match, or -1. With several separators that is the leftmost.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<std::size_t>(i)].id == nIDFind)
            return i;
    }
    return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    // Null clears the text.
    p.text = lpszNewText ? lpszNewText : "";
    ShowPane(p.text, p.style, p.label);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].text : CString();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    p.style = nStyle;
    ShowPane(p.text, p.style, p.label);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = GetItemID(nIndex);
    nStyle = GetPaneStyle(nIndex);
    cxWidth = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].width : 0;
}

// Replaces id, style and width but keeps the text. A negative width is taken as 0.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar || nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    // The exclusive or leaves the bits that differ, so this is true just when stretching was
    // switched on or off.
    const bool stretchChanged = ((p.style ^ nStyle) & SBPS_STRETCH) != 0;
    p.id = nID;
    p.style = nStyle;
    p.width = cxWidth < 0 ? 0 : cxWidth;
    if (p.label) {
        p.label->setMinimumWidth(p.width);
        if (stretchChanged) {
            // Qt takes the stretch when a widget is added: put the pane back in its place.
            bar->removeWidget(p.label);
            // Panes were added in order, so the pane index is also the position in the Qt bar.
            // removeWidget hides the label, hence the show that follows.
            bar->insertWidget(nIndex, p.label, (p.style & SBPS_STRETCH) ? 1 : 0);
            p.label->show();
        }
    }
    ShowPane(p.text, p.style, p.label);
}

// Offers each pane's command to the bar's own handlers first, and to the target if they do not
// take it.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    for (int i = 0; i < GetCount(); ++i) {
        CStatusCmdUI state(this);
        state.m_nID = GetItemID(i);
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        // Separators share one id and stand for no command, so there is no state to ask for.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        // Panes are never disabled for want of a handler.
        state.DoUpdate(pTarget, FALSE);
    }
}
