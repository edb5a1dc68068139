// The server facade's window side: its boxes and output lines, the host's
// windows and its answers to the console, and the map document's file. It
// is installed when this library loads, so every program and test that
// links the document library has the facade report as it always did.
#include <mapwrightcore/chbxwindowside.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cztmapdocument.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <blockwright/cacteditorsession.h>

#include <afx/cstringarray.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

namespace mapwright {

namespace {

CWnd* HostMainWnd()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->GetMainWnd() : nullptr;
}

class CDocHBXWindowSide final : public CHBXWindowSide {
public:
    bool HasMainWindow() override { return HostMainWnd() != nullptr; }
    HWND GetMainWindow() override { return AfxGetSafeHwnd(HostMainWnd()); }
    HWND GetWindowHandle(CWnd* pWnd) override { return AfxGetSafeHwnd(pWnd); }

    void Trace(const CString& strLine) override { DocTraceLine(strLine); }

    void ReportCommsError(const CString& strMessage) override
    {
        CMiscUtils::MessageBoxF(HostMainWnd(), IDS_COMMS_ERROR, strMessage, MB_OK | MB_ICONSTOP);
    }
    void ReportServerNotConnected() override { CMiscUtils::MessageBox(HostMainWnd(), IDS_SERVER_NOT_CONNECTED, MB_OK); }
    void ReportSysdeskLogOnFailed() override
    {
        CMiscUtils::MessageBox(HostMainWnd(), IDS_SYSDESK_LOGON_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }

    void SayServerSilent(const CString& strServer, bool bRunHeld) override
    {
        TestOutputF(bRunHeld ? IDS_TEST_RUN_SERVER_SILENT : IDS_SERVER_SILENT, {strServer});
    }
    void SayServerBack(const CString& strServer) override { TestOutputF(IDS_TEST_RUN_SERVER_BACK, {strServer}); }
    void SayConsoleSilent() override { TestOutputF(IDS_CONSOLE_SILENT, {}); }
    void SayConsoleBack() override { TestOutputF(IDS_CONSOLE_BACK, {}); }

    void OnSysdeskConnected() override
    {
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->OnSysdeskConnected();
    }
    void OnSysdeskDisconnected() override
    {
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->OnSysdeskDisconnected();
    }
    void OnProjectChanged(const CString& strProject) override
    {
        blockwright::CActEditorSession::SetSysdeskProject(strProject);
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->SendToDescendants(UWM_PROJECT_CHANGED, 0, 0);
    }

    void SendTestRunFinished(HWND hResultWnd, bool bRan, CStringArray* pResults) override
    {
        ::SendMessage(hResultWnd, UWM_TEST_RUN_FINISHED, bRan ? 1 : 0, reinterpret_cast<LPARAM>(pResults));
    }

    bool SaveDocument(CZTMapDocument* pDocument, const CString& strPath) override
    {
        return pDocument != nullptr && pDocument->SaveToFile(strPath);
    }
};

// Never destroyed: a facade that outlives this library's statics (one
// ended at exit) still finds its side.
const bool g_bInstalled = [] {
    SetHBXWindowSide(new CDocHBXWindowSide);
    return true;
}();

} // namespace

} // namespace mapwright
