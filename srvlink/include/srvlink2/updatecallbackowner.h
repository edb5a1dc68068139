// What the object-update callback (UpdateCallback, updatecallback.h) needs
// of the data manager it serves, kept apart from the servant so that the
// data managers' header does not carry the generated protocol.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

// What UpdateCallback needs of its data manager: the client identifier,
// which is made once when the data manager is constructed and never changes,
// and where the server's notices go (called on the ORB's threads).
class SRVLINK2_EXPORT UpdateCallbackOwner {
public:
    virtual const CString& GetClientId() const = 0;
    virtual void OnServerNotice(const IdlStubs::ObjectUpdateInfo&) {}

protected:
    ~UpdateCallbackOwner() = default;
};

// A new client identifier: the fields of a new random GUID in the form
// "%u-%i-%i-%i%i%i%i-%i%i%i%i".
SRVLINK2_EXPORT CString NewClientId();

} // namespace srvlink2
