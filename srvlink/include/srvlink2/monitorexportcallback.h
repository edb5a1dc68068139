// The domain-state callback of a server session: the server reports state
// changes and removals of its components to it.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class CRZServer;

class SRVLINK2_EXPORT MonitorExportCallBack : public POA_IdlStubs::IDomainStateCallback {
public:
    explicit MonitorExportCallBack(CRZServer* pServer);
    ~MonitorExportCallBack() override;

    // The session needs no action on these notices.
    void InotifyCallback(const IdlStubs::DomainMember& member) override;
    void InotifyDeleteCallback(const IdlStubs::DomainMember& member) override;

    CRZServer* GetServer() const { return m_pServer; }

private:
    CRZServer* m_pServer;
};

} // namespace srvlink2
