// The benchmark wizard's record: one benchmark being edited (global
// settings, its components, the business objects its workload sends), the
// benchmarks and workload generators read from the server, the editing
// operations (inserting rows with duplicate checks, delete marks, counts),
// and the wizard data file (MFC archive format). Rows are marked for
// deletion while the user edits and removed with DelElements once the
// marks have been sent to the server (CRZBMWizard).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/carchive.h>
#include <afx/cobarray.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

namespace srvlink2 {

struct _S_CFRZObj;

// List identifiers of the delete-mark and count operations.
inline constexpr unsigned BMW_LIST_COMPONENTS = 100;
inline constexpr unsigned BMW_LIST_BUSOBJECTS = 101;
inline constexpr unsigned BMW_LIST_BENCHMARKS = 102;

// The component that sends business objects on behalf of an access client.
inline constexpr const char* kBenchAccessClient = "BenchAccessClient";

// A component taking part in the benchmark: a collaboration or a connector.
class SRVLINK2_EXPORT Component : public CObject {
    DECLARE_SERIAL(Component)
public:
    Component();
    Component(CString strName, int nKind, int nSourceFlag, CString strInputFile);
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nKind = 0;       // CRZGlobal::COLLABORATION_TYPE or CONNECTOR_TYPE
    int m_nSourceFlag = 0; // 1: sends business objects into the benchmark
    CString m_strInputFile;
    CString m_strSuccessRate = "100";
    CString m_strResponseTime = "0";
    CString m_strObjectsPerPoll = "1";
    CString m_strPollFrequency = "1000";
    int m_nDelete = 0; // marked for deletion; not stored in the file
};

// A business object the workload sends into a collaboration's port.
class SRVLINK2_EXPORT BusObject : public CObject {
    DECLARE_SERIAL(BusObject)
public:
    BusObject() = default;
    BusObject(CString strBusObj, CString strVerb, int nNumber, CString strCollaboration, CString strPort,
              CString strComponent);
    void Serialize(CArchive& ar) override;

    CString m_strBusObj;
    CString m_strVerb;
    int m_nNumber = 0;
    CString m_strCollaboration;
    CString m_strPort;
    CString m_strComponent; // the component that sends it
    int m_nDelete = 0;      // marked for deletion; not stored in the file
};

// A benchmark defined on the server, with the three numbers the server
// lists it with.
class SRVLINK2_EXPORT Benchmark : public CObject {
public:
    Benchmark(CString strName, int nValue1, int nValue2, int nValue3)
        : m_strName(strName),
          m_nValue1(nValue1),
          m_nValue2(nValue2),
          m_nValue3(nValue3)
    {}

    CString m_strName;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 0;
    int m_nDelete = 0;
};

// A workload generator: a connector component and its input file.
class SRVLINK2_EXPORT WorkloadGen : public CObject {
public:
    WorkloadGen(CString strName, CString strInputFile) : m_strName(strName), m_strInputFile(strInputFile) {}

    CString m_strName;
    CString m_strInputFile;
};

class SRVLINK2_EXPORT CBMWData : public CObject {
    DECLARE_SERIAL(CBMWData)
public:
    CBMWData();
    // Deletes the rows of the four arrays.
    ~CBMWData() override;
    CBMWData(const CBMWData&) = delete;
    CBMWData& operator=(const CBMWData&) = delete;

    void SetDefaults();
    void Reset();
    void EmptyAll();
    // 0: the components; any other value: the business objects.
    void EmptyOne(int which);
    // Removes and deletes the components, then the business objects, marked for deletion.
    void DelElements();

    // 0: none found; 1: a row marked for deletion was found and revived; 2: an unmarked row was found.
    int IsDuplicate(CString strName, int which, CString strOther, BusObject* pRow);
    int IsDuplicateAndDeleted(CString strName, int which, CString strOther);
    // which 0: a component for the object; else a business object row
    // (a copy of pRow when given). Refusals are shown in message boxes.
    void InsertEle(int which, _S_CFRZObj* pObject, BusObject* pRow);
    void InsertElementForBenchAccessClient(_S_CFRZObj* pObject, BusObject* pRow);
    void InsertBenchAccessClient();

    // 0: every component and business object; 1: the components; 2: the business objects.
    void SetDelFlagToAll(int which);
    void SetDelFlagForComponent(unsigned nList, CString& strName);
    void SetDelFlagForBusObj(unsigned nList, CString& strBusObj, CString& strComponent);
    void SetDelFlagForBusObjAndCollaboration(unsigned nList, CString& strCollaboration, CString& strBusObj);
    void SetDelFlagForBenchMark(unsigned nList, CString& strName);
    void UnsetDelFlag(unsigned nList);
    // The unmarked rows of a list; 0 for an unknown list.
    int GetRowCnt(unsigned nList);
    // Object kind 20 (connector) or 19 (collaboration): whether a component of that kind is listed.
    bool hasComponent(int nObjectKind);

    // Loading appends the file's rows to the record's only when the whole
    // file has been read and every row is of its array's class; a damaged
    // file throws CArchiveException* and leaves the record as it was.
    void Serialize(CArchive& ar) override;
    // Loads the file into the record (an empty file changes nothing). A
    // file that cannot be opened throws CFileException*; a damaged file
    // returns FALSE with the reason in *pError and leaves the record as it
    // was. A missing file is not created.
    BOOL LoadFromFile(CString& strPath, CString* pError = nullptr);

    int m_nBenchType = 0; // the wizard's index of the benchmark type
    int m_nNumber = 0;
    CString m_strBenchTime;
    CString m_strSteadyState;
    CString m_strSamples;
    CString m_strThreads; // "NumThreads" of every component
    int m_nMapped = 1;
    CString m_strMapDirection;
    CString m_strName;
    CString m_strOutputFile;
    CString m_strText;
    CObArray m_aComponents;   // Component*, owned
    CObArray m_aBusObjects;   // BusObject*, owned
    CObArray m_aWorkloadGens; // WorkloadGen*, owned
    CObArray m_aBenchmarks;   // Benchmark*, owned

private:
    CString DefaultComponent(const char* pszName) const;
    void InsertBusObject(_S_CFRZObj* pObject, BusObject* pRow, const char* pszDefaultComponent);
};

} // namespace srvlink2
