// The collection of the server's user database connections: the
// runtime-entity document, its query documents, the merge of the server's
// reply and the documents that write changes and deletions back.
#include "crzserver_p.h"

#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <idlorb/wire.h>
#include <utils/zterrorhandler.h>
#include <utils/ztxmlparser.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <IdlStubs.hh>

#include <memory>
#include <utility>

using namespace xercesc;

namespace srvlink2 {
namespace {

constexpr char kDeleteContext[] = "IsetRuntimeEntityConfig - delete";
constexpr char kUpdateContext[] = "IsetRuntimeEntityConfig - update";
constexpr char kValidateContext[] = "Validate DB Connection";
constexpr char kQueryHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RuntimeEntitiesQuery>\n";
constexpr char kQueryTail[] = "</RuntimeEntitiesQuery>\n";

// A text as XML character data or attribute value.
CString Escaped(const CString& strText)
{
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        switch (c) {
        case '&': strOut += "&amp;"; break;
        case '<': strOut += "&lt;"; break;
        case '>': strOut += "&gt;"; break;
        case '"': strOut += "&quot;"; break;
        case '\'': strOut += "&apos;"; break;
        default: strOut += c; break;
        }
    }
    return strOut;
}

CString NodeName(const DOMNode* pNode)
{
    return ZTDOMDocBase::DOMToCString(pNode->getNodeName());
}

// The value of the node's first text child without surrounding white space.
CString FirstText(const DOMNode* pNode)
{
    for (DOMNode* pChild = pNode->getFirstChild(); pChild != nullptr; pChild = pChild->getNextSibling())
        if (pChild->getNodeType() == DOMNode::TEXT_NODE)
            return ZTDOMDocBase::DOMToCString(pChild->getNodeValue()).Trim();
    return CString();
}

// The document base's error handler, except that a fatal error ends the
// parse with an exception: the merge then reports it once, in its own words.
class MergeErrorHandler : public ZTErrorHandler {
public:
    void fatalError(const SAXParseException& e) override { throw e; }
};

CRZDBConnection* ConnectionAt(const CList<CRZObj*, CRZObj*>& list, POSITION pos)
{
    return static_cast<CRZDBConnection*>(list.GetAt(pos));
}

} // namespace

const _S_DBDrivers CRZDBConnections::s_dbDrivers[3] = {
    {DBTYPE_SQLSERVER, "MS SQL Server(Type 4)", "jdbc:veltrane-orrisant:sqlserver", "SQLSERVER",
     "com.veltrane.orrisant.jdbc.sqlserver.SQLServerDriver"},
    {DBTYPE_ORACLE, "Oracle(Type 4)", "jdbc:veltrane-orrisant:oracle", "ORACLE",
     "com.veltrane.orrisant.jdbc.oracle.OracleDriver"},
    {DBTYPE_VARBASE, "Varbase(Type 2)", "jdbc:varbase", "Varbase", "COM.veltrane.varbase.jdbc.app.VarbaseDriver"},
};

// --- CDBConnDOM ---

CDBConnDOM::~CDBConnDOM() = default;

CString CDBConnDOM::GetDTD()
{
    return "<!DOCTYPE RuntimeEntities [\n"
           "<!ELEMENT RuntimeEntities (UserConnectionCache*)>\n"
           "<!ATTLIST RuntimeEntities version CDATA \"1.0\">\n"
           "<!ELEMENT UserConnectionCache (UserConnection*)>\n"
           "<!ATTLIST UserConnectionCache command (info|insert|update|insert_update|delete) \"info\">\n"
           "<!ELEMENT UserConnection (ConnectionConfig?, UserConnectionPool*)>\n"
           "<!ATTLIST UserConnection maxAllocation CDATA #IMPLIED>\n"
           "<!ELEMENT UserConnectionPool EMPTY>\n"
           "<!ATTLIST UserConnectionPool name ID #REQUIRED minAllocation CDATA #IMPLIED inUse (true|false) "
           "\"false\">\n"
           "<!ELEMENT ConnectionConfig (JdbcUrl, Username, Password)>\n"
           "<!ELEMENT JdbcUrl (#PCDATA)>\n"
           "<!ELEMENT Username (#PCDATA)>\n"
           "<!ELEMENT Password (#PCDATA)>\n"
           "]>\n";
}

DOM_Element CDBConnDOM::CreateDocument(const char* pszRoot)
{
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    const DOMString strRoot = CStringToDOMString(pszRoot);
    DOM_Document doc(ZTXmlHoldDocument(pImpl->createDocument(nullptr, strRoot.c_str(), nullptr)));
    SetDOMDocument(&doc);
    return doc->getDocumentElement();
}

// --- CRZDBConnections ---

CRZDBConnections::CRZDBConnections(const char* pszName, CRZServer* pServer, unsigned long dwState)
    : CRZObj(pszName, pServer, dwState)
{}

CRZDBConnections::~CRZDBConnections()
{
    while (!m_connections.IsEmpty())
        delete m_connections.RemoveHead();
}

CString CRZDBConnections::PoolInfoQuery()
{
    return CString(kQueryHead) + "  <UserConnectionCacheQuery request=\"info\"/>\n" + kQueryTail;
}

CString CRZDBConnections::PoolValidationQuery(const CString& strPool)
{
    return CString(kQueryHead) + "  <UserConnectionPoolQuery name=\"" + Escaped(strPool) +
           "\" request=\"validate\"/>\n" + kQueryTail;
}

CString CRZDBConnections::URLValidationQuery(const CString& strURL, const CString& strUser, const CString& strPassword)
{
    return CString(kQueryHead) + "   <DatabaseURLQuery request=\"validate\">\n" + "     <ConnectionConfig>\n" +
           "       <JdbcUrl>" + Escaped(strURL) + "</JdbcUrl>\n" + "       <Username>" + Escaped(strUser) +
           "</Username>\n" + "       <Password>" + Escaped(strPassword) + "</Password>\n" +
           "     </ConnectionConfig>\n" + "   </DatabaseURLQuery>\n" + kQueryTail;
}

int CRZDBConnections::Refresh(int force)
{
    const unsigned long dwState = GetState();
    if (!(dwState & RZ_STATE_BOUND) && (((dwState & RZ_STATE_LOADED) && !force) || (dwState & RZ_STATE_NEW)))
        return 1;
    IdlStubs::IReposSession_ptr pSession = m_pServer ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    if (is_dead() || CORBA::is_nil(pSession))
        return 0;
    SetState(RZ_STATE_REFRESHING);
    CORBA::String_var reply;
    ServerFailure failure;
    const CString strQuery = PoolInfoQuery();
    if (!GuardedCall(
            "IgetRuntimeEntityConfig", CallVariant::Pattern,
            [&] { reply = pSession->IgetRuntimeEntityConfig(strQuery); }, &failure)) {
        SetState(RZ_STATE_REFRESH_FAILED);
        return 0;
    }
    // An information in place of the reply: nothing to merge, not loaded.
    if (failure.information)
        return 0;
    if (reply.in() == nullptr || *reply.in() == '\0')
        SetState(RZ_STATE_LOADED);
    else if (ParseData(reply.in()))
        SetState(RZ_STATE_LOADED);
    return (GetState() & RZ_STATE_LOADED) ? 1 : 0;
}

int CRZDBConnections::ParseData(const CString& strText)
{
    ZTXmlParser::Settings settings;
    // Validated when the document carries its document type (its internal
    // subset; nothing outside is ever loaded).
    settings.bValidate = strText.Find("<!DOCTYPE") >= 0;
    settings.bNamespaces = false;
    ZTXmlParser parser(settings);
    MergeErrorHandler handler;
    parser.SetErrorHandler(&handler);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(strText.GetString()),
                             static_cast<XMLSize_t>(strText.GetLength()), "MemBuf", false);
    CString strError;
    bool bFailed = true;
    try {
        parser.Parse(source);
        bFailed = false;
    } catch (const SAXParseException& e) {
        strError = ZTDOMDocBase::DOMToCString(e.getMessage());
    } catch (const XMLException& e) {
        strError = ZTDOMDocBase::DOMToCString(e.getMessage());
    } catch (const OutOfMemoryException&) {
        strError = "out of memory";
    } catch (const DOMException& e) {
        strError = ZTDOMDocBase::DOMToCString(e.getMessage());
    }
    if (bFailed) {
        CString strMessage;
        strMessage.Format(SrvlinkLoadString(IDS_XML_INIT_FAILED), strError.GetString());
        ReportMessage(strMessage, MB_OK | MB_ICONERROR);
        return 0;
    }
    ZTXmlDocument parsed = parser.AdoptDocument();
    DOMElement* pRoot = parsed ? parsed->getDocumentElement() : nullptr;
    if (pRoot == nullptr)
        return 0;
    DOM_Document doc(std::move(parsed));
    m_doc.SetDOMDocument(&doc);
    m_pRoot = pRoot;

    DOMNodeList* pConnections = doc->getElementsByTagName(u"UserConnection");
    for (XMLSize_t i = 0; i < pConnections->getLength(); ++i) {
        auto* pElement = static_cast<DOMElement*>(pConnections->item(i));
        const CString strMax = m_doc.GetAttribString(pElement, "maxAllocation");
        DOMNode* pConfig = pElement->getFirstChild();
        while (pConfig != nullptr && NodeName(pConfig).CompareNoCase("ConnectionConfig") != 0)
            pConfig = pConfig->getNextSibling();
        if (pConfig == nullptr)
            continue;

        auto pRead = std::make_unique<CRZDBConnection>("", m_pServer, RZ_STATE_BOUND);
        pRead->m_strMaxConnections = strMax.IsEmpty() ? CString("UNLIMITED") : strMax;
        for (DOMNode* pChild = pConfig->getFirstChild(); pChild != nullptr; pChild = pChild->getNextSibling()) {
            if (pChild->getNodeType() != DOMNode::ELEMENT_NODE)
                continue;
            const CString strName = NodeName(pChild);
            if (strName == "JdbcUrl")
                pRead->SetURL(FirstText(pChild));
            else if (strName == "Username")
                pRead->m_strUser = FirstText(pChild);
            else if (strName == "Password")
                pRead->m_strPassword = FirstText(pChild);
        }
        pRead->SetState(RZ_STATE_LOADED);

        CRZDBConnection* pConnection = GetDBConnection(pRead->name(DBCONN_URL_NAME));
        if (pConnection != nullptr) {
            pConnection->Copy(*pRead);
        } else {
            pConnection = pRead.release();
            m_connections.AddTail(pConnection);
        }

        for (DOMNode* pChild = pElement->getFirstChild(); pChild != nullptr; pChild = pChild->getNextSibling()) {
            if (pChild->getNodeType() != DOMNode::ELEMENT_NODE ||
                NodeName(pChild).CompareNoCase("UserConnectionPool") != 0)
                continue;
            auto* pPoolElement = static_cast<DOMElement*>(pChild);
            const CString strPool = m_doc.GetAttribString(pPoolElement, "name");
            const int nMin = m_doc.GetAttribInt(pPoolElement, "minAllocation");
            const CString strInUse = m_doc.GetAttribString(pPoolElement, "inUse");
            const int bInUse = strInUse.CompareNoCase("true") == 0 || strInUse.CompareNoCase("yes") == 0 ? 1 : 0;
            QvDBPool* pPool = nullptr;
            if (pConnection->m_pools.Lookup(strPool, pPool)) {
                pPool->m_nMinConnections = nMin;
                pPool->m_bInUse = bInUse;
            } else {
                pPool = new QvDBPool(strPool, nMin, bInUse, m_pServer);
                pPool->m_bDummy = pConnection->IsDummyPool(strPool);
                pConnection->m_pools.SetAt(strPool, pPool);
            }
        }
    }
    return 1;
}

POSITION CRZDBConnections::FindConnection(const CString& strName)
{
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr; m_connections.GetNext(pos)) {
        CRZDBConnection* pConnection = ConnectionAt(m_connections, pos);
        if (pConnection->name(DBCONN_URL_NAME).CompareNoCase(strName) == 0 ||
            pConnection->name(DBCONN_DISPLAY_NAME).CompareNoCase(strName) == 0)
            return pos;
    }
    return nullptr;
}

CRZDBConnection* CRZDBConnections::GetDBConnection(const CString& strName)
{
    POSITION pos = FindConnection(strName);
    return pos ? ConnectionAt(m_connections, pos) : nullptr;
}

QvDBPool* CRZDBConnections::GetDBPool(const CString& strPool)
{
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr;) {
        CRZDBConnection* pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        QvDBPool* pPool = nullptr;
        if (pConnection->m_pools.Lookup(strPool, pPool))
            return pPool;
    }
    return nullptr;
}

void CRZDBConnections::SetDBPoolModified(const CString& strPool)
{
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr;) {
        CRZDBConnection* pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        QvDBPool* pPool = nullptr;
        if (pConnection->m_pools.Lookup(strPool, pPool)) {
            pConnection->SetState(RZ_STATE_MODIFIED);
            return;
        }
    }
}

void CRZDBConnections::AddConnection(CRZDBConnection* pConnection)
{
    MakeModified();
    m_connections.AddTail(pConnection);
}

DOM_Element CRZDBConnections::NewCache(const char* pszCommand)
{
    if (m_pRoot == nullptr || !m_doc.GetDocument() || m_doc.GetElementTag(m_pRoot) != "RuntimeEntities")
        m_pRoot = m_doc.CreateDocument("RuntimeEntities");
    else
        m_doc.RemoveAllChildren(m_pRoot);
    DOM_Element pCache = m_doc.AddElement(m_pRoot, "UserConnectionCache");
    m_doc.SetAttribute(pCache, "command", pszCommand);
    return pCache;
}

bool CRZDBConnections::Send(const char* pszContext)
{
    IdlStubs::IReposSession_ptr pSession = m_pServer ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    CString strText;
    if (CORBA::is_nil(pSession) || !m_doc.PrintDocumentToString(strText, true))
        return false;
    return GuardedCall(pszContext, CallVariant::Pattern,
                       [&] { pSession->IsetRuntimeEntityConfig(strText, idlorb::inStr(nullptr)); });
}

int CRZDBConnections::Save()
{
    if (!IsModified())
        return 1;
    if (is_dead())
        return 0;
    // A definition that cannot be written refuses the whole save before
    // anything is sent.
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr;) {
        CRZDBConnection* pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        if (pConnection->IsModified() &&
            !CRZDBConnection::CanBuildURL(pConnection->m_strPort, pConnection->m_strHost, pConnection->m_strDatabase,
                                          pConnection->m_eType))
            return 0;
    }
    DOM_Element pCache = NewCache("insert_update");
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr;) {
        CRZDBConnection* pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        if (pConnection->IsModified())
            pConnection->Save(m_doc, pCache);
    }
    if (!Send(kUpdateContext))
        return 0;

    m_doc.RemoveAllChildren(pCache);
    m_doc.SetAttribute(pCache, "command", "delete");
    int bWrote = 0;
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr;) {
        CRZDBConnection* pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        if (pConnection->Delete(m_doc, pCache))
            bWrote = 1;
    }
    if (bWrote && !Send(kDeleteContext))
        return 0;
    return 1;
}

int CRZDBConnections::DeleteDBConnection(const CString& strName, int bOnServer)
{
    POSITION pos = FindConnection(strName);
    if (pos == nullptr)
        return 0;
    CRZDBConnection* pConnection = ConnectionAt(m_connections, pos);
    if (bOnServer) {
        if (is_dead())
            return 0;
        auto markAll = [pConnection](int bMark) {
            POSITION p = pConnection->m_pools.GetStartPosition();
            while (p != nullptr) {
                CString strPool;
                QvDBPool* pPool = nullptr;
                pConnection->m_pools.GetNextAssoc(p, strPool, pPool);
                pPool->m_bDelete = bMark;
            }
        };
        markAll(1);
        DOM_Element pCache = NewCache("delete");
        if (pConnection->Delete(m_doc, pCache) && !Send(kDeleteContext)) {
            // Not deleted: the definition stays as it was.
            markAll(0);
            return 0;
        }
    }
    m_connections.RemoveAt(pos);
    delete pConnection;
    return 1;
}

int CRZDBConnections::DeleteDBPool(const CString& strPool, int bOnServer)
{
    CRZDBConnection* pConnection = nullptr;
    QvDBPool* pPool = nullptr;
    for (POSITION pos = m_connections.GetHeadPosition(); pos != nullptr && pPool == nullptr;) {
        pConnection = static_cast<CRZDBConnection*>(m_connections.GetNext(pos));
        if (!pConnection->m_pools.Lookup(strPool, pPool))
            pPool = nullptr;
    }
    if (pPool == nullptr)
        return 0;
    if (bOnServer) {
        if (is_dead())
            return 0;
        pPool->m_bDelete = 1;
        DOM_Element pCache = NewCache("delete");
        pConnection->Delete(m_doc, pCache);
        if (!Send(kDeleteContext)) {
            // Not deleted: the pool stays as it was.
            pPool->m_bDelete = 0;
            return 0;
        }
    }
    pConnection->m_pools.RemoveKey(strPool);
    delete pPool;
    if (pConnection->m_pools.IsEmpty()) {
        // The server keeps no connection without a pool: send it again with
        // its placeholder pool.
        pConnection->SetState(RZ_STATE_MODIFIED);
        SetState(RZ_STATE_MODIFIED);
        return Save();
    }
    return 1;
}

int CRZDBConnections::ValidateDBConnection(const char* pszPool)
{
    IdlStubs::IReposSession_ptr pSession = m_pServer ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    if (pszPool == nullptr || is_dead() || CORBA::is_nil(pSession))
        return 0;
    const CString strQuery = PoolValidationQuery(pszPool);
    return GuardedCall(kValidateContext, CallVariant::Pattern,
                       [&] { CORBA::String_var reply = pSession->IgetRuntimeEntityConfig(strQuery); })
               ? 1
               : 0;
}

int CRZDBConnections::ValidateURL(const char* pszURL, const char* pszUser, const char* pszPassword)
{
    IdlStubs::IReposSession_ptr pSession = m_pServer ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    if (pszURL == nullptr || pszUser == nullptr || pszPassword == nullptr || is_dead() || CORBA::is_nil(pSession))
        return 0;
    const CString strQuery = URLValidationQuery(pszURL, pszUser, pszPassword);
    return GuardedCall(kValidateContext, CallVariant::Pattern,
                       [&] { CORBA::String_var reply = pSession->IgetRuntimeEntityConfig(strQuery); })
               ? 1
               : 0;
}

} // namespace srvlink2
