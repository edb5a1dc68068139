// The records of a connector's supported business objects: the server-broker
// list, the list shared by the message broker and the application server, and
// the delta-support list. The connector configuration document and the
// server connector both keep them.
#pragma once

#include <afx/cstring.h>

namespace srvlink2 {

// The record states of a supported business object.
enum : unsigned int {
    CONNBO_UNCHANGED = 0x01,
    CONNBO_NEW = 0x04,
    CONNBO_MODIFIED = 0x08,
    CONNBO_REMOVED = 0x10,
};

// One business object of the server-broker list. A non-zero no-mapping flag
// means no mapping is required ("zt:isMappingRequired" "false").
struct _S_ConnBO {
    CString name;
    int noMapping = 0;
    unsigned int state = CONNBO_NEW;
    CString msgId;
};

// One business object of the message-broker or the application-server list.
struct _S_ConnBO_Brakko {
    CString name;
    CString msgId;
    unsigned int state = CONNBO_NEW;
};

// One entry of the delta-support list; the flag is the caller's.
struct _S_ConnDeltaSupport {
    CString name;
    bool flag = false;
};

} // namespace srvlink2
