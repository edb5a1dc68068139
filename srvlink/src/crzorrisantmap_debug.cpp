// The native map's debugging through the engine's run-time entity, and its
// run-time settings kept in the method record (trace level) and in the
// attributes of its property "PropertyValues".
#include "crzserver_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/busobjandspecserializer.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstdlib>
#include <memory>

namespace srvlink2 {

// --- Debugging. ---

int CRZOrrisantMap::InitDebugSession(CallbackActivation* pCallback)
{
    if (pCallback == nullptr)
        return -1;
    try {
        pCallback->Activate();
    } catch (const CORBA::Exception&) {
        return -1;
    }
    return 0;
}

int CRZOrrisantMap::InitDebugPointer()
{
    IdlStubs::IEngine_ptr engine = m_pServer ? m_pServer->GetIEngine() : IdlStubs::IEngine::_nil();
    if (CORBA::is_nil(engine))
        return 0;
    IdlStubs::IRunTimeEntity_var entity;
    if (!GuardedCall("", CallVariant::Display, [&] { entity = engine->IgetRunTimeEntity(m_strMapName); }))
        return 0;
    m_pRuntime = entity._retn();
    return 1;
}

bool CRZOrrisantMap::DebugUnavailable()
{
    if (is_dead() || !get_orb_ptr())
        return true;
    if (CORBA::is_nil(m_pRuntime.in()) && !InitDebugPointer())
        return true;
    return CORBA::is_nil(m_pRuntime.in());
}

void CRZOrrisantMap::ReleaseRuntimeEntity()
{
    m_pRuntime = IdlStubs::IRunTimeEntity::_nil();
}

int CRZOrrisantMap::DebugAttach(const CString& strName, CallbackActivation* pCallback)
{
    if (pCallback == nullptr || DebugUnavailable())
        return 0;
    CORBA::Object_var object = pCallback->NewReference();
    IdlStubs::IRTEDebuggerCallback_var callback = IdlStubs::IRTEDebuggerCallback::_narrow(object.in());
    if (CORBA::is_nil(callback.in()))
        return 0;
    return GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugAttach(strName, callback.in()); }) ? 1 : 0;
}

int CRZOrrisantMap::DebugDetach()
{
    if (is_dead() || !get_orb_ptr())
        return 0;
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0; // nothing is attached through this object
    const bool ok = GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugDetach(); });
    ReleaseRuntimeEntity();
    return ok ? 1 : 0;
}

int CRZOrrisantMap::IsAttached()
{
    if (is_dead() || !get_orb_ptr() || CORBA::is_nil(m_pRuntime.in()))
        return 0;
    CORBA::Boolean attached = false;
    if (!GuardedCall("", CallVariant::Display, [&] { attached = m_pRuntime->IdebugIsAttached(); }))
        return 0;
    return attached ? 1 : 0;
}

void CRZOrrisantMap::Go(const CString& strName)
{
    if (!DebugUnavailable())
        GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugGo(strName); });
}

void CRZOrrisantMap::StepInto(const CString& strName)
{
    if (!DebugUnavailable())
        GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugStepInto(strName); });
}

void CRZOrrisantMap::StepOver(const CString& strName)
{
    if (!DebugUnavailable())
        GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugStepOver(strName); });
}

int CRZOrrisantMap::SetBreakpoint(int nNode)
{
    if (DebugUnavailable())
        return 0;
    return GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugSetBreakpoint(m_strMethodName, nNode); }) ? 1
                                                                                                                   : 0;
}

int CRZOrrisantMap::ClearBreakpoint(int nNode)
{
    if (DebugUnavailable())
        return 0;
    return GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugClearBreakpoint(m_strMethodName, nNode); })
               ? 1
               : 0;
}

void CRZOrrisantMap::ClearAllBreakpoints()
{
    if (!DebugUnavailable())
        GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugClearAllBreakpoints(); });
}

void CRZOrrisantMap::GetAllVariables(const CString& strName, CArray<CString, CString&>* pNames)
{
    if (pNames == nullptr || is_dead() || !get_orb_ptr())
        return;
    pNames->RemoveAll();
    if (DebugUnavailable())
        return;
    GuardedCall(
        "", CallVariant::Display,
        [&] {
            IdlStubs::IStringEnumeration_var names = m_pRuntime->IdebugGetAllVariables(strName);
            while (!CORBA::is_nil(names.in()) && names->IhasMoreElements()) {
                CORBA::WString_var name = names->InextElement();
                CString text = WideToNative(name.in());
                pNames->Add(text);
            }
        },
        nullptr, CATCH_SYSTEM);
}

BusinessObject* CRZOrrisantMap::GetVariable(const CString& strName, const CString& strVariable)
{
    if (DebugUnavailable())
        return nullptr;
    CString text;
    if (!GuardedCall("", CallVariant::Display, [&] {
            CORBA::WString_var value = m_pRuntime->IdebugGetVariable(strName, strVariable);
            text = WideToNative(value.in());
        }))
        return nullptr;
    return text.IsEmpty() ? nullptr : BusObjAndSpecSerializer::deSerialize(text);
}

void CRZOrrisantMap::SetVariable(const CString& strName, const CString& strVariable, BusinessObject* pValue)
{
    if (pValue == nullptr || DebugUnavailable())
        return;
    std::unique_ptr<char[]> text(BusObjAndSpecSerializer::serialize(pValue));
    if (!text)
        return;
    CORBA::WString_var wide = NativeToWide(text.get());
    GuardedCall("", CallVariant::Display, [&] { m_pRuntime->IdebugSetVariable(strName, strVariable, wide.in()); });
}

// --- Run-time settings. ---

int CRZOrrisantMap::SetPropertyAttribute(CString strProperty, CString strAttribute, CString strValue)
{
    if (CORBA::is_nil(m_pMethod.in()))
        return 0;
    // A server error from the lookups means "not there yet": no report.
    IdlStubs::IReposProperty_var property;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::Silent, [&] { property = m_pMethod->IgetProperty(strProperty); }, &failure,
        CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    const bool made = failure.kind == ServerFailure::ServerError;
    if (made &&
        !GuardedCall("", CallVariant::Display, [&] { property = m_pMethod->IcreateEmptyProperty(strProperty); }))
        return 0;

    bool exists = false;
    failure = ServerFailure();
    GuardedCall(
        "", CallVariant::Silent,
        [&] {
            IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(strAttribute);
            exists = !CORBA::is_nil(attribute.in());
        },
        &failure, CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    CORBA::WString_var wide = NativeToWide(strValue);
    return GuardedCall("", CallVariant::Display,
                       [&] {
                           if (exists)
                               property->IdeleteAttribute(strAttribute);
                           property->IaddAttribute(strAttribute, 0, wide.in());
                           if (made)
                               m_pMethod->IaddProperty(property.in());
                       })
               ? 1
               : 0;
}

int CRZOrrisantMap::GetPropertyAttribute(CString strProperty, CString strAttribute, CString& strValue)
{
    if (CORBA::is_nil(m_pMethod.in()))
        return 0;
    IdlStubs::IReposProperty_var property;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::Silent, [&] { property = m_pMethod->IgetProperty(strProperty); }, &failure,
        CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind == ServerFailure::System)
        display_corba_error(*failure.AsSystem());
    if (failure.kind != ServerFailure::None)
        return 0; // a missing property is no error worth a box
    CString value;
    if (!GuardedCall("", CallVariant::Display, [&] {
            IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(strAttribute);
            CORBA::WString_var text = attribute->Ivalue();
            value = WideToNative(text.in());
        }))
        return 0;
    strValue = value;
    return 1;
}

void CRZOrrisantMap::SetTraceLevel(long lLevel)
{
    if (!CORBA::is_nil(m_pMethod.in()) &&
        !GuardedCall("", CallVariant::Display, [&] { m_pMethod->IsetTraceLevel(static_cast<CORBA::Long>(lLevel)); }))
        return; // the cache stays as the server has it
    m_lTraceLevel = lLevel;
}

long CRZOrrisantMap::GetTraceLevel()
{
    if (CORBA::is_nil(m_pMethod.in()))
        return m_lTraceLevel;
    long level = m_lTraceLevel;
    GuardedCall("", CallVariant::Display, [&] { level = m_pMethod->IgetTraceLevel(); });
    return level;
}

void CRZOrrisantMap::SetConversionLevel(long lLevel)
{
    CString text;
    text.Format("%ld", lLevel);
    SetPropertyAttribute(kSettingsProperty, kConversionAttribute, text);
    m_lConversionLevel = lLevel;
}

long CRZOrrisantMap::GetConversionLevel()
{
    CString text;
    if (GetPropertyAttribute(kSettingsProperty, kConversionAttribute, text))
        m_lConversionLevel = std::atol(text);
    return m_lConversionLevel;
}

void CRZOrrisantMap::SetFailIfInvalid(int nFlag)
{
    SetPropertyAttribute(kSettingsProperty, kFailIfInvalidAttribute, nFlag ? "True" : "False");
    m_nFailIfInvalid = nFlag;
}

int CRZOrrisantMap::GetFailIfInvalid()
{
    CString text;
    // Written as "True", but other writers store "true": letter case does
    // not decide the setting.
    if (GetPropertyAttribute(kSettingsProperty, kFailIfInvalidAttribute, text))
        m_nFailIfInvalid = text.CompareNoCase("true") == 0 ? 1 : 0;
    return m_nFailIfInvalid;
}

} // namespace srvlink2
