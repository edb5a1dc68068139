// The Monitor's About box: its splash picture with the program's name over
// the top band and its version over the bottom one, up until it is clicked
// (or a key is pressed), as the suite's splash windows are.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <qvcommon/qvsplash.h>

#include <afx/cstring.h>

namespace monitor {

class MONITORAPP_EXPORT CMonitorAbout : public qvcommon::QvSplash {
public:
    CMonitorAbout(const CString& strName, const CString& strVersion);
    // Shows the About box, unless a splash or About box is up already.
    static void Show(const CString& strName, const CString& strVersion);
    // The About box up now, or null.
    static CMonitorAbout* Shown();
    const CString& GetProgramName() const { return m_strName; }
    const CString& GetVersionText() const { return m_strVersion; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strName;
    CString m_strVersion;
};

} // namespace monitor
