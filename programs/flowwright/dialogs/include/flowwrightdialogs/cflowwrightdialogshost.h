// CFlowwrightDialogsHost: what the template, scenario and compile-all
// dialogs ask of the application beyond the diagram windows' host (which
// gives them the template document, the server and the help window). The
// application installs it (SetFlowwrightDialogsHost); the tests install a
// recording one.
#pragma once

#include <flowwrightdialogs/flowwrightdialogs_export.h>

#include <afx/cstring.h>

class CImageList;

namespace flowwright {

class FLOWWRIGHTDIALOGS_EXPORT CFlowwrightDialogsHost {
public:
    virtual ~CFlowwrightDialogsHost();

    // The application's small images; image 0 marks a project in the
    // project selectors. Null: the selectors show names only.
    virtual CImageList* GetSmallImageList() = 0;
    // Stores the declarations text of the diagram of the dotted path (a
    // scenario's name: its main diagram) in the template document.
    virtual void SetDiagramDeclaration(const CString& strText, const CString& strPathName) = 0;
};

// The installed host, or null.
FLOWWRIGHTDIALOGS_EXPORT CFlowwrightDialogsHost* GetFlowwrightDialogsHost();
// Installs a host (null: none) and gives back the one installed before.
FLOWWRIGHTDIALOGS_EXPORT CFlowwrightDialogsHost* SetFlowwrightDialogsHost(CFlowwrightDialogsHost* pHost);

} // namespace flowwright
