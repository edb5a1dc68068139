// The collaboration's settings: its user properties, its system properties
// (suspension on critical errors, recovery mode, implicit database
// transaction bracketing, the number of threads), in-transit persistence,
// trace levels and the transaction level with its negotiation against the
// bound partners.
#include "crzserver_p.h"

#include <srvlink2/crzboref.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/msgbox.h>

#include <IdlStubs.hh>

namespace srvlink2 {
namespace {

// Names of the attributes inside the repository's system property. A reader and its setter share
// one constant, and the setter also sends it to the run-time object, so a changed spelling would
// no longer find values stored under the old name.
const char* const kSuspendOnCriticalError = "SuspendOnCriticalError";
const char* const kRecoveryMode = "RecoveryMode";
const char* const kImplicitDBTransaction = "ImplicitDBTransactionBracketing";
const char* const kMaxNumThreads = "MaxNumThreads";

// The position is the level number, 0 to 3. The template code compares a template's level text
// with these names to find its number, so both wording and order matter beyond display.
const char* const kTranLevelNames[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};
const char* const kUnknownLevel = "Unknown";

} // namespace

CString CRZColObj::GetTranLevelName(long level)
{
    // The check keeps the index inside the table. Callers that start with -1 and get no level back
    // therefore show Unknown, while 2 gives Best Effort.
    return level >= 0 && level <= 3 ? kTranLevelNames[level] : kUnknownLevel;
}

// --- Properties. ---

int CRZColObj::refresh_properties(int force)
{
    if (Unavailable())
        return 0;
    // Once a load has succeeded, unforced calls end here. After a failed load the flag is 0, so
    // the next call asks the server again.
    if (force == 0 && m_bPropertiesLoaded != 0)
        return 1;
    WaitCursor wait;
    // The user properties are rebuilt from nothing, so that attributes removed on the server
    // vanish here too. The standard map is not emptied, because its keys decide below which
    // attributes are standard. If the call fails part way, the user map holds what was read up to
    // then.
    m_userProperties.RemoveAll();
    const bool ok = GuardedCall("refresh_properties", CallVariant::Pattern, [&] {
        IdlStubs::IReposProperty_var property = m_pRepos->IgetProperty(kPropertyValues);
        IdlStubs::IReposAttrEnum_var attributes = property->IgetAllAttributes(true);
        while (attributes->IhasMoreElements()) {
            IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
            CORBA::String_var name = attribute->Iname();
            CORBA::WString_var value = attribute->Ivalue();
            CString known;
            // A name already in the standard map is updated in place, and an unknown name becomes
            // a user property. The standard map must therefore have its keys before this loop
            // runs.
            if (m_standardProperties.Lookup(name.in(), known))
                m_standardProperties.SetAt(name.in(), WideToNative(value.in()));
            else
                m_userProperties.SetAt(name.in(), WideToNative(value.in()));
        }
    });
    m_bPropertiesLoaded = ok ? 1 : 0;
    return m_bPropertiesLoaded;
}

const CMapStringToString& CRZColObj::get_properties(int refresh)
{
    // The result is ignored, so after a failed load the caller gets whatever the map holds,
    // possibly nothing. The reference is to the member itself, and a later refresh changes what
    // the caller sees through it.
    refresh_properties(refresh);
    return m_userProperties;
}

const CMapStringToString& CRZColObj::get_standard_properties(int refresh)
{
    // One load fills both maps, so an unforced call that follows a successful load needs no second
    // trip to the server.
    refresh_properties(refresh);
    return m_standardProperties;
}

int CRZColObj::update_property(const char* pszAttribute, const char* pszValue)
{
    // User and standard attributes are both written this way, since refresh_properties reads them
    // from the same property.
    return update_property(kPropertyValues, pszAttribute, pszValue);
}

int CRZColObj::update_property(const char* pszProperty, const char* pszAttribute, const char* pszValue)
{
    if (Unavailable())
        return 0;
    // A property that does not exist yet (a server error) is created;
    // server exceptions reach the caller.
    IdlStubs::IReposProperty_var property;
    ServerFailure failure;
    // The call is silent because a server error is an expected answer here: it selects the
    // creation of the property below.
    GuardedCall(
        "", CallVariant::Silent, [&] { property = m_pRepos->IgetProperty(pszProperty); }, &failure,
        CATCH_SYSTEM | CATCH_SERVER_ERROR);
    // A transport failure does not tell whether the property exists, so nothing is created after
    // one.
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    if (failure.kind == ServerFailure::ServerError) {
        IdlStubs::IReposProperty_var created;
        ServerFailure creating;
        GuardedCall(
            "", CallVariant::ReportOnly,
            [&] {
                // The new property is attached to the repository object while still empty; its
                // attribute follows further down, on the path for attributes that are not found.
                created = m_pRepos->IcreateEmptyProperty(pszProperty);
                m_pRepos->IaddProperty(created.in());
            },
            &creating, CATCH_SYSTEM | CATCH_SERVER_ERROR);
        if (creating.kind == ServerFailure::ServerError || CORBA::is_nil(created))
            return 0;
        // _retn moves the reference from one holder to the other, so that it is released once.
        property = created._retn();
    }

    // A null value is stored as an empty string.
    CORBA::WString_var wide = NativeToWide(pszValue ? pszValue : "");
    // An attribute that does not exist yet (a server error) is added.
    ServerFailure setting;
    // An existing attribute is changed first, and a loaded collaboration gets the value in the
    // same step. If the attribute is not found, the exception leaves the lambda before the
    // run-time object is touched, and the branch for server errors does both parts instead.
    GuardedCall(
        "", CallVariant::Silent,
        [&] {
            IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(pszAttribute);
            attribute->Ivalue(wide.in());
            if (!CORBA::is_nil(m_pRuntime.in()))
                m_pRuntime->IsetProperty(pszAttribute, wide.in());
        },
        &setting, CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (setting.kind == ServerFailure::System) {
        display_corba_error(*setting.AsSystem());
        return 0;
    }
    if (setting.kind == ServerFailure::ServerError && !GuardedCall(
                                                          "", CallVariant::ReportOnly,
                                                          [&] {
                                                              property->IaddAttribute(pszAttribute, 0, wide.in());
                                                              if (!CORBA::is_nil(m_pRuntime.in()))
                                                                  m_pRuntime->IsetProperty(pszAttribute, wide.in());
                                                          },
                                                          nullptr, CATCH_SYSTEM | CATCH_SERVER_ERROR))
        return 0;

    const int saved = Isave();
    // The cache is cleared whatever Isave answered, because the attribute has already been changed
    // on the server's object by then. The caller gets the answer of Isave.
    clear_cache_properties();
    return saved;
}

// --- System properties. ---

CString CRZColObj::ReadSystemProperty(const char* pszAttribute, const char* pszDefault, const char* pszContext,
                                      CallVariant variant, unsigned catchMask, bool* pFailed)
{
    // The default stays in place until the last step of the lambda, so a caught failure, including
    // a missing property or attribute, yields pszDefault.
    CString text = pszDefault;
    ServerFailure failure;
    const bool ok = GuardedCall(
        pszContext, variant,
        [&] {
            IdlStubs::IReposProperty_var property = m_pRepos->IgetProperty(kSystemProperty);
            IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(pszAttribute);
            CORBA::WString_var value = attribute->Ivalue();
            text = WideToNative(value.in());
        },
        &failure, catchMask);
    // The quiet readers report only a transport failure, with their own context.
    if (variant == CallVariant::Silent && failure.kind == ServerFailure::System)
        onCorbaError(0, pszContext, *failure.AsSystem());
    // Lets a caller tell a stored value from a default that looks the same; nullptr means the
    // caller does not need to know.
    if (pFailed)
        *pFailed = !ok;
    return text;
}

int CRZColObj::WriteSystemProperty(const char* pszAttribute, const CString& strValue, const char* pszContext)
{
    if (Unavailable())
        return 0;
    if (!update_property(kSystemProperty, pszAttribute, strValue))
        return 0;
    // The repository is written first, and without a run-time object that is the whole job. A 0
    // from the call below means the running collaboration did not take the value, although the
    // repository already has it.
    if (CORBA::is_nil(m_pRuntime.in()))
        return 1;
    CORBA::WString_var wide = NativeToWide(strValue);
    return GuardedCall(pszContext, CallVariant::Pattern,
                       [&] { m_pRuntime->IsetSystemProperty(pszAttribute, wide.in()); })
               ? 1
               : 0;
}

int CRZColObj::IsuspendOnCriticalError()
{
    WaitCursor wait;
    if (Unavailable())
        return 0;
    // The comparison is exact and in lower case, as the setter writes the text: "true" gives 1,
    // while other text, a missing attribute or a failure gives 0.
    return ReadSystemProperty(kSuspendOnCriticalError, "false", "", CallVariant::Pattern, CATCH_ALL, nullptr) == "true"
               ? 1
               : 0;
}

int CRZColObj::IsuspendOnCriticalError(int on)
{
    return WriteSystemProperty(kSuspendOnCriticalError, on ? "true" : "false", "");
}

CString CRZColObj::GetRecoveryMode()
{
    WaitCursor wait;
    // The same text as the default of the read below, so a caller cannot tell an unavailable
    // collaboration or a failed read from a stored Always.
    if (Unavailable())
        return "Always";
    return ReadSystemProperty(kRecoveryMode, "Always", "GetRecoveryMode", CallVariant::Silent, CATCH_ALL, nullptr);
}

int CRZColObj::SetRecoveryMode(const char* pszMode)
{
    // Null is refused here, before it is turned into a CString. Other text is passed on without
    // being compared with a list of modes.
    if (pszMode == nullptr)
        return 0;
    return WriteSystemProperty(kRecoveryMode, pszMode, "Collaboration set recovery mode");
}

int CRZColObj::GetImplicitDBTransaction()
{
    WaitCursor wait;
    if (Unavailable())
        return 1;
    // Bracketing counts as on unless a stored value says otherwise. Case is ignored, so "TRUE" and
    // "true" both give 1 and "false" gives 0; a failed read gives 1 through the default.
    return ReadSystemProperty(kImplicitDBTransaction, "true", "GetImplicitDBTransaction", CallVariant::Silent,
                              CATCH_ALL, nullptr)
                       .CompareNoCase("true") == 0
               ? 1
               : 0;
}

int CRZColObj::SetImplicitDBTransaction(int on)
{
    return WriteSystemProperty(kImplicitDBTransaction, on ? "true" : "false", "SetImplicitDBTransaction");
}

int CRZColObj::IGetMaxThreads(int& count)
{
    if (Unavailable())
        return 0;
    // The flag is needed because the default is empty text. An unavailable collaboration returns 0
    // and leaves count alone, a failed read returns 0 with count at -1, and a successful read
    // returns 1 with the parsed number.
    bool failed = false;
    const CString text =
        ReadSystemProperty(kMaxNumThreads, "", "IGetMaxThreads", CallVariant::Pattern, CATCH_ALL, &failed);
    if (failed) {
        count = -1;
        return 0;
    }
    count = static_cast<int>(CRZServer::LeadingNumber(text));
    return 1;
}

int CRZColObj::ISetMaxThreads(int count)
{
    CString text;
    // The number is stored as decimal text, for example 4 as "4"; limits are left to the caller.
    text.Format("%d", count);
    return WriteSystemProperty(kMaxNumThreads, text, "ISetMaxThreads");
}

int CRZColObj::GetInTransitPersistance()
{
    WaitCursor wait;
    if (Unavailable())
        return 0;
    CORBA::Boolean on = false;
    ServerFailure failure;
    GuardedCall(
        "GetInTransitPersistence", CallVariant::Silent, [&] { on = m_pRepos->IgetInTransitPersistence(); }, &failure,
        CATCH_ALL);
    if (failure.kind == ServerFailure::System)
        onCorbaError(0, "GetInTransitPersistence", *failure.AsSystem());
    // A failure reads as off, the same answer as a setting that is stored as off.
    return failure.kind == ServerFailure::None && on ? 1 : 0;
}

int CRZColObj::SetInTransitPersistance(int on)
{
    if (Unavailable())
        return 0;
    return GuardedCall("SetInTransitPersistence", CallVariant::Pattern,
                       [&] {
                           // If the repository refuses the setting, the exception skips the
                           // run-time object, so the engine is not given a value that was not
                           // stored.
                           m_pRepos->IsetInTransitPersistence(on != 0);
                           if (!CORBA::is_nil(m_pRuntime.in()))
                               m_pRuntime->IsetInTransitPersistence(on != 0);
                       })
               ? 1
               : 0;
}

// --- Trace levels. ---

int CRZColObj::get_trace_level(int selector)
{
    if (Unavailable())
        return 0;
    // -1 marks a call that brought no level, which keeps it apart from the valid level 0. An
    // unavailable collaboration has already answered 0 above.
    CORBA::Long level = -1;
    IdlStubs::IEngine_ptr engine = m_pServer->GetIEngine();
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            // A non-zero selector reads the level kept in the repository; 0 asks the engine's
            // trace object, which is found by the collaboration's name.
            if (selector != 0) {
                level = m_pRepos->IgetCollaborationTraceLevel();
                return;
            }
            IdlStubs::IPellagorTraceInfo_var trace = engine->IgetTraceObject(m_strName, "Collaboration");
            level = trace->IgetLevel();
        }))
        return -1;
    return static_cast<int>(level);
}

int CRZColObj::set_trace_level(int level, int selector)
{
    if (Unavailable())
        return 0;
    IdlStubs::IEngine_ptr engine = m_pServer->GetIEngine();
    return GuardedCall("", CallVariant::Pattern,
                       [&] {
                           // The selector means the same as in get_trace_level, but 0 changes two
                           // places: the engine's trace object and then the repository object. If
                           // the engine fails, the repository is left as it was.
                           if (selector != 0) {
                               m_pRepos->IsetCollaborationTraceLevel(level);
                               return;
                           }
                           IdlStubs::IPellagorTraceInfo_var trace = engine->IgetTraceObject(m_strName, "Collaboration");
                           trace->IsetTraceFor(level);
                           m_pRepos->ItraceLevel(level);
                       })
               ? 1
               : 0;
}

// --- Transaction level. ---

int CRZColObj::negotiate_tran_level(int withCollaboration, const char* pszPartner, CRange* pRange)
{
    if (Unavailable())
        return -99;
    // A caller that does not need the range may pass null. Results are -99 when the partners could
    // not be asked, -1 when they share no level, and otherwise the low end of the common range.
    CRange local;
    CRange& range = pRange ? *pRange : local;
    const char* partner = pszPartner ? pszPartner : "";
    int result = -99;
    ServerFailure failure;
    if (!GuardedCall(
            "negotiate_tran_level", CallVariant::Pattern,
            [&] {
                IdlStubs::IRange_var common = withCollaboration ? m_pRepos->InegotiateTranRangeWithCollab(partner)
                                                                : m_pRepos->InegotiateTranRangeWithConn(partner);
                range.m_nLow = common->minValue();
                range.m_nHigh = common->maxValue();
                // Crossed limits mean there is no common level. A low of 3 with a high of 1 gives
                // -1; range keeps both numbers and the level is not changed.
                if (range.m_nLow > range.m_nHigh) {
                    result = -1;
                    return;
                }
                const CORBA::Long current = m_pRepos->IgetTranLevel();
                // A level outside the range moves to its high end, provided that is a known level.
                // With a range of 1 to 2 and a current level of 3, the user is told about
                // Stringent and Best Effort, the level becomes 2 and the result is 1. A current
                // level of 2 changes nothing.
                if ((current < range.m_nLow || current > range.m_nHigh) && range.m_nHigh >= 0 && range.m_nHigh <= 3) {
                    CString text;
                    text.Format(SrvlinkLoadString(IDS_COLLAB_TRAN_LEVEL_LOWERED), m_strName.GetString(),
                                GetTranLevelName(current).GetString(), GetTranLevelName(range.m_nHigh).GetString());
                    ReportMessage(text, MB_OK);
                    m_pRepos->IsetTranLevel(range.m_nHigh);
                }
                result = range.m_nLow;
            },
            &failure))
        return -99;
    // An information answer counts as success for GuardedCall but may have ended the lambda before
    // result was set, so it is turned into 0 instead of -99.
    return failure.information ? 0 : result;
}

int CRZColObj::GetTransLevelRange(CRange& range)
{
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
        // The first port that is configured, names a partner and has a known kind decides the
        // range; later ports are not asked. Without such a port the template's range is used.
        CRZBORef* port = ports[i];
        const CString partner = port->GetConnectorName();
        if (!port->IsConfigured() || partner.IsEmpty() || m_pServer == nullptr)
            continue;
        const int kind = m_pServer->GetTypeOfBoundObj(partner);
        // The kind doubles as the first argument: 1 negotiates with a collaboration, 0 with a
        // connector. Negotiating can also move the stored level, so asking for the range is not a
        // pure read. Both -1 and -99 become 0 here.
        if (kind == 0 || kind == 1)
            return negotiate_tran_level(kind, partner, &range) >= 0 ? 1 : 0;
    }
    return TemplateTranLevelRange(range);
}

int CRZColObj::IsetTranLevel(int level)
{
    if (Unavailable())
        return 0;
    return GuardedCall("IsetTranLevel", CallVariant::Pattern, [&] { m_pRepos->IsetTranLevel(level); }) ? 1 : 0;
}

CString CRZColObj::ImaxTranLevel()
{
    if (Unavailable())
        return kUnknownLevel;
    // The start value has no name in the table, so an answer that leaves it unset is shown as
    // Unknown, just like a failure.
    CORBA::Long level = -1;
    if (!GuardedCall("ImaxTranLevel", CallVariant::Pattern, [&] { level = m_pRepos->ImaxTranLevel(); }))
        return kUnknownLevel;
    return GetTranLevelName(level);
}

CString CRZColObj::IgetTranLevel()
{
    if (Unavailable())
        return kUnknownLevel;
    CORBA::Long level = -1;
    if (!GuardedCall("IgetTranLevel", CallVariant::Pattern, [&] { level = m_pRepos->IgetTranLevel(); }))
        return kUnknownLevel;
    return GetTranLevelName(level);
}

} // namespace srvlink2
