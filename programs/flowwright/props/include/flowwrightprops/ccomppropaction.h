// CCompPropPageAction: the action's page of the component property sheet.
// It shows the action's code as Java (an activity's XML through the
// console's translation), clears it, and opens the activity editor on it:
// the template's and scenario's variables are registered with the editing
// session first, then the page waits in a message loop of its own, with
// the main window disabled, until the editor closes; the editor's saves
// reach the page as its messages and stay in the page until the host
// stores it into the action.
#pragma once

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cstring.h>

#include <memory>

namespace flowwright {

class CCodeEditor;

class FLOWWRIGHTPROPS_EXPORT CCompPropPageAction : public CCompPropPage {
    DECLARE_DYNCREATE(CCompPropPageAction)
public:
    // The kinds of fragment the page holds.
    enum { kJava = 0, kActivity = 1 };

    CCompPropPageAction();
    ~CCompPropPageAction() override;

    int GetPagePosition() const override { return kPageAction; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;
    CWnd* GetSearchControl(int nField) override;

    // Opens the activity editor on the page's fragment and returns when it
    // has closed (or at once when it cannot open).
    void EditActionCode();
    afx_msg void OnClearCode();

    int GetFragmentKind() const { return m_nFragmentKind; }
    const CString& GetFragmentText() const { return m_strFragment; }
    bool IsEditorOpen() const { return m_bEditorOpen; }
    CCodeEditor* GetCodeView() const { return m_pCodeView.get(); }

protected:
    afx_msg LRESULT OnQueryEditorClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditorClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnXmlFragmentSaved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnJavaFragmentSaved(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The Java shown for activity XML: the console's translation, or the
    // XML itself (with a message) when there is none.
    CString TranslateActivity(const CString& strXml);
    void ShowCode(const CString& strText);
    void ApplyCodeViewState();
    void PrepareEditingSession(IZTComponent* pComponent);
    void RunEditorLoop();

    std::unique_ptr<CCodeEditor> m_pCodeView; // over placeholder 1014
    CString m_strFragment;                    // the activity XML while the kind is 1
    int m_nFragmentKind = kActivity;
    bool m_bReadOnly = false;
    bool m_bEditorOpen = false;
    bool m_bWarning = false; // the translation's message box is up
};

} // namespace flowwright
