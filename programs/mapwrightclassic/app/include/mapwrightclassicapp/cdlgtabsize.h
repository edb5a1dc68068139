// CDlgTabSize: the code window's tab width, 1 to 20; the caller presets it
// (the application's tab size) and reads it back after IDOK. A value
// outside keeps the dialog open with the validation's message.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgTabSize : public CDialog {
public:
    explicit CDlgTabSize(CWnd* pParent = nullptr);

    static constexpr int kMinTabSize = 1;
    static constexpr int kMaxTabSize = 20;

    int m_nTabSize = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace mapwrightclassic
