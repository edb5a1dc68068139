#include <bowrightapp/csystemview.h>

#include <bowrightapp/cbobrowser.h>
#include <bowrightapp/cbowrightapp.h>

#include <bowrightappids.h>

#include <afx/cframewnd.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace bowright {

BEGIN_MESSAGE_MAP(CSystemView, ZTControlBar)
    ON_WM_CREATE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CSystemView::CSystemView() = default;

CSystemView::~CSystemView() = default;

int CSystemView::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    SetWindowText("Business Objects");
    m_pBrowser = std::make_unique<CBoBrowser>();
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (!m_pBrowser->Create(dwStyle, CRect(0, 0, 100, 100), this, IDC_BR_BROWSER))
        return -1;
    m_pBrowser->CreateLocalProject();
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr)
        pApp->RunGuarded([this] { m_pBrowser->RefreshAll(); });
    else
        m_pBrowser->RefreshAll();
    return 0;
}

void CSystemView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (m_pBrowser && pWnd == m_pBrowser.get()) {
        m_pBrowser->OnContextMenu(pWnd, point);
        return;
    }
    ZTControlBar::OnContextMenu(pWnd, point);
}

} // namespace bowright
