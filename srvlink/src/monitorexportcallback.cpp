#include <srvlink2/monitorexportcallback.h>

#include <IdlStubs.hh>

namespace srvlink2 {

MonitorExportCallBack::MonitorExportCallBack(CRZServer* pServer) : m_pServer(pServer) {}

MonitorExportCallBack::~MonitorExportCallBack() = default;

void MonitorExportCallBack::InotifyCallback(const IdlStubs::DomainMember&) {}

void MonitorExportCallBack::InotifyDeleteCallback(const IdlStubs::DomainMember&) {}

} // namespace srvlink2
