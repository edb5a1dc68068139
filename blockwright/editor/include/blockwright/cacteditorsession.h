// The editing session's outward face: EditorInit and EditorTerminate, and
// the static class CActEditorSession through which a host program starts a
// session, opens, saves, closes and searches fragments by name and keeps the
// global variables the fragments may use. What the user saves comes back to
// the host window in the messages of aemessages.h.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/aemessages.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class COperationBase;
class CWnd;

namespace blockwright {

// How a fragment's frame is shown: docked without caption in the host's main
// window, or as a top-level window of its own.
enum _E_DisplayMode { DISPLAY_QUICKVIEW = 1, DISPLAY_DESIGN = 2 };

// The record given to CActEditorSession::Open.
struct tagCAEFRAGOPENSTRUCT {
    bool bNew = false;    // open a new, empty activity (strContent ignored)
    int nContentKind = 0; // 0 code-unit XML, 1 Java text
    CString strContent;
    bool bGenerated = true; // the Java text is generated: shown locked
    int nInitialTab = 0;    // 0 by content, 1 Graphical (XML only), 2 Java
    _E_DisplayMode eDisplayMode = DISPLAY_DESIGN;
    bool bNewWindow = false; // never reuse another fragment's window
    CString strLabel;
    CString strDescription;
    CString strName;          // the fragment's name, wParam of every host message
    CWnd* pHostWnd = nullptr; // null: the application's main window
    int nCmdShow = 5;         // not consulted: Open always shows the frame
    bool bDestroyOnClose = false;
};

// The record given to CActEditorSession::FindAndReplace.
struct tagCAEFRAGFINDREPLACE {
    int nAction = 0; // 0 find next, 1 replace the selection and find next, 2 replace all
    CString strFind;
    CString strReplace;
    bool bMatchCase = false;
    bool bFromStart = true;
};

// Starts the XML parser for the process; false when it cannot start.
BLOCKWRIGHTEDITOR_EXPORT bool EditorInit();
// Ends what EditorInit started; true.
BLOCKWRIGHTEDITOR_EXPORT bool EditorTerminate();

class BLOCKWRIGHTEDITOR_EXPORT CActEditorSession {
public:
    CActEditorSession() = delete;

    // Creates the session profile for the host kind (3 Mapwright, 7
    // Flowwright) once; true.
    static bool InitSession(UINT nHostKind);
    // Closes the open fragments (asking about unsaved ones), writes the
    // settings file and ends the session.
    static void ExitSession();
    static void SetSysdeskProject(const CString& strProject);

    static bool NewFragment(_E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow, bool bDestroyOnClose,
                            CWnd* pHostWnd, const CString& strLabel, const CString& strDescription,
                            const CString& strName);
    static bool OpenXmlFragment(const CString& strXml, _E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow,
                                bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                                const CString& strDescription, const CString& strName, bool bGenerated);
    static bool OpenJavaFragment(const CString& strJava, bool bGenerated, _E_DisplayMode eDisplayMode, bool bNewWindow,
                                 int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                                 const CString& strDescription, const CString& strName);
    static bool OpenXmlMappingRule(COperationBase* pOperation, _E_DisplayMode eDisplayMode, bool bNewWindow,
                                   int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd);
    static bool Open(tagCAEFRAGOPENSTRUCT& record);
    static bool Close(const CString& strName, bool bDiscard, bool bNoQuery);
    static bool CloseAll(bool bDiscard, bool bNoQuery);
    static bool Save(const CString& strName, bool bSilent);
    static bool SaveAll(bool bSilent);
    static bool IsFragmentOpened(const CString& strName);
    static bool FindAndReplace(tagCAEFRAGFINDREPLACE& record, const CString& strName);

    static bool AddGlobalVariableSimple(const CString& strVarName, const CString& strVarType);
    static bool AddGlobalBusObjVariable(const CString& strVarName, const CString& strVarType);
    static bool DeleteGlobalVariable(const CString& strVarName);
    // Whether the store holds a variable of that name; changes nothing.
    static bool GlobalVariableExists(const CString& strVarName);
    static bool ResetGlobalVariables();
};

} // namespace blockwright
