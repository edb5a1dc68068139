// Debugging a map the engine runs: the callback servant's activation, the
// map's run-time entity, attaching, breakpoints, stepping, variables, and a
// test run through the map service.
#include "crzserver_p.h"

#include <srvlink2/crzmap.h>
#include <srvlink2/crzrtedebuggercallback.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

namespace srvlink2 {

// Activates the callback servant, which has to happen before DebugAttach: that method asks the
// servant for a reference and gives up when it is nil. A null servant is refused before any call.
bool CRZMap::DebugInitSession(CallbackService<CRZRTEDebuggerCallback>* pCallback)
{
    if (pCallback == nullptr)
        return false;
    return GuardedCall("CRZMap::DebugInitSession", CallVariant::Pattern, [&] { pCallback->Activate(); });
}

// Asks the engine for the run-time entity by the map's name and keeps it for the other debug
// methods. True needs a real reference, not just a finished call: an information answer makes
// GuardedCall true while entity is still nil, and the last line then gives false.
bool CRZMap::DebugInitPointer()
{
    IdlStubs::IEngine_ptr engine = m_pServer != nullptr ? m_pServer->GetIEngine() : IdlStubs::IEngine::_nil();
    if (is_dead() || CORBA::is_nil(engine))
        return false;
    const CString strName = name(RZ_NAME_FORM);
    IdlStubs::IRunTimeEntity_var entity;
    if (!GuardedCall("CRZMap::InitDebugPointer", CallVariant::Pattern,
                     [&] { entity = engine->IgetRunTimeEntity(strName); }))
        return false;
    // _retn hands the reference from the local to the member, so it is neither duplicated nor
    // released on return.
    m_pRunTimeEntity = entity._retn();
    return !CORBA::is_nil(m_pRunTimeEntity.in());
}

// The gate in front of the entity calls. Liveness is tested first, so a reference kept from a lost
// session is not used. The engine is asked only when no reference is held, and after a refusal the
// next call asks again.
bool CRZMap::HaveRunTimeEntity()
{
    if (is_dead())
        return false;
    return !CORBA::is_nil(m_pRunTimeEntity.in()) || DebugInitPointer();
}

bool CRZMap::DebugAttach(CallbackService<CRZRTEDebuggerCallback>* pCallback)
{
    if (pCallback == nullptr || !HaveRunTimeEntity())
        return false;
    const CString strServer = m_pServer->name(RZ_NAME_FORM);
    return GuardedCall("CRZMap::DebugAttach", CallVariant::Pattern, [&] {
        CORBA::Object_var object = pCallback->NewReference();
        IdlStubs::IRTEDebuggerCallback_var callback = IdlStubs::IRTEDebuggerCallback::_narrow(object.in());
        // Thrown inside the guarded body so that a nil reference is reported and turned into false
        // like a failed remote call.
        if (CORBA::is_nil(callback.in()))
            throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO); // DebugInitSession has not run
        m_pRunTimeEntity->IdebugAttach(strServer, callback.in());
    });
}

bool CRZMap::DebugDetach()
{
    if (!HaveRunTimeEntity())
        return false;
    const bool ok = GuardedCall("CRZMap::DebugDetach", CallVariant::Pattern, [&] { m_pRunTimeEntity->IdebugDetach(); });
    // Dropped even when the detach fails, so the next debug call fetches a fresh entity through
    // HaveRunTimeEntity.
    m_pRunTimeEntity = IdlStubs::IRunTimeEntity::_nil();
    return ok;
}

// False can mean not attached, no entity or a failed call; the result alone does not tell them
// apart.
bool CRZMap::DebugIsAttached()
{
    if (!HaveRunTimeEntity())
        return false;
    bool bAttached = false;
    const bool ok = GuardedCall("CRZMap::DebugIsAttached", CallVariant::Pattern,
                                [&] { bAttached = m_pRunTimeEntity->IdebugIsAttached(); });
    return ok && bAttached;
}

bool CRZMap::DebugStartTestRun(CStringArray* pInputs, CString strFirst, CString strSecond, CStringArray* pResults)
{
    // Emptied before anything can fail, so a run that ends early leaves no rows of an earlier one.
    if (pResults != nullptr)
        pResults->RemoveAll();
    IdlStubs::WStringArray inputs;
    const INT_PTR nInputs = pInputs != nullptr ? pInputs->GetSize() : 0;
    inputs.length(static_cast<CORBA::ULong>(nInputs));
    // The sequence element takes over the string NativeToWide allocates, so nothing is freed here.
    // A null pInputs gives a sequence of length 0.
    for (INT_PTR i = 0; i < nInputs; ++i)
        inputs[static_cast<CORBA::ULong>(i)] = NativeToWide(pInputs->GetAt(i));

    IdlStubs::IMapService_ptr service =
        m_pServer != nullptr ? m_pServer->GetMapService() : IdlStubs::IMapService::_nil();
    if (is_dead() || CORBA::is_nil(service))
        return false;
    const CString strName = name(RZ_NAME_FORM);
    IdlStubs::WStringArray_var results;
    bool bRan = false; // an information answer leaves no results
    const bool ok = GuardedCall("Test Run", CallVariant::Pattern, [&] {
        results = service->IrunSpecificMap(strName, TEST_RUN_MAP_KIND, inputs, strFirst, strSecond);
        bRan = true;
    });
    // bRan guards the dereference, since results holds null until it is assigned. The method still
    // returns true then, with pResults empty.
    if (ok && bRan && pResults != nullptr)
        for (CORBA::ULong i = 0; i < results->length(); ++i)
            pResults->Add(WideToNative(results[i].in()));
    return ok;
}

bool CRZMap::DebugGo(const CString& strContext)
{
    if (!HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::Go", CallVariant::Pattern, [&] { m_pRunTimeEntity->IdebugGo(strContext); });
}

bool CRZMap::DebugStepInto(const CString& strContext)
{
    if (!HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::SetInto", CallVariant::Pattern, [&] { m_pRunTimeEntity->IdebugStepInto(strContext); });
}

bool CRZMap::DebugStepOver(const CString& strContext)
{
    if (!HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::SetOver", CallVariant::Pattern, [&] { m_pRunTimeEntity->IdebugStepOver(strContext); });
}

// A breakpoint is addressed by method name and node number. The method name is read from the
// definition on each call, so m_pDefinition is needed as well as the entity. Both remote calls
// share one guard: if the attributes cannot be read, no breakpoint is sent.
bool CRZMap::SetBreakpoint(int nNode)
{
    if (CORBA::is_nil(m_pDefinition.in()) || !HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::SetBreakpoint", CallVariant::Pattern, [&] {
        IdlStubs::NativeMapInstanceAttributes_var attributes = m_pDefinition->IgetInstanceAttributes();
        m_pRunTimeEntity->IdebugSetBreakpoint(attributes->dlmInfo.methodName.in(), nNode);
    });
}

bool CRZMap::ClearBreakpoint(int nNode)
{
    if (CORBA::is_nil(m_pDefinition.in()) || !HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::ClearBreakpoint", CallVariant::Pattern, [&] {
        IdlStubs::NativeMapInstanceAttributes_var attributes = m_pDefinition->IgetInstanceAttributes();
        m_pRunTimeEntity->IdebugClearBreakpoint(attributes->dlmInfo.methodName.in(), nNode);
    });
}

bool CRZMap::ClearAllBreakpoints()
{
    if (!HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::ClearAllBreakpoints", CallVariant::Pattern,
                       [&] { m_pRunTimeEntity->IdebugClearAllBreakpoints(); });
}

// strValue is assigned only after the call has returned, so a failure leaves the caller's text as
// it was.
bool CRZMap::DebugGetVariable(const char* pszContext, const char* pszVariable, CString& strValue)
{
    if (!HaveRunTimeEntity())
        return false;
    return GuardedCall("CRZMap::ClearVariable", CallVariant::Pattern, [&] {
        CORBA::WString_var value =
            m_pRunTimeEntity->IdebugGetVariable(idlorb::inStr(pszContext), idlorb::inStr(pszVariable));
        strValue = WideToNative(value.in());
    });
}

bool CRZMap::DebugSetVariable(const char* pszContext, const char* pszVariable, const char* pszValue)
{
    if (!HaveRunTimeEntity())
        return false;
    // Only the value travels as wide text; the context and the variable name stay narrow.
    CORBA::WString_var value = NativeToWide(CString(idlorb::inStr(pszValue)));
    return GuardedCall("CRZMap::SetVariable", CallVariant::Pattern, [&] {
        m_pRunTimeEntity->IdebugSetVariable(idlorb::inStr(pszContext), idlorb::inStr(pszVariable), value.in());
    });
}

} // namespace srvlink2
