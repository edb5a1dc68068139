/*
 * Shows the page-count dialog: the constructor passes the base class its template, control IDs,
 * page limit and read-only flag, and the base does the rest.
 */
#include <flowwrightdiagram/cdlgdiagramsize.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

namespace flowwright {

CDlgDiagramSize::CDlgDiagramSize(bool bReadOnly, CWnd* pParent)
    : CDiagramSizeDialog(IDD_DIAGRAM_SIZE,
                         {IDC_PAGES_ACROSS, IDC_PAGES_ACROSS_SPIN, IDC_PAGES_DOWN, IDC_PAGES_DOWN_SPIN}, kMaxPages,
                         bReadOnly, pParent, ResHandle<kFlowwrightDiagramResources>)
{}

BOOL CDlgDiagramSize::OnInitDialog()
{
    // Without a host the dialog still opens, just with no help context.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, kHelpContextId);
    return CDiagramSizeDialog::OnInitDialog();
}

} // namespace flowwright
