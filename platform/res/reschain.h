// Internal access to the chain of loaded resource libraries.
#pragma once

#include <afx/afxres.h>

#include <string>

namespace res_internal {

enum class Lookup { Found, NotFound, BadHandle };

// Copies the bytes of resource (type, id) of hInst (null or the instance
// handle: the chain search) while the chain is locked, so that a library
// freed by another thread cannot pull the bytes away mid-copy.
Lookup CopyResource(HINSTANCE hInst, ResourceType type, UINT id, std::string& out);

} // namespace res_internal
