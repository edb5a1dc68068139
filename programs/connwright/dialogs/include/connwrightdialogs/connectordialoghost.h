// IConnectorDialogHost: what Connwright's dialogs ask of the program around
// them: the console's projects and their connectors (through the program's
// server link) and the connector documents open in the program.
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace connwright {

class CONNWRIGHTDIALOGS_EXPORT IConnectorDialogHost {
public:
    virtual ~IConnectorDialogHost();

    // The console's project names, sorted ignoring case; empty when the
    // console cannot be reached (the program has said so).
    virtual void GetProjectNames(CStringArray& names) = 0;
    // The names of the connectors of a project; empty when there are none
    // or the console cannot be reached.
    virtual void GetConnectorNames(const CString& strProject, CStringArray& names) = 0;
    // Whether an open connector document has that name and belongs to that
    // project (both ignoring case).
    virtual bool IsProjectConnectorOpen(const CString& strName, const CString& strProject) = 0;
    // Whether an open connector document outside a project has that name
    // (ignoring case) and broker kind.
    virtual bool IsConnectorOpen(const CString& strName, int nBroker) = 0;
};

} // namespace connwright
