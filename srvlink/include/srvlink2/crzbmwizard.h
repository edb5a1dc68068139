// CRZBMWizard: the benchmark wizard's link to the server's benchmark
// definitions (IReposBenchmark). It moves a CBMWData record and its rows to
// and from the server: global and component properties, components,
// business objects, workload generators and the list of benchmarks; and it
// proposes a benchmark's contents by walking a collaboration's ports.
// Every server call is a guarded server call with its error reports.
// A read whose reply the server did not send (an information instead of
// data) reads nothing and fails; rows of the record are replaced only once
// their new content has been read.
#pragma once

#include <srvlink2/cbmwdata.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cobarray.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class CRZServer;

class SRVLINK2_EXPORT CRZBMWizard : public CRZObj {
public:
    explicit CRZBMWizard(CRZServer* pServer);

    // Isave: stores the benchmark definitions.
    int Save() override;

    // Replaces out's objects with one Benchmark per benchmark of the server.
    int GetAllBenchMarks(CObArray* pOut);
    int GetGlobalPs(CBMWData* pData);
    int GetAllComponents(CBMWData* pData);
    int GetInputFName(CString& strBench, CString& strComponent, int nKind, CString& strFile);
    int GetComponentPs(CBMWData* pData);
    int GetPs(CBMWData* pData);
    int SetStatus(CString& strBench, int nStatus);
    int SetTraceLevel(CString& strBench, CString& strLevel);
    int CreateBM(CString strBench, int nType);
    int SetBenchMarkType(CString strBench, int nType);
    void DeleteBM(CString& strBench);
    int DeleteBM(CBMWData* pData);
    int DeleteComp(CBMWData* pData);
    int DeleteBO(CBMWData* pData);
    int SetCompList(CBMWData* pData);
    int SetBOList(CBMWData* pData);
    int SetGenList(CString& strBench, CObArray* pGenerators);
    int SetPs(CBMWData* pData);
    CString GetBenchResult(CString& strBench);
    // Appends to out one Component per object the collaboration's
    // configured ports reach, collaborations followed by what they reach.
    int GetConns(CString strCollaboration, CObArray* pOut);
    // Appends to out one BusObject per business object the collaboration's
    // inbound access ports receive.
    int GetColDetail(CString strCollaboration, CObArray* pOut);

    // The wizard lists benchmark types from 0 without the server's type 3.
    static int ServerTypeOf(int nWizardType);
    static int WizardTypeOf(int nServerType);

private:
    int GetReposBM();
    int GetReposCOL(CString& strCollaboration);
    int IsUnique(CString& strName, CObArray* pComponents);
    int IsUniqueAndDelete(CString& strName, CObArray* pComponents);
    int GetBoundObjType(int nBound);
    int AddBusObjectsOfMap(const IdlStubs::MapsAssociated& map, const CString& strCollaboration, const CString& strPort,
                           CObArray* pOut);

    ObjRef<IdlStubs::IReposBenchmark_ptr> m_pReposBM;
    ObjRef<IdlStubs::IReposCollaboration_ptr> m_pReposCol;
};

} // namespace srvlink2
