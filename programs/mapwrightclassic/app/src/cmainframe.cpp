#include <mapwrightclassicapp/cmainframe.h>

#include "mapwrightclassicres.h"

#include <suiteapp/csuiteapp.h>

#include <utilsprior/resourcedll.h>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(DllLoadString(IDS_APP_TITLE));
    const CRect first = suite::CSuiteApp::FirstWindowRect(900, 650);
    MoveWindow(first.left, first.top, first.Width(), first.Height());
    return 0;
}

} // namespace mapwrightclassic
