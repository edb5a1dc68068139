// The native map's model: nodes and links by number, code fragments, client
// data per node number, the declaration block and the serialised model,
// all on the model method the map holds at the moment of the call.
#include "crzserver_p.h"

#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>

#include <afx/cmemfile.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstring>

namespace srvlink2 {

namespace {

// The bytes of a sequence in a new[] buffer attached to file; an empty
// sequence leaves the file untouched.
void AttachCopy(const IdlStubs::IByteArray& bytes, CMemFile& file)
{
    if (bytes.length() == 0)
        return;
    auto* buffer = new BYTE[bytes.length()];
    std::memcpy(buffer, bytes.get_buffer(), bytes.length());
    file.Attach(buffer, bytes.length(), 0);
}

// The caller's bytes as a sequence, neither copied nor freed by it.
IdlStubs::IByteArray Borrowed(unsigned long ulLength, unsigned char* pBytes)
{
    const auto length = static_cast<CORBA::ULong>(pBytes ? ulLength : 0);
    return IdlStubs::IByteArray(length, length, pBytes, false);
}

} // namespace

// --- Node and link records. ---

CRZOrrisantMap::CRZModelNode::CRZModelNode(CRZServer* pServer, int nId, int nType, const CString& strLabel,
                                           const ObjRef<IdlStubs::IModelDLMMethod_ptr>* ppModel)
    : m_ppModel(ppModel),
      m_nId(nId),
      m_nType(nType),
      m_strLabel(strLabel),
      m_pServer(pServer)
{}

bool CRZOrrisantMap::CRZModelNode::Create()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_ppModel->in()))
        return false;
    IdlStubs::IModelDLMMethod_ptr model = m_ppModel->in();
    return m_pServer->GuardedCall("", CallVariant::Display, [&] {
        if (m_nType == 1 || m_nType == 2)
            model->IaddNode(m_nType, m_nId);
        else
            model->IaddNodeWLabel(m_nType, m_nId, m_strLabel);
        m_pNode = model->IgetNode(m_nId);
    });
}

bool CRZOrrisantMap::CRZModelNode::SetCodeFragment(const CString& strText)
{
    m_strCodeFragment = strText;
    if (m_pServer == nullptr || CORBA::is_nil(m_pNode.in()))
        return false;
    return m_pServer->GuardedCall("", CallVariant::Display, [&] { m_pNode->IsetCodeFragment(strText); });
}

CString CRZOrrisantMap::CRZModelNode::GetCodeFragment()
{
    if (!m_strCodeFragment.IsEmpty() || m_pServer == nullptr || CORBA::is_nil(m_pNode.in()))
        return m_strCodeFragment;
    CString text;
    if (m_pServer->GuardedCall("", CallVariant::Display, [&] {
            CORBA::String_var fragment = m_pNode->IgetCodeFragment();
            text = idlorb::inStr(fragment.in());
        }))
        m_strCodeFragment = text;
    return text;
}

bool CRZOrrisantMap::CRZModelNode::Remove()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_ppModel->in()))
        return false;
    return m_pServer->GuardedCall("", CallVariant::Display, [&] { (*m_ppModel)->IremoveNode(m_nId); });
}

CRZOrrisantMap::CRZModelLink::CRZModelLink(CRZServer* pServer, int nId,
                                           const ObjRef<IdlStubs::IModelDLMMethod_ptr>* ppModel)
    : m_ppModel(ppModel),
      m_nId(nId),
      m_pServer(pServer)
{}

bool CRZOrrisantMap::CRZModelLink::Create(int nFirst, int nSecond, int nThird)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_ppModel->in()))
        return false;
    IdlStubs::IModelDLMMethod_ptr model = m_ppModel->in();
    return m_pServer->GuardedCall("", CallVariant::Display, [&] {
        model->IaddLink(m_nType, m_nId, nFirst, nSecond, nThird);
        m_pLink = model->IgetLink(m_nId);
    });
}

bool CRZOrrisantMap::CRZModelLink::Remove()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_ppModel->in()))
        return false;
    return m_pServer->GuardedCall("", CallVariant::Display, [&] { (*m_ppModel)->IremoveLink(m_nId); });
}

// --- Finding records. ---

CRZOrrisantMap::CRZModelNode* CRZOrrisantMap::FindNode(int nId)
{
    for (INT_PTR i = 0; i < m_nodes.GetSize(); ++i) {
        auto* node = static_cast<CRZModelNode*>(m_nodes.GetAt(i));
        if (node->m_nId == nId) {
            m_nLastFound = static_cast<int>(i);
            return node;
        }
    }
    return nullptr;
}

CRZOrrisantMap::CRZModelLink* CRZOrrisantMap::FindLink(int nId)
{
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i) {
        auto* link = static_cast<CRZModelLink*>(m_links.GetAt(i));
        if (link->m_nId == nId) {
            m_nLastFound = static_cast<int>(i);
            return link;
        }
    }
    return nullptr;
}

// --- Nodes and links. ---

int CRZOrrisantMap::AddNode(int nId, int nType, CString strLabel)
{
    if (FindNode(nId) != nullptr)
        return 0;
    auto* node = new CRZModelNode(m_pServer, nId, nType, strLabel, &m_pModel);
    if (!node->Create()) {
        delete node;
        return 0;
    }
    m_nodes.Add(node);
    return 1;
}

int CRZOrrisantMap::SetCodeFragment(int nNode, CString strText)
{
    CRZModelNode* node = FindNode(nNode);
    return node != nullptr && node->SetCodeFragment(strText) ? 1 : 0;
}

CString CRZOrrisantMap::GetCodeFragment(int nNode)
{
    CRZModelNode* node = FindNode(nNode);
    return node != nullptr ? node->GetCodeFragment() : CString();
}

int CRZOrrisantMap::RemoveNode(int nNode)
{
    CRZModelNode* node = FindNode(nNode);
    if (node == nullptr || !node->Remove())
        return 0;
    m_nodes.RemoveAt(m_nLastFound);
    delete node;
    return 1;
}

void CRZOrrisantMap::RemoveAllNodes()
{
    for (INT_PTR i = 0; i < m_nodes.GetSize(); ++i)
        delete static_cast<CRZModelNode*>(m_nodes.GetAt(i));
    m_nodes.RemoveAll();
}

int CRZOrrisantMap::AddLink(int nId, int nFirst, int nSecond, int nThird)
{
    if (FindLink(nId) != nullptr)
        return 0;
    auto* link = new CRZModelLink(m_pServer, nId, &m_pModel);
    if (!link->Create(nFirst, nSecond, nThird)) {
        delete link;
        return 0;
    }
    m_links.Add(link);
    return 1;
}

int CRZOrrisantMap::RemoveLink(int nLink)
{
    CRZModelLink* link = FindLink(nLink);
    if (link == nullptr || !link->Remove())
        return 0;
    m_links.RemoveAt(m_nLastFound);
    delete link;
    return 1;
}

void CRZOrrisantMap::RemoveAllLinks()
{
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i)
        delete static_cast<CRZModelLink*>(m_links.GetAt(i));
    m_links.RemoveAll();
}

int CRZOrrisantMap::SetOutgoingLink(int nLink, int nNode)
{
    if (FindLink(nLink) == nullptr || !HasModel() || m_pServer == nullptr)
        return 0;
    return m_pServer->GuardedCall("", CallVariant::Display, [&] { m_pModel->IsetOutgoingLink(nLink, nNode); }) ? 1 : 0;
}

// The node a link enters: the model's own operation for it (setting the
// outgoing end here would leave the link entering nothing).
int CRZOrrisantMap::SetIncomingLink(int nLink, int nNode)
{
    if (FindLink(nLink) == nullptr || !HasModel() || m_pServer == nullptr)
        return 0;
    return m_pServer->GuardedCall("", CallVariant::Display, [&] { m_pModel->IsetIncomingLink(nLink, nNode); }) ? 1 : 0;
}

// --- Operations on the model by number. ---

int CRZOrrisantMap::IsUniqueId(int nId)
{
    if (!HasModel())
        return 0;
    CORBA::Boolean unique = false;
    if (!GuardedCall("", CallVariant::Display, [&] { unique = m_pModel->IisUniqueId(nId); }))
        return 0;
    return unique ? 1 : 0;
}

int CRZOrrisantMap::GetGraphicsIdFromUid(CString strUid)
{
    if (!HasModel())
        return 0;
    CORBA::Long id = 0;
    if (!GuardedCall("", CallVariant::Display, [&] { id = m_pModel->IgetGraphicsIdFromUid(strUid); }))
        return 0;
    return id;
}

CString CRZOrrisantMap::GetUidFromGraphicsId(int nId)
{
    CString uid;
    if (HasModel())
        GuardedCall("", CallVariant::Display, [&] {
            CORBA::String_var text = m_pModel->IgetUidFromGraphicsId(nId);
            uid = idlorb::inStr(text.in());
        });
    return uid;
}

int CRZOrrisantMap::SetClientData(int nNode, unsigned long ulLength, unsigned char* pBytes)
{
    if (!HasModel())
        return 0;
    const IdlStubs::IByteArray bytes = Borrowed(ulLength, pBytes);
    return GuardedCall("", CallVariant::Display, [&] { m_pModel->IsetClientData(nNode, bytes); }) ? 1 : 0;
}

int CRZOrrisantMap::GetClientData(int nNode, CMemFile& file)
{
    if (!HasModel())
        return 0;
    IdlStubs::IByteArray_var bytes;
    if (!GuardedCall("", CallVariant::Display, [&] { bytes = m_pModel->IgetClientData(nNode); }))
        return 0;
    AttachCopy(bytes.in(), file);
    return 1;
}

int CRZOrrisantMap::ClientDataExists(int nNode)
{
    if (!HasModel())
        return 0;
    CORBA::Boolean exists = false;
    if (!GuardedCall("", CallVariant::Display, [&] { exists = m_pModel->IClientDataExists(nNode); }))
        return 0;
    return exists ? 1 : 0;
}

int CRZOrrisantMap::SetDeclarationBlock(CString strText)
{
    if (!HasModel())
        return 0;
    CORBA::WString_var wide = NativeToWide(strText);
    return GuardedCall("", CallVariant::Display, [&] { m_pModel->IsetDeclarationBlock(wide.in()); }) ? 1 : 0;
}

CString CRZOrrisantMap::GetDeclarationBlock()
{
    CString text;
    if (HasModel())
        GuardedCall("", CallVariant::Display, [&] {
            CORBA::WString_var wide = m_pModel->IgetDeclarationBlock();
            text = WideToNative(wide.in());
        });
    return text;
}

int CRZOrrisantMap::SerializeToByteArray(CMemFile& file)
{
    if (!HasModel())
        return 0;
    IdlStubs::IByteArray_var bytes;
    if (!GuardedCall("", CallVariant::Display, [&] { bytes = m_pModel->IserializeToByteArray(); }))
        return 0;
    AttachCopy(bytes.in(), file);
    return 1;
}

int CRZOrrisantMap::DeserializeFromByteArray(unsigned long ulLength, unsigned char* pBytes)
{
    if (!HasModel())
        return 0;
    const IdlStubs::IByteArray bytes = Borrowed(ulLength, pBytes);
    return GuardedCall("", CallVariant::Display, [&] { m_pModel->IdeserializeFromByteArray(bytes); }) ? 1 : 0;
}

} // namespace srvlink2
