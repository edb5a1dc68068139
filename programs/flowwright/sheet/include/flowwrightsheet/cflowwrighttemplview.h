// CFlowwrightTemplView: the template-definition window's view, a form with
// Apply, Revert and Close under the template property sheet. The unsaved
// state of the template definition is the Apply button's enabled state
// (stored until the button exists). CFlowwrightTemplDoc: its document,
// which holds no data: the pages read and write the template document.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <afx/cdocument.h>
#include <afx/cformview.h>

namespace flowwright {

class CTmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CFlowwrightTemplDoc : public CDocument {
    DECLARE_DYNCREATE(CFlowwrightTemplDoc)
public:
    CFlowwrightTemplDoc();
    ~CFlowwrightTemplDoc() override;

    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
    void SetTitle(LPCTSTR lpszTitle) override;
    // Asks the visible template-definition view whether unapplied changes
    // are to be applied; FALSE keeps the window.
    BOOL SaveModified() override;
};

class FLOWWRIGHTSHEET_EXPORT CFlowwrightTemplView : public CFormView {
    DECLARE_DYNCREATE(CFlowwrightTemplView)
public:
    // The smallest layout: a smaller window scrolls.
    static constexpr int kMinWidth = 580;
    static constexpr int kMinHeight = 470;
    static constexpr DWORD kHelpContext = 0;

    CFlowwrightTemplView();
    ~CFlowwrightTemplView() override;

    CTmplPropSheet* GetSheet() const { return m_pSheet; }
    // Saves every page (after the ports check); false when a page refused.
    bool Apply();
    // The question on closing or saving with unapplied changes (Yes
    // applies, No discards, Cancel keeps); FALSE keeps the window.
    BOOL QuerySave();
    void RenameScenario(const CString& strOldName, const CString& strNewName);
    // The Java editor follows the hide-section settings again; an unmodified
    // definition stays unmodified.
    void RefreshCodeEditor();
    // The unsaved state: the Apply button, or the state kept until it exists.
    bool IsApplyPending() const;
    void SetApplyPending(bool bPending);
    // Places the buttons and the sheet for a client size (at least the
    // smallest layout).
    void LayOut(int cx, int cy);

    // The form's template comes from this library's resources.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    void OnInitialUpdate() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnApply();
    afx_msg void OnRevert();
    afx_msg void OnCloseDefinition();
    DECLARE_MESSAGE_MAP()

private:
    CTmplPropSheet* m_pSheet = nullptr;
    bool m_bPending = false;
};

} // namespace flowwright
