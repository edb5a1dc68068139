// Business object definitions saved in the simulated server's repository
// for the tests of Mapwright's windows and program: the attributes in order
// with their types, and the verb "Create".
#pragma once

#include <IdlStubs.hh>

#include <initializer_list>
#include <utility>
#include <vector>

namespace mapwrighttest {

inline void SaveSpec(IdlStubs::IReposSession_ptr session, const char* pszName,
                     const std::vector<std::pair<const char*, const char*>>& attributes)
{
    IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(pszName);
    CORBA::Long nPosition = 0;
    for (const auto& [pszAttr, pszType] : attributes) {
        IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(pszAttr, nPosition++);
        attr->IattrType(pszType);
        spec->IaddAttribute(attr.in());
    }
    spec->IcreateVerb("Create");
    session->IsaveBO(spec.in());
}

// Every attribute a String.
inline void SaveStringSpec(IdlStubs::IReposSession_ptr session, const char* pszName,
                           std::initializer_list<const char*> attributes)
{
    std::vector<std::pair<const char*, const char*>> typed;
    for (const char* pszAttr : attributes)
        typed.emplace_back(pszAttr, "String");
    SaveSpec(session, pszName, typed);
}

} // namespace mapwrighttest
