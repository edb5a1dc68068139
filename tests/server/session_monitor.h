// What the simulated server keeps for a monitoring client: the run states
// of its components (IDomainStateManager's IgetMember, IgetMembers,
// IgetAllMembers), the state notices it pushes from a thread of its own to
// every registered domain-state listener (InotifyCallback, and
// InotifyDeleteCallback for a component that went), the engine's liveness
// probes (IshutdownComplete, IfreeMemory), its monitor manager
// (IgetMonitorManager; the counters IpollMonitors gives are scripted) and
// its business object formatter (IgetBOFormatter; IBOFormatter::Isave
// gives "Business object dump" and the string form's '|'-separated fields
// one a line).
#pragma once

#include <IdlStubs.hh>

#include <string>

namespace simmonitor {

// Starts the pusher thread; objects is the generic servant's adapter.
void init(PortableServer::POA_ptr objects);
// Answers a monitoring request; false when the operation is none of those kept here.
bool answer(const std::string& repositoryId, const std::string& objectName, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);
// Records the component's state (a delete forgets it) and queues the
// notice for every listener; notices go out one at a time, in order.
void pushState(const IdlStubs::DomainMember& member, bool deleted);
// A loaded collaboration's run state moved (-1 stopped, 0 paused, 1
// running, -9999 unloaded): pushes the component state it now has
// (inactive 6, paused 8, active 4; a delete notice once unloaded).
void collaborationRunChanged(const std::string& name, CORBA::Long runState);
// Forgets the states; queued notices are dropped.
void reset();
// Stops the pusher thread (bounded).
void shutdown() noexcept;

} // namespace simmonitor
