#include <resultsview/cresultsframebars.h>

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
