// What the tests of the component property windows share: the application,
// pictures of windows, a recording host that forwards the node-property
// requests to the dialog under test, and the diagram windows of a template
// in an offscreen MDI main frame.
#pragma once

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cztuniqid.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/cstring.h>
#include <afx/cwnd.h>

#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CMDIChildWnd;
class CODComponent;
class CODController;
class CWinApp;
class SECMDIFrameWnd;

namespace flowwright {
class CDlgNodeProperty;
class CDlgReplaceText;
class CFlowwrightDoc;
class CFlowwrightView;
} // namespace flowwright

namespace flowwrighttest {

// The test program's application object.
CWinApp& TestApp();

// Draws the window (its top-level window) to <test folder>/<name>.png.
bool SavePicture(CWnd& wnd, const char* pszName);

// The host of the tests, for the windows and for the model: records what it
// is asked, and shows components in the node-property dialog given to it
// (as the main frame does).
class CRecordingHost : public flowwright::CFlowwrightDiagramHost, public flowwright::CFlowwrightHost {
public:
    CRecordingHost();
    ~CRecordingHost() override;

    void ShowDiagramElement(const CString&, const CString&, const CString&) override {}
    void SetHelpWindow(CWnd* pWnd, DWORD dwContextId) override
    {
        m_helpWindows.push_back(pWnd);
        m_helpIds.push_back(dwContextId);
    }
    flowwright::CZTTemplateDOM& GetTemplateDOM() override { return m_dom; }
    flowwright::CZTServer* GetServer() override { return nullptr; }
    void SetStatusText(const CString&) override {}
    void ReleaseNodeProperty(bool bKeep, bool bForgetView) override;
    bool IsNodePropertyVisible() override;
    void ShowNodeProperty(CODComponent* pComponent) override;
    // As the main frame does: the controller's selection shown in the
    // dialog, shown when asked to activate.
    void ShowComponentProperties(CODComponent* pComponent, bool bActivate, CODController* pController) override;
    bool IsFindDialogVisible() override;
    void BindFindDialog(CODController* pController) override;
    bool IsMainFrameActive() override { return true; }

    flowwright::CZTUniqID& GetUniqID() override { return m_uniqID; }
    flowwright::CDiagramColors& GetDiagramColors() override { return m_colors; }

    flowwright::CZTTemplateDOM m_dom;
    flowwright::CZTUniqID m_uniqID;
    flowwright::CDiagramColors m_colors;
    // The dialogs the main frame would own (null: none).
    flowwright::CDlgNodeProperty* m_pNodeProperty = nullptr;
    flowwright::CDlgReplaceText* m_pReplace = nullptr;
    std::vector<CWnd*> m_helpWindows;
    std::vector<DWORD> m_helpIds;
    // What the node-property dialog was asked to show.
    std::vector<CODComponent*> m_shown;

private:
    flowwright::CFlowwrightDiagramHost* m_pPrevious = nullptr;
    flowwright::CFlowwrightHost* m_pPreviousModelHost = nullptr;
};

// The time the tests pin the process clock to: 2026-12-15 21:05:09 GMT.
inline constexpr time_t kPinnedTime = 1797368709;

std::string ReadFixture(const char* pszName);
bool LoadTemplateText(flowwright::CZTTemplateDOM& dom, const std::string& text);

// An offscreen main frame (the application's main window while it lives)
// with the diagram template, the host's template document holding the
// fixture (its UIDs registered), and the node-property and find/replace
// dialogs made hidden as the main frame makes them.
struct DiagramWindows {
    CRecordingHost host;
    SECMDIFrameWnd* pMain = nullptr;
    std::unique_ptr<CDocTemplate> docTemplate;
    std::unique_ptr<flowwright::CDlgNodeProperty> pNodeProperty;
    std::unique_ptr<flowwright::CDlgReplaceText> pReplace;

    explicit DiagramWindows(const std::string& text = ReadFixture("diagram.ztt"));
    ~DiagramWindows();
    DiagramWindows(const DiagramWindows&) = delete;
    DiagramWindows& operator=(const DiagramWindows&) = delete;

    // Opens the diagram path in a new window (null when it does not open).
    flowwright::CFlowwrightDoc* Open(const char* pszPath);
    static flowwright::CFlowwrightView* ViewOf(flowwright::CFlowwrightDoc* pDoc);
    static CODController* ControllerOf(flowwright::CFlowwrightDoc* pDoc);
    // Runs the event loop for a while.
    static void Pump(int nMs = 20);

private:
    CWnd* m_pPreviousMain = nullptr;
};

} // namespace flowwrighttest

namespace flowwrighttest {

// String nId of the library's resources with the inserts put in.
CString PropsText(UINT nId, std::initializer_list<CString> inserts = {});
// The first symbol or link of the model of the kind, or with the UID.
CODComponent* FirstOfKind(flowwright::CFlowwrightDoc* pDoc, int nKind);
CODComponent* WithUID(flowwright::CFlowwrightDoc* pDoc, long nUID);
// Clicks a button of a modeless window (a disabled one does nothing).
void Click(CWnd& wnd, int nId);
// The text of a child window.
std::string ItemText(const CWnd& wnd, int nId);

} // namespace flowwrighttest
