// The notice window.
#include <srvlink2/cnwindow.h>

#include <srvlink2/cdatamanager.h>

#include <afx/winmsg.h>

namespace srvlink2 {

BEGIN_MESSAGE_MAP(CNWindow, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnNoticeText)
END_MESSAGE_MAP()

BOOL CNWindow::CreateNoticeWindow()
{
    return CreateEx(0, "STATIC", "NoName", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
}

LRESULT CNWindow::OnNoticeText(WPARAM, LPARAM text)
{
    // The text is queued at the data manager and not passed on to the STATIC control; returning 1
    // tells the sender that it was accepted.
    CDataManager::InitInstance()->QueueNoticeText(reinterpret_cast<const char*>(text));
    return 1;
}

} // namespace srvlink2
