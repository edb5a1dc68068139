// The dependency data queries, shared by the data managers that answer
// them for their server session (CDataManager and the server-only one).
#pragma once

#include <srvlink2/dependencylist.h>

#include <srvlink/qvobjtype.h>

namespace srvlink2 {

class CRZServer;

namespace dependencies {

// Each returns a new array (the caller owns it and its records); empty
// without a server session, after a reported server error and when the
// data does not parse.
DependencyRecordArray* FindSuperDepsForBO(CRZServer* pServer, const char* pszName);
DependencyRecordArray* FindSubDepsForBO(CRZServer* pServer, const char* pszName);
DependencyElemArray* FindDependantKidsForBusObj(CRZServer* pServer, _E_QvObjType kind, const char* pszName);
DependencyElemArray* FindDependantKids(CRZServer* pServer, _E_QvObjType kind, const char* pszName, bool bSub);

} // namespace dependencies
} // namespace srvlink2
