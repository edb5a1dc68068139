// A connector of the server as the Monitor sees it. Its state text joins
// what the server pushes for the connector's controller, agent and
// application.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <map>
#include <memory>
#include <string>

namespace monitor {

struct ConnectorProperty {
    CString name;
    CString value;
    int type = 0;
    const CString& GetName() const { return name; }
    const CString& GetValue() const { return value; }
};

class MONITORMODEL_EXPORT CRZConnector : public CRZObj {
public:
    CRZConnector(const CString& name, CRZServer* server, void* unused = nullptr);
    ~CRZConnector() override;

    CString GetDisplayName() override;
    int GetImageIndex() override;
    int GetContextMenuId() override;
    int GetAltContextMenuId() override;
    void SetState(const IdlStubs::DomainMember& record) override;
    int Run() override;
    int Stop() override;
    int Pause() override;
    int ShutDown() override;
    int IsConnector() override;
    CString GetVersion() override;
    void SetVersion(const CString& version) { m_version = version; }
    const CString& GetAgentStateText() const { return m_agentStateText; }

    struct Refs;

private:
    // op: 0 start, 1 stop, 2 pause.
    int RuntimeCall(int op);

    std::unique_ptr<Refs> m_refs;
    CString m_controllerText;
    CString m_agentText;
    CString m_applicationText;
    CString m_agentStateText;
    CString m_version;
};

} // namespace monitor
