// Flowconvert's server connection. Its boxes go through the server access
// library's reporter, so that a call run aside keeps them for the window
// thread.
#include <flowconvertserver/cyqserver.h>

#include "flowconvertserverres.h"

#include <flowconvertmodel/iscndocument.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzboref.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzscenario.h>
#include <srvlink/crztemplate.h>
#include <srvlink/keptreports.h>
#include <srvlink/reporter.h>

#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <utils/resmodule.h>

#include <map>

namespace flowconvert {
namespace {

constexpr CResModule kServerResources("FlowconvertServerRes.dll");

// The text comes back by value. Callers take GetString() of that temporary inside the reporting
// call itself, where it lives until the whole expression ends; a pointer kept beyond that
// statement would dangle.
CString ServerString(UINT nID)
{
    return kServerResources.LoadString(nID);
}

} // namespace

// The mirroring calls of one server diagram.
class CYQServer::CMirror : public IScnServerDiagram {
public:
    // Holds the diagram without owning it, and the calls below go straight to it with no null
    // check, so pDiagram must not be null and must outlive the mirror.
    explicit CMirror(srvlink::CRZDiagram* pDiagram) : m_pDiagram(pDiagram) {}
    CString GetName() override { return m_pDiagram->name(srvlink::RZ_NAME_FORM); }
    CString GetLabel() override { return m_pDiagram->GetLabel(); }
    long GetParentUID() override { return m_pDiagram->GetParentUID(); }
    bool ClearDiagram() override { return m_pDiagram->ClearDiagram(); }
    bool AddNode(long nKind, long nUID) override { return m_pDiagram->AddNode(nKind, nUID); }
    bool AddLink(long nKind, long nUID, long nFrom, long nTo) override
    {
        return m_pDiagram->AddLink(nKind, nUID, nFrom, nTo);
    }
    bool SetNodeLabelDesc(long nUID, const CString& strLabel, const CString& strDesc) override
    {
        return m_pDiagram->SetNodeLabelDesc(nUID, strLabel, strDesc);
    }
    bool SetLinkLabelDesc(long nUID, const CString& strLabel, const CString& strDesc) override
    {
        return m_pDiagram->SetLinkLabelDesc(nUID, strLabel, strDesc);
    }
    bool SetNodeAction(long nUID, const CString& strCode) override { return m_pDiagram->SetNodeAction(nUID, strCode); }
    bool SetNodeIterator(long nUID, const CString& strVariable, const CString& strBusObj, int nType) override
    {
        return m_pDiagram->SetNodeIterator(nUID, strVariable, strBusObj, nType);
    }
    bool SetNodeServiceCall(long nUID, const CString& strRegBusObj, const CString& strRegVerb,
                            const CString& strCmpBusObj, const CString& strCmpVerb, const CString& strRegRef,
                            const CString& strCmpRef) override
    {
        return m_pDiagram->SetNodeServiceCall(nUID, strRegBusObj, strRegVerb, strCmpBusObj, strCmpVerb, strRegRef,
                                              strCmpRef);
    }
    bool SetLinkTransition(long nUID, bool bTransition, const CString& strText) override
    {
        return m_pDiagram->SetLinkTransition(nUID, bTransition, strText);
    }
    long GetUniqID() override { return m_pDiagram->GetUniqID(); }
    bool IsIDTaken(long nUID) override
    {
        // Asked of the scenario's model, which holds every diagram's nodes
        // and links. Unknown (no model, no answer): not taken, and a clash
        // is then the refusal of the call that adds it.
        srvlink::CRZScenario* pScenario = m_pDiagram->GetScenario();
        IdlStubs::IModelScenario_ptr pModel = pScenario != nullptr ? pScenario->GetModelScenario() : nullptr;
        if (CORBA::is_nil(pModel))
            return false;
        try {
            // IisUniqueId answers true for an identifier still free, hence the negation: if 7 is
            // in use it answers false and this method true.
            return !pModel->IisUniqueId(static_cast<CORBA::Long>(nUID));
        } catch (const CORBA::Exception&) {
            return false;
        }
    }
    bool AddSubdiagram(long nUID, const CString& strName) override
    {
        // The new diagram's pointer is reduced to success or failure; a caller names the
        // subdiagram by nUID from then on.
        return m_pDiagram->AddRZSubdiagram(nUID, strName) != nullptr;
    }
    void RemoveSubdiagram(long nUID) override { m_pDiagram->RemoveRZSubdiagram(nUID, true); }
    // Searches the direct subdiagrams of this diagram and not deeper levels, so a nested one has
    // to be labelled through its own parent's mirror. False means no direct child has that
    // identifier.
    bool SetSubdiagramLabel(long nUID, const CString& strLabel) override
    {
        for (INT_PTR i = 0; i < m_pDiagram->GetSubdiagrams().GetSize(); ++i) {
            srvlink::CRZDiagram* pSub = m_pDiagram->GetSubdiagrams()[i];
            if (pSub != nullptr && pSub->GetUID() == nUID) {
                pSub->SetLabel(strLabel);
                return true;
            }
        }
        return false;
    }

    srvlink::CRZDiagram* m_pDiagram;
};

CYQServer::CYQServer() = default;

CYQServer::~CYQServer()
{
    Disconnect();
}

// Connecting while connected first drops the old connection, and with it the loaded template and
// all mirrors. A server object that can't be had is reported in a box here; a refused login just
// returns false.
bool CYQServer::Connect(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    if (IsConnected())
        Disconnect();
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    srvlink::CRZObj* pServer = pManager != nullptr ? pManager->GetObjectA(QVOBJ_SERVER, strServer, 1) : nullptr;
    if (pServer == nullptr) {
        srvlink::ReportMessage(ServerString(IDS_SERVER_NOT_CONNECTED).GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (pManager->LogToServer(strServer, strUser, strPassword) != 1)
        return false;
    // Set only after the login has answered 1, so a refused login records no server.
    m_pServer = pServer;
    return true;
}

// Ends the life of every mirror handed out by ReadScenarios: a pMirror still held in a
// SourceDiagram must not be used afterwards. The destructor calls this too, so a second call has
// to be harmless.
void CYQServer::Disconnect()
{
    // Template and mirrors go before the connection test, so they are dropped even where no
    // connection is held. They also go before the manager disconnects, while the objects they
    // refer to have not yet been touched by it.
    m_pTemplate = nullptr;
    m_mirrors.clear();
    if (!IsConnected())
        return;
    m_pServer = nullptr;
    if (srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance())
        pManager->DisconnectFromServer();
}

// Needs a connection. The checks run on a local pointer and m_pTemplate is assigned last, so a
// failed load leaves the template loaded before in place.
bool CYQServer::LoadTemplate(const CString& strName)
{
    if (!IsConnected()) {
        srvlink::ReportMessage(ServerString(IDS_SERVER_NOT_CONNECTED).GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    // The cast yields null for an object of another class as well as for a null answer, and the
    // test below treats both as no template.
    auto* pTemplate = dynamic_cast<srvlink::CRZTemplate*>(
        srvlink::CDataManager::InitInstance()->GetObjectA(QVOBJ_COLLAB_TEMPLATE, strName, 1));
    // A template object of that name is made on asking; only its refresh finds it on the server.
    if (pTemplate == nullptr || pTemplate->Refresh(1) == 0 || pTemplate->get_ptr() == nullptr) {
        srvlink::ReportMessageF(MB_OK | MB_ICONERROR, ServerString(IDS_SERVER_NO_TEMPLATE).GetString(),
                                strName.GetString());
        return false;
    }
    // Asked with true here, while the later calls that walk the scenarios pass false and work on
    // the table obtained at this point.
    if (pTemplate->get_scenarios(true) == nullptr) {
        srvlink::ReportMessageF(MB_OK | MB_ICONERROR, ServerString(IDS_SERVER_NO_SCENARIOS).GetString(),
                                strName.GetString());
        return false;
    }
    m_pTemplate = pTemplate;
    return true;
}

// Takes a snapshot of the loaded template into data. Only a missing template makes it fail; absent
// properties, verbs or messages leave their part empty.
bool CYQServer::ReadTemplate(TemplateData& data)
{
    if (m_pTemplate == nullptr)
        return false;
    // Starts from a fresh value, since the lists below are appended to and a reused object would
    // otherwise keep entries of an earlier read.
    data = TemplateData();
    data.strName = m_pTemplate->name(srvlink::RZ_NAME_FORM);
    data.strDescription = m_pTemplate->Idescription();
    data.strPackage = m_pTemplate->IpackageName();
    data.strTransactionLevel = m_pTemplate->ImaxTranLevel();
    if (const srvlink::CRZTemplate::PropertyMap* pProperties = m_pTemplate->get_properties(0)) {
        for (POSITION pos = pProperties->GetStartPosition(); pos != nullptr;) {
            CString strKey;
            srvlink::ValueDesc value;
            pProperties->GetNextAssoc(pos, strKey, value);
            data.properties.push_back({strKey, value.m_strValue, value.m_strDescription});
        }
    }
    data.strImports = m_pTemplate->get_import(0);
    data.strDeclaration = m_pTemplate->get_declaration(1);
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    srvlink::CRZTemplate::PortMap& ports = m_pTemplate->GetPorts();
    for (POSITION pos = ports.GetStartPosition(); pos != nullptr;) {
        CString strPort;
        srvlink::CRZBORef* pRef = nullptr;
        ports.GetNextAssoc(pos, strPort, pRef);
        TemplatePort port;
        port.strName = strPort;
        // A port without a reference is still listed, with an empty type, whereas ReadPorts leaves
        // such a port out.
        port.strBusObjType = pRef != nullptr ? pRef->GetBOType() : CString();
        if (srvlink::CRZBusObjDef* pDef = pManager->GetBO(port.strBusObjType, 1, 1)) {
            if (srvlink::CBODefVerbArray* pVerbs = pDef->GetVerbs(0))
                for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i)
                    port.verbs.push_back((*pVerbs)[i]->name(srvlink::RZ_NAME_FORM));
        }
        data.ports.push_back(port);
    }
    CMapStringToString events;
    m_pTemplate->get_triggering_events(&events, 1);
    for (POSITION pos = events.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        CString strValue;
        events.GetNextAssoc(pos, strKey, strValue);
        // Key and value are kept as the server names them, the key being "<port>.<verb>" as
        // ReadPorts looks it up. The order is that of the map, not a sorted one.
        data.triggers.emplace_back(strKey, strValue);
    }
    {
        // A template never compiled has no message file: the document then
        // has no messages, and that is no failure to tell.
        srvlink::KeptReports quiet;
        if (!m_pTemplate->GetMessageFileContent(data.strMessages))
            data.strMessages.Empty();
    }
    return true;
}

namespace {

// Fills out for one diagram and then calls itself for each subdiagram, so the result is a tree of
// the same shape as the server's. The mirror callback runs for a parent before its children.
// pMirror and pHandle in the result are plain pointers that own nothing.
void FillDiagram(SourceDiagram& out, srvlink::CRZDiagram* pDiagram, const CString& strScenario, bool bMain,
                 const CString& strDefinitions, std::vector<std::unique_ptr<IScnServerDiagram>>& mirrors,
                 const std::function<IScnServerDiagram*(srvlink::CRZDiagram*)>& mirror)
{
    out.data.strScenario = strScenario;
    const CString strXmlPath = pDiagram->GetXMLPath();
    // A diagram with no XML path takes the scenario's name as its path, so strPath is empty only
    // if that name is empty too.
    out.data.strPath = strXmlPath.IsEmpty() ? strScenario : strXmlPath;
    out.data.strName = pDiagram->name(srvlink::RZ_NAME_FORM);
    out.data.nUID = pDiagram->GetUID();
    out.data.bMain = bMain;
    // The definitions belong to the scenario as a whole, so they go with the main diagram alone;
    // the recursive call passes false for bMain and each subdiagram gets an empty text.
    out.data.strDefinitions = bMain ? strDefinitions : CString();
    out.strServerPath = pDiagram->GetPath();
    out.pMirror = mirror(pDiagram);
    out.pHandle = pDiagram;
    (void)mirrors;
    for (INT_PTR i = 0; i < pDiagram->GetSubdiagrams().GetSize(); ++i) {
        srvlink::CRZDiagram* pSub = pDiagram->GetSubdiagrams()[i];
        // Skipping a removed subdiagram also skips everything beneath it, as the recursion never
        // enters it.
        if (pSub == nullptr || pSub->IsRemoved())
            continue;
        SourceDiagram child;
        FillDiagram(child, pSub, strScenario, false, strDefinitions, mirrors, mirror);
        out.children.push_back(std::move(child));
    }
}

} // namespace

// Needs LoadTemplate first. The list is emptied before any check, so a failure leaves it empty
// rather than stale. The handles and mirrors in the result point into the loaded template and are
// good only as long as it is.
bool CYQServer::ReadScenarios(std::vector<SourceScenario>& scenarios)
{
    scenarios.clear();
    if (m_pTemplate == nullptr)
        return false;
    CMapStringToPtr* pScenarios = m_pTemplate->get_scenarios(false);
    if (pScenarios == nullptr)
        return false;
    // In the order of their names, so that a run does not depend on a table's order.
    std::map<CString, srvlink::CRZScenario*> sorted;
    for (POSITION pos = pScenarios->GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        pScenarios->GetNextAssoc(pos, strName, pValue);
        // The table holds untyped pointers, and the static cast checks nothing at run time; a null
        // entry is dropped here so that the loop below can use each pointer directly.
        if (auto* pScenario = static_cast<srvlink::CRZScenario*>(pValue))
            sorted[strName] = pScenario;
    }
    std::vector<std::unique_ptr<IScnServerDiagram>> unused;
    auto mirror = [this](srvlink::CRZDiagram* pDiagram) -> IScnServerDiagram* {
        // The server object owns the mirrors. Each sits in its own allocation, so when the vector
        // grows the unique_ptrs move but the CMirror objects do not, and pointers returned earlier
        // stay valid. A further ReadScenarios adds mirrors and leaves the earlier ones alive until
        // Disconnect.
        m_mirrors.push_back(std::make_unique<CMirror>(pDiagram));
        return m_mirrors.back().get();
    };
    for (const auto& [strName, pScenario] : sorted) {
        srvlink::CRZDiagram* pMain = pScenario->GetDiagram();
        // A scenario without a main diagram is left out of the list, and the read still counts as
        // a success.
        if (pMain == nullptr)
            continue;
        SourceScenario scenario;
        scenario.strName = strName;
        scenario.strDescription = pScenario->Idescription();
        scenario.strDefinitions = pScenario->GetDefinitions(false);
        FillDiagram(scenario.main, pMain, strName, true, scenario.strDefinitions, unused, mirror);
        scenarios.push_back(std::move(scenario));
    }
    return true;
}

// Tells three cases apart: readFailed when the handle is null, noData when the count is zero or
// less or no buffer came back, and hasData otherwise. The caller's data changes only in the last
// case, so it must look at the result before using it.
ITemplateSource::ClientData CYQServer::ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data)
{
    auto* pDiagram = static_cast<srvlink::CRZDiagram*>(diagram.pHandle);
    if (pDiagram == nullptr)
        return readFailed;
    unsigned char* pData = nullptr;
    const int nCount = pDiagram->GetClientData(&pData);
    if (nCount <= 0 || pData == nullptr) {
        // The buffer is this method's to free on both paths. A null pointer is fine here, as
        // delete[] on null does nothing.
        delete[] pData;
        return noData;
    }
    // The bytes are copied first, because the buffer is gone after the next line.
    data.assign(pData, pData + nCount);
    delete[] pData;
    return hasData;
}

bool CYQServer::StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data)
{
    auto* pDiagram = static_cast<srvlink::CRZDiagram*>(diagram.pHandle);
    // The order matters: the bytes are set on the diagram first, and the save runs only if they
    // were accepted. Both must succeed for a true result.
    return pDiagram != nullptr && pDiagram->SetClientData(data.data(), static_cast<int>(data.size())) &&
           pDiagram->SaveServerData();
}

// Asks the server to compile the loaded template. On success messages holds the lines Icompile
// gave, in their order, and may be empty.
bool CYQServer::Compile(std::vector<CString>& messages)
{
    messages.clear();
    if (m_pTemplate == nullptr) {
        srvlink::ReportMessage(ServerString(IDS_SERVER_NOT_CONNECTED).GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    CStringArray lines;
    if (!m_pTemplate->Icompile(&lines))
        return false;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        messages.push_back(lines[i]);
    return true;
}

} // namespace flowconvert

namespace flowconvert {

// Unlike ReadTemplate, which takes a missing property map as no properties, this read fails on
// one. An empty map is a success with an empty list, in no particular order.
bool CYQServer::ReadProperties(std::vector<TemplateProperty>& properties)
{
    properties.clear();
    if (m_pTemplate == nullptr)
        return false;
    const srvlink::CRZTemplate::PropertyMap* pMap = m_pTemplate->get_properties(1);
    if (pMap == nullptr)
        return false;
    POSITION pos = pMap->GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        srvlink::ValueDesc value;
        pMap->GetNextAssoc(pos, strName, value);
        properties.push_back({strName, value.m_strValue, value.m_strDescription});
    }
    return true;
}

bool CYQServer::UpdateProperty(const TemplateProperty& property)
{
    if (m_pTemplate == nullptr)
        return false;
    srvlink::ValueDesc value(property.strValue, property.strDescription);
    return m_pTemplate->update_property(property.strName, value, 1) == 1;
}

bool CYQServer::DeleteProperty(const CString& strName)
{
    return m_pTemplate != nullptr && m_pTemplate->delete_property(strName) == 1;
}

// Makes the template's ports match rows by mark and sweep, then saves. It marks all ports, clears
// the mark of those a row names, and sets the rest to deleted. Renaming port A to B therefore
// deletes A and creates B.
bool CYQServer::SavePorts(const std::vector<PortRow>& rows, int& nBadRow)
{
    nBadRow = -1;
    if (m_pTemplate == nullptr)
        return false;
    // All rows are checked before any port is touched, so a bad row leaves the ports unchanged.
    // With three rows of which the second has no type, nBadRow becomes 1, counted from zero; it
    // stays -1 for failures that no row caused.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].strName.IsEmpty() || rows[i].strType.IsEmpty()) {
            nBadRow = static_cast<int>(i);
            return false;
        }
    }
    // Bit 32 marks a port no row has named yet.
    constexpr unsigned long kUnseen = 32;
    srvlink::CRZTemplate::PortMap& ports = m_pTemplate->GetPorts();
    for (POSITION pos = ports.GetStartPosition(); pos != nullptr;) {
        CString strName;
        srvlink::CRZBORef* pPort = nullptr;
        ports.GetNextAssoc(pos, strName, pPort);
        pPort->AddState(kUnseen);
    }
    for (const PortRow& row : rows) {
        srvlink::CRZBORef* pPort = nullptr;
        // A port made for one row is in the map at once, so a second row of the same name finds it
        // and changes it instead of creating another.
        if (!ports.Lookup(row.strName, pPort) || pPort == nullptr) {
            pPort = new srvlink::CRZBORef(row.strName, m_pTemplate);
            pPort->SetState(srvlink::RZ_STATE_NEW | srvlink::RZ_STATE_MODIFIED);
            ports.SetAt(row.strName, pPort);
        }
        // The type is written only where it differs, which keeps an unchanged port from being
        // marked modified on account of its type.
        if (pPort->GetBOType() != row.strType) {
            pPort->SetBOType(row.strType);
            pPort->MakeModified();
        }
        for (const auto& [strVerb, strScenario] : row.verbs) {
            // These are the two texts ReadPorts puts where no scenario is triggered. A row
            // {"Create", "<None>"} removes the verb Create from the port, while any other text is
            // taken as a scenario's name.
            if (strScenario == "<None>" || strScenario == "N/A")
                pPort->RemoveVerb(strVerb);
            else
                pPort->SetVerb(strVerb, strScenario);
        }
        pPort->RemoveState(kUnseen);
    }
    for (POSITION pos = ports.GetStartPosition(); pos != nullptr;) {
        CString strName;
        srvlink::CRZBORef* pPort = nullptr;
        ports.GetNextAssoc(pos, strName, pPort);
        // Still marked means that no row had this name. The port stays in the map with the deleted
        // state, which the save below then has to carry out.
        if ((pPort->GetState() & kUnseen) != 0)
            pPort->SetState(srvlink::RZ_STATE_DELETED | srvlink::RZ_STATE_MODIFIED);
    }
    return SaveTemplate();
}

bool CYQServer::SaveTemplate()
{
    return m_pTemplate != nullptr && m_pTemplate->Save() == 1;
}

// The ClassName property for the loaded template: for OrderFlow the value is
// "UserCollaborations.OrderFlow". The description is read from the resources. Nothing is written
// to the server here.
TemplateProperty CYQServer::NewClassName() const
{
    const CString strName = m_pTemplate != nullptr ? m_pTemplate->name(srvlink::RZ_NAME_FORM) : CString();
    return {g_pszClassNameProperty, CString("UserCollaborations.") + strName, ServerString(IDS_SERVER_CLASS_NAME)};
}

} // namespace flowconvert
