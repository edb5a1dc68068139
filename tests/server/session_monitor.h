// What the simulated server keeps for a monitoring client: the run states
// of its components (IDomainStateManager's IgetMember, IgetMembers,
// IgetAllMembers), which it pushes as state notices to the domain-state
// listeners through the server's one notifier (session_domainstate.h:
// InotifyCallback, and InotifyDeleteCallback for a component that went),
// the engine's liveness
// probes (IshutdownComplete, IfreeMemory), its monitor manager
// (IgetMonitorManager; the counters IpollMonitors gives are scripted) and
// its business object formatter (IgetBOFormatter; IBOFormatter::Isave
// gives the nested dump of the business object's string form and
// IBOFormatter::Iload the string form of such a dump, session_bodump.h).
#pragma once

#include <IdlStubs.hh>

#include <string>

namespace simmonitor {

// objects is the generic servant's adapter.
void init(PortableServer::POA_ptr objects);
// Answers a monitoring request; false when the operation is none of those kept here.
bool answer(const std::string& repositoryId, const std::string& objectName, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);
// Records the component's state (a delete forgets it) and queues the
// notice with the server's notifier (simdomain::push), in order.
void pushState(const IdlStubs::DomainMember& member, bool deleted);
// A loaded collaboration's run state moved (-1 stopped, 0 paused, 1
// running, -9999 unloaded): pushes the component state it now has
// (inactive 6, paused 8, active 4; unloaded is inactive: the repository
// keeps the collaboration).
void collaborationRunChanged(const std::string& name, CORBA::Long runState);
// A call changed a component's run state (a connector's controller
// started, paused or stopped; a native map loaded or unloaded; a
// relationship started or stopped): records it and pushes the notice.
void componentStateChanged(const std::string& name, const std::string& version, CORBA::Long componentType,
                           CORBA::Long status, const std::string& statusText);
// The value IpollMonitors answers for a counter of a component.
void setCounter(const std::string& name, const std::string& kind, const std::string& counter, const std::string& value);
// Forgets the states and counters (simdomain::reset drops the queued notices).
void reset();
// Lets the adapter go.
void shutdown() noexcept;

} // namespace simmonitor
