// Duration and start time texts of the views and the frame.
#include <monitorapp/formatuptime.h>

#include "monitorres.h"

#include <monitor/crzserver.h>

#include <utils/resourcedll.h>

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cstdlib>

namespace monitor {

void FormatDuration(long long nMilliseconds, CString& out)
{
    if (nMilliseconds < 0)
        return;
    const long long s = nMilliseconds / 1000;
    const long long h = s / 3600;
    const long long m = (s % 3600) / 60;
    const long long sec = s % 60;
    if (h > 0)
        out.Format(DllLoadString(IDS_UPTIME_HMS).GetString(), h, m, sec);
    else if (m > 0)
        out.Format(DllLoadString(IDS_UPTIME_MS).GetString(), m, sec);
    else
        out.Format(DllLoadString(IDS_UPTIME_S).GetString(), sec);
}

void FormatUpTime(const char* pszMilliseconds, CString& out)
{
    if (pszMilliseconds == nullptr || *pszMilliseconds == '\0')
        return;
    FormatDuration(std::atoll(pszMilliseconds), out);
}

CString FormatStartTime(const CString& strRaw)
{
    // "YYYY-MM-DD  HH:MM:SS, <zone>": the date and time by their places
    // (the time from place 12, or 11 with one blank), then the zone's name.
    // A text without them is shown as it came.
    if (strRaw.IsEmpty())
        return strRaw;
    const int nComma = strRaw.Find(',');
    CString strLeft = nComma >= 0 ? strRaw.Left(nComma) : strRaw;
    CString strZone = nComma >= 0 ? strRaw.Mid(nComma + 1) : CString();
    strLeft.Trim();
    strZone.Trim();
    if (strLeft.GetLength() < 19)
        return strRaw;
    const int nTime = strLeft.GetLength() >= 20 ? 12 : 11;
    auto number = [&](int nAt, int nCount) { return std::atoi(strLeft.Mid(nAt, nCount).GetString()); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(nTime, 2), number(nTime + 3, 2), number(nTime + 6, 2));
    if (!date.isValid() || !time.isValid())
        return strRaw;
    const QLocale locale;
    CString strText = locale.toString(date, QLocale::LongFormat).toLocal8Bit().constData();
    strText += " ";
    strText += time.toString("HH:mm:ss").toLocal8Bit().constData();
    const CString strZoneText = CRZServer::GetTimeZoneLongName(strZone);
    if (!strZoneText.IsEmpty())
        strText += "  " + strZoneText;
    return strText;
}

} // namespace monitor
