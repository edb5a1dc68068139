// Domain-state notices of the simulated server, its one way of pushing
// component states: a component's new state (IdlStubs::DomainMember) that a
// test pushes (SimControl::Control::notifyDomainState, pushDomainState) or
// that a call changed (a collaboration loaded, run, paused, unloaded) is
// queued; a thread of the server's own hands the notices, one at a time and
// in order, to every domain-state listener registered
// (IDomainStateManager::IaddListener) whose identity admits it (member name
// empty or the notice's, component type ALL_COMPONENT_TYPES or the notice's,
// status ALL_STATUS or the notice's), by calling its InotifyCallback, or
// InotifyDeleteCallback for a component that went. Each call is journalled
// (objectName "<callback>", the callback's interface); a listener that does
// not answer in time is given up on for that notice.
#pragma once

#include <IdlStubs.hh>
#include <SimControl.hh>

#include <functional>

namespace simdomain {

// Starts the thread; journal records each call it makes on a listener.
void init(std::function<void(const SimControl::Call&)> journal);
void push(const IdlStubs::DomainMember& member, bool deleted = false);
// Drops the queued notices; a delivery under way is not journalled.
void reset();
// Stops the thread and waits for it a bounded time.
void shutdown() noexcept;

} // namespace simdomain
