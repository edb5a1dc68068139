/*
 * Builds the tool bars, owned by m_pToolBars while the frame gets a bare pointer that must not be
 * used after this object is gone, and reads and writes the first status pane.
 */
#include <resultsview/cresultsframebars.h>

#include <toolkit/sectoolbarmanager.h>

CResultsFrameBars::CResultsFrameBars() = default;

CResultsFrameBars::~CResultsFrameBars() = default;

SECToolBarManager* CResultsFrameBars::MakeToolBars(CFrameWnd& frame, UINT nResource,
                                                   std::initializer_list<ToolBar> bars)
{
    m_pToolBars = std::make_unique<SECToolBarManager>(&frame);
    m_pToolBars->LoadToolBarResource(nResource, nResource);
    // The first bar that fails ends the loop; the caller then gets null, though m_pToolBars still
    // holds the manager.
    for (const ToolBar& bar : bars)
        if (!m_pToolBars->DefineDefaultToolBar(bar.nId, bar.strTitle, bar.nButtons, bar.pButtons, CBRS_ALIGN_ANY,
                                               AFX_IDW_DOCKBAR_TOP))
            return nullptr;
    m_pToolBars->EnableCoolLook(TRUE, kCoolLook);
    return m_pToolBars.get();
}

void CResultsFrameBars::SetStatusText(const CString& strText)
{
    if (m_statusBar.GetSafeHwnd() == nullptr)
        return;
    m_statusBar.SetPaneText(0, strText.IsEmpty() ? m_strIdle : strText);
}

CString CResultsFrameBars::GetStatusText()
{
    return m_statusBar.GetSafeHwnd() != nullptr ? m_statusBar.GetPaneText(0) : CString();
}
