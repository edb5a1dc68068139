// CEditorProfile: the session profile of an editing session with windows.
// It adds to the window-free profile (csessionprofile.h) the editor's
// clipboard formats, the fragment list with the operations behind
// CActEditorSession, the notices to every fragment frame, the model host and
// the host's help commands.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/cacteditorsession.h>
#include <blockwright/csessionprofile.h>

#include <memory>
#include <vector>

class CImageList;
class CWnd;

namespace blockwright {

class CFragment;
class CSessionModelHost;
class CSystemBlocks;

class BLOCKWRIGHTEDITOR_EXPORT CEditorProfile : public CSessionProfile {
public:
    explicit CEditorProfile(UINT nHostKind);
    // Deletes the fragments (their frames and documents go with them).
    ~CEditorProfile() override;

    // Registers the clipboard formats, installs the model host, reads the
    // settings and loads the block library (while connected).
    bool Initialize() override;

    UINT GetCanvasDropFormat() const { return m_cfCanvasDrop; }
    UINT GetFuncLinkFormat() const { return m_cfFuncLink; }
    UINT GetActivityObjectExportFormat() const { return m_cfActivityObjectExport; }

    // The pictures the panes show, made on first use: the system blocks
    // with theirs, the user collections' (CUserGroups::PICTURE_COUNT, 32 by
    // 32) and the global variables' (none: the store gives them no picture).
    CSystemBlocks* GetSystemBlocks();
    ::CImageList* GetUserGroupImageList();
    ::CImageList* GetGlobalVarImageList();

    // Help commands routed to the host's main window.
    void ShowHostDocumentation();
    void ShowHostHelpTopics();
    void OnWinHelp(DWORD_PTR dwData, UINT nCmd);

    // The fragment list, most recently used first.
    bool AddFragment(CFragment* pFragment);
    CFragment* FindFragment(const CString& strName) const;
    // The fragment of that name; else, with reuse, a closed fragment (the
    // least recently used) or, when every one is open, the least recently
    // used after it closed on asking (null when it refused).
    CFragment* FindOrReuseFragment(const CString& strName, bool bReuse);
    const std::vector<CFragment*>& GetFragments() const { return m_fragments; }
    // Sends the message to every descendant window of every live fragment frame.
    void BroadcastToFragments(UINT nMessage, WPARAM wParam, LPARAM lParam);

    bool NewFragment(_E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd,
                     const CString& strLabel, const CString& strDescription, const CString& strName);
    bool OpenXmlFragment(const CString& strXml, _E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow,
                         bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel, const CString& strDescription,
                         const CString& strName, bool bGenerated);
    bool OpenJavaFragment(const CString& strJava, bool bGenerated, _E_DisplayMode eDisplayMode, bool bNewWindow,
                          int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                          const CString& strDescription, const CString& strName);
    bool OpenXmlMappingRule(COperationBase* pOperation, _E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow,
                            bool bDestroyOnClose, CWnd* pHostWnd);
    bool Open(tagCAEFRAGOPENSTRUCT& record);
    bool Close(const CString& strName, bool bDiscard, bool bNoQuery);
    bool CloseAll(bool bDiscard, bool bNoQuery);
    bool Save(const CString& strName, bool bSilent);
    bool SaveAll(bool bSilent);
    bool IsFragmentOpened(const CString& strName) const;
    bool FindAndReplace(tagCAEFRAGFINDREPLACE& record, const CString& strName);
    // At the end of the session: each open fragment asks about unsaved
    // changes (Yes saves) and closes.
    void CloseForExit();

private:
    enum class Content { New, Xml, Java };
    bool OpenContent(Content eContent, const CString& strText, bool bGenerated, _E_DisplayMode eDisplayMode,
                     bool bNewWindow, int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                     const CString& strDescription, const CString& strName);

    UINT m_cfFuncBlock = 0;
    UINT m_cfFuncLink = 0;
    UINT m_cfSystemBlock = 0;
    UINT m_cfActivityObjectExport = 0;
    UINT m_cfGlobalVar = 0;
    UINT m_cfCanvasDrop = 0;
    std::vector<CFragment*> m_fragments; // owned
    std::unique_ptr<CSessionModelHost> m_pModelHost;
    std::unique_ptr<CSystemBlocks> m_pSystemBlocks;
    std::unique_ptr<::CImageList> m_pUserGroupImages;
    std::unique_ptr<::CImageList> m_pGlobalVarImages;
};

// The session's editor profile, or null when no session runs.
BLOCKWRIGHTEDITOR_EXPORT CEditorProfile* GetEditorProfile();

} // namespace blockwright
