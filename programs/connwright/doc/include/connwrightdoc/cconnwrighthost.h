// CConnwrightHost: what the connector document and its pages ask of the
// program around them: the server link, the results bar and the status
// line, project mode, and the questions a save asks (which file, which
// project, the status window with its Cancel button). The application is
// the host; tests put one of their own in its place.
#pragma once

#include <connwrightdoc/connwrightdoc_export.h>

#include <afx/cstring.h>

#include <functional>

class CWnd;

namespace connwright {

class CZTServer;

class CONNWRIGHTDOC_EXPORT CConnwrightHost {
public:
    virtual ~CConnwrightHost();

    virtual CZTServer& GetServer() = 0;
    virtual CWnd* GetMainWnd() = 0;
    // A line in the results bar (shown when hidden).
    virtual void AppendResult(const CString& strLine) = 0;
    // Shows the results bar and empties it.
    virtual void ClearResults() = 0;
    virtual void SetStatusText(const CString& strText) = 0;
    // The console keeps the projects (a project installation).
    virtual bool IsProjectMode() = 0;

    // The file of a first save: the connector's name proposed; false when cancelled.
    virtual bool ChooseSaveFile(const CString& strName, CString& strPath) = 0;
    // Save as a file: the path, and whether the connector takes the file's name.
    virtual bool ChooseSaveAsFile(const CString& strName, CString& strPath, bool& bRename) = 0;
    // The project of a connector that has none.
    virtual bool ChooseSaveProject(const CString& strName, CString& strProject) = 0;
    // Save as another connector of a project: name and project, preset.
    virtual bool ChooseSaveAsObject(CString& strName, CString& strProject) = 0;
    // Runs write under the status window of a file save (title and
    // message given); false without writing when the window could not be
    // shown or its Cancel button was pressed.
    virtual bool RunSaveStatus(const CString& strMessage, const std::function<bool()>& write) = 0;
};

CONNWRIGHTDOC_EXPORT CConnwrightHost* GetConnwrightHost();
CONNWRIGHTDOC_EXPORT void SetConnwrightHost(CConnwrightHost* pHost);

// A resource string with a name put in for its one insert (%1 or %s).
CONNWRIGHTDOC_EXPORT CString LoadStringWithName(unsigned int nId, const CString& strName);

} // namespace connwright
