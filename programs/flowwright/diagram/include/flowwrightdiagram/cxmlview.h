// CXMLView: the view of the XML document: the template document's XML text,
// read only, in a plain text pane (no browser engine runs), as every diagram
// editor shows it (CFileTextView). The text comes from a temporary file that
// the view may own (the platform's CUserTempFile, in a folder
// "flowwright-XXXXXX" only the user may enter), removed with the window.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <resultsview/cfiletextview.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CXMLView : public CFileTextView {
    DECLARE_DYNCREATE(CXMLView)
public:
    CXMLView();
    ~CXMLView() override;

    // Activated, the view's frame is the help object's active window;
    // deactivated, no window is.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
};

} // namespace flowwright
