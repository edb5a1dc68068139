// CFlowwrightHost: what the template model asks of the program around it:
// the identifier generator of the open template, the colour settings and the
// program's options. The application implements it over the objects it owns;
// the tests implement a recording host. One host serves the process
// (SetFlowwrightHost).
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>

namespace flowwright {

class CDiagramColors;
class CZTUniqID;

class FLOWWRIGHTMODEL_EXPORT CFlowwrightHost {
public:
    CFlowwrightHost() = default;
    CFlowwrightHost(const CFlowwrightHost&) = delete;
    CFlowwrightHost& operator=(const CFlowwrightHost&) = delete;
    // A host that goes is no longer the process's host.
    virtual ~CFlowwrightHost();

    // The one generator of the open template's UIDs.
    virtual CZTUniqID& GetUniqID() = 0;
    // The one colour settings object.
    virtual CDiagramColors& GetDiagramColors() = 0;
    // A switch of the settings' "Custom Properties" ("Show Symbol Ports",
    // "Show Unused Decision Branch Port", ...); false by default.
    virtual bool GetOption(const CString& strName);
    // Closes the diagram's window and removes the diagram from the
    // template; by default nothing.
    virtual void RemoveDiagram(const CString& strPath);
    // Shows a diagnostic text under a title (the program: its text output
    // dialog); by default a message box.
    virtual void ShowTextOutput(const CString& strTitle, const CString& strText);
};

// The process's host; null when none is set.
FLOWWRIGHTMODEL_EXPORT CFlowwrightHost* GetFlowwrightHost();
// Sets the process's host (null: none); returns the previous one.
FLOWWRIGHTMODEL_EXPORT CFlowwrightHost* SetFlowwrightHost(CFlowwrightHost* pHost);

} // namespace flowwright
