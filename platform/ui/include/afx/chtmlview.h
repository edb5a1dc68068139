// CHtmlView: a view showing local HTML (and text) pages. Pages come only from
// files: any other address (http, https, ftp...) is refused through
// OnNavigateError, and a page's resources load only from files. It is a form
// view without a template: the page fills the view's window.
#pragma once

#include <afx/cformview.h>

// The status OnNavigateError receives for a page that cannot be had.
#define INET_E_RESOURCE_NOT_FOUND 0x800C0005L
#define INET_E_INVALID_URL 0x800C0002L

class QTextBrowser;

class PLATFORMUI_EXPORT CHtmlView : public CFormView {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView();
    // The view's window and its page browser; no dialog template is loaded.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    // A "file:" address or a local path; the flags and the rest are accepted
    // for compatibility and ignored.
    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                   LPCTSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    void Navigate(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                  LPCTSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr, DWORD dwPostDataLen = 0)
    {
        Navigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
    }
    void Refresh();
    void GoBack();
    void GoForward();
    void Stop() {}
    BOOL GetBusy() const { return FALSE; }
    // The page's address ("file:///...") and its title.
    CString GetLocationURL() const;
    CString GetLocationName() const;

    // Before a page is loaded: setting *pbCancel keeps the current page.
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                                   BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCTSTR strURL);
    virtual void OnDocumentComplete(LPCTSTR lpszURL);
    virtual void OnNavigateError(LPCTSTR lpszURL, LPCTSTR lpszFrame, DWORD dwError, BOOL* pbCancel);

    void OnDraw(CDC* pDC) override;
    // The widget that shows the page (the layer's and tests' use).
    QTextBrowser* GetBrowser() const { return m_pBrowser; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    QTextBrowser* m_pBrowser = nullptr;
};
