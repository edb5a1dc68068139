// A worker's reports kept for the windows' thread (reporter.h shows them).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <vector>

namespace srvlink2 {

// While one lives, the boxes asked for through ReportMessage on the thread
// that made it are kept instead of shown, each answered with its default
// button: a worker's reports, which it hands to the windows' thread to be
// shown there (Show). Nested ones keep what is asked for while they live.
class SRVLINK2_EXPORT KeptReports {
public:
    struct Report {
        CString strText;
        CString strCaption;
        bool bApplicationBox = false; // no caption: the application's box
        UINT nType = 0;
    };

    KeptReports();
    ~KeptReports();
    KeptReports(const KeptReports&) = delete;
    KeptReports& operator=(const KeptReports&) = delete;

    // What was kept so far, in order; the keeping goes on.
    std::vector<Report> Take();
    // The reports shown through the reporter, in order (on the windows'
    // thread).
    static void Show(const std::vector<Report>& reports);
    // The one that keeps this thread's reports; null when they are shown.
    static KeptReports* OfThisThread();
    // Keeps a box (a null caption: the application's box); its default answer.
    int Keep(const char* pszText, const char* pszCaption, UINT nType);

private:
    KeptReports* m_pOuter;
    std::vector<Report> m_reports;
};

} // namespace srvlink2
