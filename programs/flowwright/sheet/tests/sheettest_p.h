// What the tests of the template definition's windows share: the
// application, pictures of windows, a recording host and a recording sheet.
#pragma once

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightsheet/itmplpropsheet.h>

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

// The host of the tests: the template document the pages read and write, no
// server unless a test sets one, and what the pages asked of the program.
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
    flowwright::CZTServer* GetServer() override { return m_pServer; }
    void SetStatusText(const CString& strText) override { m_statusTexts.push_back(strText.GetString()); }

    flowwright::CZTTemplateDOM m_dom;
    flowwright::CZTServer* m_pServer = nullptr;
    std::vector<std::string> m_shown;
    std::vector<CWnd*> m_helpWindows;
    std::vector<DWORD> m_helpIds;
    std::vector<std::string> m_statusTexts;

private:
    flowwright::CFlowwrightDiagramHost* m_pPrevious = nullptr;
};

// A sheet that records what its pages report.
class CRecordingSheet : public flowwright::ITmplPropSheet {
public:
    void SetModified(bool bModified) override
    {
        m_bModified = bModified;
        ++m_nSetModified;
    }
    bool IsModified() override { return m_bModified; }
    bool RefreshPortsSection(bool& bChanged, bool bShowErrors) override
    {
        m_refreshes.push_back(bShowErrors);
        bChanged = m_bRefreshChanges;
        return m_bRefreshSucceeds;
    }

    bool m_bModified = false;
    int m_nSetModified = 0;
    // The show-errors flag of each refresh asked for.
    std::vector<bool> m_refreshes;
    bool m_bRefreshChanges = false;
    bool m_bRefreshSucceeds = true;
};

} // namespace flowwrighttest
