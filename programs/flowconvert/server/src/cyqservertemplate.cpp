// Flowconvert's server connection: what the template property sheet reads
// and writes, its general texts, its ports with their triggering events and
// its two code blocks.
#include <flowconvertserver/cyqserver.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzboref.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crztemplate.h>

#include <algorithm>
#include <memory>

namespace flowconvert {
namespace {

// SavePorts in cyqserver.cpp compares with the same two texts written out as literals. They have
// to be changed together, or a port read and saved back would get "<None>" or "N/A" as a scenario
// name.
constexpr const char* kNoScenarioTriggered = "<None>";
constexpr const char* kNoSuchVerb = "N/A";

// Copies the keys out, so the result does not depend on the map afterwards. A null map gives an
// empty list.
std::vector<CString> SortedKeys(CMapStringToPtr* pMap)
{
    std::vector<CString> keys;
    for (POSITION pos = pMap != nullptr ? pMap->GetStartPosition() : nullptr; pos != nullptr;) {
        CString strKey;
        void* pValue = nullptr;
        pMap->GetNextAssoc(pos, strKey, pValue);
        keys.push_back(strKey);
    }
    // Compare is case-sensitive, so "Zeta" sorts before "alpha".
    std::sort(keys.begin(), keys.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return keys;
}

} // namespace

bool CYQServer::RefreshTemplate()
{
    return m_pTemplate != nullptr && m_pTemplate->Refresh(1) == 1;
}

// Without a template the caller's fields are left as they were, not cleared.
bool CYQServer::ReadGeneral(TemplateGeneral& general)
{
    if (m_pTemplate == nullptr)
        return false;
    general.strName = m_pTemplate->name(srvlink::RZ_NAME_FORM);
    general.strDescription = m_pTemplate->Idescription();
    general.strPackage = m_pTemplate->IpackageName();
    general.strLevel = m_pTemplate->ImaxTranLevel();
    return true;
}

// The name in general is not used: it can be read through ReadGeneral but not changed here.
bool CYQServer::SetGeneral(const TemplateGeneral& general)
{
    if (m_pTemplate == nullptr)
        return false;
    CString strVersion;
    // The structure version is read and handed straight back, because update_template takes it
    // along with the texts and it should stay as it is.
    m_pTemplate->GetTemplateStructureVersion(strVersion);
    m_pTemplate->update_template(strVersion, general.strDescription, general.strLevel, general.strPackage, CString());
    return true;
}

// Builds one row per port and, in each row, one entry per verb of ports.verbs in the same order,
// so the rows line up as a grid. Sending the rows back through SavePorts uses the same layout.
bool CYQServer::ReadPorts(TemplatePorts& ports)
{
    ports = TemplatePorts();
    if (m_pTemplate == nullptr)
        return false;
    m_pTemplate->RefreshPorts(1);
    // The list returned is the caller's to delete, which the unique_ptr does on leaving the
    // method.
    const std::unique_ptr<CStringList> pVerbs(m_pTemplate->GetAllVerbs());
    for (POSITION pos = pVerbs != nullptr ? pVerbs->GetHeadPosition() : nullptr; pos != nullptr;)
        ports.verbs.push_back(pVerbs->GetNext(pos));
    ports.scenarios = SortedKeys(m_pTemplate->get_scenarios(false));
    CMapStringToString events;
    m_pTemplate->get_triggering_events(&events, 1);
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    // The keys are copied here, so whatever GetBO adds to the definitions in the loop below is not
    // in this list.
    ports.types = SortedKeys(pManager != nullptr ? pManager->GetBODefs(0) : nullptr);
    srvlink::CRZTemplate::PortMap& map = m_pTemplate->GetPorts();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString strName;
        srvlink::CRZBORef* pPort = nullptr;
        map.GetNextAssoc(pos, strName, pPort);
        if (pPort == nullptr)
            continue;
        PortRow row;
        row.strName = strName;
        row.strType = pPort->GetBOType();
        // A type the data manager does not know gets a definition with the
        // default verbs.
        srvlink::CRZBusObjDef* pDef = pManager != nullptr ? pManager->GetBO(row.strType, 1, 1) : nullptr;
        srvlink::CBODefVerbArray* pDefVerbs = pDef != nullptr ? pDef->GetVerbs(0) : nullptr;
        for (const CString& strVerb : ports.verbs) {
            bool bHas = false;
            for (INT_PTR i = 0; pDefVerbs != nullptr && i < pDefVerbs->GetSize() && !bHas; ++i)
                bHas = pDefVerbs->GetAt(i) != nullptr && pDefVerbs->GetAt(i)->name(srvlink::RZ_NAME_FORM) == strVerb;
            // Three outcomes. If the type lacks the verb, "N/A" stays and the events are not
            // consulted. If it has the verb and events holds "From.Create" with "Scn1", Lookup
            // writes "Scn1". If it has the verb but there is no such event, the text becomes
            // "<None>".
            CString strScenario = kNoSuchVerb;
            // The event's key is exactly "<port>.<verb>": a port or verb
            // whose name is part of another's never takes its scenario.
            if (bHas && !events.Lookup(strName + "." + strVerb, strScenario))
                strScenario = kNoScenarioTriggered;
            row.verbs.emplace_back(strVerb, strScenario);
        }
        ports.rows.push_back(row);
    }
    return true;
}

// Without a template ports is emptied, but the two strings keep what the caller had in them.
bool CYQServer::ReadDeclarations(CString& strImport, CString& strDeclaration,
                                 std::vector<std::pair<CString, CString>>& ports)
{
    ports.clear();
    if (m_pTemplate == nullptr)
        return false;
    strImport = m_pTemplate->get_import(0);
    strDeclaration = m_pTemplate->get_declaration(1);
    srvlink::CRZTemplate::PortMap& map = m_pTemplate->GetPorts();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString strName;
        srvlink::CRZBORef* pPort = nullptr;
        map.GetNextAssoc(pos, strName, pPort);
        if (pPort != nullptr)
            ports.emplace_back(strName, pPort->GetBOType());
    }
    return true;
}

// A null pointer means leave that block alone, while a pointer to an empty string writes an empty
// block. Two null pointers succeed without any update.
bool CYQServer::SaveDeclarations(const CString* pImport, const CString* pDeclaration)
{
    if (m_pTemplate == nullptr)
        return false;
    // Both results are worked out before they are combined, so a refused import does not keep the
    // declaration from being tried. A false result can therefore mean that one of the two was
    // written.
    const bool bImport = pImport == nullptr || m_pTemplate->update_import(*pImport) == 1;
    const bool bDeclaration = pDeclaration == nullptr || m_pTemplate->update_declaration(*pDeclaration) == 1;
    return bImport && bDeclaration;
}

} // namespace flowconvert
