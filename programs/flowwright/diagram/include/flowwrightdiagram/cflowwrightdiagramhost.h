// CFlowwrightDiagramHost: what the diagram editor's windows ask of the
// program. The application installs its host (SetFlowwrightDiagramHost);
// the tests install a recording one.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <optional>
#include <vector>

class CODComponent;
class CODController;
class CDocument;
class CWnd;

namespace flowwright {

struct FindReplaceParams;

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

    // What the diagram controller asks; each default is what a program
    // without that part does.

    // Removes the diagram of the dotted path and every diagram below it
    // from the template (the program also closes their windows and takes
    // them out of the template tree); the default removes them from the
    // template document.
    virtual void DeleteDiagram(const CString& strPath);
    // A new sub-diagram of a symbol: an empty diagram stored, and an item
    // with the label in the template tree; the default is CreateDiagram
    // without opening it.
    virtual void AddDiagram(const CString& strPath, const CString& strLabel);
    // Diagrams came back into the template (an undone deletion): the
    // template tree shows them again. The default: nothing.
    virtual void RefreshTemplateTree();
    // Shows the symbol or link in the node-property dialog for the
    // controller that calls back; bActivate shows a hidden dialog. The
    // default is ShowNodeProperty.
    virtual void ShowComponentProperties(CODComponent* pComponent, bool bActivate, CODController* pController);
    // The find and replace dialog bound to the controller and its search
    // parameters; a flag given, the dialog takes it as its read-only state.
    // The default binds the find dialog (BindFindDialog).
    virtual void ShowReplaceDialog(CODController* pController, FindReplaceParams& params, std::optional<bool> readOnly);
    // The UID text typed into the find-UID dialog; false when cancelled.
    // The default: no dialog, false.
    virtual bool AskFindUID(CString& strText);
    // Opens the diagram of the dotted path, or activates its window; the
    // default hands the path to the application's OpenDocumentFile.
    virtual void OpenDiagram(const CString& strPath);
    // The scenario's definition dialog, and the template definitions
    // window. The defaults: nothing.
    virtual void ShowScenarioDefinition(const CString& strScenario);
    virtual void ShowTemplateDefinitions();
    // The folder the last file question ended in ("Settings" /
    // "LastVisitedDir"); the defaults keep nothing.
    virtual CString GetLastVisitedDir();
    virtual void SetLastVisitedDir(const CString& strFolder);
    // Whether the developer commands are offered; the default: no.
    virtual bool IsDeveloperMode();

    // What the template bar asks of the application besides.

    // Whether the template tree shows the identifiers of sub-diagrams beside
    // their labels; the default reads the stored setting.
    virtual bool GetShowSubdiagramID();
    // Every open document of the program (diagrams, the template
    // definition, ...), for the settings that reach all of them; the
    // default walks the application's document templates.
    virtual std::vector<CDocument*> GetOpenDocuments();
};

// The installed host, or null.
FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDiagramHost* GetFlowwrightDiagramHost();
// Installs a host (null: none) and gives back the one installed before.
FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDiagramHost* SetFlowwrightDiagramHost(CFlowwrightDiagramHost* pHost);

} // namespace flowwright
