// The relationship instances the sandbox seeds the simulated server with for
// Relkeeper.
#pragma once

#include <SimControl.hh>

#include <string>

namespace sandbox {

// CustXref, the cross-reference of the sample's customers between the SAP
// and the Siebel application (plain data roles): 300 instances, a few with a
// second Siebel account, some Siebel accounts deactivated, updates and
// deactivations dated over the two weeks before 2024-01-01; and CustomerId,
// an identity relationship whose Customer role's ids the server manages.
void SeedRelationshipInstances(SimControl::Control_ptr control);

// The seed's lines for one relationship (what the control takes), for the
// sandbox's tests.
std::string CustXrefLines();

} // namespace sandbox
