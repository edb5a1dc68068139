#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjtmp.h>
#include <mapwrightclassicmodel/cverbdesc.h>
#include <mapwrightclassicmodel/maploadcontext.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include "modelerrors_p.h"
#include "ownedarray_p.h"

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/cmemfile.h>

#include <algorithm>
#include <map>
#include <set>

namespace mapwrightclassic {

// The stored class of a business object window keeps the window's name.
CObject* CBusObjWindowData::CreateObject()
{
    return new CBusObjWindowData;
}
CRuntimeClass CBusObjWindowData::classCBusObjWindowData = {"CWndBusObj", static_cast<int>(sizeof(CBusObjWindowData)), 0,
                                                           &CBusObjWindowData::CreateObject, &CObject::GetThisClass};
CRuntimeClass* CBusObjWindowData::GetThisClass()
{
    return &CBusObjWindowData::classCBusObjWindowData;
}
CRuntimeClass* CBusObjWindowData::GetRuntimeClass() const
{
    return &CBusObjWindowData::classCBusObjWindowData;
}
static const AFX_CLASSINIT afxClassInit_CBusObjWindowData(&CBusObjWindowData::classCBusObjWindowData);

CBusObjWindowData::~CBusObjWindowData()
{
    delete m_pDef;
}

void CBusObjWindowData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_left << m_top << m_right << m_bottom;
        MapLoadContext::WriteOwned(ar, m_pDef);
        return;
    }
    ar >> m_left >> m_top >> m_right >> m_bottom;
    auto* pDef = static_cast<CObjMapBODef*>(ar.ReadObject(RUNTIME_CLASS(CObjMapBODef)));
    if (pDef == nullptr || !ar.HandOver(pDef))
        ThrowDamaged();
    m_pDef = pDef;
    if ((pDef->m_kind == SlotTemporary) != (pDef->IsKindOf(RUNTIME_CLASS(CObjTmp)) != FALSE))
        ThrowDamaged();
}

namespace {

const std::vector<const CRuntimeClass*>& ModelClasses()
{
    static const std::vector<const CRuntimeClass*> classes = {
        RUNTIME_CLASS(CObArray),  RUNTIME_CLASS(CBusObjWindowData), RUNTIME_CLASS(CObjMapBODef),
        RUNTIME_CLASS(CObjTmp),   RUNTIME_CLASS(CObjMapBODefAttr),  RUNTIME_CLASS(CObjTmpVar),
        RUNTIME_CLASS(MetaOp),    RUNTIME_CLASS(MetaAttr),          RUNTIME_CLASS(CDataFlow),
        RUNTIME_CLASS(CVerbDesc),
    };
    return classes;
}

// Nesting of a map: array, window, slot, attribute, child slot... A slot
// tree deeper than this is not a map anybody drew.
constexpr UINT kMaxMapDepth = 64;

// Reads an object array whose elements are of class T into out, taking
// ownership of each. A place that holds another class, null or an object
// owned elsewhere is a damaged map; what was taken stays in out.
template <class T> void ReadOwnedArray(CArchive& ar, std::vector<T*>& out)
{
    auto* pArray = static_cast<CObArray*>(ar.ReadObject(RUNTIME_CLASS(CObArray)));
    if (pArray == nullptr || !ar.HandOver(pArray, true))
        ThrowDamaged();
    std::vector<CObject*> entries(pArray->GetData(), pArray->GetData() + pArray->GetSize());
    delete pArray;
    bool bGood = true;
    for (CObject* p : entries) {
        if (p == nullptr || !ar.HandOver(p)) {
            bGood = false;
        } else if (!p->IsKindOf(T::GetThisClass())) {
            delete p;
            bGood = false;
        } else {
            out.push_back(static_cast<T*>(p));
        }
    }
    if (!bGood)
        ThrowDamaged();
}

} // namespace

CNativeMapModel::~CNativeMapModel()
{
    Clear();
}

void CNativeMapModel::Clear()
{
    // The windows first: their attributes tell each link that its end is
    // gone, so the links need not search the attributes' lists.
    for (CBusObjWindowData* p : m_windows)
        delete p;
    m_windows.clear();
    for (CDataFlow* p : m_links)
        delete p;
    m_links.clear();
    for (CVerbDesc* p : m_verbs)
        delete p;
    m_verbs.clear();
    m_strName.Empty();
    m_strVersion = "2.0.0";
    m_strImports.Empty();
    m_strDeclarations.Empty();
    m_nTraceLevel = 0;
    m_nValidationLevel = 0;
    m_bFailOnInvalid = 0;
    m_strMessages.Empty();
}

void CNativeMapModel::Store(CArchive& ar, WORD nSchema) const
{
    if (nSchema < 1 || nSchema > kSchemaWritten)
        AfxThrowInvalidArgException();
    MapLoadContext context;
    context.m_nSchema = nSchema;
    void* pOld = ar.m_pContext;
    ar.m_pContext = &context;
    ar << nSchema << m_strName << m_strVersion;
    for (int i = 0; i < 20; ++i)
        ar << LONG{0};
    ar << m_strImports << m_strDeclarations;
    if (nSchema >= 2)
        ar << m_nTraceLevel << m_nValidationLevel << m_bFailOnInvalid;
    // Every object of the map is owned by one other and written once, as a
    // new object: the archive's table of written objects holds the classes
    // alone.
    const OwnedArrayOut<std::vector<CBusObjWindowData*>> windows(m_windows);
    const OwnedArrayOut<std::vector<CDataFlow*>> links(m_links);
    const OwnedArrayOut<std::vector<CVerbDesc*>> verbs(m_verbs);
    ar.WriteNewObject(&windows);
    ar.WriteNewObject(&links);
    if (nSchema >= 3)
        ar.WriteNewObject(&verbs);
    ar.m_pContext = pOld;
}

MapLoadResult CNativeMapModel::Load(CArchive& ar, srvlink::CRZServer* pServer, CStringArray* pNotes)
{
    Clear();
    MapLoadResult result;
    MapLoadContext context;
    context.m_pServer = pServer;
    void* pOld = ar.m_pContext;
    ar.m_pContext = &context;
    ar.SetLoadableClasses(ModelClasses());
    ar.SetMaxObjectDepth(kMaxMapDepth);
    try {
        WORD nSchema = 0;
        ar >> nSchema;
        if (nSchema < 1 || nSchema > 3) {
            result = {false, kIdsUnknownSchema, MessageText(kIdsUnknownSchema)};
        } else {
            context.m_nSchema = nSchema;
            ar >> m_strName >> m_strVersion;
            for (int i = 0; i < 20; ++i) {
                LONG reserved = 0;
                ar >> reserved;
            }
            ar >> m_strImports >> m_strDeclarations;
            if (nSchema >= 2)
                ar >> m_nTraceLevel >> m_nValidationLevel >> m_bFailOnInvalid;
            // The slots' definitions enter their attributes in the index of
            // paths as they read them.
            ReadOwnedArray(ar, m_windows);
            ReadOwnedArray(ar, m_links);
            if (nSchema >= 3)
                ReadOwnedArray(ar, m_verbs);
        }
    } catch (CArchiveException* e) {
        result = {false, kIdsDamagedMap, MessageText(kIdsDamagedMap)};
        e->Delete();
    } catch (CException* e) {
        char text[512] = {};
        e->GetErrorMessage(text, sizeof text);
        result = {false, kIdsDamagedMap, text[0] ? CString(text) : CString(MessageText(kIdsDamagedMap))};
        e->Delete();
    }
    // What damaged data made and no reader took (a stray array nested in
    // another, say) is freed with the load.
    ar.FreeUnclaimed();
    ar.m_pContext = pOld;
    if (!result.ok) {
        Clear();
        return result;
    }
    // Links whose attributes are gone are dropped, newest first.
    for (size_t i = m_links.size(); i-- > 0;) {
        CDataFlow* pFlow = m_links[i];
        if (pFlow->m_pSource == nullptr || pFlow->m_pDest == nullptr) {
            if (pNotes)
                pNotes->Add("Link dropped: " + pFlow->m_strSourcePath + " -> " + pFlow->m_strDestPath);
            delete pFlow;
            m_links.erase(m_links.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The operations' inputs find their attributes again.
    for (CBusObjWindowData* pWindow : m_windows)
        pWindow->m_pDef->VisitAttrs(
            [&context](CObjMapBODefAttr* pAttr) { pAttr->ResolveMetaAttrs(context.m_attrsByPath); });
    return result;
}

std::vector<BYTE> CNativeMapModel::ToBytes(WORD nSchema) const
{
    // Grown a megabyte at a time: each step copies what was written so far
    // (a map of 2,000 operations is half a megabyte).
    CMemFile file(1024 * 1024);
    {
        CArchive ar(&file, CArchive::store);
        Store(ar, nSchema);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

MapLoadResult CNativeMapModel::FromBytes(const BYTE* pData, size_t nSize, srvlink::CRZServer* pServer,
                                         CStringArray* pNotes)
{
    // Only read: a memory file without growth never writes to its buffer.
    CMemFile file(const_cast<BYTE*>(pData), static_cast<UINT>(nSize));
    CArchive ar(&file, CArchive::load);
    // The tables of objects read sized from the bytes at once (an object of
    // a map takes some 30 bytes: an attribute with its texts some 60, its
    // operation and its inputs' array some 15 each); the real byte count
    // bounds it whatever the data claim.
    ar.ReserveObjects(nSize / 24);
    MapLoadResult result = Load(ar, pServer, pNotes);
    ar.Abort();
    return result;
}

CBusObjWindowData* CNativeMapModel::AddWindow(const CString& typeName, BYTE kind, int x, int y,
                                              srvlink::CRZServer* pServer)
{
    std::set<LONG> taken;
    for (const CBusObjWindowData* p : m_windows)
        if (p->m_pDef->m_kind == kind)
            taken.insert(p->m_pDef->m_nNumber);
    LONG nNumber = 0;
    while (taken.count(nNumber))
        ++nNumber;
    CObjMapBODef* pDef =
        kind == SlotTemporary
            ? new CObjTmp(typeName, pServer)
            : new CObjMapBODef(typeName, kind, pServer, pServer ? srvlink::RZ_STATE_BOUND : srvlink::RZ_STATE_NEW);
    pDef->m_nNumber = nNumber;
    auto* pWindow = new CBusObjWindowData;
    pWindow->m_left = x;
    pWindow->m_top = y;
    pWindow->m_right = x + 200;
    pWindow->m_bottom = y + 200;
    pWindow->m_pDef = pDef;
    m_windows.push_back(pWindow);
    return pWindow;
}

CString CNativeMapModel::NewTempVarName(const CObjMapBODef& tmp)
{
    for (int n = 0;; ++n) {
        CString name = "nTempVar";
        if (n > 0) {
            CString number;
            number.Format("%d", n);
            name += number;
        }
        bool bTaken = false;
        for (INT_PTR i = 0; i < tmp.GetAttrCount() && !bTaken; ++i)
            bTaken = tmp.GetAttr(i)->GetName() == name;
        if (!bTaken)
            return name;
    }
}

LinkResult CNativeMapModel::AddLink(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest, CDataFlow** ppFlow)
{
    if (pSource == pDest)
        return LinkSameAttribute;
    for (const CDataFlow* p : m_links)
        if (p->m_pSource == pSource && p->m_pDest == pDest)
            return LinkExists;
    auto* pFlow = new CDataFlow(pSource, pDest);
    pSource->AddFlowOut(pFlow);
    pDest->AddFlowIn(pFlow);
    m_links.push_back(pFlow);
    if (ppFlow)
        *ppFlow = pFlow;
    return LinkAdded;
}

void CNativeMapModel::RemoveLink(CDataFlow* pFlow)
{
    auto it = std::find(m_links.begin(), m_links.end(), pFlow);
    if (it == m_links.end())
        return;
    m_links.erase(it);
    delete pFlow;
}

namespace {

bool CarriesAction(const CObjMapBODefAttr& attr)
{
    return !attr.m_strCode.IsEmpty() || attr.m_flowsIn.GetSize() > 0 || attr.m_op.m_nKind != OpNone;
}

BYTE KindOf(const CObjMapBODefAttr& attr)
{
    return attr.m_pOwner ? attr.m_pOwner->m_kind : static_cast<BYTE>(SlotSource);
}

} // namespace

bool CNativeMapModel::ExecutionOrder(std::vector<CObjMapBODefAttr*>& ordered, bool bTemporaryFirst) const
{
    std::vector<CObjMapBODefAttr*> todo;
    for (const CBusObjWindowData* pWindow : m_windows) {
        if (pWindow->m_pDef->m_kind == SlotSource)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
            if (CarriesAction(*pAttr))
                todo.push_back(pAttr);
        }
    }
    if (bTemporaryFirst)
        std::stable_partition(todo.begin(), todo.end(),
                              [](const CObjMapBODefAttr* p) { return KindOf(*p) == SlotTemporary; });
    // Depth first without recursion: 1 while on the path, 2 when placed.
    std::map<const CObjMapBODefAttr*, int> mark;
    for (CObjMapBODefAttr* pStart : todo) {
        if (mark[pStart] == 2)
            continue;
        std::vector<std::pair<CObjMapBODefAttr*, INT_PTR>> stack{{pStart, 0}};
        mark[pStart] = 1;
        while (!stack.empty()) {
            auto& [pAttr, next] = stack.back();
            if (next < pAttr->m_flowsIn.GetSize()) {
                const CDataFlow* pFlow = static_cast<const CDataFlow*>(pAttr->m_flowsIn.GetAt(next++));
                CObjMapBODefAttr* pFrom = pFlow->m_pSource;
                if (pFrom == nullptr || KindOf(*pFrom) == SlotSource || !CarriesAction(*pFrom))
                    continue;
                const int m = mark[pFrom];
                if (m == 1)
                    return false;
                if (m == 0) {
                    mark[pFrom] = 1;
                    stack.push_back({pFrom, 0});
                }
                continue;
            }
            mark[pAttr] = 2;
            ordered.push_back(pAttr);
            stack.pop_back();
        }
    }
    return true;
}

MappingCheck CNativeMapModel::CheckMappingActions(bool bCheck, bool bReport, CObArray* pOrdered,
                                                  std::vector<UINT>* pMessages, bool bTemporaryFirst)
{
    const auto fail = [&](UINT nId, MappingCheck result) {
        if (pMessages)
            pMessages->push_back(nId);
        return result;
    };
    if (bCheck) {
        std::vector<CObjMapBODefAttr*> ordered;
        if (!ExecutionOrder(ordered, bTemporaryFirst))
            return fail(kIdsOrderFailed, CheckOrderFailed);
        if (pOrdered)
            for (CObjMapBODefAttr* p : ordered)
                pOrdered->Add(p);
    }
    for (BYTE kind : {static_cast<BYTE>(SlotSource), static_cast<BYTE>(SlotDestination)}) {
        std::set<LONG> numbers;
        LONG n = 0;
        for (const CBusObjWindowData* p : m_windows) {
            if (p->m_pDef->m_kind == kind) {
                numbers.insert(p->m_pDef->m_nNumber);
                ++n;
            }
        }
        for (LONG i = 0; i < n; ++i)
            if (!numbers.count(i))
                return fail(kIdsIndexGap, CheckIndexGap);
    }
    std::set<CString> names;
    for (const CBusObjWindowData* p : m_windows) {
        if (p->m_pDef->m_kind != SlotSource && p->m_pDef->m_kind != SlotDestination)
            continue;
        if (!names.insert(p->m_pDef->GetVarName()).second)
            return fail(kIdsNameRepeated, CheckNameRepeated);
    }
    if (bReport && pMessages)
        pMessages->push_back(kIdsCheckPassed);
    return CheckOk;
}

} // namespace mapwrightclassic
