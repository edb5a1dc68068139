// The server session's time zones: a fixed table of 32 zones named by the
// zone identifiers of the server's run time, with display names from the
// resource library, and the lookups between offsets, identifiers and
// display texts. The table is shared by every session of the process: its
// display names are loaded once, on first use, and kept until the process
// ends, so no session's end can take them from another.
#include "crzserver_p.h"

#include <srvlink2/crzserver.h>

#include "srvlinkres.h"

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace srvlink2 {
namespace {

constexpr int kDisplayNameSize = 512;
constexpr char kUnknown[] = "Unknown";

// Lookups take the first match, so the order matters: GMT before UTC, EST
// before IET.
_S_TZDesc g_timeZones[CRZServer::kTimeZoneCount] = {
    {"GMT+0", "GMT", "Africa/Casablanca", 0, ""},
    {"GMT+0", "UTC", "Africa/Casablanca", 0, ""},
    {"GMT+1", "ECT", "Europe/Paris", 1, ""},
    {"GMT+2", "EET", "Europe/Istanbul", 2, ""},
    {"GMT+2", "ART", "Africa/Cairo", 2, ""},
    {"GMT+3", "EAT", "Asia/Riyadh", 3, ""},
    {"GMT+0330", "MET", "Asia/Tehran", 3.5, ""},
    {"GMT+4", "NET", "Asia/Yerevan", 4, ""},
    {"GMT+5", "PLT", "Asia/Karachi", 5, ""},
    {"GMT+0530", "IST", "Asia/Calcutta", 5.5, ""},
    {"GMT+6", "BST", "Asia/Dacca", 6, ""},
    {"GMT+7", "VST", "Asia/Bangkok", 7, ""},
    {"GMT+8", "CTT", "Asia/Shanghai", 8, ""},
    {"GMT+9", "JST", "Asia/Tokyo", 9, ""},
    {"GMT+0930", "ACT", "Australia/Darwin", 9.5, ""},
    {"GMT+10", "AET", "Australia/Sydney", 10, ""},
    {"GMT+11", "SST", "Pacific/Guadalcanal", 11, ""},
    {"GMT+12", "NST", "Pacific/Fiji", 12, ""},
    {"GMT-11", "MIT", "Pacific/Apia", -11, ""},
    {"GMT-10", "HST", "Pacific/Honolulu", -10, ""},
    {"GMT-9", "AST", "America/Anchorage", -9, ""},
    {"GMT-8", "PST", "America/Los_Angeles", -8, ""},
    {"GMT-7", "PNT", "America/Phoenix", -7, ""},
    {"GMT-7", "MST", "America/Denver", -7, ""},
    {"GMT-6", "CST", "America/Chicago", -6, ""},
    {"GMT-5", "EST", "America/New_York", -5, ""},
    {"GMT-5", "IET", "America/Indianapolis", -5, ""},
    {"GMT-4", "PRT", "America/Caracas", -4, ""},
    {"GMT-0330", "CNT", "America/St_Johns", -3.5, ""},
    {"GMT-3", "AGT", "America/Buenos_Aires", -3, ""},
    {"GMT-3", "BET", "America/Sao_Paulo", -3, ""},
    {"GMT-1", "CAT", "Atlantic/Cape_Verde", -1, ""},
};

// The display names, resource strings 58 to 89 in table order; never freed.
char g_displayNames[CRZServer::kTimeZoneCount][kDisplayNameSize];
std::once_flag g_filled;

// "<display name> (<short id> - <offset name>)".
CString DisplayText(const _S_TZDesc& zone)
{
    CString text;
    text.Format("%s (%s - %s)", zone.displayName, zone.shortId, zone.gmtName);
    return text;
}

const _S_TZDesc* ZoneTable()
{
    FillTimeZoneTable();
    return g_timeZones;
}

// The first zone whose offset is exactly minutesEast, as display text.
CString TimeZoneOfOffset(int minutesEast)
{
    const _S_TZDesc* zones = ZoneTable();
    for (int i = 0; i < CRZServer::kTimeZoneCount; ++i)
        if (zones[i].hours * 60 == minutesEast)
            return DisplayText(zones[i]);
    return kUnknown;
}

int LocalMinutesEast()
{
    // The C library's offset of standard time, in seconds west of GMT;
    // daylight saving is left out.
    tzset();
    return static_cast<int>(-(::timezone / 60));
}

} // namespace

void FillTimeZoneTable()
{
    std::call_once(g_filled, [] {
        for (int i = 0; i < CRZServer::kTimeZoneCount; ++i) {
            CString name = SrvlinkLoadString(IDS_TIMEZONE_FIRST + i);
            std::snprintf(g_displayNames[i], kDisplayNameSize, "%s", name.GetString());
            g_timeZones[i].displayName = g_displayNames[i];
        }
    });
}

const _S_TZDesc* CRZServer::GetTimeZoneTable()
{
    return ZoneTable();
}

CString CRZServer::GetTimeZone(int which)
{
    if (which == 1)
        return TimeZoneOfOffset(LocalMinutesEast());
    if (which != 2)
        return kUnknown;

    // The manager is fetched inside the guard: fetching it may fail too.
    CString zoneId;
    bool asked = false;
    ServerFailure failure;
    const bool answered = GuardedCall(
        "IgetTimeZone failed", CallVariant::Pattern,
        [&] {
            IdlStubs::ISubmission_ptr submission = GetSubmissionManager();
            if (CORBA::is_nil(submission))
                return;
            asked = true;
            CORBA::String_var answer = submission->IgetTimeZone();
            zoneId = answer.in();
        },
        &failure);
    // An information from the server carries no zone: no success here.
    if (!answered || !asked || failure.kind != ServerFailure::None)
        return kUnknown;

    const _S_TZDesc* zones = ZoneTable();
    for (int i = 0; i < kTimeZoneCount; ++i)
        if (zoneId.CompareNoCase(zones[i].zoneId) == 0)
            return DisplayText(zones[i]);
    return zoneId;
}

CString CRZServer::GetTimeZoneLongName(const char* pszShortId, int detailed)
{
    CString shortId(idlorb::inStr(pszShortId));
    const _S_TZDesc* zones = ZoneTable();
    for (int i = 0; i < kTimeZoneCount; ++i)
        if (shortId.CompareNoCase(zones[i].shortId) == 0)
            return detailed ? DisplayText(zones[i]) : CString(zones[i].displayName);
    return shortId;
}

CString CRZServer::GetTimeZoneShortName(const char* pszZoneId)
{
    CString zoneId(idlorb::inStr(pszZoneId));
    const _S_TZDesc* zones = ZoneTable();
    for (int i = 0; i < kTimeZoneCount; ++i)
        if (zoneId.CompareNoCase(zones[i].zoneId) == 0)
            return zones[i].shortId;
    return zoneId;
}

CString CRZServer::ParseTimeZone(CString strText)
{
    // The display name ends one before the first "(": the blank before the
    // parenthesis goes too. Without "(" nothing is left.
    int open = strText.Find('(');
    CString name = open > 0 ? strText.Left(open - 1) : CString();
    const _S_TZDesc* zones = ZoneTable();
    for (int i = 0; i < kTimeZoneCount; ++i)
        if (name.CompareNoCase(zones[i].displayName) == 0)
            return zones[i].zoneId;
    return name;
}

} // namespace srvlink2
