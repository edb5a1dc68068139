// The data manager's connectors: the project's connector configuration
// documents listed from the console (listings only add), documents made for
// new connectors or handed in by the connector editor, and connectors
// created in the server's repository, also as copies of a document.
#include "cdatamanager_p.h"
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/connbo.h>
#include <srvlink2/consolelink.h>
#if !SUITE_EARLIER_GENERATION
#include <srvlink2/crzconnectorxml.h>
#endif
#include <srvlink2/crzserver.h>
#include <srvlink2/qvproperty.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {
namespace {

// Every visible standard property is stored; of the hidden ones only the
// children of a transport other than TORNIX-JMS and those of the agent URL.
// Documents and server connectors both link their standard properties to
// their controllers.
bool StoresStandardProperty(QvProperty* p)
{
    if (p->IsVisible())
        return true;
    QvProperty* transport = p->IsChildOf(kTransport);
    return (transport != nullptr && transport->GetValue() != kTornixJms) || p->IsChildOf(kAgentUrl) != nullptr;
}

#if !SUITE_EARLIER_GENERATION
// A new document of the cache: no template, the integration server broker,
// state 2.
std::unique_ptr<CRZConnectorXML> NewConnectorDocument(const CString& strName)
{
    return std::make_unique<CRZConnectorXML>(strName, "", HBX_BROKER, RZ_STATE_BOUND);
}
#endif

} // namespace

const CMapStringToPtr* CDataManager::GetConnectors(int force)
{
    RefreshConnectors(force);
    return &m_mapConnectors;
}

#if SUITE_EARLIER_GENERATION
// The earlier generation has no connector configuration documents: its
// project data manager lists no connectors (its connectors are the server
// data manager's).
CStringList* CDataManager::RefreshConnectors(int)
{
    return &m_lstConnectorNames;
}

BOOL CDataManager::DeleteConnector(const CString&, int)
{
    return TRUE;
}

void CDataManager::ReleaseConnectors()
{
    m_mapConnectors.RemoveAll();
    m_lstConnectorNames.RemoveAll();
    m_bConnectorsLoaded = 0;
}
#else
CStringList* CDataManager::RefreshConnectors(int force)
{
    if (force == 0 && m_bConnectorsLoaded)
        return &m_lstConnectorNames;
    if (m_strProject.IsEmpty() || !IsConnected())
        return &m_lstConnectorNames;
    const std::vector<ZTObject> listed = Console().listConnectors(m_strProject);
    for (const ZTObject& object : listed) {
        const CString strName = object.getName();
        // One element at a time, so that the update worker can interleave.
        CSingleLock lock(&m_csQueue, TRUE);
        if (!lock.IsLocked())
            continue;
        void* cached = nullptr;
        if (m_mapConnectors.Lookup(strName, cached))
            continue;
        std::unique_ptr<CRZConnectorXML> document = NewConnectorDocument(strName);
        document->SetLocation(object.getLocation());
        m_mapConnectors.SetAt(strName, document.release());
        m_lstConnectorNames.AddTail(strName);
    }
    m_bConnectorsLoaded = 1;
    return &m_lstConnectorNames;
}

CRZConnectorXML* CDataManager::GetConnector(CString strName)
{
    CRZConnectorXML* pDocument = GetConnectorXML(strName);
    if (pDocument != nullptr) {
        pDocument->SetParentProject(m_strProject);
        pDocument->name(strName);
    }
    return pDocument;
}

CRZConnectorXML* CDataManager::GetConnectorXML(CString strName)
{
    RefreshConnectors(0);
    void* cached = nullptr;
    return m_mapConnectors.Lookup(strName, cached) ? static_cast<CRZConnectorXML*>(cached) : nullptr;
}

CRZConnectorXML* CDataManager::NewRZConnectorXML(const CString& strName, const CString& strTemplate)
{
    if (!IsConnected())
        return nullptr;
    CSingleLock lock(&m_csQueue, TRUE);
    if (!lock.IsLocked())
        return nullptr;
    void* cached = nullptr;
    if (m_mapConnectors.Lookup(strName, cached))
        return static_cast<CRZConnectorXML*>(cached);
    const CString strLocation = Console().getObjectLocation(m_strProject, strName, Console().typeCodes().connector);
    auto document = std::make_unique<CRZConnectorXML>(strName, strTemplate, HBX_BROKER, RZ_STATE_BOUND);
    document->SetLocation(strLocation);
    m_mapConnectors.SetAt(strName, document.get());
    m_lstConnectorNames.AddTail(strName);
    // The console learns of the connector when the caller saves its file.
    return document.release();
}

bool CDataManager::SetRZConnectorXML(CRZConnectorXML* pDocument)
{
    if (pDocument == nullptr)
        return false;
    CSingleLock lock(&m_csQueue, TRUE);
    if (!lock.IsLocked())
        return false;
    const CString strName = pDocument->GetConnectorName();
    void* cached = nullptr;
    if (m_mapConnectors.Lookup(strName, cached))
        return false; // the document stays the caller's
    pDocument->SetLocation(Console().getObjectLocation(m_strProject, strName, Console().typeCodes().connector));
    pDocument->AddState(RZ_STATE_BOUND);
    m_mapConnectors.SetAt(strName, pDocument);
    m_lstConnectorNames.AddTail(strName);
    return true;
}

BOOL CDataManager::DeleteConnectorXML(const CString& strName, bool bDelete)
{
    void* cached = nullptr;
    if (m_mapConnectors.Lookup(strName, cached)) {
        m_mapConnectors.RemoveKey(strName);
        RemoveName(m_lstConnectorNames, strName);
        if (bDelete)
            delete static_cast<CRZConnectorXML*>(cached);
    }
    return TRUE;
}

BOOL CDataManager::DeleteConnector(const CString& strName, int)
{
    // Only the cached document goes; the repository is not touched.
    return DeleteConnectorXML(strName, true);
}

void CDataManager::ReleaseConnectors()
{
    for (POSITION pos = m_mapConnectors.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pDocument = nullptr;
        m_mapConnectors.GetNextAssoc(pos, strName, pDocument);
        delete static_cast<CRZConnectorXML*>(pDocument);
    }
    m_mapConnectors.RemoveAll();
    m_lstConnectorNames.RemoveAll();
    m_bConnectorsLoaded = 0;
}

#endif

bool CreateConnectorOnServer(CRZServer* pServer, const CString& strName, const CString& strVersion, int nMaxTranLevel,
                             const CList<_S_ConnBO*>* pSupportedBOs, const CList<QvProperty*>* pStdProperties,
                             const CList<QvProperty*>* pAppProperties)
{
    if (pServer == nullptr || pServer->is_dead() || CORBA::is_nil(pServer->GetISession()))
        return false;
    IdlStubs::IReposSession_ptr session = pServer->GetISession();
    const CString strServer = pServer->name(RZ_NAME_FORM);
    // The listen queue has the form the server connector's save gives it;
    // the send queue keeps this road's own form.
    const CString strListenQueue = "IC/" + strServer + "/" + strName;
    const CString strSendQueue = "AP/" + strName + "/" + strServer;
    return pServer->GuardedCall("AddConnector", CallVariant::Pattern, [&] {
        IdlStubs::IReposConnector_var created = session->IcreateConnector(strName);
        created->Iversion(strVersion);
        created->ImaxTranLevelSupported(nMaxTranLevel);
        created->IlistenQueue(strListenQueue);
        created->IsendQueue(strSendQueue);
        for (POSITION pos = pSupportedBOs ? pSupportedBOs->GetHeadPosition() : nullptr; pos != nullptr;) {
            const _S_ConnBO* pRecord = pSupportedBOs->GetNext(pos);
            if (pRecord != nullptr)
                created->IaddSupportedSpec(pRecord->name, pRecord->noMapping == 0);
        }
        IdlStubs::IReposProperty_var config = created->IcreateEmptyProperty(kConfigProperty);
        auto addAttribute = [&](QvProperty* p) {
            CORBA::WString_var value = NativeToWide(p->GetValue());
            // A password is marked as one, so that the server never keeps
            // it as plain text.
            const CORBA::Long type = p->GetType() == QV_TYPE_PASSWORD ? QV_TYPE_PASSWORD : 0;
            config->IaddAttribute(p->GetName(), type, value.in());
        };
        for (POSITION pos = pAppProperties ? pAppProperties->GetHeadPosition() : nullptr; pos != nullptr;)
            if (QvProperty* p = pAppProperties->GetNext(pos))
                addAttribute(p);
        for (POSITION pos = pStdProperties ? pStdProperties->GetHeadPosition() : nullptr; pos != nullptr;)
            if (QvProperty* p = pStdProperties->GetNext(pos); p != nullptr && StoresStandardProperty(p))
                addAttribute(p);
        created->IaddProperty(config.in());
        created->Isave();
    });
}

#if !SUITE_EARLIER_GENERATION
CRZConnectorXML* CDataManager::AddConnector(const CString& strName, const CString& strVersion, int nMaxTranLevel,
                                            const CList<_S_ConnBO*>* pSupportedBOs,
                                            const CList<QvProperty*>* pStdProperties,
                                            const CList<QvProperty*>* pAppProperties)
{
    if (!CreateConnectorOnServer(m_pServer, strName, strVersion, nMaxTranLevel, pSupportedBOs, pStdProperties,
                                 pAppProperties))
        return nullptr;

    CSingleLock lock(&m_csQueue, TRUE);
    if (!lock.IsLocked())
        return nullptr;
    void* cached = nullptr;
    if (m_mapConnectors.Lookup(strName, cached))
        return static_cast<CRZConnectorXML*>(cached);
    std::unique_ptr<CRZConnectorXML> document = NewConnectorDocument(strName);
    m_mapConnectors.SetAt(strName, document.get());
    m_lstConnectorNames.AddTail(strName);
    return document.release();
}

CRZConnectorXML* CDataManager::AddConnector(const CString& strNewName, CRZConnectorXML* pSource, CDataManager* pTarget)
{
    if (pSource == nullptr || !IsConnected())
        return nullptr;
    // The copy takes the source's settings as the source holds them; the
    // source, cached here or not, is neither replaced nor deleted.
    CDataManager* pManager = pTarget != nullptr ? pTarget : this;
    return pManager->AddConnector(strNewName, pSource->version(), pSource->GetMaxTranLevel(),
                                  pSource->GetSupportedBOs(), pSource->GetStandardProperties(),
                                  pSource->GetAppProperties());
}
#endif

} // namespace srvlink2
