// The root of the object tree: lists the servers registered in the user's
// profile (section "RZSystem", value "RegisteredServers", names each
// followed by ';').
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <vector>

namespace monitor {

class MONITORMODEL_EXPORT CRZSystem : public CRZObj {
public:
    explicit CRZSystem(const CString& name);
    int GetImageIndex() override;
    int IsSystem() override;
    // Creates a session for every registered name and inserts it sorted
    // under the root's item; 1.
    int LoadRegisteredServers(const CString& registeredServers);
    // The names of a "RegisteredServers" value, separated by ';' (the last
    // one needs none; empty names between two ';' count).
    static std::vector<CString> SplitRegisteredServers(const CString& value);
};

} // namespace monitor
