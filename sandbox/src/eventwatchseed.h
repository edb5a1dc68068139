// What the sandbox gives Eventwatch beside the running system: failed
// events of its own on two collaborations and a connector (some waiting),
// with orders whose notes hold a quote and a tab, and a collaboration at
// Best Effort with two in-doubt transactions.
#pragma once

#include <IdlStubs.hh>
#include <SimControl.hh>

namespace sandbox {

void SeedEventwatch(SimControl::Control_ptr control, IdlStubs::IReposSession_ptr session);

} // namespace sandbox
