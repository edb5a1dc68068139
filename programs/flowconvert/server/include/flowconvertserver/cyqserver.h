// CYQServer: Flowconvert's one door to the integration server, on the
// earlier server access library (srvlink): the log-on through the
// process-wide data manager, the template by name, its data, its scenarios
// with their diagram trees, the diagrams' client data and storing a
// diagram back, compiling the template. The server's objects belong to the data manager; the
// wrapper only points at them, and its disconnect lets them all go.
#pragma once

#include <flowconvertmodel/templateproperties.h>
#include <flowconvertrun/itemplatesource.h>
#include <flowconvertserver/flowconvertserver_export.h>

#include <memory>
#include <utility>
#include <vector>

namespace srvlink {
class CRZObj;
class CRZTemplate;
} // namespace srvlink

namespace flowconvert {

// One port as the ports page's two grids show it in the same row: its name,
// its business object type and, per verb, the scenario it triggers
// ("<None>" or "N/A": none).
struct PortRow {
    CString strName;
    CString strType;
    std::vector<std::pair<CString, CString>> verbs;
};

// The general page's texts of the template: its name (shown only), its
// description, package name and maximum transaction level.
struct TemplateGeneral {
    CString strName;
    CString strDescription;
    CString strPackage;
    CString strLevel;
};

// What the ports page shows: the verbs of the template's ports (a column
// each), its scenarios and the business object types to choose from
// (sorted), and a row per port whose verbs hold, for every verb in column
// order, the scenario it triggers, "<None>", or "N/A" where the port's
// business object has no such verb.
struct TemplatePorts {
    std::vector<CString> verbs;
    std::vector<CString> scenarios;
    std::vector<CString> types;
    std::vector<PortRow> rows;
};

// What a scenario made anew keeps of the one it replaces: its version,
// description, content and definitions, and the next unique identifier its
// diagrams' components take (kept by its main diagram).
struct ScenarioKept {
    CString strVersion;
    CString strDescription;
    CString strContent;
    CString strDefinitions;
    long nNextUID = 0;
};

class FLOWCONVERTSERVER_EXPORT CYQServer : public ITemplateSource, public ITemplatePropertyStore {
public:
    CYQServer();
    ~CYQServer() override;

    bool Connect(const CString& strServer, const CString& strUser, const CString& strPassword) override;
    bool LoadTemplate(const CString& strName) override;
    bool ReadTemplate(TemplateData& data) override;
    bool ReadScenarios(std::vector<SourceScenario>& scenarios) override;
    ClientData ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data) override;
    bool StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data) override;
    bool Compile(std::vector<CString>& messages) override;
    void Disconnect() override;

    // The loaded template's properties as the server holds them (read
    // again), in the order the template yields them; false when no template
    // is loaded or the read fails.
    bool ReadProperties(std::vector<TemplateProperty>& properties);
    // One property written (or removed) and the template stored; false when
    // no template is loaded or the server refuses.
    bool UpdateProperty(const TemplateProperty& property) override;
    bool DeleteProperty(const CString& strName) override;
    // The class-name property a template without one gets on its first save.
    TemplateProperty NewClassName() const;

    // The template's ports made what rows say (a port no row names is
    // removed) and the template saved. Every row is checked first: one
    // without a name or a type changes nothing and gives its index in
    // nBadRow (else -1). False also when no template is loaded.
    bool SavePorts(const std::vector<PortRow>& rows, int& nBadRow);
    // The template saved as it stands (its texts and ports).
    bool SaveTemplate();

    // The template read again from the server (its ports, scenarios and
    // blocks); false when none is loaded.
    bool RefreshTemplate();
    bool ReadGeneral(TemplateGeneral& general);
    // The texts kept in the template object; they reach the server with
    // its next save.
    bool SetGeneral(const TemplateGeneral& general);
    bool ReadPorts(TemplatePorts& ports);
    // The import block (as the template holds it), the declaration block
    // (read again) and each port's name and business object type.
    bool ReadDeclarations(CString& strImport, CString& strDeclaration, std::vector<std::pair<CString, CString>>& ports);
    // The import block, then the declaration block; a null one is left as
    // the server holds it.
    bool SaveDeclarations(const CString* pImport, const CString* pDeclaration);

    // A scenario of that name added to the loaded template, with its empty
    // model, and the template saved; false when none is loaded, the
    // template has a scenario of that name (in any case) or the server
    // refuses.
    bool AddScenario(const CString& strName, const CString& strDescription);
    // The scenario of that name deleted from the template (with the
    // triggering events that name it when bAlsoEvents); false when the
    // template has no such scenario or the server refuses.
    bool DeleteScenario(const CString& strName, bool bAlsoEvents);
    // A scenario's description and its definitions (its declaration block),
    // read again from the server; false when it has no such scenario.
    bool ReadScenarioDefinition(const CString& strScenario, CString& strDescription, CString& strDefinitions);
    // Both written and the template saved; false when the template has no
    // such scenario or the server refuses.
    bool WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                 const CString& strDefinitions);

    // A scenario's texts and its next unique identifier, read from the
    // server; false when the template has no such scenario.
    bool ReadScenarioKept(const CString& strScenario, ScenarioKept& kept);
    // The same written to a scenario (the identifier into its main diagram,
    // stored with that diagram's next save) and the template saved; false
    // when the template has no such scenario or the server refuses.
    bool WriteScenarioKept(const CString& strScenario, const ScenarioKept& kept);

    bool IsConnected() const { return m_pServer != nullptr; }

private:
    class CMirror;
    srvlink::CRZObj* m_pServer = nullptr;
    srvlink::CRZTemplate* m_pTemplate = nullptr;
    std::vector<std::unique_ptr<CMirror>> m_mirrors;
};

} // namespace flowconvert
