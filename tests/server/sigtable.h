// Operation tables of the protocol's interfaces, generated from the IDL by
// idl/tools/sigtable.py: the simulated server reads and answers requests of
// any interface generically with them.
#pragma once

#include <omniORB4/CORBA.h>

#include <span>
#include <string_view>

namespace idlsig {

struct Param {
    int mode; // 0 in, 1 out, 2 inout
    CORBA::TypeCode_ptr (*type)();
    const char* name;
};

struct Operation {
    const char* name; // as it travels: attributes as _get_X / _set_X
    bool oneway;
    CORBA::TypeCode_ptr (*result)();
    const Param* params;
    int paramCount;
    const char* const* raises; // repository ids, null-ended
};

struct Interface {
    const char* repositoryId;
    const char* const* bases;    // repository ids of every ancestor, null-ended
    const Operation* operations; // inherited ones first
    int operationCount;
};

std::span<const Interface> interfaces();

// The interface with that repository id; null when the protocol has none.
inline const Interface* findInterface(std::string_view repositoryId)
{
    for (const Interface& i : interfaces())
        if (repositoryId == i.repositoryId)
            return &i;
    return nullptr;
}

} // namespace idlsig
