// The object-update callback of a server-mode data manager: the server asks
// it for the data manager's client identifier and reports repository changes
// to it.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubs.hh>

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

class SRVLINK2_EXPORT UpdateCallback : public POA_IdlStubs::IobjectUpdateCallback {
public:
    explicit UpdateCallback(UpdateCallbackOwner* pDataManager);
    ~UpdateCallback() override;

    // A new copy of the data manager's client identifier.
    char* IgetClientID() override;
    // Hands the notice to the data manager.
    void InotifyCallback(const IdlStubs::ObjectUpdateInfo& info) override;

    UpdateCallbackOwner* GetDataManager() const { return m_pDataManager; }

private:
    UpdateCallbackOwner* m_pDataManager;
};

} // namespace srvlink2
