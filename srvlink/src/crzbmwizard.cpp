/*
 * Reads and writes benchmark definitions through the server's IReposBenchmark object, copying them
 * between wire sequences and the rows held in CBMWData. Benchmark methods obtain that object from
 * GetReposBM, which fetches it once and keeps it, and they make their remote calls inside
 * GuardedCall. Reading runs from GetPs through the global properties to the components, their
 * properties and the bus objects. Writing is split over SetPs, SetCompList, SetBOList and the
 * delete methods, with m_nDelete choosing the rows each one sends; Save is a separate call that
 * none of them makes. GetConns and GetColDetail walk a collaboration's ports to propose rows.
 */
#include <srvlink2/crzbmwizard.h>

#include <srvlink2/crzglobal.h>
#include <srvlink2/crzserver.h>

#include "crzserver_p.h"

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace srvlink2 {
namespace {

// Global properties of a benchmark.
constexpr const char* kBenchTime = "BenchTimeInMinutes";
constexpr const char* kSteadyState = "BenchMinutesTillSteadyState";
constexpr const char* kOutputFile = "BenchOutputFile";
constexpr const char* kSamples = "NumSamples";
constexpr const char* kMapDirection = "ObjectMapDirection";
constexpr const char* kMapped = "BenchMapped";
// Written by SetTraceLevel alone: GetGlobalPs does not read it back and SetPs does not send it.
constexpr const char* kTraceLevel = "BenchTraceLevel";
// Component properties.
constexpr const char* kInputFile = "BenchInputFile";
constexpr const char* kObjectsPerPoll = "NumObjectsPerPoll";
constexpr const char* kResponseTime = "AppResponseTimeInMSecs";
constexpr const char* kSuccessRate = "ConsumeSuccessRate";
constexpr const char* kPollFrequency = "PollFrequency";
// A component property on the wire, but CBMWData holds a single value for it: SetPs sends that
// value to each unmarked component.
constexpr const char* kThreads = "NumThreads";

// Verb and number given to rows that are proposed from a collaboration's ports; rows read from a
// benchmark carry the server's own values.
constexpr const char* kProposedVerb = "Create";
constexpr int kProposedNumber = 255;

using Pair = std::pair<const char*, CString>;

// Builds the wire sequence in the order of the pairs. The length is set once up front, because
// indexing a CORBA sequence beyond its length is not allowed.
IdlStubs::BenchPropertyArray PropertiesOf(std::initializer_list<Pair> pairs)
{
    IdlStubs::BenchPropertyArray props;
    props.length(static_cast<CORBA::ULong>(pairs.size()));
    CORBA::ULong i = 0;
    for (const Pair& p : pairs) {
        props[i].propertyName = p.first;
        props[i].propertyValue = idlorb::inStr(p.second);
        ++i;
    }
    return props;
}

// Copies just the rows whose m_nDelete equals nDelete: 1 gives the rows to remove, 0 the rows to
// keep. The match is exact, so a row with another value is in neither list.
IdlStubs::BenchComponentArray ComponentsOf(const CObArray& rows, int nDelete)
{
    IdlStubs::BenchComponentArray out;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const Component* pComp = RowAt<Component>(rows, i);
        if (pComp->m_nDelete != nDelete)
            continue;
        // The result grows by one for each match, so n is the index of the new last element. With
        // rows marked 0, 1, 0 and nDelete 0, the second match is source row 2 but lands at index
        // 1.
        const CORBA::ULong n = out.length();
        out.length(n + 1);
        out[n].kind = pComp->m_nKind;
        out[n].name = idlorb::inStr(pComp->m_strName);
        out[n].isAccessClient = pComp->m_nSourceFlag != 0;
    }
    return out;
}

// Same selection by m_nDelete as ComponentsOf, for bus object rows. SetBOList sends the rows
// marked 0 and DeleteBO those marked 1.
IdlStubs::BenchBusObjArray BusObjectsOf(const CObArray& rows, int nDelete)
{
    IdlStubs::BenchBusObjArray out;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const BusObject* pBO = RowAt<BusObject>(rows, i);
        if (pBO->m_nDelete != nDelete)
            continue;
        const CORBA::ULong n = out.length();
        out.length(n + 1);
        out[n].collaboration = idlorb::inStr(pBO->m_strCollaboration);
        out[n].port = idlorb::inStr(pBO->m_strPort);
        out[n].busObjType = idlorb::inStr(pBO->m_strBusObj);
        out[n].verb = idlorb::inStr(pBO->m_strVerb);
        out[n].number = pBO->m_nNumber;
        out[n].componentName = idlorb::inStr(pBO->m_strComponent);
    }
    return out;
}

// Hands the new rows to the array; the array owns them from then on.
template <class T> void TakeRows(CObArray& rows, std::vector<std::unique_ptr<T>>& fresh)
{
    // Each pointer is released as its row goes in, so the vector no longer deletes it. A caller
    // can therefore build all rows first and lose none of its old ones if a later remote call
    // fails.
    for (auto& p : fresh)
        rows.Add(p.release());
    fresh.clear();
}

// Cuts white space at the end only: "Order  " becomes "Order", and a text of blanks becomes empty,
// which the Mercator branch of AddBusObjectsOfMap then drops.
CString TrimmedWireText(const char* psz)
{
    CString s(idlorb::inStr(psz));
    s.TrimRight();
    return s;
}

} // namespace

// No server call is made here; the benchmark object is fetched by the first method that needs it.
CRZBMWizard::CRZBMWizard(CRZServer* pServer) : CRZObj("BMWizard", pServer, RZ_STATE_NEW) {}

// Server type numbers leave out 3, so the mapping has a gap: wizard types 0, 1, 2, 3 become 1, 2,
// 4, 5. Each write of a type must pass through here, and each read through WizardTypeOf.
int CRZBMWizard::ServerTypeOf(int nWizardType)
{
    return nWizardType + 1 <= 2 ? nWizardType + 1 : nWizardType + 2;
}

// Reverses ServerTypeOf: 1, 2, 4, 5 become 0, 1, 2, 3. A server type of 3, which ServerTypeOf does
// not produce, also gives 2, the same as 4.
int CRZBMWizard::WizardTypeOf(int nServerType)
{
    return nServerType - 1 <= 2 ? nServerType - 1 : nServerType - 2;
}

// Makes m_pReposBM usable and returns 1, or returns 0 when there is no server, no session or no
// object. A failure is not remembered, so the next method that needs the object tries again.
int CRZBMWizard::GetReposBM()
{
    if (!CORBA::is_nil(m_pReposBM.in()))
        return 1;
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    // A plain _ptr borrowed from the server object; it is not released here.
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposBenchmark_var bm;
    if (!GuardedCall("IgetBenchmark", CallVariant::Pattern, [&] { bm = session->IgetBenchmark(); }))
        return 0;
    if (CORBA::is_nil(bm))
        return 0; // an information instead of the object
    // _retn hands the reference to the member, so the local _var does not release it on leaving.
    m_pReposBM = bm._retn();
    return 1;
}

// Fetches the named collaboration into m_pReposCol, replacing the one held before. Unlike
// GetReposBM it does not reuse the held object, since the next call may ask for another name. On
// failure the earlier reference stays.
int CRZBMWizard::GetReposCOL(CString& strCollaboration)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposCollaboration_var col;
    if (!GuardedCall("IgetCollaboration", CallVariant::Pattern,
                     [&] { col = session->IgetCollaboration(idlorb::inStr(strCollaboration)); }))
        return 0;
    if (CORBA::is_nil(col))
        return 0;
    m_pReposCol = col._retn();
    return 1;
}

// Replaces the rows of pOut with one row per benchmark on the server.
int CRZBMWizard::GetAllBenchMarks(CObArray* pOut)
{
    if (pOut == nullptr || !GetReposBM())
        return 0;
    IdlStubs::BenchmarkInfoArray_var infos;
    if (!GuardedCall("IgetAllBenchMarks", CallVariant::Pattern, [&] { infos = m_pReposBM->IgetAllBenchMarks(); }) ||
        infos.operator->() == nullptr)
        return 0;
    // The old rows go only after the reply has arrived, so a failed call leaves the caller's list
    // as it was.
    DeleteRows<Benchmark>(*pOut);
    for (CORBA::ULong i = 0; i < infos->length(); ++i) {
        const IdlStubs::BenchmarkInfo& info = infos[i];
        pOut->Add(new Benchmark(idlorb::inStr(info.name), info.value1, info.value2, info.value3));
    }
    return 1;
}

// Makes both remote calls before it touches pData, so a failure of either one leaves pData
// unchanged.
int CRZBMWizard::GetGlobalPs(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    IdlStubs::BenchPropertyArray_var props;
    CORBA::Long nType = 0;
    // Set only once IgetType has returned. Without it, a guarded call that ends without a value
    // would leave nType at 0, and WizardTypeOf would turn that into -1.
    bool bGotType = false;
    if (!GuardedCall("GetGlobalProperties", CallVariant::Pattern,
                     [&] { props = m_pReposBM->IgetGlobalProperty(idlorb::inStr(pData->m_strName)); }) ||
        props.operator->() == nullptr)
        return 0;
    if (!GuardedCall("GetGlobalProperties", CallVariant::Pattern,
                     [&] {
                         nType = m_pReposBM->IgetType(idlorb::inStr(pData->m_strName));
                         bGotType = true;
                     }) ||
        !bGotType)
        return 0;
    // Only the output file is cleared beforehand. The other fields keep their earlier value when
    // the server sends no property of that name.
    pData->m_strOutputFile.Empty();
    for (CORBA::ULong i = 0; i < props->length(); ++i) {
        const CString strName(idlorb::inStr(props[i].propertyName));
        const CString strValue(idlorb::inStr(props[i].propertyValue));
        if (strName == kBenchTime) {
            pData->m_strBenchTime = strValue;
        } else if (strName == kSteadyState) {
            pData->m_strSteadyState = strValue;
        } else if (strName == kOutputFile) {
            pData->m_strOutputFile = strValue;
        } else if (strName == kSamples) {
            pData->m_strSamples = strValue;
        } else if (strName == kMapDirection) {
            pData->m_strMapDirection = strValue;
            pData->m_strMapDirection.Trim();
        } else if (strName == kMapped) {
            // Read without regard to case, so the "TRUE" that SetPs writes counts as 1. Any other
            // text, such as "yes", counts as 0.
            pData->m_nMapped = strValue.CompareNoCase("true") == 0 ? 1 : 0;
        }
    }
    pData->m_nBenchType = WizardTypeOf(nType);
    return 1;
}

// Looks up one component's input file. A component without that property is no failure: the result
// is 1 and strFile is empty. When the call fails the result is 0 and strFile keeps its old
// content.
int CRZBMWizard::GetInputFName(CString& strBench, CString& strComponent, int nKind, CString& strFile)
{
    if (!GetReposBM())
        return 0;
    IdlStubs::BenchPropertyArray_var props;
    if (!GuardedCall("IgetComponentProperty", CallVariant::Pattern,
                     [&] {
                         props = m_pReposBM->IgetComponentProperty(idlorb::inStr(strBench), idlorb::inStr(strComponent),
                                                                   nKind);
                     }) ||
        props.operator->() == nullptr)
        return 0;
    strFile.Empty();
    for (CORBA::ULong i = 0; i < props->length(); ++i) {
        if (CString(idlorb::inStr(props[i].propertyName)) == kInputFile) {
            strFile = idlorb::inStr(props[i].propertyValue);
            // The first property of that name wins.
            break;
        }
    }
    return 1;
}

// Loads the component list and the workload generators, then fills in the details through
// GetComponentPs.
int CRZBMWizard::GetAllComponents(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    IdlStubs::BenchComponentArray_var comps;
    if (!GuardedCall("IgetAllComponents", CallVariant::Pattern,
                     [&] { comps = m_pReposBM->IgetAllComponents(idlorb::inStr(pData->m_strName)); }) ||
        comps.operator->() == nullptr)
        return 0;
    // Rows are gathered here first, because each component needs a further remote call for its
    // input file. If one of those fails, the early return frees the new rows and pData keeps its
    // old ones.
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<WorkloadGen>> generators;
    for (CORBA::ULong i = 0; i < comps->length(); ++i) {
        CString strName(idlorb::inStr(comps[i].name));
        CString strFile;
        if (!GetInputFName(pData->m_strName, strName, comps[i].kind, strFile))
            return 0;
        components.push_back(
            std::make_unique<Component>(strName, comps[i].kind, comps[i].isAccessClient ? 1 : 0, strFile));
        // A connector appears twice, as a component and as a workload generator with the same
        // input file; other kinds appear only as components.
        if (comps[i].kind == CRZGlobal::CONNECTOR_TYPE)
            generators.push_back(std::make_unique<WorkloadGen>(strName, strFile));
    }
    DeleteRows<Component>(pData->m_aComponents);
    DeleteRows<WorkloadGen>(pData->m_aWorkloadGens);
    TakeRows(pData->m_aComponents, components);
    TakeRows(pData->m_aWorkloadGens, generators);
    if (pData->m_aComponents.GetSize() > 0)
        return GetComponentPs(pData);
    return 1;
}

// Fills the component rows already in pData, then replaces its bus object rows. The components are
// updated in place, so a failure at the third leaves the first two with their new values.
int CRZBMWizard::GetComponentPs(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    for (INT_PTR i = 0; i < pData->m_aComponents.GetSize(); ++i) {
        Component* pComp = RowAt<Component>(pData->m_aComponents, i);
        IdlStubs::BenchPropertyArray_var props;
        if (!GuardedCall("", CallVariant::Pattern,
                         [&] {
                             props = m_pReposBM->IgetComponentProperty(idlorb::inStr(pData->m_strName),
                                                                       idlorb::inStr(pComp->m_strName), pComp->m_nKind);
                         }) ||
            props.operator->() == nullptr)
            return 0;
        for (CORBA::ULong j = 0; j < props->length(); ++j) {
            const CString strName(idlorb::inStr(props[j].propertyName));
            const CString strValue(idlorb::inStr(props[j].propertyValue));
            if (strName == kObjectsPerPoll)
                pComp->m_strObjectsPerPoll = strValue;
            else if (strName == kResponseTime)
                pComp->m_strResponseTime = strValue;
            else if (strName == kSuccessRate)
                pComp->m_strSuccessRate = strValue;
            else if (strName == kPollFrequency)
                pComp->m_strPollFrequency = strValue;
            else if (strName == kThreads)
                pData->m_strThreads = strValue;
        }
    }
    IdlStubs::BenchBusObjArray_var rows;
    if (!GuardedCall("", CallVariant::Pattern,
                     [&] { rows = m_pReposBM->IgetAllBO(idlorb::inStr(pData->m_strName)); }) ||
        rows.operator->() == nullptr)
        return 0;
    // Reached only with the new list in hand, so a failed IgetAllBO keeps the old bus objects.
    DeleteRows<BusObject>(pData->m_aBusObjects);
    for (CORBA::ULong i = 0; i < rows->length(); ++i) {
        const IdlStubs::BenchBusObj& r = rows[i];
        pData->m_aBusObjects.Add(new BusObject(idlorb::inStr(r.busObjType), idlorb::inStr(r.verb), r.number,
                                               idlorb::inStr(r.collaboration), idlorb::inStr(r.port),
                                               idlorb::inStr(r.componentName)));
    }
    return 1;
}

// The globals come first, and if they fail the && skips the components. GetComponentPs needs no
// call here, as GetAllComponents makes it when there are components.
int CRZBMWizard::GetPs(CBMWData* pData)
{
    return GetGlobalPs(pData) && GetAllComponents(pData) ? 1 : 0;
}

int CRZBMWizard::SetStatus(CString& strBench, int nStatus)
{
    if (!GetReposBM())
        return 0;
    return GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->IsetStatus(idlorb::inStr(strBench), nStatus); }) ? 1
                                                                                                                    : 0;
}

// Sends a property sequence with this single entry, apart from the set that SetPs writes.
int CRZBMWizard::SetTraceLevel(CString& strBench, CString& strLevel)
{
    if (!GetReposBM())
        return 0;
    const IdlStubs::BenchPropertyArray props = PropertiesOf({{kTraceLevel, strLevel}});
    return GuardedCall("", CallVariant::Pattern,
                       [&] { m_pReposBM->IsetGlobalProperty(idlorb::inStr(strBench), props); })
               ? 1
               : 0;
}

// Takes two remote calls: the benchmark is created by name, then its type is set under that name.
// nType is the wizard's number, so type 2 is sent as 4. A result of 0 can come from either step.
int CRZBMWizard::CreateBM(CString strBench, int nType)
{
    if (!GetReposBM())
        return 0;
    if (!GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->Icreate(idlorb::inStr(strBench)); }))
        return 0;
    return GuardedCall("", CallVariant::Pattern,
                       [&] { m_pReposBM->IsetType(idlorb::inStr(strBench), ServerTypeOf(nType)); })
               ? 1
               : 0;
}

int CRZBMWizard::SetBenchMarkType(CString strBench, int nType)
{
    if (!GetReposBM())
        return 0;
    return GuardedCall("IsetType", CallVariant::Pattern,
                       [&] { m_pReposBM->IsetType(idlorb::inStr(strBench), ServerTypeOf(nType)); })
               ? 1
               : 0;
}

// This overload has no result: a failure is handled by the guard alone, and the caller does not
// learn of it.
void CRZBMWizard::DeleteBM(CString& strBench)
{
    if (!GetReposBM())
        return;
    GuardedCall("", CallVariant::ReportOnly, [&] { m_pReposBM->Idelete(idlorb::inStr(strBench)); });
}

// Deletes the benchmarks marked in the list, one call each. It stops at the first failure, and
// deletions already made on the server stand. The rows themselves stay in the list.
int CRZBMWizard::DeleteBM(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    for (INT_PTR i = 0; i < pData->m_aBenchmarks.GetSize(); ++i) {
        const Benchmark* pBM = RowAt<Benchmark>(pData->m_aBenchmarks, i);
        if (pBM->m_nDelete != 1)
            continue;
        if (!GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->Idelete(idlorb::inStr(pBM->m_strName)); }))
            return 0;
    }
    return 1;
}

// Sends the marked components in one call. With nothing marked the result is 1 and nothing is
// removed, though the benchmark object must still be available. The rows stay in pData.
int CRZBMWizard::DeleteComp(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    const IdlStubs::BenchComponentArray marked = ComponentsOf(pData->m_aComponents, 1);
    if (marked.length() == 0)
        return 1;
    return GuardedCall("IReposBM->IremoveComponent", CallVariant::Pattern,
                       [&] { m_pReposBM->IremoveComponent(idlorb::inStr(pData->m_strName), marked); })
               ? 1
               : 0;
}

// Works like DeleteComp, for the bus object rows marked 1.
int CRZBMWizard::DeleteBO(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    const IdlStubs::BenchBusObjArray marked = BusObjectsOf(pData->m_aBusObjects, 1);
    if (marked.length() == 0)
        return 1;
    return GuardedCall("IReposBM->IdeleteBO", CallVariant::Pattern,
                       [&] { m_pReposBM->IdeleteBO(idlorb::inStr(pData->m_strName), marked); })
               ? 1
               : 0;
}

// Adds the unmarked components and then writes each one's properties. An empty selection counts as
// success before the benchmark object is even looked for, so it succeeds without a server.
int CRZBMWizard::SetCompList(CBMWData* pData)
{
    if (pData == nullptr)
        return 0;
    const IdlStubs::BenchComponentArray unmarked = ComponentsOf(pData->m_aComponents, 0);
    if (unmarked.length() == 0)
        return 1;
    if (!GetReposBM())
        return 0;
    // A bare pointer obtained from pData->m_strName, so that name must not change while the calls
    // below use it.
    const char* pszBench = idlorb::inStr(pData->m_strName);
    // The components are added before the loop because the property calls address them by name and
    // kind.
    if (!GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->IaddComponent(pszBench, unmarked); }))
        return 0;
    for (INT_PTR i = 0; i < pData->m_aComponents.GetSize(); ++i) {
        const Component* pComp = RowAt<Component>(pData->m_aComponents, i);
        // Must select the same rows as ComponentsOf did with 0; otherwise properties would be
        // written for a component that was not in the list just added.
        if (pComp->m_nDelete != 0)
            continue;
        const IdlStubs::BenchPropertyArray props = PropertiesOf({{kInputFile, pComp->m_strInputFile},
                                                                 {kObjectsPerPoll, pComp->m_strObjectsPerPoll},
                                                                 {kResponseTime, pComp->m_strResponseTime},
                                                                 {kSuccessRate, pComp->m_strSuccessRate},
                                                                 {kPollFrequency, pComp->m_strPollFrequency}});
        if (!GuardedCall("", CallVariant::Pattern, [&] {
                m_pReposBM->IsetComponentProperty(pszBench, idlorb::inStr(pComp->m_strName), pComp->m_nKind, props);
            }))
            return 0;
    }
    return 1;
}

// Sends all unmarked bus objects in a single call. With none unmarked it returns 1 without calling
// the server, so an empty list is not sent.
int CRZBMWizard::SetBOList(CBMWData* pData)
{
    if (pData == nullptr)
        return 0;
    const IdlStubs::BenchBusObjArray unmarked = BusObjectsOf(pData->m_aBusObjects, 0);
    if (unmarked.length() == 0)
        return 1;
    if (!GetReposBM())
        return 0;
    return GuardedCall("", CallVariant::Pattern,
                       [&] { m_pReposBM->IsetAllBO(idlorb::inStr(pData->m_strName), unmarked); })
               ? 1
               : 0;
}

// Sends every generator in the list; there is no delete mark to filter by, and an empty list still
// makes the call. The caller's rows are only read.
int CRZBMWizard::SetGenList(CString& strBench, CObArray* pGenerators)
{
    if (pGenerators == nullptr || !GetReposBM())
        return 0;
    IdlStubs::BenchWorkloadArray gens;
    gens.length(static_cast<CORBA::ULong>(pGenerators->GetSize()));
    for (INT_PTR i = 0; i < pGenerators->GetSize(); ++i) {
        const WorkloadGen* pGen = RowAt<WorkloadGen>(*pGenerators, i);
        gens[static_cast<CORBA::ULong>(i)].componentName = idlorb::inStr(pGen->m_strName);
        gens[static_cast<CORBA::ULong>(i)].inputFile = idlorb::inStr(pGen->m_strInputFile);
    }
    return GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->IgenerateWorkload(idlorb::inStr(strBench), gens); })
               ? 1
               : 0;
}

// Writes the type, then the global properties, then the thread count of each unmarked component.
// The first failure ends it, with the earlier writes already made. The other component properties
// belong to SetCompList.
int CRZBMWizard::SetPs(CBMWData* pData)
{
    if (pData == nullptr || !GetReposBM())
        return 0;
    const char* pszBench = idlorb::inStr(pData->m_strName);
    if (!GuardedCall("", CallVariant::Pattern,
                     [&] { m_pReposBM->IsetType(pszBench, ServerTypeOf(pData->m_nBenchType)); }))
        return 0;
    const IdlStubs::BenchPropertyArray globals =
        PropertiesOf({{kBenchTime, pData->m_strBenchTime},
                      {kSteadyState, pData->m_strSteadyState},
                      {kOutputFile, pData->m_strOutputFile},
                      {kSamples, pData->m_strSamples},
                      {kMapDirection, pData->m_strMapDirection},
                      {kMapped, CString(pData->m_nMapped ? "TRUE" : "FALSE")}});
    if (!GuardedCall("", CallVariant::Pattern, [&] { m_pReposBM->IsetGlobalProperty(pszBench, globals); }))
        return 0;
    // Built once outside the loop, as each component gets the same value.
    const IdlStubs::BenchPropertyArray threads = PropertiesOf({{kThreads, pData->m_strThreads}});
    for (INT_PTR i = 0; i < pData->m_aComponents.GetSize(); ++i) {
        const Component* pComp = RowAt<Component>(pData->m_aComponents, i);
        if (pComp->m_nDelete != 0)
            continue;
        if (!GuardedCall("", CallVariant::Pattern, [&] {
                m_pReposBM->IsetComponentProperty(pszBench, idlorb::inStr(pComp->m_strName), pComp->m_nKind, threads);
            }))
            return 0;
    }
    return 1;
}

int CRZBMWizard::Save()
{
    if (!GetReposBM())
        return 0;
    return GuardedCall("IReposBM->Isave()", CallVariant::Pattern, [&] { m_pReposBM->Isave(); }) ? 1 : 0;
}

// Returns the output converted from wide text. An empty string stands for any failure, so a caller
// cannot tell that apart from an output that is empty.
CString CRZBMWizard::GetBenchResult(CString& strBench)
{
    if (!GetReposBM())
        return CString();
    IdlStubs::BenchmarkResultProperty_var result;
    if (!GuardedCall("", CallVariant::Pattern,
                     [&] { result = m_pReposBM->IgetBenchOutputFile(idlorb::inStr(strBench)); }) ||
        result.operator->() == nullptr)
        return CString();
    return WideToNative(result->output.in());
}

// Counts rows marked for deletion too, so the name of a component about to be removed is still
// taken. pComponents must not be null.
int CRZBMWizard::IsUnique(CString& strName, CObArray* pComponents)
{
    for (INT_PTR i = 0; i < pComponents->GetSize(); ++i)
        if (RowAt<Component>(*pComponents, i)->m_strName == strName)
            return 0;
    return 1;
}

// Ignores marked rows: if "A" is in the list with m_nDelete 1, this returns 1 for "A" where
// IsUnique returns 0. pComponents must not be null.
int CRZBMWizard::IsUniqueAndDelete(CString& strName, CObArray* pComponents)
{
    for (INT_PTR i = 0; i < pComponents->GetSize(); ++i) {
        const Component* pComp = RowAt<Component>(*pComponents, i);
        if (pComp->m_nDelete == 0 && pComp->m_strName == strName)
            return 0;
    }
    return 1;
}

// Translates the code that GetTypeOfBoundObj returns into a component kind. Codes other than 0 and
// 1 give -1, which GetConns lists but does not follow.
int CRZBMWizard::GetBoundObjType(int nBound)
{
    if (nBound == 1)
        return CRZGlobal::COLLABORATION_TYPE;
    if (nBound == 0)
        return CRZGlobal::CONNECTOR_TYPE;
    return -1;
}

// Appends what the collaboration's ports are bound to, and follows bound collaborations
// recursively. pOut is not cleared, which lets all levels share one list. After a failure the rows
// found so far remain in it.
int CRZBMWizard::GetConns(CString strCollaboration, CObArray* pOut)
{
    if (pOut == nullptr || !GetReposCOL(strCollaboration))
        return 0;
    // The walk below fetches other collaborations, so it holds its own reference.
    IdlStubs::IReposCollaboration_var col = IdlStubs::IReposCollaboration::_duplicate(m_pReposCol.in());
    IdlStubs::IReposBusObjRefEnum_var ports;
    if (!GuardedCall("", CallVariant::Pattern, [&] { ports = col->IgetAllBusObjRefs(); }) || CORBA::is_nil(ports))
        return 0;
    for (;;) {
        // Starts false on each pass, so the walk also ends if the guarded body stops before it has
        // asked for the next port.
        bool bMore = false;
        IdlStubs::IReposBusObjReference_var port;
        CString strBound;
        bool bConfigured = false;
        if (!GuardedCall("", CallVariant::Pattern, [&] {
                bMore = ports->IhasMoreElements();
                if (!bMore)
                    return;
                port = ports->InextElement();
                CORBA::String_var bound = port->IconnectorName();
                strBound = bound.in();
                bConfigured = port->IisConfigured();
            }))
            return 0;
        if (!bMore)
            break;
        const int nKind = GetBoundObjType(m_pServer->GetTypeOfBoundObj(strBound));
        // Skips unconfigured and unbound ports and names already listed. The last test also ends
        // cycles: if A and B are bound to each other, a walk from A adds B, then A, and then finds
        // B already there. It relies on a new row having m_nDelete 0.
        if (!bConfigured || strBound.IsEmpty() || !IsUniqueAndDelete(strBound, pOut))
            continue;
        // The row must go in before the recursive call, since the deeper levels recognise a
        // visited collaboration by it.
        pOut->Add(new Component(strBound, nKind, 0, CString()));
        if (nKind == CRZGlobal::COLLABORATION_TYPE && !GetConns(strBound, pOut))
            return 0;
    }
    return 1;
}

// Adds a proposed row for each source business object of one map. It uses m_pServer unchecked, so
// it may run only after GetReposCOL has succeeded, as it has in GetColDetail.
int CRZBMWizard::AddBusObjectsOfMap(const IdlStubs::MapsAssociated& map, const CString& strCollaboration,
                                    const CString& strPort, CObArray* pOut)
{
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    std::vector<CString> names;
    bool bMissing = false;
    // A map whose definition the server reports missing is skipped silently.
    auto lookUp = [&](auto&& body) {
        // Catching the server error inside the guarded body keeps the guard from seeing it. Other
        // exceptions pass through to the guard and make this method return 0.
        try {
            body();
        } catch (const IdlStubs::IQvServerError&) {
            bMissing = true;
        }
    };
    const bool ok = GuardedCall("", CallVariant::Pattern, [&] {
        lookUp([&] {
            // A Mercator map names one source object and a blank name is dropped, while a native
            // map gives one name for each input parameter. A native map with three inputs
            // therefore proposes three rows.
            if (map.mapType == CRZGlobal::MAP_TYPE_MERCATOR) {
                IdlStubs::IReposMercatorMapDefinition_var def = session->IgetMercatorMapDefinition(map.mapName);
                IdlStubs::MercatorMapInstanceAttributes_var attrs = def->IgetInstanceAttributes();
                CString strName = TrimmedWireText(attrs->srcBusObj);
                if (!strName.IsEmpty())
                    names.push_back(strName);
                return;
            }
            IdlStubs::NativeMapName id;
            id.name = map.mapName;
            // Native maps are looked up under this one fixed version; only the name comes from the
            // port's map.
            id.version = "2.0.0";
            id.structureVersion = "";
            IdlStubs::IReposNativeMapDefinition_var def = session->IgetNativeMapDefinition(id);
            IdlStubs::NativeMapInstanceAttributes_var attrs = def->IgetInstanceAttributes();
            const IdlStubs::DLMParmInstanceAttributeArray& inputs = attrs->dlmInfo.inputParms;
            for (CORBA::ULong i = 0; i < inputs.length(); ++i)
                names.push_back(TrimmedWireText(inputs[i].businessObject.name));
        });
    });
    if (!ok)
        return 0;
    if (bMissing)
        return 1;
    // Rows are added after the guarded call, so a lookup that failed adds none. The
    // collaboration's name is passed twice, as collaboration and as component.
    for (const CString& strName : names)
        pOut->Add(new BusObject(strName, kProposedVerb, kProposedNumber, strCollaboration, strPort, strCollaboration));
    return 1;
}

// Proposes bus objects for the ports that carry the inbound access rule, appending them to pOut.
// Reading m_pReposCol directly is enough here, since nothing in the loop fetches another
// collaboration.
int CRZBMWizard::GetColDetail(CString strCollaboration, CObArray* pOut)
{
    if (pOut == nullptr || !GetReposCOL(strCollaboration))
        return 0;
    IdlStubs::IReposBusObjRefEnum_var ports;
    if (!GuardedCall("", CallVariant::Pattern, [&] { ports = m_pReposCol->IgetAllBusObjRefs(); }) ||
        CORBA::is_nil(ports))
        return 0;
    for (;;) {
        bool bMore = false;
        IdlStubs::IReposBusObjReference_var port;
        CString strPort, strType, strRule;
        IdlStubs::MapsAssociatedArray_var maps;
        if (!GuardedCall("", CallVariant::Pattern, [&] {
                bMore = ports->IhasMoreElements();
                if (!bMore)
                    return;
                port = ports->InextElement();
                CORBA::String_var name = port->IbusObjName();
                CORBA::String_var type = port->IbusObjType();
                CORBA::String_var rule = port->IbindingRule();
                strPort = name.in();
                strType = type.in();
                strRule = rule.in();
                // Maps are asked for only where the rule matches. For other ports maps stays null,
                // and the test after the call skips them.
                if (strRule == CRZGlobal::ACCESS_INBOUND_BINDING_RULE)
                    maps = port->IgetMaps();
            }))
            return 0;
        if (!bMore)
            break;
        if (strRule != CRZGlobal::ACCESS_INBOUND_BINDING_RULE || maps.operator->() == nullptr)
            continue;
        // A port without maps takes its own type as the proposal. A port whose maps all have
        // another direction proposes nothing, because this case tests for no maps at all, not for
        // no inbound ones.
        if (maps->length() == 0) {
            pOut->Add(
                new BusObject(strType, kProposedVerb, kProposedNumber, strCollaboration, strPort, strCollaboration));
            continue;
        }
        for (CORBA::ULong i = 0; i < maps->length(); ++i) {
            if (maps[i].direction != CRZGlobal::MAP_DIRECTION_INBOUND)
                continue;
            if (!AddBusObjectsOfMap(maps[i], strCollaboration, strPort, pOut))
                return 0;
        }
    }
    return 1;
}

} // namespace srvlink2
