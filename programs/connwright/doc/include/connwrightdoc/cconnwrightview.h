// CConnwrightView: the base of every page of a connector window. A page
// checks its values (ValidatePage, asked of every page before a save) and
// stores them into the connector (SaveToConnector, asked of the pages shown
// once); both answer true here. The view also carries the connector
// window's save commands: save, save as a file, save to the project, save
// as another connector of a project, close. Pages print: a page with a
// grid (GetPrintGrid) prints the grid below a header line of the connector's
// name and the page number; the others print their form.
#pragma once

#include <connwrightdoc/connwrightdoc_export.h>

#include <afx/cformview.h>
#include <afx/cstring.h>

class CCmdUI;
class CGridCore;

namespace connwright {

class CConnwrightDoc;

class CONNWRIGHTDOC_EXPORT CConnwrightView : public CFormView {
    DECLARE_DYNCREATE(CConnwrightView)
public:
    // The form every page without its own uses (an empty child form).
    static constexpr UINT kDefaultTemplate = 1;

    CConnwrightView();
    ~CConnwrightView() override;

    // Stores the page's values into the document's connector.
    virtual bool SaveToConnector(CConnwrightDoc* pDoc);
    // Checks the page's values, reporting problems itself.
    virtual bool ValidatePage(CConnwrightDoc* pDoc);

    CConnwrightDoc* GetConnwrightDoc() const;
    // Writes the connector to the file; the modified mark goes only when
    // every shown page stored its values and the file was written.
    bool SaveToFile(const CString& strPath, CConnwrightDoc* pDoc);

    bool OnFileSave();
    bool OnSaveAsFile();
    bool OnSaveToProject();
    bool OnSaveAsToProject();

    // Set the first time the page is shown in its tab (by the window).
    bool m_bInitialised = false;

protected:
    explicit CConnwrightView(UINT nIDTemplate);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    // Printing, shared by every page: the page count is not known before
    // the grid lays it out; the printing calls go to the page's grid.
    virtual CGridCore* GetPrintGrid() { return nullptr; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    afx_msg void OnFileClose();
    afx_msg void OnCmdFileSave() { OnFileSave(); }
    afx_msg void OnCmdSaveAsFile() { OnSaveAsFile(); }
    afx_msg void OnCmdSaveToProject() { OnSaveToProject(); }
    afx_msg void OnCmdSaveAsToProject() { OnSaveAsToProject(); }
    afx_msg void OnUpdateHasDocument(CCmdUI* pCmdUI);
    afx_msg void OnUpdateProjectSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

} // namespace connwright
