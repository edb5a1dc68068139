// CDlgDiagramSize: the diagram's size in printed pages, across and down
// (the editors' CDiagramSizeDialog), each count from 1 to 3.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <suitecomponentdata/cdiagramsizedialog.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgDiagramSize : public suite::CDiagramSizeDialog {
public:
    static constexpr UINT kTemplate = 154;
    static constexpr UINT kAcross = 1045;
    static constexpr UINT kAcrossSpin = 1046;
    static constexpr UINT kDown = 1047;
    static constexpr UINT kDownSpin = 1048;
    static constexpr int kMostPages = 3;

    CDlgDiagramSize(bool bReadOnly, CWnd* pParentWnd);
    ~CDlgDiagramSize() override;
};

} // namespace flowconvert
