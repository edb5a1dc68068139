// CActivityDoc: the document of one fragment. It holds the activity (a tree
// of activity objects rooted in a code unit, every object by id in its
// graph) or, for Java-only content, the Java text; loads what the host hands
// over, keeps the navigation history, translates the activity to Java
// through the console and saves by handing the XML or Java text to the host
// window (WM_AE_SAVEXML, WM_AE_SAVEJAVA). Views learn of changes only
// through the update hints below. Positions in the model are at 100 %
// whatever the canvas zoom.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/cacteditorsession.h>

#include <afx/cdocument.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <vector>

class CView;
class CWnd;

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

class CActivityFrame;
class CActivityGraph;
class CActivityObject;
class CCanvasView;
class CChoiceView;
class CFragment;
class CJavaView;
class CObjCodeUnit;
class CObjFunc;
class CObjParam;
class CPropertiesGrid;

// Update hints of the document (the lHint of UpdateAllViews).
enum {
    AE_HINT_SHOWCODEUNIT = 1, // AE_Hint: the code unit to show; none: the Java text was loaded
    AE_HINT_COMMIT = 2,       // views write pending edits into the model
    AE_HINT_CLEAR = 3,        // the document is about to be cleared
    AE_HINT_CLOSED = 4,       // the fragment was closed
    AE_HINT_OBJDELETED = 6,   // AE_Hint: the object that left the table
};

class BLOCKWRIGHTEDITOR_EXPORT AE_Hint : public CObject {
public:
    AE_Hint() = default;
    AE_Hint(const CString& strId, const CString& strBlockId, const CString& strParamId)
        : m_strId(strId),
          m_strBlockId(strBlockId),
          m_strParamId(strParamId)
    {}
    CString m_strId;
    CString m_strBlockId;
    CString m_strParamId;
};

class BLOCKWRIGHTEDITOR_EXPORT CActivityDoc : public CDocument {
    DECLARE_DYNCREATE(CActivityDoc)
public:
    // Menu commands of the document.
    static constexpr UINT ID_AE_BACK = 41000;
    static constexpr UINT ID_AE_FORWARD = 41001;
    static constexpr UINT ID_AE_UPONELEVEL = 41002;
    static constexpr UINT ID_AE_HOME = 41003;
    static constexpr UINT ID_AE_ZOOMIN = 41004;
    static constexpr UINT ID_AE_ZOOMOUT = 41005;
    static constexpr UINT ID_AE_ZOOMTO = 41010;
    static constexpr UINT ID_AE_PREFERENCES = 41019;
    static constexpr UINT ID_AE_TRANSLATE = 41020;
    static constexpr UINT ID_AE_EDITCODE = 41021;
    static constexpr UINT ID_AE_CLEANDEBUG = 41033;

    CActivityDoc();
    ~CActivityDoc() override;

    // Content loading (by the fragment).
    bool NewActivity(CFragment* pFragment, const CString& strLabel, const CString& strDescription);
    bool OpenXml(CFragment* pFragment, const CString& strXml, const CString& strLabel, const CString& strDescription);
    bool LoadCodeUnit(CFragment* pFragment, const xercesc::DOMElement* pRoot, const CString& strLabel,
                      const CString& strDescription);
    bool OpenJava(CFragment* pFragment, const CString& strJava, const CString& strLabel, const CString& strDescription);
    void SetGenerated(bool bGenerated);
    bool IsGenerated() const { return m_bGenerated; }
    bool Reset();
    bool CloseFragment();
    // Whether a fragment's content is loaded.
    bool HasFragment() const { return m_pFragment != nullptr; }
    CFragment* GetFragment() const { return m_pFragment; }

    // Saving and output.
    bool SaveToHost(bool bAsk);
    bool SaveModifiedPrompt(bool bAsk);
    // Writes the activity's XML (or the Java text) to the file; the write's result.
    bool SaveToFile(const CString& strPath);
    // The whole activity as code-unit XML; false when it cannot be written.
    bool BuildXml(CString& strXml, bool bPrettyPrint);
    bool UpdateJavaFromActivity();
    bool TranslateToJava(CString& strJava);
    // The Java text, first taken from the Java view when asked.
    CString GetJavaCode(bool bFromView = false);
    void SetJavaCode(const CString& strJava) { m_strJava = strJava; }
    bool FindReplace(tagCAEFRAGFINDREPLACE& record);

    // Views and host.
    CActivityFrame* GetFrame() const;
    CCanvasView* GetCanvasView() const;
    CChoiceView* GetChoiceView() const;
    CJavaView* GetJavaView() const;
    CWnd* GetHostWnd() const;
    CString GetFragmentName() const;
    bool IsGraphical();
    bool IsGraphicalContent() const { return m_bGraphical; }
    const CString& GetLabel() const { return m_strLabel; }
    const CString& GetDescription() const { return m_strDescription; }
    void ShowActivityProperties();
    // The Properties grid of the document's frame, or null.
    CPropertiesGrid* GetPropertiesGrid() const;

    BOOL IsModified() override { return m_bModifiedFlag; }
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL SaveModified() override;

    // Zoom of the canvas (percent); the model is not scaled by it.
    int GetZoom() const { return m_nZoom; }
    // Sends the zoom to the frame and keeps it when the frame accepts it.
    bool SetZoom(int nZoom);
    // Keeps a zoom the frame accepted from elsewhere (the status bar, the canvas).
    void StoreZoom(int nZoom) { m_nZoom = nZoom; }

    // Editing operations: the new object (its id also in strNewId), or null.
    CActivityObject* AddFunctionBlock(const CString& strCodeUnitId, const CString& strBlockPath, POINT position,
                                      CString& strNewId);
    CActivityObject* AddPort(const CString& strCodeUnitId, const CString& strName, const CString& strType,
                             POINT position, CString& strNewId);
    CActivityObject* AddConstant(const CString& strCodeUnitId, POINT position, CString& strNewId);
    CActivityObject* AddNote(const CString& strCodeUnitId, int nNoteKind, const CString& strText, POINT position,
                             CString& strNewId);
    CActivityObject* AddLink(const CString& strCodeUnitId, const CString& strFromId, const CString& strToId,
                             CString& strNewId);
    CActivityObject* AddVariablePort(int nItemKind, int nItemSubKind, const CString& strText,
                                     const CString& strCodeUnitId, POINT position, CString& strNewId);
    bool DeleteObject(const CString& strId);
    bool RemoveObject(const CString& strId);
    CActivityObject* FindObject(const CString& strId) const;
    CObjCodeUnit* GetRootCodeUnit() const;
    const CString& GetRootId() const { return m_strRootId; }
    CString GetLinkPeer(const CString& strLinkId, const CString& strEndId) const;
    bool GetLinkEnds(CActivityObject* pLink, CActivityObject*& pFrom, CActivityObject*& pTo) const;
    bool HasOutLink(const CString& strId) const;
    CActivityGraph* GetGraph() const { return m_pGraph.get(); }

    // Copying out and pasting in (code-unit XML of the objects).
    bool ExportObjects(const CStringArray& ids, CString& strXml);
    bool ImportObjects(const CString& strXml, const CString& strCodeUnitId, POINT offset);

    // Navigation between code units and sub-activities.
    bool ShowCodeUnit(const CString& strId, bool bAddToHistory);
    bool ShowSubActivity(const CString& strBlockId, const CString& strParamId, bool bAddToHistory);
    bool ShowHome();
    bool CanGoBack() const;
    bool CanGoForward() const;
    bool CanGoUp() const;
    void GoBack();
    void GoForward();
    void GoUp();
    // The entry the history stands at ("" when empty).
    CString GetCurrentEntry() const;
    const std::vector<CString>& GetHistory() const { return m_history; }

protected:
    afx_msg void OnAeSave();
    afx_msg void OnAeClose();
    afx_msg void OnTranslate();
    afx_msg void OnEditCode();
    afx_msg void OnUpdateEditCode(CCmdUI* pCmdUI);
    afx_msg void OnZoomIn();
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnZoomTo();
    afx_msg void OnPreferences();
    afx_msg void OnCleanDebugDisplays();
    afx_msg void OnBack();
    afx_msg void OnUpdateBack(CCmdUI* pCmdUI);
    afx_msg void OnForward();
    afx_msg void OnUpdateForward(CCmdUI* pCmdUI);
    afx_msg void OnUpOneLevel();
    afx_msg void OnUpdateUpOneLevel(CCmdUI* pCmdUI);
    afx_msg void OnHome();
    afx_msg void OnUpdateHome(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void EnterTree(CObjCodeUnit* pCodeUnit);
    void AttachAndTell(bool bGraphical);
    void RefreshCaption();
    void AddToHistory(const CString& strId);
    void RemoveFromHistory(const CString& strId);
    void ShowEntry(const CString& strEntry);
    bool IsGraphicalTabActive() const;
    CObjCodeUnit* FindCodeUnit(const CString& strId) const;
    void SendHint(LPARAM lHint, const CString& strId = CString(), const CString& strBlockId = CString(),
                  const CString& strParamId = CString());
    void ShowSaveFailure(const CString& strDetail);
    void CollectDependants(CActivityObject* pObject, std::vector<CString>& ids) const;

    CFragment* m_pFragment = nullptr;
    bool m_bGraphical = false;
    CString m_strLabel;
    CString m_strDescription;
    CString m_strRootId;
    std::unique_ptr<CActivityGraph> m_pGraph;
    CString m_strJava;
    bool m_bGenerated = false;
    int m_nZoom = 100;
    std::vector<CString> m_history;
    int m_nHistoryPos = -1;
    bool m_bModifiedFlag = false;
};

} // namespace blockwright
