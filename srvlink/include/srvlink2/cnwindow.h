// CNWindow: the hidden window under which the console bridge registers the
// process for the console's notices; the notice texts it receives
// (WM_SETTEXT) go to the default data manager's queue. The window side's
// reporter makes it (Reporter::GetNoticeWindow).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cwnd.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CNWindow : public CWnd {
public:
    BOOL CreateNoticeWindow();

protected:
    afx_msg LRESULT OnNoticeText(WPARAM, LPARAM text);
    DECLARE_MESSAGE_MAP()
};

} // namespace srvlink2
