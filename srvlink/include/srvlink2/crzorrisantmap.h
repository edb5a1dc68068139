// CRZOrrisantMap, the native map as the map tool designs it on the server:
// its definition and method record (name, parameters, creation, save,
// compile, test run, reload), the model of its diagram (nodes, links,
// code fragments, client data, declaration block), the debugging of the
// running map and its run-time settings (trace level, data validation,
// failure on invalid data).
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cobarray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <IdlStubsFwd.hh>

#include <memory>

class BusinessObject;
class CMemFile;
class CStringList;

namespace srvlink2 {

class CallbackActivation;
class CRZServer;

class SRVLINK2_EXPORT CRZOrrisantMap : public CRZObj {
    DECLARE_DYNAMIC(CRZOrrisantMap)
public:
    // One parameter of the map's method.
    class SRVLINK2_EXPORT CRZParameter : public CObject {
    public:
        CRZParameter(const CString& strName, const CString& strBOName, const CString& strBOVersion, long lNumber)
            : m_strName(strName),
              m_lNumber(lNumber),
              m_strBOName(strBOName),
              m_strBOVersion(strBOVersion)
        {}
        CString m_strName;
        long m_lNumber = 0;
        CString m_strBOName;
        CString m_strBOVersion;
    };

    // A node created through this object; it always works on the map's
    // current model method.
    class SRVLINK2_EXPORT CRZModelNode : public CObject {
    public:
        CRZModelNode(CRZServer* pServer, int nId, int nType, const CString& strLabel,
                     const ObjRef<IdlStubs::IModelDLMMethod_ptr>* ppModel);
        // Creates the node on the model; false without a model or after a
        // failure (reported through the owning server).
        bool Create();
        bool SetCodeFragment(const CString& strText);
        CString GetCodeFragment();
        bool Remove();

        const ObjRef<IdlStubs::IModelDLMMethod_ptr>* m_ppModel;
        ObjRef<IdlStubs::IModelNode_ptr> m_pNode;
        int m_nId;
        int m_nType;
        CString m_strLabel;
        CString m_strCodeFragment;
        CRZServer* m_pServer;
    };

    // A link created through this object (type 11).
    class SRVLINK2_EXPORT CRZModelLink : public CObject {
    public:
        static constexpr int kLinkType = 11;
        CRZModelLink(CRZServer* pServer, int nId, const ObjRef<IdlStubs::IModelDLMMethod_ptr>* ppModel);
        bool Create(int nFirst, int nSecond, int nThird);
        bool Remove();

        const ObjRef<IdlStubs::IModelDLMMethod_ptr>* m_ppModel;
        ObjRef<IdlStubs::IModelLink_ptr> m_pLink;
        int m_nId;
        int m_nType = kLinkType;
        CRZServer* m_pServer;
    };

    // Adopts pDefinition. The method name starts as "_map" until InitZTMap.
    CRZOrrisantMap(CRZServer* pServer, IdlStubs::IReposNativeMapDefinition_ptr pDefinition, const char* pszName,
                   const char* pszVersion);
    ~CRZOrrisantMap() override;

    // Releases the server references, deletes the node, link and parameter
    // records and empties the compile messages and test results.
    void cleanup();

    // --- Identity. ---

    // Always 1: name, version, the name record and the method name.
    int InitZTMap(CString strName, CString strVersion);
    CString GetZTMapName() const { return m_strMapName; }
    CString GetZTMapVersion() const { return m_strMapVersion; }
    CString GetZTMethodName() const { return m_strMethodName; }
    // Renames the map locally and on the server; the name record keeps the
    // name the map was looked up by. 0 when the server refused.
    int SetZTMapName(CString strName);
    int IsMap() override { return 1; }

    // --- Parameters and creation on the server. ---

    // 0 when an input or output parameter already has the name (letter
    // case counts); nothing goes to the server until AddNativeMapToServer.
    int AddInputObject(CString strName, CString strBOName, CString strBOVersion, int nNumber);
    int AddOutputObject(CString strName, CString strBOName, CString strBOVersion, int nNumber);
    void ClearParmLists();
    int RemoveAllParams();
    // Ready when there is at least one input and one output.
    bool CheckNativeMapBeforeSaveToServer();
    // Sends the method's description with its parameters and creates the
    // empty model method.
    int AddNativeMapToServer();

    // --- Storing, compiling, testing, loading. ---

    int Save() override;
    // Stores the map's XML text (UTF-8) and saves the definition.
    bool Save(CString& strText, bool bFlag);
    // The messages of this compile (earlier compiles' messages are cleared
    // first); null when the compile failed.
    CStringArray* Compile();
    // The result texts of the run; null when the map could not be run (no
    // map service, or the server refused).
    CStringArray* RunTestMap(CStringArray* pInputs, CString strArg1, CString strArg2);
    // Reloads the parameters and the model method from the server.
    int LoadMap();
    // Reads the map's XML text.
    bool LoadMap(CString& strText, bool bFlag);
    int IsMapReady() const { return m_bReady; }
    int IsPersistent() const { return m_bPersistent; }
    int IsMapCompiled();

    // --- Inspection. ---

    int GetConnectors(CStringArray& names);
    int SetConnectors(CStringArray& names);
    bool GetMessageFileContent(CString& strText);
    bool GetMapStructureVersion(CString& strText);
    bool IsPreXMLMap();
    static bool IsPreXMLMap(const CString& strVersion);
    void DeleteDLMFile();
    int GetSourceBOs(CStringList* pList);
    int GetDestinationBOs(CStringList* pList);

    const CObArray& GetInputs() const { return m_inputs; }
    const CObArray& GetOutputs() const { return m_outputs; }

    // --- Debugging (the servant is owned by its CallbackService). ---

    // Brings the debugger callback into service: 0, or -1 on failure.
    int InitDebugSession(CallbackActivation* pCallback);
    int DebugAttach(const CString& strName, CallbackActivation* pCallback);
    int DebugDetach();
    int IsAttached();
    void Go(const CString& strName);
    void StepInto(const CString& strName);
    void StepOver(const CString& strName);
    int SetBreakpoint(int nNode);
    int ClearBreakpoint(int nNode);
    void ClearAllBreakpoints();
    void GetAllVariables(const CString& strName, CArray<CString, CString&>* pNames);
    // A new business object the caller owns, or null.
    BusinessObject* GetVariable(const CString& strName, const CString& strVariable);
    void SetVariable(const CString& strName, const CString& strVariable, BusinessObject* pValue);

    // --- Run-time settings. ---

    int SetPropertyAttribute(CString strProperty, CString strAttribute, CString strValue);
    int GetPropertyAttribute(CString strProperty, CString strAttribute, CString& strValue);
    void SetTraceLevelWithNoServerUpdate(long lLevel) { m_lTraceLevel = lLevel; }
    void SetTraceLevel(long lLevel);
    long GetTraceLevel();
    void SetConversionLevelWithNoServerUpdate(long lLevel) { m_lConversionLevel = lLevel; }
    void SetConversionLevel(long lLevel);
    long GetConversionLevel();
    void SetFailIfInvalidWithNoServerUpdate(int nFlag) { m_nFailIfInvalid = nFlag; }
    void SetFailIfInvalid(int nFlag);
    int GetFailIfInvalid();

    // --- The model. ---

    int IsUniqueId(int nId);
    int GetGraphicsIdFromUid(CString strUid);
    CString GetUidFromGraphicsId(int nId);
    int AddNode(int nId, int nType, CString strLabel);
    int SetCodeFragment(int nNode, CString strText);
    CString GetCodeFragment(int nNode);
    int RemoveNode(int nNode);
    void RemoveAllNodes();
    int AddLink(int nId, int nFirst, int nSecond, int nThird);
    int RemoveLink(int nLink);
    void RemoveAllLinks();
    int SetOutgoingLink(int nLink, int nNode);
    int SetIncomingLink(int nLink, int nNode);
    int SetClientData(int nNode, unsigned long ulLength, unsigned char* pBytes);
    // A copy of the bytes in a new[] buffer attached to file; the caller
    // detaches and frees it (delete[]). No data leave the file untouched.
    int GetClientData(int nNode, CMemFile& file);
    int ClientDataExists(int nNode);
    int SetDeclarationBlock(CString strText);
    CString GetDeclarationBlock();
    // The serialised model in a new[] buffer attached to file, as for
    // GetClientData.
    int SerializeToByteArray(CMemFile& file);
    int DeserializeFromByteArray(unsigned long ulLength, unsigned char* pBytes);
    int GetLastFoundIndex() const { return m_nLastFound; }

    static constexpr const char* kMethodSuffix = "_map";
    static constexpr const char* kSettingsProperty = "PropertyValues";
    static constexpr const char* kConversionAttribute = "DATA_VALIDATION_LEVEL";
    static constexpr const char* kFailIfInvalidAttribute = "FAIL_ON_INVALID_DATA";

protected:
    int get_orb_ptr() override;

private:
    int IsParmUnique(const CString& strName) const;
    int CreateEmptyModelDLMMethod();
    // The map's instance attributes, method name, method record and model
    // method from the server; false after a reported failure.
    bool FetchMapInfo(std::unique_ptr<IdlStubs::NativeMapInstanceAttributes>& attributes);
    int InitDebugPointer();
    // Dead, no definition, or no run-time entity to be had.
    bool DebugUnavailable();
    void ReleaseRuntimeEntity();
    CRZModelNode* FindNode(int nId);
    CRZModelLink* FindLink(int nId);
    bool HasModel() const { return !m_pModel.is_nil(); }

    ObjRef<IdlStubs::IModelDLMMethod_ptr> m_pModel;
    long m_lTraceLevel = 0;
    long m_lConversionLevel = 0;
    int m_nFailIfInvalid = 0;
    ObjRef<IdlStubs::IReposNativeMapDefinition_ptr> m_pDefinition;
    ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr> m_pMethod;
    ObjRef<IdlStubs::IRunTimeEntity_ptr> m_pRuntime;
    std::unique_ptr<IdlStubs::NativeMapName> m_nameRecord;               // always set
    std::unique_ptr<IdlStubs::NativeMapInstanceAttributes> m_attributes; // always set
    CString m_strMapName;
    CString m_strMapVersion;
    CStringArray m_compileMessages;
    CStringArray m_testResults;
    CString m_strMethodName;
    CString m_strMethodSuffix;
    CObArray m_nodes;
    CObArray m_links;
    CObArray m_inputs;
    CObArray m_outputs;
    int m_nLastFound = 0;
    int m_bReady = 0;
    int m_bCompiled = 0;
    int m_bPersistent = 0;
};

} // namespace srvlink2
