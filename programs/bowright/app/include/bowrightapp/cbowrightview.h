// CBowrightView: the base of an editor window's views (a form on the
// derived view's template): the document's hooks, the close command, the
// save commands (to the project, the current save and save-as, the save of
// every editor) and the data manager's message that the definition is gone.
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

    // The definition's name, as the derived views keep it.
    CString m_strDefinitionName;
    CMainFrame* m_pMainFrame = nullptr;
    bool m_bCopyOnRename = true;
    CBowrightDoc* m_pCopyDocument = nullptr;

protected:
    explicit CBowrightView(UINT nIDTemplate);
    void OnInitialUpdate() override;

    afx_msg void OnCloseEditor();
    afx_msg void OnSaveToProjectCommand() { OnSaveToProject(); }
    afx_msg void OnSaveCurrent();
    afx_msg void OnSaveAsCurrent();
    afx_msg void OnSaveAllViews();
    afx_msg void OnUpdateNeedsEditor(CCmdUI* pCmdUI);
    afx_msg LRESULT OnDeleteMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

} // namespace bowright
