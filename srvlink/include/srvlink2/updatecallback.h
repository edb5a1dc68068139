// The object-update callback of a server-mode data manager: the server asks
// it for the data manager's client identifier and reports repository changes
// to it.
#pragma once

#include <srvlink2/srvlink2_export.h>
#include <srvlink2/updatecallbackowner.h>

#include <afx/cstring.h>

#include <IdlStubs.hh>

namespace srvlink2 {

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
