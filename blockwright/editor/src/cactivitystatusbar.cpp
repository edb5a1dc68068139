/*
 * Sets up the editor's status bar from a fixed list of panes and lays two child windows into it, a
 * zoom edit and a mode button. InitPanes has to run first because it creates both children; the
 * other methods check for their windows before using them. A typed zoom goes from CommitZoomEntry
 * to the parent frame, whose answer decides whether it is kept, while a zoom set elsewhere arrives
 * in OnSetZoom and is only shown. The display mode decides which command the mode button sends to
 * the frame.
 */
#include <blockwright/cactivitystatusbar.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cacteditorsession.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/editorresources.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cframewnd.h>

#include "../../res/blockwrightres.h"

#include <cstdlib>

namespace blockwright {

namespace {

constexpr int kZoomWidth = 60;
constexpr int kButtonSize = 16;
// Pane styles: a separator line at the pane's left, at its right.
constexpr UINT kSeparatorLeft = 0x20000000;
constexpr UINT kSeparatorRight = 0x40000000;
// Centred, numbers only, the selection kept, scrolled sideways.
constexpr DWORD kZoomEditStyle = 0x10002181;

const UINT kIndicators[] = {ID_INDICATOR_AE_ZOOMLABEL, ID_INDICATOR_AE_ZOOM, ID_INDICATOR_AE_SPACER,
                            ID_INDICATOR_AE_SEPARATOR, ID_SEPARATOR,         ID_INDICATOR_AE_LINECOL,
                            ID_INDICATOR_AE_MODE};

} // namespace

IMPLEMENT_DYNCREATE(CActivityStatusBar, SECCustomStatusBar)

BEGIN_MESSAGE_MAP(CActivityStatusBar, SECCustomStatusBar)
    ON_BN_CLICKED(ID_INDICATOR_AE_MODE, OnModeButton)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_AE_MODE, OnUpdateModeButton)
    ON_EN_KILLFOCUS(ID_INDICATOR_AE_ZOOM, OnZoomKillFocus)
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
END_MESSAGE_MAP()

CActivityStatusBar::CActivityStatusBar() = default;

CActivityStatusBar::~CActivityStatusBar() = default;

bool CActivityStatusBar::InitPanes()
{
    // The order of kIndicators is the order of the panes. The code below finds each pane by its id
    // through CommandToIndex, so it does not depend on positions in that list.
    if (!SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return false;
    const auto index = [this](UINT nID) { return CommandToIndex(nID); };
    UINT id = 0, style = 0;
    int labelWidth = 0;
    // Read first so that SetPaneInfo can change the style while the width stays as SetIndicators
    // made it.
    GetPaneInfo(index(ID_INDICATOR_AE_ZOOMLABEL), id, style, labelWidth);
    SetPaneInfo(index(ID_INDICATOR_AE_ZOOMLABEL), ID_INDICATOR_AE_ZOOMLABEL, SBPS_NOBORDERS, labelWidth);
    // The panes with a string of their own start with it as their text.
    SetPaneText(index(ID_INDICATOR_AE_ZOOMLABEL), LoadResString(ID_INDICATOR_AE_ZOOMLABEL));
    SetPaneText(index(ID_INDICATOR_AE_LINECOL), LoadResString(ID_INDICATOR_AE_LINECOL));
    SetPaneInfo(index(ID_INDICATOR_AE_ZOOM), ID_INDICATOR_AE_ZOOM, SBPS_NOBORDERS, kZoomWidth);
    // An edit left from an earlier call is kept, so calling InitPanes again does not create the
    // child twice.
    if (m_editZoom.GetSafeHwnd() == nullptr &&
        !m_editZoom.Create(WS_CHILD | kZoomEditStyle, CRect(0, 0, kZoomWidth, 18), this, ID_INDICATOR_AE_ZOOM))
        return false;
    SetPaneControl(index(ID_INDICATOR_AE_ZOOM), &m_editZoom);
    m_editZoom.SetFont(GetFont());
    ShowZoom(m_nZoom);

    SetPaneInfo(index(ID_INDICATOR_AE_SPACER), ID_INDICATOR_AE_SPACER, SBPS_NOBORDERS, 1);
    SetPaneInfo(index(ID_INDICATOR_AE_SEPARATOR), ID_INDICATOR_AE_SEPARATOR, SBPS_NOBORDERS | kSeparatorLeft, 4);
    // The one stretching pane: it takes the spare width and so pushes the panes after it to the
    // right end.
    SetPaneInfo(index(ID_SEPARATOR), ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 0);

    // As wide as the longest line and column it shows.
    int lineColumnWidth = 80;
    // Measured in the bar's own font, which is put back before the DC is released. Without a DC
    // the pane keeps the width of 80.
    if (CDC* pDC = GetDC()) {
        CFont* pOld = pDC->SelectObject(GetFont());
        CEditorResourceScope resources;
        CString sample;
        sample.LoadString(ID_INDICATOR_AE_LINECOL);
        lineColumnWidth = pDC->GetTextExtent(sample.IsEmpty() ? CString("0000 : 0000") : sample).cx;
        pDC->SelectObject(pOld);
        ReleaseDC(pDC);
    }
    SetPaneInfo(index(ID_INDICATOR_AE_LINECOL), ID_INDICATOR_AE_LINECOL,
                SBPS_NOBORDERS | kSeparatorLeft | kSeparatorRight, lineColumnWidth);

    if (m_btnMode.GetSafeHwnd() == nullptr &&
        !m_btnMode.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, kButtonSize, kButtonSize), this,
                          ID_INDICATOR_AE_MODE))
        return false;
    // Has to follow the button's creation, because SetDisplayMode loads bitmaps only into a button
    // that has a window.
    SetDisplayMode(2);
    SetPaneInfo(index(ID_INDICATOR_AE_MODE), ID_INDICATOR_AE_MODE, SBPS_NOBORDERS, kButtonSize);
    SetPaneControl(index(ID_INDICATOR_AE_MODE), &m_btnMode);
    return true;
}

void CActivityStatusBar::SetDisplayMode(int nMode)
{
    if (nMode == m_nDisplayMode)
        return;
    // The pictures show where a click leads, not the present mode: mode 2 gets the quick view set,
    // matching the command OnModeButton sends in that mode.
    if ((nMode == 1 || nMode == 2) && m_btnMode.GetSafeHwnd() != nullptr) {
        CEditorResourceScope resources;
        if (nMode == 2)
            m_btnMode.LoadBitmaps(IDB_AE_TOQUICKVIEW_NORMAL, IDB_AE_TOQUICKVIEW_PRESSED, IDB_AE_TOQUICKVIEW_FOCUS,
                                  IDB_AE_TOQUICKVIEW_DISABLED);
        else
            m_btnMode.LoadBitmaps(IDB_AE_TODESIGN_NORMAL, IDB_AE_TODESIGN_PRESSED, IDB_AE_TODESIGN_FOCUS,
                                  IDB_AE_TODESIGN_DISABLED);
        m_btnMode.SizeToContent();
    }
    m_nDisplayMode = nMode;
    if (m_btnMode.GetSafeHwnd() != nullptr)
        m_btnMode.Invalidate();
}

void CActivityStatusBar::OnModeButton()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    if (m_nDisplayMode == 2)
        pFrame->SendMessage(WM_COMMAND, ID_AE_QUICKVIEWMODE, 0);
    else if (m_nDisplayMode == 1)
        pFrame->SendMessage(WM_COMMAND, ID_AE_DESIGNMODE, 0);
}

void CActivityStatusBar::OnUpdateModeButton(CCmdUI*)
{
    CSessionProfile* pProfile = GetSessionProfile();
    // Without a session profile the button stays enabled. The state is compared first so that this
    // often repeated update does not call EnableWindow, and repaint, for nothing.
    const bool bEnable = pProfile == nullptr || !pProfile->IsFlowwrightHost();
    if (m_btnMode.GetSafeHwnd() != nullptr && (m_btnMode.IsWindowEnabled() != FALSE) != bEnable)
        m_btnMode.EnableWindow(bEnable ? TRUE : FALSE);
}

void CActivityStatusBar::ShowZoom(int nZoom)
{
    CString text;
    text.Format("%d%%", nZoom);
    if (m_editZoom.GetSafeHwnd() != nullptr)
        m_editZoom.SetWindowText(text);
}

void CActivityStatusBar::CommitZoomEntry()
{
    // The frame's handling or the SetFocus below can move the focus and raise the kill-focus
    // notification again; the flag stops that from committing a second time.
    if (m_bCommitting || m_editZoom.GetSafeHwnd() == nullptr)
        return;
    m_bCommitting = true;
    CString text;
    m_editZoom.GetWindowText(text);
    // An entry of "150" becomes "150%" in the edit too, and the digits before the sign are what is
    // parsed below.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '%') {
        text += "%";
        m_editZoom.SetWindowText(text);
    }
    if (CFrameWnd* pFrame = GetParentFrame()) {
        // The leading digits before the first "%" (none: 0, which is refused).
        const int nZoom = std::atoi(text.Left(std::max(0, text.Find('%'))).GetString());
        if (pFrame->SendMessage(WM_AE_SETZOOM, static_cast<WPARAM>(nZoom), reinterpret_cast<LPARAM>(GetSafeHwnd())) ==
            0) {
            // An answer of 0 means refused: the last accepted zoom is shown again, fully selected,
            // so that the user can type over it.
            ShowZoom(m_nZoom);
            m_editZoom.SetSel(0, -1);
            m_editZoom.SetFocus();
        } else {
            m_nZoom = nZoom;
        }
    }
    m_bCommitting = false;
}

void CActivityStatusBar::OnZoomKillFocus()
{
    CommitZoomEntry();
}

LRESULT CActivityStatusBar::OnSetZoom(WPARAM wParam, LPARAM lParam)
{
    // The bar's own change coming back through the frame. It is answered without being stored,
    // since CommitZoomEntry records the value once the frame accepts it.
    if (reinterpret_cast<HWND>(lParam) == GetSafeHwnd())
        return 1;
    m_nZoom = static_cast<int>(wParam);
    ShowZoom(m_nZoom);
    return 1;
}

BOOL CActivityStatusBar::PreTranslateMessage(MSG* pMsg)
{
    // Enter in the zoom edit commits it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_editZoom.GetSafeHwnd() != nullptr &&
        pMsg->hwnd == m_editZoom.GetSafeHwnd()) {
        CommitZoomEntry();
        // TRUE marks the key as handled, so it goes no further.
        return TRUE;
    }
    return SECCustomStatusBar::PreTranslateMessage(pMsg);
}

} // namespace blockwright
