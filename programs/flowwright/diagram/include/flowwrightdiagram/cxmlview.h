// CXMLView: the view of the XML document: the template document's XML text,
// read only, in a plain text pane (no browser engine runs). The text comes
// from a temporary file that the view may own (the platform's
// CUserTempFile, in a folder "flowwright-XXXXXX" only the user may
// enter), removed with the window.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cedit.h>
#include <afx/cstring.h>
#include <afx/cview.h>

#include <memory>
#include <string>

class CUserTempFile;

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CXMLView : public CView {
    DECLARE_DYNCREATE(CXMLView)
public:
    // The text pane's child id.
    static constexpr UINT kTextId = 1;

    CXMLView();
    ~CXMLView() override;

    // Shows the document's file.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // Activated, the view's frame is the help object's active window;
    // deactivated, no window is.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Shows a file's text; false when it cannot be read (the pane is emptied).
    bool ShowFile(const std::string& strPath);
    // The view keeps the file until its window goes.
    void AdoptTempFile(std::unique_ptr<CUserTempFile> pFile);

    CEdit& GetTextPane() { return m_text; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_text;
    std::unique_ptr<CUserTempFile> m_pTempFile;
};

} // namespace flowwright
