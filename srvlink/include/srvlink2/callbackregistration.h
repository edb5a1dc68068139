// Handing a callback's object reference to the server, one call per kind of
// callback. Each throws what the server call throws (CORBA system exceptions
// and the server's IDL exceptions); the owner's handler reports them.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

// Subscribes a data manager's update callback: IReposSession::IsubscribeUpdate
// with the client identifier and the callback. Returns the callback narrowed
// to IobjectUpdateCallback, which the data manager keeps. BAD_PARAM when
// callback is no IobjectUpdateCallback.
SRVLINK2_EXPORT IdlStubs::IobjectUpdateCallback_ptr
SubscribeUpdates(IdlStubs::IReposSession_ptr session, const CString& clientId, CORBA::Object_ptr callback);

// Attaches the map debugger's callback to a map's run-time entity under name
// (IRunTimeEntity::IdebugAttach). BAD_PARAM when callback is no
// IRTEDebuggerCallback.
SRVLINK2_EXPORT void AttachDebugger(IdlStubs::IRunTimeEntity_ptr entity, const char* name, CORBA::Object_ptr callback);

// Registers a session's domain-state callback: stores it as the last field
// of id, copies id into listener and calls IDomainStateManager::IaddListener
// with listener. BAD_PARAM when callback is no IDomainStateCallback.
SRVLINK2_EXPORT void AddDomainStateListener(IdlStubs::IDomainStateManager_ptr manager,
                                            IdlStubs::DomainStateListenerId& id,
                                            IdlStubs::DomainStateListener& listener, CORBA::Object_ptr callback);

} // namespace srvlink2
