// CRZConnector: the server-mode view of one connector. It holds the
// connector's standard and application properties (QvProperty trees), its
// resources, the business objects it supports, the maps associated with
// them, its maximum transaction level and its run state, and reads and
// writes them through the server's repository connector (IReposConnector),
// the running connector (IConnector, when the server runs one), the
// repository session and the map service.
#pragma once

#include <srvlink2/connbo.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/nametype.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <IdlStubs.hh>

#include <vector>

namespace srvlink2 {

// The connector's own state bit while Refresh runs: RZ_STATE_REFRESHING.

class SRVLINK2_EXPORT CRZConnector : public CRZObj {
    DECLARE_DYNAMIC(CRZConnector)
public:
    // One resource of the working table: its number and its pool allocations.
    struct ResourceEntry {
        struct Allocation {
            long minimum = 0;
            long maximum = 0;
        };
        long value = 0;
        int allocationCount = 0;
        std::vector<Allocation> allocations;
    };
    using MapAssociations = CMap<CString, const char*, NameType, NameType&>;

    // A connector of pServer: state 2 for one the server holds (loaded by the
    // first list getter), 4 for a new one (created on the server by Save).
    CRZConnector(const char* pszName, CRZServer* pServer, int state);
#if !SUITE_EARLIER_GENERATION
    // Project mode: the same empty members, no server access.
    CRZConnector(const CString& strName, const CString& strLocation);
#endif
    ~CRZConnector() override;

    // --- Properties (names compared exactly). ---

    // 1 only when the value was taken and the visibility of a dependant
    // changed.
    int SetStdProperty(const char* pszName, const char* pszValue);
    int SetStdProperty(const char* pszName, _E_QvPropType type);
    int ValidateStdProperty(const char* pszName, const char* pszValue);
    int SetAppProperty(const char* pszName, const char* pszValue);
    // Appends to the application properties, taking ownership.
    void AddProperty(QvProperty* pProperty);
    QvProperty* GetAppProperty(const char* pszName);
    // Marks the application property removed; it goes with the next Save.
    void RemoveAppProperty(const char* pszName);
    void DeleteAppProperties();
    QvPropertyList& GetStandardProperties(int force);
    QvPropertyList& GetAppProperties(int force);
    CList<_S_ConnBO*, _S_ConnBO*>& GetSupportedBOs(int force);
    MapAssociations& GetMapps(int force);
    CString getStdProperty(CString& strName);
    int isStdPropertyValueTrue(CString& strName);
    // Sets the property on the running connector, then here.
    void setConnectorPropertyValueByName(CString& strName, CString& strValue);
    void ClearProperties();
    static void ClearList(QvPropertyList& list, int deleteElements);

    // --- Resources (an index out of range reads -1 and writes nothing). ---

    int GetResourceCount() const
    {
        return static_cast<int>(m_resources.size());
    }
    int GetAllocationCount(int r) const;
    long getResValue(int r) const;
    void setResValue(int r, long value);
    long getMinAllocValue(int r, int a) const;
    long getMaxAllocValue(int r, int a) const;
    void setMinAllocValue(int r, int a, long value);
    void setMaxAllocValue(int r, int a, long value);
    CString getResClass(int r, int a) const;
    void setResClass(int r, int a, const CString& strClass);
    void ReadResources();
    void WriteResources();

    // --- Supported business objects. ---

    int AddBO(const char* pszName, int notMapped);
    int DeleteBO(const char* pszName);
    void DeleteAllBOs();

    // --- State and run control. ---

    int Refresh(int force) override;
    int Save() override;
    int Run() override;
    int Stop() override;
    int Pause() override;
    int ShutDown() override;
    int restartConnectorAgent();
    int RefreshObjectState();
    int CheckRuntime();
    int GetMaxTranLevel() const
    {
        return m_nMaxTranLevel;
    }
    void SetMaxTranLevel(int level);
    int SetTransLevel(CString strLevel);
    // 1 when the process's data manager is connected and the connector's
    // server objects are at hand (the repository connector is bound unless
    // the connector is new; the running one when the server runs it).
    int get_orb_ptr() override;
    int IsSavedOnce() const
    {
        return m_bSavedOnce;
    }
    bool HasRuntime() const
    {
        return !CORBA::is_nil(m_pRuntime);
    }

    // --- Map associations. ---

    int SetMap(const char* pszKey, NameType& map);
    int DeleteMap(const char* pszKey);
    int UpdateMaps(MapAssociations* pMaps);
    int IgetSameSrcBOsMaps(CString strBO, CList<NameType*, NameType*>* pOut);
    NameType* GetImplicitMap(const CStringArray& sources, const CStringArray& destinations);
    int IsThereMapsByDestination(CString strBO, NameType* pFirst);
    int GetMapsByDestination(CString strBO, CList<NameType*, NameType*>* pOut);
    CRZObj* create_map(CString)
    {
        return nullptr;
    }
    int update_connector(const CString&, long, const CMapStringToString&, const CMapStringToString&)
    {
        return 1;
    }
    void IdeleteMapping(CString) {}

    // The server's default connector resources, fetched once per process.
    static IdlStubs::IResourceArray_var m_DefResArray;

private:
    struct Snapshot;

    void CreateKids(QvProperty* pProperty);
    int CheckPropsVisibility(QvProperty* pProperty);
    int CheckVisibility(QvProperty* pProperty, std::vector<QvProperty*>& active);
    QvProperty* MakeFromTemplate(QvProperty* pTemplate);
    // The attribute under which an association is stored in "AssociatedMaps".
    static CString AttributeNameOf(const char* pszKey, const NameType& map);
    void cleanup_mappings();
    bool ReadProperties();
    void ReadSupportedBOs();
    void ReadMaps();
    bool SaveProps(QvPropertyList& list);
    bool ReposSaveProps(QvPropertyList& list);
    bool SaveSupportedBOs();
    bool Unavailable();

    MapAssociations m_mapAssociatedMaps;
    QvPropertyList m_stdProperties;
    QvPropertyList m_appProperties;
    CList<_S_ConnBO*, _S_ConnBO*> m_supportedBOs;
    int m_bSavedOnce = 0;
    int m_nMaxTranLevel = 2;
    IdlStubs::IReposConnector_var m_pRepos;
    IdlStubs::IConnector_var m_pRuntime;
    IdlStubs::IResourceArray_var m_pResources;
    std::vector<ResourceEntry> m_resources;
    bool m_bResourceTable = false;
};

} // namespace srvlink2
