// CBowrightView: the base of an editor window's views (a form on the
// derived view's template): the document's hooks, the close command, the
// save commands (to the project, to the definition's file, to a file chosen,
// under another name, the export, the current save and save-as, the save of
// every editor), the print preview, and the data manager's message that the
// definition is gone.
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <afx/cformview.h>
#include <afx/cstring.h>

namespace srvlink2 {
class CRZBusObjDef;
}

namespace bowright {

class CMainFrame;

class BOWRIGHTAPP_EXPORT CBowrightView : public CFormView, public CBowrightViewHooks {
    DECLARE_DYNCREATE(CBowrightView)
public:
    // The context help of an editor view.
    static constexpr DWORD kHelpContext = 20001;

    CBowrightView();
    ~CBowrightView() override;

    CBowrightDoc* GetDocument() const;
    srvlink2::CRZBusObjDef* GetDefinition() const;

    // The derived views' hooks beyond the document's.
    virtual void WriteGridToFile(const CString& strPath);
    virtual void AttachDefinition(srvlink2::CRZBusObjDef* pDef);

    // Saves into the project (the definition and its modified contained
    // ones marked saved after); true when it was written.
    bool OnSaveToProject();
    // Writes the definition to its file (asking for one when it has none);
    // the engine's result (0 success, 24 cancelled).
    int OnSave();
    // Writes the definition to a file the person chooses (nMode: the
    // engine's save or export mode); a new file name may make a copy under
    // that name, which then replaces this editor. The engine's result.
    // bReplace: a copy's editor replaces this one (command 32870; this view
    // is gone when it returns).
    int SaveAsFile(int nMode, bool bReplace = false);
    // Saves a copy under a name the person gives into the same project; the
    // copy's editor replaces this one.
    void OnSaveAs();

    // The export dialog and the write of one definition: bRename lets a new
    // file name make a copy of that name (returned in *ppWritten; otherwise
    // the definition keeps its name and is written under the file's). The
    // engine's result, 24 when the dialog was cancelled.
    static int ExportToFile(srvlink2::CRZBusObjDef* pDef, bool bRename, int nMode, srvlink2::CRZBusObjDef** ppWritten);
    // The name dialog, then a copy of the definition under that name saved
    // into its project; null when cancelled or not saved (no copy is left).
    static srvlink2::CRZBusObjDef* AskNameForCopy(srvlink2::CRZBusObjDef* pDef);

    // Leaves the print preview shown, if any.
    static void EndPrintPreview();

    // An editor window's commands without a window of the view's own: the
    // document and the window it works for (the editor frame runs the
    // commands its tab views leave through such a view).
    void AttachEditor(CBowrightDoc* pDoc, CFrameWnd* pFrame);
    CFrameWnd* EditorFrame() const;

    // The definition's name, as the derived views keep it.
    CString m_strDefinitionName;
    CMainFrame* m_pMainFrame = nullptr;
    bool m_bCopyOnRename = true;
    CBowrightDoc* m_pCopyDocument = nullptr;

    // The engine's modes: the save, and the plain export.
    static constexpr int kSaveMode = 9132;
    static constexpr int kExportMode = 375;

protected:
    explicit CBowrightView(UINT nIDTemplate);
    void OnInitialUpdate() override;

    afx_msg void OnCloseEditor();
    afx_msg void OnSaveToProjectCommand() { OnSaveToProject(); }
    afx_msg void OnSaveCommand() { OnSave(); }
    afx_msg void OnSaveAsFileCommand() { SaveAsFile(kSaveMode, true); }
    afx_msg void OnSaveAsCommand() { OnSaveAs(); }
    afx_msg void OnExportSelected();
    afx_msg void OnSaveCurrent();
    afx_msg void OnSaveAsCurrent();
    afx_msg void OnSaveAllViews();
    afx_msg void OnUpdateNeedsEditor(CCmdUI* pCmdUI);
    afx_msg LRESULT OnDeleteMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Closes this editor without a prompt, then throws its definition's
    // changes away (this view is gone when it returns).
    void ReplaceByCopy();
    CBowrightDoc* m_pEditorDoc = nullptr;
    CFrameWnd* m_pEditorFrame = nullptr;
};

} // namespace bowright
