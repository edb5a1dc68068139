/*
 * Narrows a caller's callback object to the interface a server operation takes and passes it on,
 * throwing BAD_PARAM before that call when the object is nil or of another type.
 */
#include <srvlink2/callbackregistration.h>

#include <IdlStubs.hh>

namespace srvlink2 {

IdlStubs::IobjectUpdateCallback_ptr SubscribeUpdates(IdlStubs::IReposSession_ptr session, const CString& clientId,
                                                     CORBA::Object_ptr callback)
{
    IdlStubs::IobjectUpdateCallback_var ref = IdlStubs::IobjectUpdateCallback::_narrow(callback);
    if (CORBA::is_nil(ref.in()))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    session->IsubscribeUpdate(static_cast<const char*>(clientId), ref.in());
    // The caller receives the narrowed reference and must release it; without _retn, ref would
    // release it on return.
    return ref._retn();
}

void AttachDebugger(IdlStubs::IRunTimeEntity_ptr entity, const char* name, CORBA::Object_ptr callback)
{
    IdlStubs::IRTEDebuggerCallback_var ref = IdlStubs::IRTEDebuggerCallback::_narrow(callback);
    if (CORBA::is_nil(ref.in()))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    entity->IdebugAttach(name ? name : "", ref.in());
}

void AddDomainStateListener(IdlStubs::IDomainStateManager_ptr manager, IdlStubs::DomainStateListenerId& id,
                            IdlStubs::DomainStateListener& listener, CORBA::Object_ptr callback)
{
    IdlStubs::IDomainStateCallback_var ref = IdlStubs::IDomainStateCallback::_narrow(callback);
    if (CORBA::is_nil(ref.in()))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    // The member takes over the narrowed reference. id is complete before it is copied into
    // listener, so both carry the same callback, and both stay changed if IaddListener throws.
    id.callback = ref._retn();
    listener.id = id;
    manager->IaddListener(listener);
}

} // namespace srvlink2
