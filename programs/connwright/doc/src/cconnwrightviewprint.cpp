// The connector pages' printing. Before the print question the page count
// is open; the program's own module is the resource handle while the
// question is asked. A page with a grid prints it through the grid kit,
// below a bold header line of the connector's name and the page number.
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrightview.h>

#include <afx/afxres.h>
#include <afx/cprintinfo.h>

#include <gridkit/cgridcore.h>

namespace connwright {

namespace {

// The header line: the name, then the grid kit's page number token. A
// dollar of the name is doubled so the kit prints it as it stands.
CString PageHeaderText(const CString& strName)
{
    CString strEscaped = strName;
    strEscaped.Replace("$", "$$");
    CString strText;
    strText.Format("%s $F", strEscaped.GetString());
    return strText;
}

} // namespace

BOOL CConnwrightView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(65535);
    HINSTANCE hResource = AfxGetResourceHandle();
    pInfo->m_lpUserData = hResource;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    const BOOL bPrepared = DoPreparePrinting(pInfo);
    // Given back at once: a refused question, a preview closed before its
    // first page or a printer that does not open never reach the end of
    // printing.
    AfxSetResourceHandle(hResource);
    return bPrepared;
}

void CConnwrightView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CGridCore* pGrid = pInfo != nullptr ? GetPrintGrid() : nullptr;
    if (pGrid != nullptr)
        pGrid->OnGridPrepareDC(pDC, pInfo);
    else
        CFormView::OnPrepareDC(pDC, pInfo);
}

void CConnwrightView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CGridCore* pGrid = GetPrintGrid()) {
        // The header line is laid out with the pages.
        CConnwrightDoc* pDoc = GetConnwrightDoc();
        pGrid->SetPrintHeaderText(PageHeaderText(pDoc != nullptr ? pDoc->GetName() : CString()));
        pGrid->SetPrintHeaderFont(CGridFont().SetSize(11).SetBold(TRUE));
        pGrid->OnGridBeginPrinting(pDC, pInfo);
    } else {
        CFormView::OnBeginPrinting(pDC, pInfo);
    }
}

void CConnwrightView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CGridCore* pGrid = GetPrintGrid();
    if (pGrid == nullptr) {
        CFormView::OnPrint(pDC, pInfo);
        return;
    }
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    pGrid->SetPrintHeaderText(PageHeaderText(pDoc != nullptr ? pDoc->GetName() : CString()));
    pGrid->SetPrintHeaderFont(CGridFont().SetSize(11).SetBold(TRUE));
    pGrid->OnGridPrint(pDC, pInfo);
}

void CConnwrightView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CGridCore* pGrid = GetPrintGrid())
        pGrid->OnGridEndPrinting(pDC, pInfo);
    else
        CFormView::OnEndPrinting(pDC, pInfo);
    if (pInfo != nullptr && pInfo->m_lpUserData != nullptr)
        AfxSetResourceHandle(static_cast<HINSTANCE>(pInfo->m_lpUserData));
}

} // namespace connwright
