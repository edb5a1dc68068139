/*
 * Hands the template, the across and down controls and the page limit to the base dialog.
 */
#include <flowconvertapp/cdlgdiagramsize.h>

namespace flowconvert {

CDlgDiagramSize::CDlgDiagramSize(bool bReadOnly, CWnd* pParentWnd)
    : CDiagramSizeDialog(kTemplate, {kAcross, kAcrossSpin, kDown, kDownSpin}, kMostPages, bReadOnly, pParentWnd)
{}

CDlgDiagramSize::~CDlgDiagramSize() = default;

} // namespace flowconvert
