// CRZConnectorXML: the connector configuration document (".cfg"), the file
// form of a connector that Connwright edits and a project keeps as a file.
// It holds the connector's identity, its four property lists (from
// CConnectorPropertyLists), the supported business objects of one of three
// broker kinds with the maps associated with them, and the resource, logging
// and tracing, messaging, data-handler and configuration-state sections; it
// reads and writes the file, and fills its console map associations from the
// Sysdesk console.
#pragma once

#include <srvlink2/cconnectorpropertylists.h>
#include <srvlink2/connbo.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/nametype.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cstringarray.h>
#include <afx/cstring.h>
#include <utils/ztdomdocbase.h>

namespace srvlink2 {

// One allocation of the connector's resource: how many requests of one
// trigger kind are worked on in parallel.
struct _S_ConnAllocation {
    CString className;
    CString tag; // "CTR" (allocation 0) or "ETR" (allocation 1) once saved
    long minimum = 0;
    long maximum = 0;
};

struct _S_ConnResource {
    CString name = "ParallelProcessDegree";
    long value = 1; // the attribute "count"
    _S_ConnAllocation allocation[2] = {{"Call Triggered Requests", "", 0, 0}, {"Event Triggered Requests", "", 0, 0}};
};

// The logging or the tracing settings.
struct _S_ConnLogTrace {
    CString fileName = "STDOUT";
    CString sizeUnit = "Bytes";
    int toStdout = 1; // output goes to, or is mirrored to, standard output
    int toFile = 0;
    int maxSize = 0; // in the size unit
    int archives = 0;
    int unlimited = 0;
};

// The settings of the queue-based delivery transport.
struct _S_ConnMessaging {
    CString type;
    CString hostName;
    CString queueManager;
    CString clientChannel;
    CString port;
};

// The map associations: description to (map name, type text, set).
using CConnAssocMaps = CMap<CString, const char*, NameType, NameType&>;

// The DOM document that a configuration builds and writes: no document type.
class SRVLINK2_EXPORT CConnectorDOM : public ZTDOMDocBase {
public:
    CConnectorDOM() = default;
    ~CConnectorDOM() override;
    CString GetDTD() override { return CString(); }
    // A new document held by this object, with the root in the
    // component-schema namespace and both namespace declarations on it;
    // returns the root.
    DOM_Element CreateNewDocument(const char* pszRootName);

    static const char* const COMPONENT_SCHEMA_URI;
    static const char* const PROPERTIES_SCHEMA_URI;
};

class SRVLINK2_EXPORT CRZConnectorXML : public CRZObj, public CConnectorPropertyLists {
    DECLARE_DYNAMIC(CRZConnectorXML)
public:
    using _E_BROKER_TYPE = srvlink2::_E_BROKER_TYPE;
    using enum srvlink2::_E_BROKER_TYPE;

    // Builds the document and its standard properties (and the application
    // properties of templateName's template when one is given).
    CRZConnectorXML(const char* pszName, const char* pszTemplateName, _E_BROKER_TYPE broker, unsigned long state);
    ~CRZConnectorXML() override;

    // ---- identity ----
    void RenameConnector(const CString& strName) { SetConnectorName(strName); }
    CString version() const override { return m_strVersion42; }
    void version(const char* pszVersion) override { m_strVersion42 = pszVersion; }
    int GetMaxTranLevel() const { return m_nMaxTranLevel; }
    void SetMaxTranLevel(int nLevel) { m_nMaxTranLevel = nLevel; }
    void SetLocation(const char* pszLocation) { CRZObj::SetLocation(pszLocation ? pszLocation : ""); }
    const CString& GetConnFileName() const { return m_strConfigFileName; }
    // baseName + ".cfg", or ".con" when alternative; returns the new name.
    CString SetConnFileName(CString& strBaseName, bool bAlternative);
    void SetConnProjectName(CString& strName) { m_strProjectName = strName; }
    const CString& GetConnProjectName() const { return m_strProjectName; }
    void SetConnFilePathName(CString& strPath) { m_strFilePathName = strPath; }
    const CString& GetConnFilePathName() const { return m_strFilePathName; }
    const CString& GetHeaderVersion() const { return m_strHeaderVersion; }
    // The install identifier is the document's encryption key: never shown.
    const CString& GetInstallID() const { return m_strEncryptionKey; }
    const CString& GetPrintedText() const { return m_strPrintedText; }
    void SetBrokerType(_E_BROKER_TYPE broker) { m_brokerType = broker; }

    // ---- files ----
    // Reads the file into this document. False, after a message, when the
    // file holds no configuration (missing, not well-formed XML, refused by
    // the parser policy, or a root without "zt:ConnectorConfig"); the
    // document is then unchanged.
    bool LoadConnectorXML(CString& strPath);
    // Writes this document to the file. False, after a message, when no
    // install identifier could be had, a value could not be encrypted or the
    // file could not be written; the old file is then left as it was.
    bool SaveConnectorXML(CString& strPath, bool bServerSections);
    // Fills the console map associations from the Sysdesk console; 1 when
    // done or skipped, 0 when it could not be done (they are then as before).
    int Refresh(int force) override;
    // Replaces obsolete standard property values.
    void UpgradeTo42();

    // ---- supported business objects (server broker) ----
    CList<_S_ConnBO*>* GetSupportedBOs() { return &m_hbxBOs; }
    int AddBO(const char* pszName, int noMapping);
    int AddBO(_S_ConnBO* pRecord);
    int DeleteBO(const char* pszName);
    void DeleteAllBOs();
    _S_ConnBO* FindSupportedBo(const char* pszName);

    // ---- message broker ----
    CList<_S_ConnBO_Brakko*>* GetSupportedBOsBrakko() { return &m_brakkoBOs; }
    int AddBObjBrakko(const char* pszName, const char* pszMsgId);
    int AddBObjBrakko(_S_ConnBO_Brakko* pRecord);
    int DeleteBObjBrakko(const char* pszName);
    void DeleteAllBOsBrakko();
    _S_ConnBO_Brakko* FindSupportedBoBrakko(const char* pszName);
    bool FindSupportedBOMessageSet(const char* pszName);
    bool RenameBObjBrakko(const char* pszOldName, const char* pszNewName);

    // ---- application server ----
    CList<_S_ConnBO_Brakko*>* GetSupportedBOsHalvex() { return &m_halvexBOs; }
    bool AddBObjHalvex(const char* pszName);
    bool AddBObjHalvex(_S_ConnBO_Brakko* pRecord);
    int DeleteBObjHalvex(const char* pszName);
    void DeleteAllBOsHalvex();

    // ---- conversions when the broker kind changes ----
    void AddBOsFromTornixtoHBX();
    void AddBOsFromHalvextoHBX();
    void AddBOsFromHBXtoTornix();
    void AddBOsFromHalvextoTornix();
    void AddBOsFromHBXtoHalvex();
    void AddBOsFromTornixtoHalvex();

    // ---- delta support and transaction level ----
    bool AddDeltaSupportBO(const CString& strName, bool bFlag);
    CList<_S_ConnDeltaSupport*>* GetDeltaSupportList() { return &m_deltaSupport; }
    int SetTransLevel(CString strLevel);

    // ---- map associations ----
    bool SaveAssocMap(const CString& strMapName, const CString& strType, int nSet, const CString& strDescription);
    bool SaveAssocMap(const CString& strMapName, const CString& strType, const _E_QvPropType& kind,
                      const CString& strDescription);
    CConnAssocMaps* GetMapps(bool) { return &m_assocMaps; }
    CConnAssocMaps* GetHashAssocMaps() { return &m_assocMaps; }
    CConnAssocMaps* GetConsoleAssocMaps() { return &m_consoleAssocMaps; }
    bool DeleteMapEntry(const char* pszDescription);
    int DeleteMap(const char* pszDescription);
    int UpdateMaps(CConnAssocMaps* pNewMaps);
    // Appends (the caller owns them) the maps the console associates with
    // the business object; 1, or 0 when they could not be had (nothing is
    // appended then).
    int IgetSameSrcBOsMaps(CString& strBusinessObject, CList<NameType*>* pResult);
    void ClearMaps() { m_assocMaps.RemoveAll(); }
    void cleanup_mappings() { m_assocMaps.RemoveAll(); }

    // ---- resource ----
    _S_ConnResource* GetResource() { return &m_resource; }
    void SetResource(const CString& strName, long nValue, long nMin0, long nMax0, long nMin1, long nMax1);
    CString getResClass(int r, int a) const;
    long getResValue(int r) const;
    long getMinAllocValue(int r, int a) const;
    long getMaxAllocValue(int r, int a) const;
    void setResClassName(int r, int a, const char* pszName);
    void setResValue(int r, long nValue);
    void setMinAllocValue(int r, int a, long nValue);
    void setMaxAllocValue(int r, int a, long nValue);

    // ---- logging, tracing, messaging, configuration state ----
    _S_ConnLogTrace* GetLogging() { return &m_logging; }
    _S_ConnLogTrace* GetTracing() { return &m_tracing; }
    _S_ConnMessaging* GetMessaging() { return &m_messaging; }
    // What an older configuration or repository file carries beside the
    // sections: the comment lines of its connector, logging and tracing
    // sections, its messaging section as text, and the repository texts.
    // Kept with the document while it is edited; not written to the file.
    CStringArray& GetConnectorComments() { return m_connectorComments; }
    CStringArray& GetLoggingComments() { return m_loggingComments; }
    CStringArray& GetTracingComments() { return m_tracingComments; }
    CString& GetMessagingText() { return m_strMessagingText; }
    const CString& GetConfiguredStatus() const { return m_strConfiguredStatus; }
    void SetConfiguredStatus(const char* psz) { m_strConfiguredStatus = psz; }
    const CString& GetListenQueue() const { return m_strListenQueue; }
    void SetListenQueue(const char* psz) { m_strListenQueue = psz; }
    const CString& GetSendQueue() const { return m_strSendQueue; }
    void SetSendQueue(const char* psz) { m_strSendQueue = psz; }
    bool IsConfigured() const { return m_bConfigured; }
    void SetConfigured(bool bConfigured) { m_bConfigured = bConfigured; }
    const CString& GetConfigurationState() const { return m_strConfigState; }
    void SetConfigurationState(const char* pszState) { m_strConfigState = pszState; }

    // ---- section writers (under "zt:ConnectorConfig") ----
    bool SaveSupportBO_HBX(DOM_Element& parent);
    bool SaveSupportBO_Tornix(DOM_Element& parent);
    bool SaveSupportBO_Halvex(DOM_Element& parent);
    bool SaveAssociatedMaps(DOM_Element& parent);
    bool SaveResources(DOM_Element& parent);
    bool SaveLogTrace(DOM_Element& parent);
    bool SaveMessaging(DOM_Element& parent);
    // True when the section was written (container-managed events "JMS").
    bool SaveDataHandlers(DOM_Element& parent);
    bool SaveConfigurationState(DOM_Element& parent);

    static const CString NONE_MAP_NAME;
    static const CString NONE_MAP_DELIM;
    static const CString ZT_MAP_TYPE;

protected:
    // The document's modified bit (0x08); not while a file is read.
    void SetPropertiesModified() override;

private:
    void ReadConfig(DOM_Node config);
    void ReadSupportedBOs(DOM_Node section);
    void ReadAssociatedMaps(DOM_Node section);
    void ReadResources(DOM_Node section);
    void ReadLogTrace(DOM_Node section, _S_ConnLogTrace& record, bool bTracing);
    void ReadMessaging(DOM_Node section);
    void ReadDataHandlers(DOM_Node section);
    void ReadConfigurationState(DOM_Node section);
    void _LoadResourceXML(DOM_Node allocation);
    bool _SaveDataHandler(DOM_Element& element);
    bool SaveSupportBO(DOM_Element& parent, bool bServerBroker, CList<_S_ConnBO_Brakko*>& list);
    // Writes the data handlers; bWritten tells whether the section was
    // written, the result whether every value could be encrypted.
    bool WriteDataHandlers(DOM_Element& parent, bool& bWritten);
    void SaveOneLogTrace(DOM_Element& parent, _S_ConnLogTrace& record, bool bTracing);
    void ReportFileError(int nErrno, const CString& strPath);
    static CString _GetLeftToken(CString strText, char delimiter);
    static CString _GetRightToken(CString strText, char delimiter);

    _S_ConnResource m_resource;
    int m_nMaxTranLevel = 2;
    _S_ConnLogTrace m_logging;
    _S_ConnLogTrace m_tracing;
    CString m_strHeaderVersion;
    _S_ConnMessaging m_messaging;
    CString m_strProjectName;
    CString m_strConfigFileName;
    CString m_strFilePathName;
    CConnAssocMaps m_assocMaps;
    CConnAssocMaps m_consoleAssocMaps;
    CConnectorDOM m_dom;
    DOM_Element m_root = nullptr;
    CList<_S_ConnDeltaSupport*> m_deltaSupport;
    CString m_strVersion42 = "4.2.0";
    CString m_strPrintedText;
    CList<_S_ConnBO*> m_hbxBOs;
    CList<_S_ConnBO_Brakko*> m_brakkoBOs;
    CList<_S_ConnBO_Brakko*> m_halvexBOs;
    bool m_bConfigured = true;
    CString m_strConfigState = "active";
    bool m_bReading = false;
    CStringArray m_connectorComments;
    CStringArray m_loggingComments;
    CStringArray m_tracingComments;
    CString m_strMessagingText;
    CString m_strConfiguredStatus;
    CString m_strListenQueue;
    CString m_strSendQueue;
};

} // namespace srvlink2
