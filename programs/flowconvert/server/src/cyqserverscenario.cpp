// Flowconvert's server connection: adding a scenario to the template, a
// scenario's description and definitions, and what a scenario made anew
// keeps of the one it replaces.
#include <flowconvertserver/cyqserver.h>

#include <srvlink/crzscenario.h>
#include <srvlink/crztemplate.h>

namespace flowconvert {
namespace {

// The scenario of that name, as the template has it loaded (never read
// again: the diagrams the editor holds point into the scenarios loaded).
srvlink::CRZScenario* FindScenario(srvlink::CRZTemplate* pTemplate, const CString& strName)
{
    CMapStringToPtr* pScenarios = pTemplate != nullptr ? pTemplate->get_scenarios(false) : nullptr;
    void* pValue = nullptr;
    if (pScenarios == nullptr || !pScenarios->Lookup(strName, pValue))
        return nullptr;
    return static_cast<srvlink::CRZScenario*>(pValue);
}

} // namespace

bool CYQServer::AddScenario(const CString& strName, const CString& strDescription)
{
    CMapStringToPtr* pScenarios = m_pTemplate != nullptr ? m_pTemplate->get_scenarios(false) : nullptr;
    if (pScenarios == nullptr || strName.IsEmpty())
        return false;
    for (POSITION pos = pScenarios->GetStartPosition(); pos != nullptr;) {
        CString strHeld;
        void* pValue = nullptr;
        pScenarios->GetNextAssoc(pos, strHeld, pValue);
        if (strHeld.CompareNoCase(strName) == 0)
            return false;
    }
    return m_pTemplate->add_scenario(strName, "1.0.0", strDescription) != nullptr;
}

bool CYQServer::DeleteScenario(const CString& strName, bool bAlsoEvents)
{
    srvlink::CRZScenario* pScenario = FindScenario(m_pTemplate, strName);
    return pScenario != nullptr && m_pTemplate->delete_scenario(pScenario, bAlsoEvents);
}

bool CYQServer::ReadScenarioDefinition(const CString& strScenario, CString& strDescription, CString& strDefinitions)
{
    srvlink::CRZScenario* pScenario = FindScenario(m_pTemplate, strScenario);
    if (pScenario == nullptr)
        return false;
    strDescription = pScenario->Idescription();
    strDefinitions = pScenario->GetDefinitions(true);
    return true;
}

bool CYQServer::WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                        const CString& strDefinitions)
{
    srvlink::CRZScenario* pScenario = FindScenario(m_pTemplate, strScenario);
    return pScenario != nullptr && pScenario->Idescription(strDescription) == 1 &&
           pScenario->SetDefinitions(strDefinitions) && m_pTemplate->Isave() == 1;
}

bool CYQServer::ReadScenarioKept(const CString& strScenario, ScenarioKept& kept)
{
    srvlink::CRZScenario* pScenario = FindScenario(m_pTemplate, strScenario);
    srvlink::CRZDiagram* pMain = pScenario != nullptr ? pScenario->GetDiagram() : nullptr;
    if (pMain == nullptr)
        return false;
    kept.strVersion = pScenario->Iversion();
    kept.strDescription = pScenario->Idescription();
    kept.strContent = pScenario->Icontent();
    kept.strDefinitions = pScenario->GetDefinitions(true);
    // Reading the main diagram's drawing takes in the counter stored with
    // it where that is the higher: an identifier handed out stays out.
    unsigned char* pData = nullptr;
    pMain->GetClientData(&pData);
    delete[] pData;
    kept.nNextUID = pMain->PeekUniqID();
    return true;
}

bool CYQServer::WriteScenarioKept(const CString& strScenario, const ScenarioKept& kept)
{
    srvlink::CRZScenario* pScenario = FindScenario(m_pTemplate, strScenario);
    srvlink::CRZDiagram* pMain = pScenario != nullptr ? pScenario->GetDiagram() : nullptr;
    if (pMain == nullptr)
        return false;
    pMain->SetUniqID(kept.nNextUID);
    return pScenario->Iversion(kept.strVersion) == 1 && pScenario->Idescription(kept.strDescription) == 1 &&
           pScenario->Icontent(kept.strContent) == 1 && pScenario->SetDefinitions(kept.strDefinitions) &&
           m_pTemplate->Isave() == 1;
}

} // namespace flowconvert
