// Property sheets (pages on tabs with OK, Cancel and Apply) and wizards (one
// page at a time with Back, Next and Finish). Each page is a dialog built
// from a child template whose caption is the tab's title; a page is created
// when first shown. The buttons are controls of the sheet (IDOK, IDCANCEL,
// ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH), so CModalScript can
// press them.
#pragma once

#include <afx/cdialog.h>

#include <vector>

#define ID_APPLY_NOW 0x3021

#define PSH_WIZARD 0x00000020
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSH_PROPTITLE 0x00000001

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5

struct PROPSHEETHEADER {
    DWORD dwSize = sizeof(PROPSHEETHEADER);
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

struct PROPSHEETPAGE {
    DWORD dwSize = sizeof(PROPSHEETPAGE);
    DWORD dwFlags = 0;
};

class CPropertySheet;
class QWidget;

class PLATFORMUI_EXPORT CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // The tab title: string nIDCaption, else the template's caption.
    CString GetCaption() const;
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsPageModified() const { return m_bModified; }
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // The page became active; TRUE accepts.
    virtual BOOL OnSetActive();
    // The page is left (another page, OK, Next): saves its data; FALSE keeps it.
    virtual BOOL OnKillActive();
    // OK or Apply Now: the default calls OnOK and clears the modified flag.
    virtual BOOL OnApply();
    // Cancel: the default calls OnCancel.
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    // -1 stays, 0 goes to the next (previous) page, else the template id of the page to show.
    virtual LRESULT OnWizardNext();
    virtual LRESULT OnWizardBack();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();

    PROPSHEETPAGE m_psp;
    CString m_strCaption;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption = 0;
    BOOL m_bModified = FALSE;
};

class PLATFORMUI_EXPORT CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);

    void SetWizardMode();
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);

    // IDOK or IDCANCEL (ID_WIZFINISH for a finished wizard); -1 on failure.
    virtual INT_PTR DoModal();
    // A modeless sheet; with WS_CHILD in dwStyle a child window of the
    // parent without buttons, sized by the parent (shown with WS_VISIBLE).
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    void EndDialog(int nEndID);
    // Presses one of the sheet's buttons (PSBTN_*).
    BOOL PressButton(int nButton);
    virtual BOOL OnInitDialog();

    PROPSHEETHEADER m_psh;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnWizardBack();
    afx_msg void OnWizardNext();
    afx_msg void OnWizardFinish();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    BOOL BuildSheet(CWnd* pParentWnd, bool bChild = false);
    BOOL ShowPage(int nPage);
    static void FocusFirstControl(QWidget* pPage);
    void UpdateApplyButton();
    void OnTabChanged(int index);
    struct Ui;
    Ui* m_ui = nullptr;
    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    int m_nActive = -1;
    friend class CPropertyPage;
};
