// What the test screen tests share: the log-on to the simulated server
// with the business object definitions they use, waiting for the server's
// answers, and reading a context menu's item states.
#pragma once

#include "simlogon.h"
#include "specfixture.h"

#include <afx/cmenu.h>
#include <testsupport/pump.h>

#include <gtest/gtest.h>

namespace testscreens {

// The log-on of simlogon.h with the definitions Order (Id, Name) and
// Invoice (Number, Note) saved in the server.
class CServerSession {
public:
    // Fatal failures are the calling test's (ASSERT_NO_FATAL_FAILURE).
    void Start(mapwright::CZTHBXServer& server)
    {
        ASSERT_NO_FATAL_FAILURE(m_logOn.LogOn(server));
        mapwrighttest::SaveStringSpec(m_logOn.Session(), "Order", {"Id", "Name"});
        mapwrighttest::SaveStringSpec(m_logOn.Session(), "Invoice", {"Number", "Note"});
    }
    void Stop() { m_logOn.LogOff(); }

private:
    mapwrighttest::CSimLogOn m_logOn;
};

using testsupport::PumpUntil;

// A menu item's state by command: enabled, greyed, or not there.
enum class MenuItem { Enabled, Greyed, Absent };
inline MenuItem MenuItemState(CMenu* pPopup, UINT nID)
{
    for (int i = 0; i < pPopup->GetMenuItemCount(); ++i)
        if (pPopup->GetMenuItemID(i) == nID)
            return (pPopup->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) != 0 ? MenuItem::Greyed : MenuItem::Enabled;
    return MenuItem::Absent;
}

} // namespace testscreens
