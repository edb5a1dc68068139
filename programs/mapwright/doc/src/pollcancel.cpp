// The cancel check of long document commands over QvCommon2's status window.
#include <mapwrightdoc/cmiscutils.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <qvcommon2/statuswindow.h>

#include <afx/msgbox.h>

#include <chrono>
#include <thread>

namespace mapwright {

bool PollCancel(CStatusWindow* pStatus)
{
    if (pStatus == nullptr)
        return true;
    // One second of the thread's messages, so the window answers and its
    // Cancel button can be pressed; a quit message ends the wait early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!pStatus->ProcessWindowMessages())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!pStatus->GetCanceled())
        return false;
    if (CMiscUtils::MessageBox(IDS_CONFIRM_CANCEL, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        DocOutputLine(CMiscUtils::LoadResString(IDS_CANCELLED_BY_USER));
        return true;
    }
    pStatus->SetCanceled(false);
    return false;
}

} // namespace mapwright
