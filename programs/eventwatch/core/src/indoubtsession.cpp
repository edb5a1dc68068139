#include <eventwatchcore/ctimerange.h>
#include <eventwatchcore/indoubtsession.h>

namespace eventwatch {

CString InDoubtSessionName(const std::tm& moment)
{
    // The server form's month name ("May 14 2026 ..."), its first word.
    CString month = CTimeRange::ServerText(moment);
    month = month.Left(month.Find(' '));
    CString name;
    name.Format("%04d:%s:%02d:%02d:%02d:%02d", moment.tm_year + 1900, month.GetString(), moment.tm_mday, moment.tm_hour,
                moment.tm_min, moment.tm_sec);
    return name;
}

} // namespace eventwatch
