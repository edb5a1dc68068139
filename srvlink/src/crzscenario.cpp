// Scenarios of a collaboration template and their diagram trees: the
// scenario's texts and declaration block, the diagrams' model operations,
// their client data and the scenario's unique-id counter.
#include "crzserver_p.h"

#include <srvlink2/crzscenario.h>
#include <srvlink2/crztemplate.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstring>
#include <limits>
#include <memory>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZScenario, CRZObj)
IMPLEMENT_DYNAMIC(CRZDiagram, CRZObj)

namespace {

constexpr uint32_t kHeaderLength = _tClientHeader::kSize;

void PutLE32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLE32(const unsigned char* p)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

CString TemplateName(CRZTemplate* pTemplate)
{
    return pTemplate ? pTemplate->name(RZ_NAME_FORM) : CString();
}

} // namespace

int32_t _tClientHeader::Counter() const
{
    return static_cast<int32_t>(GetLE32(bytes));
}

void _tClientHeader::SetCounter(int32_t value)
{
    PutLE32(bytes, static_cast<uint32_t>(value));
}

// --- CRZScenario. ---

CRZScenario::CRZScenario(const char* pszName, CRZTemplate* pParent, IdlStubs::IReposScenario_ptr pScenario, bool bNew)
    : CRZObj(pszName, nullptr, 0),
      m_pScenario(pScenario),
      m_pTemplate(pParent)
{
    PopulateDiagrams(bNew);
}

CRZScenario::~CRZScenario()
{
    cleanup();
}

void CRZScenario::cleanup()
{
    m_pScenario = IdlStubs::IReposScenario::_nil();
    m_pMainDiagram.reset();
    m_pModel = IdlStubs::IModelScenario::_nil();
}

void CRZScenario::PopulateDiagrams(bool bNew)
{
    EnsureModelScenario();
    CString parentPath;
    parentPath.Format("%s/%s:", static_cast<const char*>(TemplateName(m_pTemplate)),
                      static_cast<const char*>(m_strName));
    m_pMainDiagram =
        std::make_unique<CRZDiagram>(m_strName, parentPath, -1, -1, m_pTemplate, this, nullptr, m_pModel.in(), bNew);
}

bool CRZScenario::EnsureServerScenario()
{
    if (!CORBA::is_nil(m_pScenario.in()))
        return true;
    if (m_pTemplate == nullptr || CORBA::is_nil(m_pTemplate->get_ptr()) || is_dead())
        return false;
    IdlStubs::IReposScenario_var scenario;
    if (!GuardedCall("", CallVariant::Display, [&] { scenario = m_pTemplate->get_ptr()->IgetScenario(m_strName); }))
        return false;
    m_pScenario = scenario._retn();
    return !CORBA::is_nil(m_pScenario.in());
}

bool CRZScenario::EnsureModelScenario()
{
    if (!CORBA::is_nil(m_pModel.in()))
        return true;
    if (!EnsureServerScenario())
        return false;
    IdlStubs::IModelScenario_var model;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::ReportOnly, [&] { model = m_pScenario->IgetModelScenario(); }, &failure, CATCH_ALL);
    // Any exception, an information too, gives no model.
    if (failure.kind != ServerFailure::None)
        return false;
    m_pModel = model._retn();
    return !CORBA::is_nil(m_pModel.in());
}

CRZDiagram* CRZScenario::GetDiagram(const char* pszName) const
{
    if (!m_pMainDiagram || pszName == nullptr)
        return nullptr;
    // Depth first, parents before children; bounded by the tree's size.
    CArray<CRZDiagram*, CRZDiagram*> stack;
    stack.Add(m_pMainDiagram.get());
    while (stack.GetSize() > 0) {
        CRZDiagram* pDiagram = stack[stack.GetSize() - 1];
        stack.RemoveAt(stack.GetSize() - 1);
        if (pDiagram->m_strName == pszName)
            return pDiagram;
        CRZDiagramArray& children = pDiagram->GetSubdiagrams();
        for (INT_PTR i = children.GetSize(); i-- > 0;)
            stack.Add(children[i]);
    }
    return nullptr;
}

CString CRZScenario::Iversion()
{
    CString text;
    if (is_dead() || !EnsureServerScenario())
        return text;
    GuardedCall("", CallVariant::Display, [&] {
        CORBA::String_var v = m_pScenario->Iversion();
        text = idlorb::inStr(v.in());
    });
    return text;
}

CString CRZScenario::Idescription()
{
    CString text;
    if (is_dead() || !EnsureServerScenario())
        return text;
    GuardedCall("", CallVariant::Display, [&] {
        CORBA::WString_var v = m_pScenario->Idescription();
        text = WideToNative(v.in());
    });
    return text;
}

CString CRZScenario::Icontent()
{
    CString text;
    if (is_dead() || !EnsureServerScenario())
        return text;
    GuardedCall("", CallVariant::Display, [&] {
        CORBA::WString_var v = m_pScenario->Icontent();
        text = WideToNative(v.in());
    });
    return text;
}

int CRZScenario::Iversion(const char* pszVersion)
{
    if (is_dead() || !EnsureServerScenario())
        return 0;
    GuardedCall("", CallVariant::Display, [&] { m_pScenario->Iversion(idlorb::inStr(pszVersion)); });
    return 1;
}

int CRZScenario::Idescription(const char* pszDescription)
{
    if (is_dead() || !EnsureServerScenario())
        return 0;
    CORBA::WString_var wide = NativeToWide(pszDescription ? pszDescription : "");
    GuardedCall("", CallVariant::Display, [&] { m_pScenario->Idescription(wide.in()); });
    return 1;
}

int CRZScenario::Icontent(const char* pszContent)
{
    if (is_dead() || !EnsureServerScenario())
        return 0;
    CORBA::WString_var wide = NativeToWide(pszContent ? pszContent : "");
    GuardedCall("", CallVariant::Display, [&] { m_pScenario->Icontent(wide.in()); });
    return 1;
}

CString CRZScenario::GetDefinitions(bool bForce)
{
    if (!bForce && !m_strDefinitions.IsEmpty())
        return m_strDefinitions;
    if (!EnsureModelScenario())
        return m_strDefinitions;
    CString text;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::ReportOnly,
        [&] {
            CORBA::WString_var block = m_pModel->IgetDeclarationBlock();
            text = WideToNative(block.in());
        },
        &failure, CATCH_ALL);
    if (failure.kind == ServerFailure::None)
        m_strDefinitions = text;
    return m_strDefinitions;
}

bool CRZScenario::SetDefinitions(const char* pszDefinitions)
{
    m_strDefinitions = pszDefinitions ? pszDefinitions : "";
    if (!EnsureModelScenario())
        return false;
    CORBA::WString_var wide = NativeToWide(m_strDefinitions);
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::ReportOnly, [&] { m_pModel->IsetDeclarationBlock(wide.in()); }, &failure, CATCH_ALL);
    return failure.kind == ServerFailure::None;
}

int CRZScenario::copy(CRZScenario& other)
{
    if (is_dead() || !EnsureServerScenario())
        return 0;
    CORBA::WString_var description = NativeToWide(other.Idescription());
    CORBA::WString_var content = NativeToWide(other.Icontent());
    GuardedCall("", CallVariant::Display, [&] {
        m_pScenario->Idescription(description.in());
        m_pScenario->Icontent(content.in());
        if (!other.EnsureServerScenario())
            return;
        IdlStubs::IModelScenario_var source = other.m_pScenario->IgetModelScenario();
        IdlStubs::IModelScenario_var target = m_pScenario->IgetModelScenario();
        if (CORBA::is_nil(source.in()) || CORBA::is_nil(target.in()))
            return;
        IdlStubs::IByteArray_var bytes = source->IserializeToByteArray();
        target->IdeserializeFromByteArray(bytes.in());
    });
    return 1;
}

// --- CRZDiagram. ---

CRZDiagram::CRZDiagram(const char* pszName, const char* pszParentPath, long uid, long parentUid, CRZTemplate* pTemplate,
                       CRZScenario* pScenario, CRZDiagram* pParent, IdlStubs::IModelScenario_ptr pModel,
                       bool bClientOnly)
    : CRZObj(pszName, nullptr, RZ_STATE_NEW),
      m_pTemplate(pTemplate),
      m_pScenario(pScenario),
      m_pParent(pParent),
      m_pModel(pModel),
      m_parentUid(parentUid),
      m_uid(uid),
      m_bClientOnly(bClientOnly)
{
    m_strPath.Format("%s:%s", pszParentPath ? pszParentPath : "", static_cast<const char*>(m_strName));
    if (!m_bClientOnly)
        PopulateDiagrams();
    if (IsMainDiagram()) {
        if (ClientDataExists()) {
            std::unique_ptr<unsigned char[]> data;
            size_t count = 0;
            ReadClientData(data, count);
        }
        if (m_header.Counter() < kFirstUniqIDFloor)
            m_header.SetCounter(static_cast<int32_t>(kFirstUniqIDFloor));
    }
}

CRZDiagram::~CRZDiagram()
{
    for (INT_PTR i = 0; i < m_subdiagrams.GetSize(); ++i)
        delete m_subdiagrams[i];
    m_subdiagrams.RemoveAll();
}

void CRZDiagram::PopulateDiagrams()
{
    if (CORBA::is_nil(m_pModel))
        return;
    IdlStubs::IStringEnumeration_var composites;
    if (!GuardedCall("", CallVariant::Display, [&] { composites = m_pModel->IgetComposites(m_uid); }))
        return;
    while (!CORBA::is_nil(composites.in()) && composites->IhasMoreElements()) {
        CORBA::WString_var uidText = composites->InextElement();
        const CString name = WideToNative(uidText.in());
        const long gid = m_pModel->IgetGraphicsIdFromUid(name);
        // A model whose composite node holds its own diagram (or one above
        // it) would nest without end: such a node gets no sub-diagram.
        bool cycle = false;
        for (const CRZDiagram* p = this; p != nullptr; p = p->m_pParent)
            cycle = cycle || p->m_uid == gid;
        if (cycle)
            continue;
        auto sub =
            std::make_unique<CRZDiagram>(name, m_strPath, gid, m_uid, m_pTemplate, m_pScenario, this, m_pModel, false);
        if (gid > 0) {
            IdlStubs::IModelNode_var node = m_pModel->IgetNode(gid);
            CORBA::String_var label = node->IgetLabel();
            sub->SetLabel(idlorb::inStr(label.in()));
        }
        m_subdiagrams.Add(sub.release());
    }
}

CString CRZDiagram::GetScenarioName() const
{
    return m_pScenario ? m_pScenario->name(RZ_NAME_FORM) : CString();
}

CString CRZDiagram::GetXMLPath() const
{
    CString path = m_strPath;
    const int sep = path.Find("::");
    if (sep >= 0)
        path = path.Mid(sep + 2);
    path.Replace(":", ".");
    return path;
}

CRZDiagram* CRZDiagram::MainDiagram()
{
    CRZDiagram* p = this;
    while (p->m_pParent != nullptr)
        p = p->m_pParent;
    return p;
}

const CRZDiagram* CRZDiagram::MainDiagram() const
{
    const CRZDiagram* p = this;
    while (p->m_pParent != nullptr)
        p = p->m_pParent;
    return p;
}

CRZDiagram* CRZDiagram::FindSubdiagram(long uid) const
{
    for (INT_PTR i = 0; i < m_subdiagrams.GetSize(); ++i)
        if (m_subdiagrams[i]->m_uid == uid)
            return m_subdiagrams[i];
    return nullptr;
}

// --- Model operations. ---

bool CRZDiagram::ClearDiagram()
{
    if (m_bClientOnly)
        return true;
    if (CORBA::is_nil(m_pModel))
        return false;
    return GuardedCall("", CallVariant::Display, [&] { m_pModel->IclearDiagram(m_uid); });
}

bool CRZDiagram::AddNode(long kind, long nodeUid)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    if (!GuardedCall("", CallVariant::Display, [&] { m_pModel->IaddNodeUnder(kind, nodeUid, m_uid); }))
        return false;
    if (kind == kCompositeKindFirst || kind == kCompositeKindSecond)
        if (CRZDiagram* pSub = FindSubdiagram(nodeUid))
            pSub->m_bClientOnly = false;
    return true;
}

bool CRZDiagram::AddLink(long kind, long linkUid, long firstNodeUid, long secondNodeUid)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    return GuardedCall("", CallVariant::Display,
                       [&] { m_pModel->IaddLink(kind, linkUid, m_uid, firstNodeUid, secondNodeUid); });
}

bool CRZDiagram::SetNodeLabelDesc(long nodeUid, const char* pszLabel, const char* pszDescription)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    CORBA::WString_var description = NativeToWide(pszDescription ? pszDescription : "");
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelNode_var node = m_pModel->IgetNode(nodeUid);
        node->IsetLabel(idlorb::inStr(pszLabel));
        node->IsetDescription(description.in());
    });
}

bool CRZDiagram::SetLinkLabelDesc(long linkUid, const char* pszLabel, const char* pszDescription)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    CORBA::WString_var description = NativeToWide(pszDescription ? pszDescription : "");
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelLink_var link = m_pModel->IgetLink(linkUid);
        link->IsetLabel(idlorb::inStr(pszLabel));
        link->IsetDescription(description.in());
    });
}

bool CRZDiagram::SetNodeAction(long nodeUid, const char* pszCode)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelNode_var node = m_pModel->IgetNode(nodeUid);
        node->IsetCodeFragment(idlorb::inStr(pszCode));
    });
}

bool CRZDiagram::SetNodeIterator(long nodeUid, const char* pszVariable, const char* pszBusObj, int type)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelNode_var node = m_pModel->IgetNode(nodeUid);
        node->IsetIteratorVariable(idlorb::inStr(pszVariable));
        node->IsetIteratorBusinessObj(idlorb::inStr(pszBusObj));
        node->IsetIteratorType(type);
    });
}

bool CRZDiagram::SetNodeServiceCall(long nodeUid, const char* pszRegName, const char* pszRegVerb,
                                    const char* pszCompName, const char* pszCompVerb, const char* pszRegRefName,
                                    const char* pszCompRefName)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelNode_var node = m_pModel->IgetNode(nodeUid);
        node->IsetRegBusObjName(idlorb::inStr(pszRegName));
        node->IsetRegBusObjVerb(idlorb::inStr(pszRegVerb));
        node->IsetCompBusObjName(idlorb::inStr(pszCompName));
        node->IsetCompBusObjVerb(idlorb::inStr(pszCompVerb));
        node->IsetRegBusObjRefName(idlorb::inStr(pszRegRefName));
        node->IsetCompBusObjRefName(idlorb::inStr(pszCompRefName));
    });
}

bool CRZDiagram::SetLinkTransition(long linkUid, bool bGuard, const char* pszText)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    const char* text = idlorb::inStr(pszText);
    return GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IModelLink_var link = m_pModel->IgetLink(linkUid);
        if (bGuard)
            link->IsetGuardCondition(text);
        else
            link->IsetExceptionName(std::strcmp(text, "ServiceCallException") == 0 ? "ConsumerException" : text);
    });
}

// --- Sub-diagrams. ---

CRZDiagram* CRZDiagram::AddRZSubdiagram(long uid, const char* pszName)
{
    if (CRZDiagram* pSub = FindSubdiagram(uid)) {
        pSub->m_bRemoved = false;
        return pSub;
    }
    auto* pSub = new CRZDiagram(pszName, m_strPath, uid, m_uid, m_pTemplate, m_pScenario, this, m_pModel, true);
    m_subdiagrams.Add(pSub);
    return pSub;
}

void CRZDiagram::RemoveRZSubdiagram(long uid, bool)
{
    if (CRZDiagram* pSub = FindSubdiagram(uid))
        pSub->m_bRemoved = true;
}

// --- Client data. ---

bool CRZDiagram::ClientDataExists()
{
    if (m_bClientOnly || CORBA::is_nil(m_pModel))
        return false;
    return m_pModel->IClientDataExists(m_uid);
}

bool CRZDiagram::ReadClientData(std::unique_ptr<unsigned char[]>& out, size_t& count)
{
    out.reset();
    count = 0;
    if (m_bClientOnly)
        return true;
    if (CORBA::is_nil(m_pModel))
        return false;
    IdlStubs::IByteArray_var block;
    if (!GuardedCall("", CallVariant::Display, [&] { block = m_pModel->IgetClientData(m_uid); }))
        return false;
    const size_t size = block->length();
    if (size == 0)
        return true;
    const unsigned char* bytes = block->get_buffer();
    size_t dataStart = 0;
    if (size > kClientDataTextSize && std::memcmp(bytes, kClientDataText, kClientDataCompared) == 0) {
        // A block cut short inside its prefix carries no header to trust
        // and no data: nothing is read past its end.
        if (size < kClientDataPrefixSize)
            return true;
        const int32_t held = m_header.Counter();
        std::memcpy(m_header.bytes, bytes + kClientDataTextSize + 4, _tClientHeader::kSize);
        // Ids already handed out stay handed out.
        if (m_header.Counter() < held)
            m_header.SetCounter(held);
        dataStart = kClientDataPrefixSize;
    }
    // A block without the prefix is data as a whole; the header stays.
    count = size - dataStart;
    if (count > 0) {
        out.reset(new unsigned char[count]);
        std::memcpy(out.get(), bytes + dataStart, count);
    }
    return true;
}

int CRZDiagram::GetClientData(unsigned char** ppData)
{
    if (ppData != nullptr)
        *ppData = nullptr;
    std::unique_ptr<unsigned char[]> data;
    size_t count = 0;
    if (!ReadClientData(data, count) || count == 0 || count > static_cast<size_t>(std::numeric_limits<int>::max()))
        return 0;
    if (ppData != nullptr)
        *ppData = data.release();
    return static_cast<int>(count);
}

bool CRZDiagram::StoreClientData(const unsigned char* pData, size_t count)
{
    if (CORBA::is_nil(m_pModel))
        return false;
    const size_t prefix = IsMainDiagram() ? kClientDataPrefixSize : 0;
    const size_t total = prefix + count;
    if (total > std::numeric_limits<CORBA::ULong>::max())
        return false;
    IdlStubs::IByteArray block(static_cast<CORBA::ULong>(total));
    block.length(static_cast<CORBA::ULong>(total));
    unsigned char* bytes = block.get_buffer();
    if (IsMainDiagram()) {
        std::memcpy(bytes, kClientDataText, kClientDataTextSize);
        PutLE32(bytes + kClientDataTextSize, kHeaderLength);
        std::memcpy(bytes + kClientDataTextSize + 4, m_header.bytes, _tClientHeader::kSize);
    }
    if (count > 0)
        std::memcpy(bytes + prefix, pData, count);
    if (!GuardedCall("", CallVariant::Display, [&] { m_pModel->IsetClientData(m_uid, block); }))
        return false;
    m_bClientOnly = false;
    return true;
}

bool CRZDiagram::SetClientData(const unsigned char* pData, int count)
{
    if (count < 0 || (count > 0 && pData == nullptr))
        return false;
    if (!IsMainDiagram()) {
        // The counter reaches the server with the main diagram's block: the
        // main diagram's drawing is read and stored again with the current
        // header. A failed read stops here rather than store the drawing
        // empty.
        CRZDiagram* pMain = MainDiagram();
        std::unique_ptr<unsigned char[]> mainData;
        size_t mainCount = 0;
        if (!pMain->ReadClientData(mainData, mainCount) || !pMain->StoreClientData(mainData.get(), mainCount))
            return false;
    }
    return StoreClientData(pData, static_cast<size_t>(count));
}

// --- Unique ids. ---

long CRZDiagram::GetUniqID()
{
    CRZDiagram* pMain = MainDiagram();
    const int32_t counter = pMain->m_header.Counter();
    if (counter == std::numeric_limits<int32_t>::max())
        return kNoUniqID; // no id is handed out twice: the counter does not wrap
    pMain->m_header.SetCounter(counter + 1);
    return counter + 1;
}

long CRZDiagram::PeekUniqID() const
{
    return MainDiagram()->m_header.Counter();
}

void CRZDiagram::SetUniqID(long value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return; // the header holds 32 bits
    MainDiagram()->m_header.SetCounter(static_cast<int32_t>(value));
}

bool CRZDiagram::SaveServerData()
{
    if (m_pTemplate == nullptr || CORBA::is_nil(m_pTemplate->get_ptr()))
        return false;
    return GuardedCall("", CallVariant::Display, [&] { m_pTemplate->get_ptr()->Isave(); });
}

} // namespace srvlink2
