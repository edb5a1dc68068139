// CRZMap: one map of the repository. In server mode it is bound to the map's
// native map definition on the server and caches the map's XML text parsed
// into a map document, the six map properties, the business objects the map
// reads and writes, and its run state. An old map (structure version
// "1.0.0", stored before maps became XML documents) keeps its properties as
// attributes of its method record's properties and its business objects as
// the method's parameters; a new map keeps both in its XML text. In project
// mode the map carries only its name and file location.
//
// The map is also the debugger's handle on a map the engine runs: it
// attaches a debugger callback servant to the map's run-time entity, sets
// breakpoints, steps and reads and writes the map's variables, and runs the
// map once through the map service.
#pragma once

#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <utils/ztmapdom.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class CRZRTEDebuggerCallback;

class SRVLINK2_EXPORT CRZMap : public CRZObj {
public:
    // The structure version of an old map.
    static constexpr const char* OLD_STRUCTURE_VERSION = "1.0.0";
    // The map kind the map service runs a test run of.
    static constexpr const char* TEST_RUN_MAP_KIND = "ZTMap";

    // An empty map: no name, no server, no definition.
    CRZMap();
    // Project mode: a map file of a project.
    CRZMap(const CString& strName, const CString& strLocation);
    // Server mode. The map takes the definition reference over and releases
    // it when destroyed; a null definition makes a map that SaveMap creates
    // on the server. Reads the map's status once.
    CRZMap(CRZObj* pServer, IdlStubs::IReposNativeMapDefinition_ptr pDefinition, CString strName, CString strVersion,
           CString strStructureVersion);
    ~CRZMap() override;

    CString GetVersion() const { return m_strMapVersion; }
    void SetVersion(const CString& strVersion) { m_strMapVersion = strVersion; }
#if SUITE_EARLIER_GENERATION
    // The earlier generation asks the server's map: a non-empty answer
    // becomes the stored structure version; empty on failure.
    CString GetStructureVersion();
#else
    CString GetStructureVersion() const
    {
        return m_strStructureVersion;
    }
#endif
    void SetStructureVersion(const CString& strVersion)
    {
        m_strStructureVersion = strVersion;
    }
    // 1 when the structure version is "1.0.0" in any letter case.
    int IsOldMap() const;
    bool IsPreXMLMap() const
    {
        return IsOldMap() != 0;
    }
    // True only for "1.0.0" exactly.
    static bool IsPreXMLMap(const CString& strStructureVersion);
    int IsMap() override
    {
        return 1;
    }

    IdlStubs::IReposNativeMapDefinition_ptr GetDefinition() const
    {
        return m_pDefinition.in();
    }
    // The map document that RefreshNewMap parsed.
    CZTMapDOM& GetMapDOM()
    {
        return m_mapDOM;
    }
    bool IsDocumentLoaded() const
    {
        return m_bDocLoaded != 0;
    }

    // --- The map's text, properties and business objects. ---

    // The map's XML text from the server, or in project mode from the map's
    // file (empty while the file does not exist); false for an old map and
    // when the call or the read failed.
    bool LoadMap(CString& strText, bool bFlag);
    // RefreshOldMap for an old map, else RefreshNewMap.
    int Refresh(int force) override;
    int RefreshOldMap(int force);
    int RefreshNewMap(int force);
    int PopulateMap();
    int GetProperties(int& nTraceLevel, int& nDataValidationLevel, int& bFailOnInvalidData,
                      int& bImplicitTransactionBracketing, int& bInstanceReuse, int& nEntityPoolSize);
    // An old map is written on the server at once; a new map's document
    // changes only, and SaveMapProperties() stores it.
    int SetProperties(int nTraceLevel, int nDataValidationLevel, int bFailOnInvalidData,
                      int bImplicitTransactionBracketing, int bInstanceReuse, int nEntityPoolSize);
    // Stores the map document (new maps; an old map has nothing to store).
    int SaveMapProperties();
    // Stores the text (UTF-8) as the definition's XML text and saves the
    // definition's properties through the repository session.
    bool SaveMapProperties(const CString& strText, bool bFlag);
    int SetOldProperties(int nTraceLevel, int nDataValidationLevel, int bFailOnInvalidData,
                         int bImplicitTransactionBracketing, int bInstanceReuse, int nEntityPoolSize);
    // Writes the attribute values of one property of the method record,
    // creating the property and attributes that are missing; 0 when the
    // server could not be reached or an attribute could not be written.
    int UpdateOldProperties(ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr>* pMethod, const char* pszProperty,
                            CMapStringToString* pValues);
    // Reads one attribute of one property of the method record; 0 when it
    // does not exist or the call failed.
    int RefreshOldProperty(ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr>* pMethod, const char* pszProperty,
                           const char* pszAttribute, CString& strValue);
    // Stores the complete XML text (UTF-8) of the map: in server mode as
    // the definition's XML text saved through the repository session (a map
    // without a definition, a copy, has its definition created first and
    // deleted again when the save fails); in project mode into the map's
    // file. True only when the text was stored.
    bool SaveMap(const CString& strText, bool bCompile);
    // Compiles the map on the server; the messages array is emptied first
    // and then holds the compiler's messages.
    bool CompileMap(CStringArray* pMessages);
    bool IsMapCompiled();
    bool DeleteDLMFile();
    int GetSourceBOs(CStringList& list);
    int GetDestinationBOs(CStringList& list);
    int Run() override;
    int Stop() override;
    int RefreshObjectState();

    // --- Debugging. ---

    // Brings the debugger's callback servant into service (the caller owns
    // the service; it must outlive the attachment).
    bool DebugInitSession(CallbackService<CRZRTEDebuggerCallback>* pCallback);
    // Asks the engine for the map's run-time entity.
    bool DebugInitPointer();
    bool DebugAttach(CallbackService<CRZRTEDebuggerCallback>* pCallback);
    // Detaches and forgets the run-time entity, whether or not the server
    // answered.
    bool DebugDetach();
    bool DebugIsAttached();
    bool DebugStartTestRun(CStringArray* pInputs, CString strFirst, CString strSecond, CStringArray* pResults);
    bool DebugGo(const CString& strContext);
    bool DebugStepInto(const CString& strContext);
    bool DebugStepOver(const CString& strContext);
    bool SetBreakpoint(int nNode);
    bool ClearBreakpoint(int nNode);
    bool ClearAllBreakpoints();
    bool DebugGetVariable(const char* pszContext, const char* pszVariable, CString& strValue);
    bool DebugSetVariable(const char* pszContext, const char* pszVariable, const char* pszValue);

    IdlStubs::IRunTimeEntity_ptr GetRunTimeEntity() const
    {
        return m_pRunTimeEntity.in();
    }

private:
    // Whether the map may call its definition: alive and bound to one.
    bool MayCall();
    // The owning session's repository session; nil without one.
    IdlStubs::IReposSession_ptr Session() const;
    IdlStubs::NativeMapName MapName();
    // The run-time entity, fetched first when none is held.
    bool HaveRunTimeEntity();
    // Reads and writes the project file (project mode).
    bool LoadMapFile(CString& strText);
    bool SaveMapFile(const CString& strText);

    ObjRef<IdlStubs::IReposNativeMapDefinition_ptr> m_pDefinition;
    ObjRef<IdlStubs::IRunTimeEntity_ptr> m_pRunTimeEntity;
    CZTMapDOM m_mapDOM;
    unsigned char m_bDocLoaded = 0;
    CString m_strStructureVersion;
    CString m_strMapVersion;
    CStringList m_sourceList;
    CStringList m_destinationList;
    int m_nTraceLevel = 0;
    int m_nDataValidationLevel = 0;
    int m_bFailOnInvalidData = 0;
    int m_bInstanceReuse = 0;
    int m_bImplicitTransactionBracketing = 1;
    int m_bPropertiesRefreshed = 0;
    int m_nEntityPoolSize = 100;
};

} // namespace srvlink2
