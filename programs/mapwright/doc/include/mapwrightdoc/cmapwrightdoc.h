// CMapwrightDoc: Mapwright's one document. It holds the open map (the map
// model of Utils and its XML document), the lookups the canvas and the
// grids use (variables by name, operations by destination, breakpoints),
// the test objects, and every edit of the map: variables, operations,
// their dialogs and kinds, the code Blockwright saves, and the notices
// that tell the views what changed. Views, grids and dialogs reach it
// through GetDoc; it reaches the program through CMapwrightHost.
#pragma once

#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/mapwrightdoc_export.h>

#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>

#include <afx/cdocument.h>
#include <afx/cimagelist.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <typeinfo>
#include <vector>

class BusinessObject;
class CMapStringToString;
class CUIntArray;
class CView;
class CUserMsgCommentView;
class CUserMsgView;

namespace srvlink2 {
class CBODefAttr;
class CRZRTEDebugContextInfo;
} // namespace srvlink2

namespace mapwright {

class CMapTableRows;
class CZTHBXServer;
class CMapConversion;
class CMapValidator;

// The document's view hints (UpdateViews) and change kinds (NotifyViews).
enum : int {
    HINT_CONNECTED = 1,
    HINT_DISCONNECTED = 2,
    HINT_MAP_LOADED = 3,
    HINT_COMMIT_EDITS = 4,
    HINT_MAP_CLOSING = 5,
    HINT_VARIABLE_TYPES = 6,
    HINT_OPERATION = 7,
    HINT_VARIABLE = 8,
    HINT_BREAKPOINT = 9,
    HINT_DEBUGGER = 10,
    HINT_OTHER = 11,
};
enum : int { CHANGE_OPERATION = 0, CHANGE_VARIABLE = 1, CHANGE_OTHER = 2, CHANGE_BREAKPOINT = 3, CHANGE_DEBUGGER = 4 };
enum : int { NOTICE_ADDED = 0, NOTICE_REMOVED = 1, NOTICE_CHANGED = 2 };

// Where the open map lives.
enum : int { ORIGIN_NONE = 0, ORIGIN_PROJECT = 1, ORIGIN_FILE = 2, ORIGIN_SERVER = 3 };

// Variable roles of AddBusObj.
enum : int { ROLE_SOURCE = 1, ROLE_DESTINATION = 2, ROLE_TEMPORARY = 3 };

// An operation class as the operation commands select it; null for none.
using OperationType = const std::type_info*;

class MAPWRIGHTDOC_EXPORT CMapwrightDoc : public CDocument {
    DECLARE_DYNCREATE(CMapwrightDoc)
public:
    CMapwrightDoc();
    ~CMapwrightDoc() override;
    CMapwrightDoc(const CMapwrightDoc&) = delete;
    CMapwrightDoc& operator=(const CMapwrightDoc&) = delete;

    // The active document of the main frame; else the document most
    // recently made that still lives (a program without frames: the tests).
    static CMapwrightDoc* GetDoc();

    void Serialize(CArchive& ar) override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;

    // ---- state ----

    bool IsMapOpen() const { return m_bMapOpen; }
    int GetMapOrigin() const { return m_nMapOrigin; }
    CString GetProjectName() const { return m_strProjectName; }
    int GetNextOpOrder() const { return m_nNextOpOrder; }
    CString GetMapName() const { return m_mapProperties.m_strName; }
    bool NeedsSaveAs() const { return m_bNeedsSaveAs; }
    CString GetFilePath() const { return m_strFilePath; }
    CZTMapDocument& GetMapDocument() { return m_mapDocument; }
    CMapProperties& GetMapProperties() { return m_mapProperties; }
    // Choosing the map's direction is a change of the map: it marks it modified.
    void SetMapDirection(const EMapDirection& direction);
    CBusObjs& GetBusObjs() { return m_busObjs; }
    COperations& GetOperations() { return m_operations; }
    CUserMsgs& GetUserMsgs() { return m_userMsgs; }
    CImageList& GetOperationImages() { return m_opImages; }
    // The application's server facade (through the host).
    static CZTHBXServer& GetServer();

    // UpdateAllViews, only while a map is open.
    void UpdateViews(CView* pSender, LPARAM lHint, CObject* pHint = nullptr);
    void UpdateTitle();
    void ResetDocument();
    void RecomputeNextOpOrder();
    void InitNewOperation(COperationBase* pOperation);
    // Reads the model from the held XML document and rebuilds the lookups;
    // false when the document is malformed.
    bool ReadModel();
    // Writes the model into the held XML document (hint 4 first).
    void WriteModel(bool bRegenerate);
    // Whether a debug session is attached to the open map (mapdocdebug.cpp).
    bool IsDebugAttached();

    // ---- business-object variables ----

    bool AddBusObj(const CString& strType, int nRole, CString& strVarName, bool bWarn);
    bool AddTempVar(CBusObjTmp* pTemporary, CString& strVarName);
    bool MakeUniqueVarName(CString& strName);
    bool IsBusObjTypeUnused(const CString& strType);
    int FindBusObjIndex(const CBusObjBase* pBusObj);
    int FindBusObjIndexByType(const CString& strType);
    bool DeleteBusObj(CBusObjBase* pBusObj, bool bAsk);
    bool DeleteBusObjByName(const CString& strName, bool bAsk);
    void ShowAddBusObjSheet(CBusObjTmp* pTemporary);
    void ShowPropertiesSheet(bool bWithBusObjPage, const CString& strVarName);
    // Whether the model's variable types still exist (validation's share);
    // true when they all do.
    bool CheckBusObjTypes();
    // Lists the operations whose code still names the variable.
    void ReportCodeReferences(const CString& strVarName);

    // ---- operations ----

    static OperationType GetOperationType(UINT nCommandId);
    static COperationBase* ConvertOperation(const COperationBase* pOperation, OperationType target);
    bool AddOperation(COperationBase* pOperation);
    int FindOperationIndex(const COperationBase* pOperation);
    int FindOperationIndexByDest(const CString& strDest);
    // False for a destination no operation writes; nothing changes then.
    bool DeleteOperation(const CString& strDest);
    // False for a position outside the list; nothing changes then.
    bool DeleteOperationAt(int nIndex);
    bool DeleteOperationsForAttr(const CString& strAttr);
    bool ConvertToCustom(const CString& strDest, bool bDropSources);
    bool TrackOperationMenu(const CString& strDest, POINT point);
    bool EditOperation(const CString& strDest);
    bool EditOperationGraphically(const CString& strDest);
    bool OpenOperationCode(const CString& strDest);
    bool DependsOnDest(const CString& strDest, const COperationBase* pOperation, CStringArray& visited);
    bool CloseFragment(const CString& strName);
    bool CloseAllFragments(bool bQuick, bool bQuiet);
    bool SaveAllFragments(bool bQuiet);

    // ---- lookups ----

    CBusObjBase* GetBusObj(const CString& strName);
    void SetBusObj(CBusObjBase* pBusObj);
    bool HasBusObj(const CString& strName);
    bool RemoveBusObj(const CString& strName);
    void RebuildBusObjMap();
    COperationBase* GetOperationByDest(const CString& strDest);
    COperationBase* GetOperationByUid(int nUid);
    void SetOperation(COperationBase* pOperation);
    bool IsDestMapped(const CString& strDest);
    bool RemoveOperation(const CString& strDest);
    void RebuildOpMap();
    bool SetBreakpoint(const CString& strDest);
    bool SetOperationBreakpoint(COperationBase* pOperation);
    bool RemoveBreakpoint(const CString& strDest);
    bool IsBreakpointSet(const CString& strDest);
    void GetBreakpointKeys(CStringArray& keys);

    // ---- attribute paths and conversion checks ----

    int FindSourcePath(const CString& strId, const COperationBase* pOperation);
    bool RemoveSourcePath(const CString& strId, COperationBase* pOperation);
    int FindTmpVarIndex(int nAttrNumber, const CBusObjTmp* pTemporary);
    bool IsAttrUsed(const CString& strId);
    bool ChangeAttrType(const CString& strId, const CString& strNewType);
    bool GetBOAttr(const CString& strBusObjType, const CString& strAttrName, srvlink2::CBODefAttr*& pAttr);
    bool MakeAttrPath(const CString& strId, COperationBase::BOAttrPath& path);
    bool CheckOperationConversions(const COperationBase* pOperation);
    bool CheckConversion(const CString& strSourceType, const CString& strDestType);
    bool ConfirmLoseCustomCode(const CString& strDest);

    // ---- operation dialogs, kinds, Blockwright's saves, view notices ----

    bool CreateSourcelessOperation(const CString& strDest, OperationType kind, bool& bOpenCode);
    bool EditOperationDialog(const CString& strDest, bool& bOpenCode);
    bool ChangeOperationType(const CString& strDest, OperationType kind, bool& bOpenCode);
    void NotifyViews(int nChangeKind, int nSubKind, const CString& strText, CView* pSender = nullptr);
    LRESULT OnFragmentXmlSaved(const CString& strName, const CString& strXml);
    LRESULT OnFragmentJavaSaved(const CString& strName, const CString& strJava);
    LRESULT OnFragmentQueryClose(const CString& strName);
    LRESULT OnFragmentClosed(const CString& strName);
    // The last view of that run-time class, or the first (the message views).
    CView* FindView(const CRuntimeClass* pClass, bool bLast);
    // The program's views register their classes here (the document names
    // none of them): the table view, the message views, and the views
    // refreshed after an option change.
    static void SetViewClasses(const CRuntimeClass* pTableView, const CRuntimeClass* pTestDestView,
                               const CRuntimeClass* pTableBoView, const CRuntimeClass* pDiagView);
    CView* GetTableView();
    // The message catalogue's grid and comment views (null when none).
    CUserMsgView* GetUserMsgView();
    CUserMsgCommentView* GetUserMsgCommentView();
    // The catalogue into both views, and both views back into the catalogue;
    // each acts only on a view that exists.
    void LoadMessageViews();
    void SaveMessageViews();
    // The table view's share of the rows (null without a table view).
    CMapTableRows* GetTableRows();
    void RefreshTableViews();
    void RefreshDiagramViews();
    void OutputLine(const CString& strLine);

    // ---- test objects (owned) ----

    void ClearTestInputBOs();
    void ClearTestResultBOs();
    void ClearTestBO();

    // ---- validation, path correction, opening and saving, compiling, find
    // and replace, renaming (mapdocvalidate.cpp, mapdoccorrect.cpp,
    // mapdocopen.cpp, mapdoccompile.cpp, mapdocfind.cpp, mapdocrename.cpp) ----

    bool ValidateMap(bool bAutoCorrect);
    // Reports each variable whose type does not exist; strMissing lists the types.
    bool CheckBusObjTypes(CString& strMissing);
    bool CheckBusObjIndexOrder(bool bAutoCorrect);
    bool RenumberBusObjIndexes(bool bCheckOnly);
    bool CheckExecOrder(bool bAutoCorrect);
    bool RemoveIncompleteOperations(bool bAutoCorrect);
    bool IsExecOrderConsecutive();
    bool RenumberExecOrder();
    bool CheckOrderDependencies();
    bool CheckOperations(bool bAutoCorrect);
    bool CheckObjectEventIdWrites();
    bool IsValidOperation(COperationBase* pOperation);
    afx_msg void OnRemoveInvalidOperations();
    bool CorrectOperationPaths(bool bAutoCorrect);
    bool CheckDestinationCompleteness();
    // Runs the converter on a file of the first format; the converted
    // file's path (valid while conversion lives), empty on failure.
    CString ConvertOlderMapFile(const CString& strPath, CMapConversion& conversion);
    // Opens a map file (converting one of the first format); a converted
    // map has no file path, so File Save asks for a name.
    bool ImportMapFile(const CString& strPath, const CString& strProject);
    afx_msg void OnImportMapFile();
    bool OpenProjectMap(const CString& strMap, const CString& strProject);
    bool PostOpenMap(bool bShowWorkspace);
    bool SaveMap(bool bAskCompile);
    // Into a project chosen in the save-as dialog (question 939 before
    // another project); false when cancelled, refused or failed.
    bool SaveMapAs(bool bAskCompile);
    bool OpenServerMap(const CString& strMap);
    // Gives the open map the name; false when a fragment refused to close.
    bool RenameMap(const CString& strNewName);
    // Into the file: false after a failed validation or write (61523; the
    // modified flag and the old file stay). FileSaveAs asks for the name.
    bool FileSave();
    bool FileSaveAs();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    bool QuerySaveMap(bool bAsk);
    bool CloseMap(bool bAsk);
    bool CountBusObjsByRole(int& nSources, int& nDestinations, int& nTemporaries);
    bool PrepareCompile();
    bool CompileMap(bool bStatusWindow);
    bool IsMapCompiledInProject();
    // The open map and every map it calls, each compiled once.
    bool CompileWithSubmaps();
    afx_msg void OnCompileMap();
    afx_msg void OnCompileWithSubmaps();
    afx_msg void OnCompileAll();
    afx_msg void OnNewMap();
    afx_msg void OnOpenMap();
    afx_msg void OnSaveMap();
    afx_msg void OnSaveMapAs();
    afx_msg void OnCloseMap();
    afx_msg void OnValidateMap();
    bool FindReplaceInOperations(const CString& strFind, bool bMatchCase, bool bStartOver, const CString* pReplace);
    void ReplaceAllInOperations(const CString& strFind, const CString& strReplace, bool bMatchCase);
    void ApplyVariableChanges(const CMapStringToString& newNames, const CMapStringToString& newTypes);

    // ---- test objects, test data, test runs and debugging, breakpoints,
    // deploying and documentation (mapdoctestdata.cpp, mapdocdebug.cpp,
    // mapdocdeploy.cpp, mapdochtml.cpp) ----

    // The stores own their objects; setting an entry deletes the object it
    // replaces; removing hands the object to the caller.
    BusinessObject* GetTestInputBO(const CString& strVarName);
    void SetTestInputBO(const CString& strVarName, BusinessObject* pObject);
    BusinessObject* RemoveTestInputBO(const CString& strVarName);
    BusinessObject* GetTestResultBO(const CString& strVarName);
    void SetTestResultBO(const CString& strVarName, BusinessObject* pObject);
    BusinessObject* RemoveTestResultBO(const CString& strVarName);
    // True when there was none before; the object replaced is deleted.
    bool SetTestBO(BusinessObject* pObject);
    BusinessObject* GetTestBO() const { return m_pTestBO; }
    bool RegisterBOSpec(const CString& strType, const char* pszVersion);
    bool RegisterAllBOSpec(const char* pszText);
    // A new object with default values and the first verb (by name, any case); the caller owns it.
    BusinessObject* CreateBOInstance(const CString& strType);
    bool GetVerbsText(const CString& strType, CString& strText);
    // The test-data file: false (with a message box) when nothing was written.
    bool SaveTestData(const CString& strPath, const BusinessObject* pObject);
    // The object read (the caller owns it); null after a message box.
    BusinessObject* LoadTestData(const CString& strPath);
    // The business objects of the ";"-separated test-data files, by type
    // name; a file of another kind or one that cannot be read is reported
    // in the output window. The caller owns the objects.
    bool LoadTestFileList(const CString& strFiles, std::vector<BusinessObject*>& objects);

    bool RunTest();
    bool StartDebugging();
    bool EndDebugging();
    void GetBreakpointIds(CUIntArray& ids);
    CWnd* FindTestResultView();
    bool DebugRefreshAllDestBusObjVariable(const CString& strContextId);
    // The result view's share of the end of a test run: the results read
    // into the result store (a text that does not parse is reported, and
    // the run is not shown as a success); false when nothing was shown.
    bool TakeTestRunResults(bool bSucceeded, const CStringArray* pResults);
    // The result view's share of a breakpoint stop (the record stays the
    // caller's): context and stop destination set, values refreshed; false
    // for an operation the map does not hold (the caller then goes on).
    bool TakeDebugBreak(const srvlink2::CRZRTEDebugContextInfo& record);
    // Breakpoints that go to the server while a session is attached.
    bool SetDebugBreakpoint(const CString& strDest);
    bool ClearBreakpoint(const CString& strDest);
    bool ClearAllBreakpoints(bool bAsk);
    bool CanStartDebug();
    bool CanDebugContinue();
    afx_msg void OnTestRun();
    afx_msg void OnStartDebug();
    afx_msg void OnDebugStop();
    afx_msg void OnDebugEnd();
    afx_msg void OnDebugGo();
    afx_msg void OnDebugStepOver();
    afx_msg void OnClearAllBreakpoints();
    // The breakpoint list dialog: removes the breakpoints it removed (all
    // of them after Remove all), with a notice each.
    afx_msg void OnEditBreakpoints();
    // Command states: 32867 (CanStartDebug), 32877 and 32868
    // (CanDebugContinue), 32869 (a breakpoint is set), 40065 (no session
    // attached to the open map), 40066 and 40067 (a session attached).
    afx_msg void OnUpdateDebugStart(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDebugGo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDebugStepOver(CCmdUI* pCmdUI);
    afx_msg void OnUpdateClearAllBreakpoints(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStartDebug(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDebugEnd(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDebugStop(CCmdUI* pCmdUI);

    bool DeployForTest();
    bool PrepareDebugTarget();
    bool RunStartupServerTest(const CString& strServer, const CString& strUser, const CString& strPassword,
                              const CString& strMap, const CString& strFiles);

    // Only .htm and .html files, as file URLs through the host.
    bool OpenInBrowser(const CString& strPath);
    afx_msg void OnCreateDocumentation();
    afx_msg void OnViewDocumentation();
    afx_msg void OnClearOutput();

    // ---- commands ----

    afx_msg void OnAddBusObj();
    afx_msg void OnDeleteBusObjs();
    afx_msg void OnMapProperties();
    afx_msg void OnOptions();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnUpdateMapOpen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateHasBusObjs(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);

protected:
    // Sends a print command on to the table view while a map is open.
    void ForwardToTableView(UINT nCommand);
    // Deletes the operations that read or write the variable, each with a notice.
    void DeleteOperationsOfVariable(const CString& strVarName);

    // Helpers of the logic above.
    void RenameVariable(const CString& strOld, const CString& strNew);
    void RebuildOpIndexKeepingBreakpoints();
    bool WriteMapFile(const CString& strPath);

    DECLARE_MESSAGE_MAP()
    friend class CMapValidator;

public:
    // The members, in the order the document keeps them.
    CZTMapDocument m_mapDocument;
    CImageList m_opImages;
    CMapProperties m_mapProperties;
    CBusObjs m_busObjs;
    COperations m_operations;
    CUserMsgs m_userMsgs;
    bool m_bMapOpen = false;
    int m_nMapOrigin = ORIGIN_NONE;
    CString m_strProjectName;
    int m_nNextOpOrder = 1;
    CString m_strFilePath;
    CString m_strCallingContext;
    CString m_strDebugContextId;
    CString m_strDebugStopDest;
    bool m_bNeedsSaveAs = true;
    CMapStringToPtr m_busObjByName;  // variable name -> CBusObjBase* (not owned)
    CMapStringToPtr m_opByDest;      // destination identifier -> COperationBase* (not owned)
    CMapStringToPtr m_breakpoints;   // destination identifier -> COperationBase* (not owned)
    CMapStringToPtr m_testInputBOs;  // variable name -> BusinessObject* (owned)
    CMapStringToPtr m_testResultBOs; // variable name -> BusinessObject* (owned)
    BusinessObject* m_pTestBO = nullptr;
    int m_nFindPos = -1;
};

} // namespace mapwright
