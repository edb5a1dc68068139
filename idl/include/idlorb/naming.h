// What the Naming Service lists beside the servers: the objects registered
// in its root context under a kind, such as the discovery agent factories
// (id = <agent name>, kind = "IAgentFactory").
#pragma once

#include <idlorb/idlorb_export.h>

#include <string>
#include <string_view>
#include <vector>

namespace idlorb {

// Naming kind under which discovery agent factories register.
inline constexpr const char* kAgentFactoryKind = "IAgentFactory";

// The names of the objects registered in the root naming context whose kind
// equals kind without regard to case, in the order the Naming Service lists
// them. On failure: empty, with the reason in *error when error is given.
IDLORB_EXPORT std::vector<std::string> listRegistered(std::string_view kind, std::string* error = nullptr);

} // namespace idlorb
