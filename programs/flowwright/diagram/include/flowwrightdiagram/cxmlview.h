// CXMLView: the view of the XML document: the template document's XML text,
// read only, in a plain text pane (no browser engine runs). The text comes
// from a temporary file that the view may own (CXMLTempFile): made in a
// folder of its own that only the user may enter, created exclusively, and
// removed with the window.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cedit.h>
#include <afx/cstring.h>
#include <afx/cview.h>

#include <memory>
#include <string>

namespace flowwright {

// A temporary XML file: "<TMPDIR>/flowwright-XXXXXX/<name>", the folder mode
// 0700, the file 0600, created only when nothing stands there (no link is
// followed). The file and its folder go with the object.
class FLOWWRIGHTDIAGRAM_EXPORT CXMLTempFile {
public:
    CXMLTempFile() = default;
    ~CXMLTempFile();
    CXMLTempFile(const CXMLTempFile&) = delete;
    CXMLTempFile& operator=(const CXMLTempFile&) = delete;

    // Writes the text to a new file of the name (no folder part); false when
    // the folder or the file cannot be made or written (nothing is left).
    bool Create(const CString& strFileName, const CString& strText);
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetFolder() const { return m_strFolder; }

private:
    void Remove();

    std::string m_strFolder;
    std::string m_strPath;
};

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
    void AdoptTempFile(std::unique_ptr<CXMLTempFile> pFile);

    CEdit& GetTextPane() { return m_text; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_text;
    std::unique_ptr<CXMLTempFile> m_pTempFile;
};

} // namespace flowwright
