// What the tests of the diagram editor's windows share: the application,
// pictures of windows and a recording host.
#pragma once

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cztuniqid.h>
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

// The host of the tests, for the windows and for the model (its own UID
// generator and colours): records what it is asked to show.
class CRecordingHost : public flowwright::CFlowwrightDiagramHost, public flowwright::CFlowwrightHost {
public:
    CRecordingHost()
    {
        m_pPrevious = flowwright::SetFlowwrightDiagramHost(this);
        m_pPreviousModelHost = flowwright::SetFlowwrightHost(this);
    }
    ~CRecordingHost() override
    {
        flowwright::SetFlowwrightHost(m_pPreviousModelHost);
        flowwright::SetFlowwrightDiagramHost(m_pPrevious);
    }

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

    void CreateDiagram(const CString& strPath, bool bOpen) override
    {
        m_created.push_back(std::string(strPath.GetString()) + (bOpen ? "|open" : "|closed"));
        flowwright::CFlowwrightDiagramHost::CreateDiagram(strPath, bOpen);
    }
    void ReleaseNodeProperty(bool bKeep, bool bForgetView) override
    {
        m_released.push_back(std::string(bKeep ? "keep" : "empty") + (bForgetView ? "|forget" : "|view"));
    }
    bool IsNodePropertyVisible() override { return m_bNodePropertyVisible; }
    void ShowNodeProperty(CODComponent* pComponent) override { m_nodeProperties.push_back(pComponent); }
    bool IsFindDialogVisible() override { return m_bFindVisible; }
    void BindFindDialog(CODController* pController) override { m_findBindings.push_back(pController); }
    bool IsMainFrameActive() override { return m_bMainFrameActive; }
    void RefreshTemplateTree() override { ++m_treeRefreshes; }
    void OpenDiagram(const CString& strPath) override { m_opened.push_back(strPath.GetString()); }
    bool GetShowSubdiagramID() override { return m_bShowSubdiagramID; }
    bool IsDeveloperMode() override { return m_bDeveloperCommands; }

    // The model's side: the generator and the colours.
    flowwright::CZTUniqID& GetUniqID() override { return m_uniqID; }
    flowwright::CDiagramColors& GetDiagramColors() override { return m_colors; }

    // The template document the windows read and write.
    flowwright::CZTTemplateDOM m_dom;
    // The status texts, in order.
    std::vector<std::string> m_statusTexts;
    // "scenario|diagram|element", one per request.
    std::vector<std::string> m_shown;
    // The help windows asked for, and their context ids.
    std::vector<CWnd*> m_helpWindows;
    std::vector<DWORD> m_helpIds;
    // "path|open" or "path|closed", one per diagram created.
    std::vector<std::string> m_created;
    // "keep|forget", "empty|view", ..., one per release of the node-property dialog.
    std::vector<std::string> m_released;
    // What the node-property dialog was asked to show (null: emptied).
    std::vector<CODComponent*> m_nodeProperties;
    // The controllers the find dialog was bound to (null: unbound).
    std::vector<CODController*> m_findBindings;
    // The diagram paths asked to be opened, in order.
    std::vector<std::string> m_opened;
    bool m_bShowSubdiagramID = true;
    bool m_bDeveloperCommands = false;
    bool m_bNodePropertyVisible = false;
    bool m_bFindVisible = false;
    bool m_bMainFrameActive = true;
    // How often the template tree was asked to show the template again.
    int m_treeRefreshes = 0;
    flowwright::CZTUniqID m_uniqID;
    flowwright::CDiagramColors m_colors;

private:
    flowwright::CFlowwrightDiagramHost* m_pPrevious = nullptr;
    flowwright::CFlowwrightHost* m_pPreviousModelHost = nullptr;
};

} // namespace flowwrighttest
