// The process's one server connection of Tarnlink, over srvlink2's
// server-only data manager: its caches hold the business object names and
// definitions and the native maps; the maps are handed out wrapped as
// CTarnMap, owned here.
#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzmap.h>

namespace tarnlink {

using srvlink2::CHbxDataManager;

CServerDM::CServerDM() = default;

CServerDM::~CServerDM()
{
    ForgetMaps();
}

CServerDM* CServerDM::GetServerDM()
{
    static CServerDM s_instance;
    return &s_instance;
}

CHbxDataManager* CServerDM::DataManager()
{
    // The data manager deletes itself on a full disconnection; its current
    // instance is always the one it names.
    m_pDataManager = CHbxDataManager::dataManager;
    return m_pDataManager;
}

void CServerDM::ForgetMaps()
{
    POSITION pos = m_maps.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* pValue = nullptr;
        m_maps.GetNextAssoc(pos, strName, pValue);
        delete static_cast<CTarnMap*>(pValue);
    }
    m_maps.RemoveAll();
}

bool CServerDM::IsConnected()
{
    CHbxDataManager* pDm = DataManager();
    return pDm != nullptr && pDm->IsConnected() != 0;
}

bool CServerDM::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    if (IsConnected())
        Disconnect();
    CHbxDataManager* pDm = CHbxDataManager::InitInstance();
    m_pDataManager = pDm;
    return pDm->LogToServer(strServer, strUser, strPassword) == 1;
}

bool CServerDM::Disconnect()
{
    ForgetMaps();
    CHbxDataManager* pDm = DataManager();
    if (pDm == nullptr)
        return true;
    pDm->Disconnect(false);
    m_pDataManager = nullptr;
    return true;
}

bool CServerDM::Refresh()
{
    if (!IsConnected())
        return false;
    ForgetMaps();
    CHbxDataManager* pDm = DataManager();
    pDm->RefreshBONames(1);
    pDm->RefreshMaps(1);
    return true;
}

CStringList* CServerDM::RefreshBONames(bool bRefresh)
{
    if (!IsConnected())
        return nullptr;
    return DataManager()->RefreshBONames(bRefresh ? 1 : 0);
}

srvlink2::CRZBusObjDef* CServerDM::GetBO(const CString& strName)
{
    if (!IsConnected() || strName.IsEmpty())
        return nullptr;
    CHbxDataManager* pDm = DataManager();
    pDm->RefreshBONames(0);
    if (pDm->IsUnique(QVOBJ_BUSINESS_OBJECT, strName) != 0)
        return nullptr;
    return pDm->GetBO(strName, 0, 1);
}

bool CServerDM::IsUnique(_E_QvObjType kind, const CString& strName)
{
    if (!IsConnected())
        return true;
    CHbxDataManager* pDm = DataManager();
    // The caches are listed once before they are asked.
    if (kind == QVOBJ_BUSINESS_OBJECT)
        pDm->RefreshBONames(0);
    else if (kind == QVOBJ_MAP)
        pDm->RefreshMaps(0);
    return pDm->IsUnique(kind, strName) != 0;
}

CTarnMap* CServerDM::GetMap(const CString& strName)
{
    if (!IsConnected() || strName.IsEmpty())
        return nullptr;
    void* pValue = nullptr;
    if (m_maps.Lookup(strName, pValue))
        return static_cast<CTarnMap*>(pValue);
    CHbxDataManager* pDm = DataManager();
    pDm->RefreshMaps(0);
    srvlink2::CRZMap* pMap = pDm->GetMap(strName);
    if (pMap == nullptr)
        return nullptr;
    CTarnMap* pTarnMap = new CTarnMap(pMap);
    m_maps.SetAt(strName, pTarnMap);
    return pTarnMap;
}

srvlink2::MapIdentityArray* CServerDM::GetAllNativeMapNames()
{
    if (!IsConnected())
        return nullptr;
    return DataManager()->GetAllNativeMapNames();
}

} // namespace tarnlink
