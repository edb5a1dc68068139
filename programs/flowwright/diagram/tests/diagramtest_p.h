// What the tests of the diagram editor's windows share: the application,
// pictures of windows and a recording host.
#pragma once

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/cstring.h>
#include <afx/cwnd.h>

#include <string>
#include <vector>

class CWinApp;

namespace flowwrighttest {

// The test program's application object.
CWinApp& TestApp();

// Draws the window (its top-level window) to <test folder>/<name>.png.
bool SavePicture(CWnd& wnd, const char* pszName);

// The host of the tests: records what it is asked to show.
class CRecordingHost : public flowwright::CFlowwrightDiagramHost {
public:
    CRecordingHost() { m_pPrevious = flowwright::SetFlowwrightDiagramHost(this); }
    ~CRecordingHost() override { flowwright::SetFlowwrightDiagramHost(m_pPrevious); }

    void ShowDiagramElement(const CString& strScenario, const CString& strDiagram, const CString& strElement) override
    {
        m_shown.push_back(std::string(strScenario.GetString()) + "|" + strDiagram.GetString() + "|" +
                          strElement.GetString());
    }

    void SetHelpWindow(CWnd* pWnd, DWORD dwContextId) override
    {
        m_helpWindows.push_back(pWnd);
        m_helpIds.push_back(dwContextId);
    }

    flowwright::CZTTemplateDOM& GetTemplateDOM() override { return m_dom; }
    flowwright::CZTServer* GetServer() override { return nullptr; }
    void SetStatusText(const CString& strText) override { m_statusTexts.push_back(strText.GetString()); }

    // The template document the windows read and write.
    flowwright::CZTTemplateDOM m_dom;
    // The status texts, in order.
    std::vector<std::string> m_statusTexts;
    // "scenario|diagram|element", one per request.
    std::vector<std::string> m_shown;
    // The help windows asked for, and their context ids.
    std::vector<CWnd*> m_helpWindows;
    std::vector<DWORD> m_helpIds;

private:
    flowwright::CFlowwrightDiagramHost* m_pPrevious = nullptr;
};

} // namespace flowwrighttest
