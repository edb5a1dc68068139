// CRelwrightDoc: the document of Relwright's window. It holds nothing of its
// own (the relationships live in the data manager's cache and are saved one
// by one): it guards the closing of the frame (the view's release question),
// fills both trees again and opens the storage settings and the project's
// storage defaults.
#pragma once

#include <relwrightapp/relwrightapp_export.h>

#include <afx/cdocument.h>

namespace relwright {

class CRelwrightView;

class RELWRIGHTAPP_EXPORT CRelwrightDoc : public CDocument {
    DECLARE_DYNCREATE(CRelwrightDoc)
public:
    CRelwrightDoc();
    ~CRelwrightDoc() override;

    // The frame closes only once its view's tree may be released.
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    // Nothing to ask: the relationships are saved by the tree's release.
    BOOL SaveModified() override { return TRUE; }
    // Lists the business object definitions and fills the palette and the
    // tree with the application's server object; always TRUE.
    BOOL ReloadTrees();

    // The view showing the document (null before it is made).
    CRelwrightView* GetView() const;

protected:
    afx_msg void OnStorageSettings();
    afx_msg void OnGlobalDefaults();
    afx_msg void OnUpdateStorageSettings(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

} // namespace relwright
