// CFlowwrightDiagramHost: what the diagram editor's windows ask of the
// program. The application installs its host (SetFlowwrightDiagramHost);
// the tests install a recording one.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CODComponent;
class CODController;
class CWnd;

namespace flowwright {

class CZTServer;
class CZTTemplateDOM;

class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDiagramHost {
public:
    virtual ~CFlowwrightDiagramHost();

    // Opens the scenario's diagram (an empty diagram: the scenario's main
    // diagram) and brings the named element into view (none when empty).
    virtual void ShowDiagramElement(const CString& strScenario, const CString& strDiagram,
                                    const CString& strElement) = 0;
    // Makes the window the help object's active window with the help page
    // of the context id (0: the window's own); null: no window.
    virtual void SetHelpWindow(CWnd* pWnd, DWORD dwContextId) = 0;
    // The one open template document, which every window reads and writes.
    virtual CZTTemplateDOM& GetTemplateDOM() = 0;
    // The program's link to the repository; null when it has none.
    virtual CZTServer* GetServer() = 0;
    // Shows the text in the main frame's status bar; empty: the idle text.
    virtual void SetStatusText(const CString& strText) = 0;

    // What the diagram windows ask of the application and the main frame;
    // each default is what a program without that part does.

    // Stores an empty diagram of the dotted path in the template document
    // and, when asked, opens it (one page in size); the default stores it.
    virtual void CreateDiagram(const CString& strPath, bool bOpen);
    // The node-property dialog: pending changes saved, then emptied unless
    // bKeep, and its view dropped when bForgetView. The default: none.
    virtual void ReleaseNodeProperty(bool bKeep, bool bForgetView);
    // Whether the node-property dialog exists and shows; the default: false.
    virtual bool IsNodePropertyVisible();
    // Shows the symbol or link in the node-property dialog; null empties it.
    virtual void ShowNodeProperty(CODComponent* pComponent);
    // The find dialog: whether it shows, and the controller it searches
    // through (null: none). The defaults: not shown, nothing bound.
    virtual bool IsFindDialogVisible();
    virtual void BindFindDialog(CODController* pController);
    // Whether the main frame is the active top-level window; the default
    // asks the application's main window.
    virtual bool IsMainFrameActive();

    // What the template bar asks of the application.

    // Opens the diagram of the dotted path, or activates its window; the
    // default hands the path to the application's OpenDocumentFile.
    virtual void OpenDiagram(const CString& strPath);
    // Whether the template tree shows the identifiers of sub-diagrams beside
    // their labels; the default reads the stored setting.
    virtual bool GetShowSubdiagramID();
    // Whether the developer commands are on (never stored); the default: off.
    virtual bool AreDeveloperCommandsOn();
};

// The installed host, or null.
FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDiagramHost* GetFlowwrightDiagramHost();
// Installs a host (null: none) and gives back the one installed before.
FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDiagramHost* SetFlowwrightDiagramHost(CFlowwrightDiagramHost* pHost);

} // namespace flowwright
