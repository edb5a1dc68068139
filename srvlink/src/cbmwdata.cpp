/*
 * Keeps one benchmark record, its scalar settings plus owned arrays of rows, and moves the
 * settings, components and business objects to and from an MFC archive. Taking a row out happens
 * in two stages: the SetDelFlag methods only set m_nDelete, IsDuplicate or UnsetDelFlag can bring
 * the row back, and DelElements frees marked components and business objects. A new component
 * passes the duplicate check first, while a new business object needs a component, either given or
 * found by DefaultComponent. Loading collects everything in local variables and changes the record
 * only after the last row has been read.
 */
#include <srvlink2/cbmwdata.h>

#include <srvlink2/crzglobal.h>
#include <srvlink2/objclipboard.h>
#include <srvlink2/reporter.h>

#include <srvlink/qvobjtype.h>

#include "crzserver_p.h"
#include "srvlinkres.h"

#include <afx/cfile.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace srvlink2 {

// Class name and schema number go into the archive with the class tag, so renaming a class or
// changing the number makes existing files unreadable. A changed field order in Serialize does the
// same without any schema error to show it.
IMPLEMENT_SERIAL(Component, CObject, 0)
IMPLEMENT_SERIAL(BusObject, CObject, 0)
IMPLEMENT_SERIAL(CBMWData, CObject, 0)

namespace {

// Verb and number for a business object row that is added or revived without a model row.
constexpr const char* kDefaultVerb = "Create";
constexpr int kDefaultNumber = 255;

// Object kind (_E_QvObjType) to component kind.
int ComponentKindOf(int nObjectKind)
{
    if (nObjectKind == QVOBJ_CONNECTOR)
        return CRZGlobal::CONNECTOR_TYPE;
    if (nObjectKind == QVOBJ_COLLABORATION)
        return CRZGlobal::COLLABORATION_TYPE;
    // InsertEle stores this value too: a component made from any other object kind has kind -1,
    // and hasComponent does not find it.
    return -1;
}

void ShowWizardMessage(const CString& strText)
{
    ReportMessage(strText, MB_OK);
}

// Rows read from a file and not yet handed to the record: each one once,
// however often the file refers to it; freed unless released.
class LoadedRows {
public:
    LoadedRows() = default;
    // A copy would be a second owner and delete the same rows again.
    LoadedRows(const LoadedRows&) = delete;
    LoadedRows& operator=(const LoadedRows&) = delete;
    ~LoadedRows()
    {
        // Finds rows only when an exception broke off the loading; after Release the list is
        // empty.
        for (CObject* pRow : m_rows)
            delete pRow;
    }
    // False when the row is held already.
    bool Add(CObject* pRow)
    {
        // The linear search makes loading quadratic: 1000 rows take about 500,000 comparisons.
        if (std::find(m_rows.begin(), m_rows.end(), pRow) != m_rows.end())
            return false;
        m_rows.push_back(pRow);
        return true;
    }
    void Release() { m_rows.clear(); }

private:
    std::vector<CObject*> m_rows;
};

// Reads one row array as the archive's object writer wrote it: a CObArray
// class tag, the count, then each row as an object. Every row must be of
// rowClass: the archive refuses another class before it creates anything,
// a class record in an object's place, and a reference to an object of
// another class. A null row is refused too. A row the file refers to twice
// is taken once. The array stands in the archive's object table as
// placeholder, which must live as long as the archive reads.
void ReadRows(CArchive& ar, CObArray& placeholder, const CRuntimeClass* pRowClass, LoadedRows& owned,
              std::vector<CObject*>& rows)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    if (ar.ReadClass(RUNTIME_CLASS(CObArray), &nSchema, &obTag) == nullptr) // a reference, not a new array
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // The writer numbered the array in the archive's object table before its rows. The placeholder
    // takes that number here; without it, later tags that refer back to a class or an object would
    // miss by one entry.
    ar.MapObject(&placeholder);
    // Rows are added as they arrive, so a damaged count runs into the end
    // of the file instead of allocating its claimed size.
    const DWORD_PTR nCount = ar.ReadCount();
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CObject* pRow = ar.ReadObject(pRowClass);
        if (pRow == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        // ReadObject returns the same pointer again for a back reference. Listing it twice would
        // make the record delete one row twice.
        if (owned.Add(pRow))
            rows.push_back(pRow);
    }
}

void AppendRows(CObArray& target, const std::vector<CObject*>& rows)
{
    for (CObject* pRow : rows)
        target.Add(pRow);
}

} // namespace

// --- Rows ---

Component::Component() = default;

Component::Component(CString strName, int nKind, int nSourceFlag, CString strInputFile)
    : m_strName(strName),
      m_nKind(nKind),
      m_nSourceFlag(nSourceFlag),
      m_strInputFile(strInputFile)
{}

// Both branches must name the fields in the same order, because the archive holds no field names.
// m_nDelete is not written, so a row that is marked when the record is stored loses its mark in
// the file.
void Component::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << static_cast<LONG>(m_nKind) << static_cast<LONG>(m_nSourceFlag) << m_strInputFile
           << m_strSuccessRate << m_strResponseTime << m_strObjectsPerPoll << m_strPollFrequency;
        return;
    }
    // The file holds LONG values, so the int members are filled through temporaries of exactly the
    // type that was written.
    LONG nKind = 0;
    LONG nSourceFlag = 0;
    ar >> m_strName >> nKind >> nSourceFlag >> m_strInputFile >> m_strSuccessRate >> m_strResponseTime >>
        m_strObjectsPerPoll >> m_strPollFrequency;
    m_nKind = nKind;
    m_nSourceFlag = nSourceFlag;
}

BusObject::BusObject(CString strBusObj, CString strVerb, int nNumber, CString strCollaboration, CString strPort,
                     CString strComponent)
    : m_strBusObj(strBusObj),
      m_strVerb(strVerb),
      m_nNumber(nNumber),
      m_strCollaboration(strCollaboration),
      m_strPort(strPort),
      m_strComponent(strComponent)
{}

// The field order is the file format here too, and the deletion mark is again left out.
void BusObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strBusObj << m_strVerb << static_cast<LONG>(m_nNumber) << m_strCollaboration << m_strPort
           << m_strComponent;
        return;
    }
    LONG nNumber = 0;
    ar >> m_strBusObj >> m_strVerb >> nNumber >> m_strCollaboration >> m_strPort >> m_strComponent;
    m_nNumber = nNumber;
}

// --- The record ---

CBMWData::CBMWData()
{
    SetDefaults();
}

CBMWData::~CBMWData()
{
    EmptyAll();
}

// Touches the settings only; Reset adds EmptyAll to drop the rows. Several quantities are text,
// not numbers, and go into the archive as strings.
void CBMWData::SetDefaults()
{
    m_nBenchType = 0;
    m_nNumber = 0;
    m_strBenchTime = "2";
    m_strSteadyState = "1";
    m_strSamples = "50";
    m_strThreads = "1";
    m_nMapped = 1;
    m_strMapDirection.Empty();
    m_strName.Empty();
    m_strOutputFile.Empty();
    m_strText = "0";
}

void CBMWData::Reset()
{
    SetDefaults();
    EmptyAll();
}

void CBMWData::EmptyAll()
{
    DeleteRows<Component>(m_aComponents);
    DeleteRows<BusObject>(m_aBusObjects);
    DeleteRows<Benchmark>(m_aBenchmarks);
    DeleteRows<WorkloadGen>(m_aWorkloadGens);
}

// Any value but 0 selects the business objects; there is no range check.
void CBMWData::EmptyOne(int which)
{
    if (which == 0)
        DeleteRows<Component>(m_aComponents);
    else
        DeleteRows<BusObject>(m_aBusObjects);
}

void CBMWData::DelElements()
{
    // Going backwards, a removal shifts only rows already visited. With rows 1 and 2 of four
    // marked, removing row 2 moves row 3 down to index 2, and index 1 is tested next. A forward
    // walk would remove row 1 and then step over the row that moved into its place.
    for (INT_PTR i = m_aComponents.GetSize(); i-- > 0;) {
        Component* pComp = RowAt<Component>(m_aComponents, i);
        if (pComp->m_nDelete == 1) {
            m_aComponents.RemoveAt(i);
            delete pComp;
        }
    }
    for (INT_PTR i = m_aBusObjects.GetSize(); i-- > 0;) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        if (pBO->m_nDelete == 1) {
            m_aBusObjects.RemoveAt(i);
            delete pBO;
        }
    }
}

// Not a plain query: a marked match is revived on the way. Returns 0 when no row matches, 2 when
// the first match is unmarked, and 1 when it was marked and is now back in use. The first matching
// row decides; later ones are not looked at.
int CBMWData::IsDuplicate(CString strName, int which, CString strOther, BusObject* pRow)
{
    if (which == 0) {
        for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i) {
            Component* pComp = RowAt<Component>(m_aComponents, i);
            if (pComp->m_strName != strName)
                continue;
            if (pComp->m_nDelete == 0)
                return 2;
            // Reviving a collaboration revives the connectors listed right after it.
            auto revive = [](Component* p) {
                p->m_nDelete = 0;
                p->m_nSourceFlag = 0;
                p->m_strInputFile.Empty();
            };
            revive(pComp);
            // Relies on array order. With a collaboration at index 3, connectors at 4 and 5 and
            // another collaboration at 6, rows 3, 4 and 5 are revived and the walk ends at 6.
            if (pComp->m_nKind == CRZGlobal::COLLABORATION_TYPE) {
                for (INT_PTR j = i + 1; j < m_aComponents.GetSize(); ++j) {
                    Component* pNext = RowAt<Component>(m_aComponents, j);
                    if (pNext->m_nKind != CRZGlobal::CONNECTOR_TYPE)
                        break;
                    revive(pNext);
                }
            }
            return 1;
        }
        return 0;
    }
    for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        // Matches on business object and component together, or on the collaboration alone,
        // whatever the component. An empty strName therefore matches a row that has no
        // collaboration.
        if (!((pBO->m_strBusObj == strName && pBO->m_strComponent == strOther) || pBO->m_strCollaboration == strName))
            continue;
        if (pBO->m_nDelete == 0)
            return 2;
        pBO->m_nDelete = 0;
        // The revived row takes verb and number from pRow, or the defaults, rather than its old
        // values. Its component becomes strOther, which matters when the match came through the
        // collaboration.
        pBO->m_strVerb = pRow ? pRow->m_strVerb : CString(kDefaultVerb);
        pBO->m_nNumber = pRow ? pRow->m_nNumber : kDefaultNumber;
        pBO->m_strComponent = strOther;
        return 1;
    }
    return 0;
}

// Same matching as IsDuplicate, but changes nothing. Again the first match decides: with an
// unmarked row ahead of a marked one of the same name, the result is 0.
int CBMWData::IsDuplicateAndDeleted(CString strName, int which, CString strOther)
{
    if (which == 0) {
        for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i) {
            Component* pComp = RowAt<Component>(m_aComponents, i);
            if (pComp->m_strName == strName)
                return pComp->m_nDelete == 1 ? 1 : 0;
        }
        return 0;
    }
    for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        if ((pBO->m_strBusObj == strName && pBO->m_strComponent == strOther) || pBO->m_strCollaboration == strName)
            return pBO->m_nDelete == 1 ? 1 : 0;
    }
    return 0;
}

// The first unmarked component sending business objects (of that name when given).
CString CBMWData::DefaultComponent(const char* pszName) const
{
    for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i) {
        const Component* pComp = RowAt<Component>(m_aComponents, i);
        if (pComp->m_nSourceFlag == 1 && pComp->m_nDelete == 0 && (pszName == nullptr || pComp->m_strName == pszName))
            return pComp->m_strName;
    }
    return CString();
}

// Adds a row without looking for duplicates, so a caller that cares must call IsDuplicate first. A
// component named in pRow is taken as it is, without checking that it is in the list; otherwise
// DefaultComponent chooses one. If none is found, the user gets a message and nothing is added.
void CBMWData::InsertBusObject(_S_CFRZObj* pObject, BusObject* pRow, const char* pszDefaultComponent)
{
    CString strComponent = pRow ? pRow->m_strComponent : CString();
    if (strComponent.IsEmpty())
        strComponent = DefaultComponent(pszDefaultComponent);
    if (strComponent.IsEmpty()) {
        ShowWizardMessage(SrvlinkLoadString(IDS_BMW_NO_SOURCE_COMPONENT));
        return;
    }
    if (pRow) {
        // The fields are copied into a new row, so pRow stays with the caller.
        m_aBusObjects.Add(new BusObject(pRow->m_strBusObj, pRow->m_strVerb, pRow->m_nNumber, pRow->m_strCollaboration,
                                        pRow->m_strPort, strComponent));
    } else {
        m_aBusObjects.Add(new BusObject(pObject ? CString(pObject->objectName) : CString(), kDefaultVerb,
                                        kDefaultNumber, "", "", strComponent));
    }
}

// For components, a null pObject is ignored and pRow is not used. For business objects, pRow takes
// precedence over pObject.
void CBMWData::InsertEle(int which, _S_CFRZObj* pObject, BusObject* pRow)
{
    if (which != 0) {
        InsertBusObject(pObject, pRow, nullptr);
        return;
    }
    if (pObject == nullptr)
        return;
    const CString strName(pObject->objectName);
    switch (IsDuplicate(strName, 0, CString(), nullptr)) {
    // The new component starts with source flag 0, so DefaultComponent passes it over until the
    // flag is set to 1.
    case 0: m_aComponents.Add(new Component(strName, ComponentKindOf(pObject->objType), 0, CString())); break;
    case 2: {
        CString strText;
        strText.Format(SrvlinkLoadString(IDS_BMW_DUPLICATE_COMPONENT), static_cast<const char*>(strName));
        ShowWizardMessage(strText);
        break;
    }
    default: break; // revived
    }
}

// Without a component in pRow, only the kBenchAccessClient component will do as the default.
// InsertBenchAccessClient has to run first, or the user gets the message about a missing source
// component.
void CBMWData::InsertElementForBenchAccessClient(_S_CFRZObj* pObject, BusObject* pRow)
{
    InsertBusObject(pObject, pRow, kBenchAccessClient);
}

void CBMWData::InsertBenchAccessClient()
{
    if (IsDuplicate(kBenchAccessClient, 0, CString(), nullptr) != 0)
        return;
    auto* pComp = new Component(kBenchAccessClient, CRZGlobal::CONNECTOR_TYPE, 0, CString());
    // DefaultComponent accepts only components with this flag; the constructor call above passed
    // 0.
    pComp->m_nSourceFlag = 1;
    m_aComponents.Add(pComp);
}

// Here 0 means both lists, 1 the components and 2 the business objects, unlike EmptyOne and
// InsertEle, where 0 means components. Benchmarks are not marked.
void CBMWData::SetDelFlagToAll(int which)
{
    if (which == 0 || which == 1)
        for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i)
            RowAt<Component>(m_aComponents, i)->m_nDelete = 1;
    if (which == 0 || which == 2)
        for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i)
            RowAt<BusObject>(m_aBusObjects, i)->m_nDelete = 1;
}

void CBMWData::SetDelFlagForComponent(unsigned nList, CString& strName)
{
    if (nList != BMW_LIST_COMPONENTS)
        return;
    for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i) {
        Component* pComp = RowAt<Component>(m_aComponents, i);
        if (pComp->m_nDelete == 0 && pComp->m_strName == strName) {
            pComp->m_nDelete = 1;
            break;
        }
    }
    for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        if (pBO->m_nDelete == 0 && pBO->m_strComponent == strName) {
            pBO->m_nDelete = 1;
            break;
        }
    }
}

// Marks one row per call and passes over rows already marked. With two equal rows, the first call
// marks the first and a second call the other. The row stays in the array until DelElements runs.
void CBMWData::SetDelFlagForBusObj(unsigned nList, CString& strBusObj, CString& strComponent)
{
    if (nList != BMW_LIST_BUSOBJECTS)
        return;
    for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        if (pBO->m_nDelete == 0 && pBO->m_strBusObj == strBusObj && pBO->m_strComponent == strComponent) {
            pBO->m_nDelete = 1;
            return;
        }
    }
}

// Like SetDelFlagForBusObj, but the row is identified by its collaboration instead of its
// component.
void CBMWData::SetDelFlagForBusObjAndCollaboration(unsigned nList, CString& strCollaboration, CString& strBusObj)
{
    if (nList != BMW_LIST_BUSOBJECTS)
        return;
    for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i) {
        BusObject* pBO = RowAt<BusObject>(m_aBusObjects, i);
        if (pBO->m_nDelete == 0 && pBO->m_strBusObj == strBusObj && pBO->m_strCollaboration == strCollaboration) {
            pBO->m_nDelete = 1;
            return;
        }
    }
}

// DelElements does not visit this array, so a marked benchmark stays allocated until EmptyAll;
// GetRowCnt leaves it out.
void CBMWData::SetDelFlagForBenchMark(unsigned nList, CString& strName)
{
    if (nList != BMW_LIST_BENCHMARKS)
        return;
    for (INT_PTR i = 0; i < m_aBenchmarks.GetSize(); ++i) {
        Benchmark* pBM = RowAt<Benchmark>(m_aBenchmarks, i);
        if (pBM->m_nDelete == 0 && pBM->m_strName == strName) {
            pBM->m_nDelete = 1;
            return;
        }
    }
}

// Clears the marks of the whole list, including rows marked long before. Source flag and input
// file stay as they were, whereas a revival in IsDuplicate resets them.
void CBMWData::UnsetDelFlag(unsigned nList)
{
    if (nList == BMW_LIST_COMPONENTS)
        for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i)
            RowAt<Component>(m_aComponents, i)->m_nDelete = 0;
    else if (nList == BMW_LIST_BUSOBJECTS)
        for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i)
            RowAt<BusObject>(m_aBusObjects, i)->m_nDelete = 0;
    else if (nList == BMW_LIST_BENCHMARKS)
        for (INT_PTR i = 0; i < m_aBenchmarks.GetSize(); ++i)
            RowAt<Benchmark>(m_aBenchmarks, i)->m_nDelete = 0;
}

// Counts unmarked rows only, so the result is no bound for an array index: five rows with two
// marked give 3, while the indexes still run to 4. An unknown list gives 0.
int CBMWData::GetRowCnt(unsigned nList)
{
    int n = 0;
    if (nList == BMW_LIST_COMPONENTS) {
        for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i)
            n += RowAt<Component>(m_aComponents, i)->m_nDelete == 0 ? 1 : 0;
    } else if (nList == BMW_LIST_BUSOBJECTS) {
        for (INT_PTR i = 0; i < m_aBusObjects.GetSize(); ++i)
            n += RowAt<BusObject>(m_aBusObjects, i)->m_nDelete == 0 ? 1 : 0;
    } else if (nList == BMW_LIST_BENCHMARKS) {
        for (INT_PTR i = 0; i < m_aBenchmarks.GetSize(); ++i)
            n += RowAt<Benchmark>(m_aBenchmarks, i)->m_nDelete == 0 ? 1 : 0;
    }
    return n;
}

// Marked components count as well, so the answer can stay true until DelElements has removed them.
bool CBMWData::hasComponent(int nObjectKind)
{
    const int nKind = nObjectKind == QVOBJ_CONNECTOR       ? CRZGlobal::CONNECTOR_TYPE
                      : nObjectKind == QVOBJ_COLLABORATION ? CRZGlobal::COLLABORATION_TYPE
                                                           : -1;
    if (nKind == -1)
        return false;
    for (INT_PTR i = 0; i < m_aComponents.GetSize(); ++i)
        if (RowAt<Component>(m_aComponents, i)->m_nKind == nKind)
            return true;
    return false;
}

void CBMWData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << static_cast<LONG>(m_nBenchType) << m_strOutputFile << m_strBenchTime << m_strSteadyState
           << m_strSamples << m_strThreads << static_cast<LONG>(m_nMapped) << m_strMapDirection
           << static_cast<LONG>(m_nNumber) << m_strText;
        // WriteObject puts the array's class tag ahead of its contents, and ReadRows insists on
        // that tag. All rows are written, marked ones too, so call DelElements first to keep them
        // out of the file. Benchmarks and workload generators are not stored.
        ar.WriteObject(&m_aComponents);
        ar.WriteObject(&m_aBusObjects);
        return;
    }
    // Everything is read before anything of the record changes.
    CString strName, strOutputFile, strBenchTime, strSteadyState, strSamples, strThreads, strMapDirection, strText;
    LONG nBenchType = 0;
    LONG nMapped = 0;
    LONG nNumber = 0;
    ar >> strName >> nBenchType >> strOutputFile >> strBenchTime >> strSteadyState >> strSamples >> strThreads >>
        nMapped >> strMapDirection >> nNumber >> strText;
    // One owner serves both arrays, so a failure in the second also frees the rows of the first.
    LoadedRows owned;
    CObArray components;
    CObArray busObjects;
    std::vector<CObject*> componentRows;
    std::vector<CObject*> busObjectRows;
    ReadRows(ar, components, RUNTIME_CLASS(Component), owned, componentRows);
    ReadRows(ar, busObjects, RUNTIME_CLASS(BusObject), owned, busObjectRows);

    m_strName = strName;
    m_nBenchType = nBenchType;
    m_strOutputFile = strOutputFile;
    m_strBenchTime = strBenchTime;
    m_strSteadyState = strSteadyState;
    m_strSamples = strSamples;
    m_strThreads = strThreads;
    m_nMapped = nMapped;
    m_strMapDirection = strMapDirection;
    m_nNumber = nNumber;
    m_strText = strText;
    // The settings were replaced, but the rows are added to those already present. Call Reset
    // first when the record should hold the file's rows only.
    AppendRows(m_aComponents, componentRows);
    AppendRows(m_aBusObjects, busObjectRows);
    // The record owns the rows from here on; without this, owned would delete them on return.
    owned.Release();
}

// TRUE means loaded, or nothing to load. FALSE means a CException came up while reading, with its
// text in pError if given; the record is then unchanged.
BOOL CBMWData::LoadFromFile(CString& strPath, CString* pError)
{
    // Opened for reading only: loading never creates or changes the file.
    CFile file(strPath, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
    // An empty file counts as success and leaves the record as it was.
    if (file.GetLength() == 0)
        return TRUE;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        Serialize(ar);
        ar.Close();
        file.Close();
        return TRUE;
    } catch (CException* e) {
        AfxExceptionAutoDelete autoDelete(e);
        // Abort closes without throwing, so no second exception can leave this handler.
        ar.Abort();
        file.Abort();
        if (pError != nullptr) {
            char szText[512] = {};
            // The buffer starts zeroed, so pError receives an empty text if no message is written.
            e->GetErrorMessage(szText, sizeof szText);
            *pError = szText;
        }
        return FALSE;
    }
}

} // namespace srvlink2
