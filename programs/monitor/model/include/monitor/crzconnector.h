// A connector of the server as the Monitor sees it: started, paused and
// stopped on the server, its agent shut down or booted; it reads the
// business objects it supports, its properties (the standard ones apart
// from its own), the maps deployed with it and its resources. Its state
// text joins what the server pushes for the connector's controller, agent
// and application.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace monitor {

struct ConnectorProperty {
    CString name;
    CString value;
    int type = 0;
    const CString& GetName() const { return name; }
    const CString& GetValue() const { return value; }
};

// One resource of the connector: its number and its pools' two numbers each.
struct ConnectorResourceEntry {
    int number = 0;
    int count = 0;
    std::vector<std::pair<int, int>> pools;
};

class MONITORMODEL_EXPORT CRZConnector : public CRZObj {
public:
    using PropertyTable = std::map<std::string, ConnectorProperty>;

    CRZConnector(const CString& name, CRZServer* server, void* unused = nullptr);
    ~CRZConnector() override;

    CString GetDisplayName() override;
    int GetImageIndex() override;
    int GetContextMenuId() override;
    int GetAltContextMenuId() override;
    void SetState(const IdlStubs::DomainMember& record) override;
    // LoadSupportedBOs, LoadProperties and LoadMaps in turn; 1 when all three read.
    int Load(int force) override;
    int Run() override;
    int Stop() override;
    int Pause() override;
    // Terminates the agent; 0 when no agent answered or a call failed.
    int ShutDown() override;
    int IsConnector() override;
    CString GetVersion() override;
    void SetVersion(const CString& version) { m_version = version; }
    const CString& GetAgentStateText() const { return m_agentStateText; }

    int EnsureReposRef();
    // 1 when the server's map service is at hand.
    int EnsureMapService();
    // 1 when the engine runs the connector (its reference kept); a server
    // error (not running) answers 0 silently. aside: the look-up runs aside
    // (CRZServer::CallAside), for a command the person waits for.
    int GetRuntimeConnector(bool aside = false);
    int HasRuntimeConnector() const;
    int LoadSupportedBOs(int force);
    // The running connector's properties and resources; the repository's
    // configuration when the connector does not run.
    int LoadProperties(int force);
    int LoadRepositoryProperties(int force);
    int LoadMaps(int force);
    int GetMaxTransactionLevel();
    // The value of the property of exactly this name (standard first), or empty.
    CString GetPropertyValue(const CString& name);
    int IsPropertyTrue(const CString& name);
    // 1 when the connector runs; otherwise says so and answers 0.
    int EnsureRunning();
    // Restarts the connector's agent; 1 when restarted.
    int BootAgent();
    void RefreshResources();
    // The resource table from the connector's resources, or the server's
    // defaults when it has none; the number of entries.
    int BuildResourceTable();

    // Supported business object -> "No" when mapped, "Yes" otherwise.
    const std::map<std::string, CString>& GetSupportedBOs() const { return m_supportedBOs; }
    const PropertyTable& GetAgentProperties() const { return m_agentProperties; }
    const PropertyTable& GetStandardProperties() const { return m_standardProperties; }
    const std::vector<ConnectorResourceEntry>& GetResourceTable() const { return m_resourceTable; }
    int IsMapsLoaded() const { return m_mapsLoaded; }
    int IsPropertiesLoaded() const { return m_propertiesLoaded; }

    struct Refs;

private:
    // op: 0 start, 1 stop, 2 pause.
    int RuntimeCall(int op);
    void FileProperty(ConnectorProperty property);

    std::map<std::string, CString> m_supportedBOs;
    PropertyTable m_agentProperties;
    PropertyTable m_standardProperties;
    std::unique_ptr<Refs> m_refs;
    int m_mapsLoaded = 0;
    int m_supportedLoaded = 0;
    int m_propertiesLoaded = 0;
    CString m_controllerText;
    CString m_agentText;
    CString m_applicationText;
    CString m_agentStateText;
    std::vector<ConnectorResourceEntry> m_resourceTable;
    CString m_version;
};

} // namespace monitor
