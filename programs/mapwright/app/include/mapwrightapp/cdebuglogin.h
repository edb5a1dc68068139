// CDebugLogin: the server log-on shown before a deploy or a test run on the
// integration server. It is the common log-on dialog over the program's own
// template, with two deploy options the caller sets up: the first asks for
// the map to be deployed, the second is handed to the deploy with it. The
// caller fills the server, user and password (from the command line, when a
// server was given there) and the four option fields before DoModal, and
// reads the texts and the two options back after IDOK.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <qvcommon2/clogin.h>

namespace mapwright {

class MAPWRIGHTAPP_EXPORT CDebugLogin : public CLogin {
public:
    CDebugLogin();
    ~CDebugLogin() override;

    // The program's template (from its own resource library), not the
    // common dialog's.
    INT_PTR DoModal() override;

    int m_nFirstOption = 0;  // check box IDC_DEPLOY_FIRST
    int m_nSecondOption = 0; // check box IDC_DEPLOY_SECOND
    bool m_bFirstEnabled = false;
    bool m_bSecondEnabled = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enables the options as asked, then the common initialisation; texts
    // the caller filled in are kept over the last log-on remembered.
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
