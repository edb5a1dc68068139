// ITmplPropSheet: what the pages of the template definition ask of the
// property sheet that holds them. The sheet implements it; the tests of a
// page alone implement a recording one.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

namespace flowwright {

class FLOWWRIGHTSHEET_EXPORT ITmplPropSheet {
public:
    virtual ~ITmplPropSheet();

    // The unsaved state of the whole template definition: the Apply button
    // of the view that hosts the sheet.
    virtual void SetModified(bool bModified) = 0;
    virtual bool IsModified() = 0;
    // Checks the ports against the server, rebuilds the ports section of the
    // declarations page from them and tells whether anything changed; false
    // when the server link is missing or the check fails. Without bShowErrors
    // nothing is asked or told.
    virtual bool RefreshPortsSection(bool& bChanged, bool bShowErrors) = 0;
};

} // namespace flowwright
