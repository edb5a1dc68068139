/*
 * Keeps the lines twice: m_strText is the full text and the edit a copy of it. AppendText and
 * Clear change the string first and then rewrite the edit when there is one. Lines appended before
 * the window is made are therefore kept, and OnCreate puts them in.
 */
#include <resultsview/cresultsview.h>

#include <afx/cframewnd.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>
#include <afx/winstyles.h>

BEGIN_MESSAGE_MAP(CResultsView, ZTControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CResultsView::CResultsView() = default;

CResultsView::~CResultsView() = default;

int CResultsView::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                          ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_READONLY;
    if (!m_text.Create(dwStyle, CRect(10, 10, 100, 100), this, kTextId))
        return -1;
    SetZTStyle(ZTCB_TIGHTGRIPPER);
    m_font.CreateFont(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0, FF_SWISS,
                      nullptr);
    m_text.SetFont(&m_font);
    m_text.SetWindowText(m_strText);
    return 0;
}

CString CResultsView::Terminated(const CString& strLine)
{
    if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\n')
        return strLine;
    if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\r')
        return strLine + "\n";
    return strLine + "\r\n";
}

void CResultsView::AppendText(const CString& strLine)
{
    if (m_bShowOnAppend && GetSafeHwnd() != nullptr && !IsWindowVisible()) {
        // Without a CFrameWnd as main window the bar stays hidden, but the line is still stored.
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
            pFrame->ShowControlBar(this, TRUE, FALSE);
    }
    m_strText += Terminated(strLine);
    if (m_text.GetSafeHwnd() != nullptr) {
        m_text.SetWindowText(m_strText);
        // Replacing the text puts the view back at the top; scrolling by the full line count is
        // enough to reach the last line from there.
        m_text.LineScroll(m_text.GetLineCount());
    }
}

void CResultsView::Clear()
{
    m_strText.Empty();
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.SetWindowText(m_strText);
}
