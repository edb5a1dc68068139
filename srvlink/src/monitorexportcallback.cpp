#include <srvlink2/monitorexportcallback.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

MonitorExportCallBack::MonitorExportCallBack(CRZServer* pServer) : m_pServer(pServer) {}

MonitorExportCallBack::~MonitorExportCallBack() = default;

#if SUITE_EARLIER_GENERATION
// The earlier generation turns a state notice into a record on the data
// manager's queue; its update worker applies the state to the object and
// tells the windows (a server without a data manager drops the notice).
void MonitorExportCallBack::InotifyCallback(const IdlStubs::DomainMember& member)
{
    CDataManager* manager = m_pServer ? m_pServer->GetDataManager() : nullptr;
    if (manager == nullptr)
        return;
    auto notice = std::make_unique<UpdateObject>();
    notice->m_nStateNotice = 1;
    notice->m_nAction = -1;
    notice->m_eType = UpdateObject::getQvType(static_cast<int>(member.componentType));
    notice->m_strObject = CString(member.name.in()).Left(UpdateObject::kMaxValue);
    notice->m_nState = static_cast<int>(UpdateObject::getQvState(static_cast<int>(member.status)));
    manager->QueueNotice(std::move(notice));
}
#else
void MonitorExportCallBack::InotifyCallback(const IdlStubs::DomainMember&) {}
#endif

void MonitorExportCallBack::InotifyDeleteCallback(const IdlStubs::DomainMember&) {}

} // namespace srvlink2
