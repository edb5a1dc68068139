// CFileTextView: the diagram editors' view of a file's text (their XML
// document), read only, in a plain text pane that fills the view. The text
// is the document's file when the view is first updated, or another one
// shown later; the view may keep a temporary file (the platform's
// CUserTempFile), removed with its window.
#pragma once

#include <resultsview/resultsview_export.h>

#include <afx/cedit.h>
#include <afx/cstring.h>
#include <afx/cview.h>

#include <memory>
#include <string>

class CUserTempFile;

class RESULTSVIEW_EXPORT CFileTextView : public CView {
    DECLARE_DYNAMIC(CFileTextView)
public:
    // The text pane's child id.
    static constexpr UINT kTextId = 1;

    CFileTextView();
    ~CFileTextView() override;

    // Shows the document's file.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // Shows a file's text; false when it cannot be read (the pane is emptied).
    bool ShowFile(const std::string& strPath);
    // The view keeps the file until its window goes.
    void AdoptTempFile(std::unique_ptr<CUserTempFile> pFile);

    CEdit& GetTextPane() { return m_text; }
    CString GetText() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_text;
    std::unique_ptr<CUserTempFile> m_pTempFile;
};
