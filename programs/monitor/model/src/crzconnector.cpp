// Connectors: see crzconnector.h.
#include <monitor/crzconnector.h>

#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <idlorb/wire.h>

#include <IdlStubs.hh>

namespace monitor {

struct CRZConnector::Refs {
    IdlStubs::IReposConnector_var repos;
    IdlStubs::IConnector_var runtime;
};

CRZConnector::CRZConnector(const CString& name, CRZServer* server, void* /*unused*/)
    : CRZObj(name, 12, server),
      m_refs(std::make_unique<Refs>())
{}

CRZConnector::~CRZConnector()
{
    if (m_server != nullptr && !m_server->IsDead())
        m_server->RemoveFromFolder(this);
}

CString CRZConnector::GetDisplayName()
{
    return m_name;
}
int CRZConnector::GetImageIndex()
{
    return LookupImage("Connector");
}
int CRZConnector::GetContextMenuId()
{
    return 234;
}
int CRZConnector::GetAltContextMenuId()
{
    return 575;
}
int CRZConnector::IsConnector()
{
    return 1;
}
CString CRZConnector::GetVersion()
{
    return m_version;
}

void CRZConnector::SetState(const IdlStubs::DomainMember& record)
{
    const CORBA::Long kind = record.componentType;
    if (kind == CRZGlobal::CONNECTOR_TYPE || kind == CRZGlobal::CONNECTOR_CONTROLLER_TYPE)
        m_state = record.status;
    if (kind == CRZGlobal::CONNECTOR_AGENT_TYPE) {
        const unsigned id = record.status == 4   ? 63537
                            : record.status == 8 ? 63538
                            : record.status == 9 ? 63539
                                                 : 63540;
        m_agentStateText = MonitorString(id);
    }
    const CString text = idlorb::toUtf8(record.statusText.in()).c_str();
    if (kind == CRZGlobal::CONNECTOR_TYPE) {
        m_stateText = text;
        return;
    }
    if (kind == CRZGlobal::CONNECTOR_CONTROLLER_TYPE)
        m_controllerText = text;
    else if (kind == CRZGlobal::CONNECTOR_AGENT_TYPE)
        m_agentText = text;
    else if (kind == CRZGlobal::APPLICATION_TYPE)
        m_applicationText = text;
    else
        return;
    m_stateText = m_controllerText;
    if (!m_agentText.IsEmpty())
        m_stateText += "\r\n" + m_agentText;
    if (!m_applicationText.IsEmpty())
        m_stateText += "\r\n" + m_applicationText;
}

int CRZConnector::RuntimeCall(int op)
{
    if (m_dead || m_server == nullptr || CORBA::is_nil(m_server->Engine()))
        return 0;
    try {
        m_refs->runtime = m_server->Engine()->IgetConnector(m_name.GetString());
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const CORBA::UserException&) {
        return 0; // not running
    }
    if (CORBA::is_nil(m_refs->runtime.in()))
        return 0;
    try {
        switch (op) {
        case 0: m_refs->runtime->IStart(); break;
        case 1: m_refs->runtime->IStop(); break;
        case 2: m_refs->runtime->IPause(); break;
        default: {
            IdlStubs::IConnectorAgent_var agent = m_refs->runtime->IgetConnectorAgent();
            if (CORBA::is_nil(agent.in()))
                return 0; // no agent: nothing was shut down
            agent->Iterminate();
            break;
        }
        }
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const IdlStubs::IZtServerException& e) {
        OnServerException(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZConnector::Run()
{
    return RuntimeCall(0);
}
int CRZConnector::Stop()
{
    return RuntimeCall(1);
}
int CRZConnector::Pause()
{
    return RuntimeCall(2);
}
int CRZConnector::ShutDown()
{
    return RuntimeCall(3);
}

} // namespace monitor
