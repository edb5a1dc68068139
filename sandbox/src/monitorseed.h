// The running system the sandbox seeds the simulated server with for the
// Monitor, and the activity it plays while the Monitor watches.
#pragma once

#include <IdlStubs.hh>

#include <string>
#include <SimControl.hh>

namespace sandbox {

// A dozen collaborations loaded and run (one paused, one with queued
// events, one stopped), connectors with their controllers' and agents'
// states (one with a parallel degree of 2), the relationships with states,
// the native maps' states, the server's and the collaborations' counters.
// The failed events are the simulated server's own three, moved to the
// order feed (two) and the warehouse connector (one); each gets an order
// business object with contained lines and an address.
void SeedMonitoring(SimControl::Control_ptr control, IdlStubs::IEngine_ptr engine, IdlStubs::IReposSession_ptr session,
                    const char* pszServer);

// One step of the activity (called about once a second): the counts of the
// collaborations that run now (as the engine's domain state tells, so that
// one a person stopped or paused counts no more) grow, now and then an event
// fails, a connector pauses and resumes.
void PlayMonitoring(SimControl::Control_ptr control, IdlStubs::IEngine_ptr engine, const char* pszServer,
                    unsigned nStep);

// An order's business object in the string form the server serves (two
// contained lines and an address), with the given verb, id and note.
std::string OrderBusinessObject(const char* pszVerb, const char* pszOrderId, const char* pszCustomer,
                                const char* pszNote);

} // namespace sandbox
