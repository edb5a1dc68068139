// CDlgDiagramSize: the diagram's size in printer pages, across and down
// (the editors' CDiagramSizeDialog), each a whole number from 1 to 9; its
// help page follows it.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <suitecomponentdata/cdiagramsizedialog.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CDlgDiagramSize : public suite::CDiagramSizeDialog {
public:
    // The most pages a diagram takes each way.
    static constexpr int kMaxPages = 9;
    // The dialog's help page.
    static constexpr DWORD kHelpContextId = 60010;

    explicit CDlgDiagramSize(bool bReadOnly, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
};

} // namespace flowwright
