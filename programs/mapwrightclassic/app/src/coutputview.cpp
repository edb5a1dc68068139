#include <mapwrightclassicapp/coutputview.h>

#include <afx/cdc.h>

#include <algorithm>
#include <cstddef>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(COutputView, CView)

void COutputView::AddLine(const CString& text)
{
    CString rest = text;
    rest.Replace("\r\n", "\n");
    for (;;) {
        const int nBreak = rest.Find('\n');
        m_lines.push_back(nBreak < 0 ? rest : rest.Left(nBreak));
        if (nBreak < 0)
            break;
        rest = rest.Mid(nBreak + 1);
    }
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(m_lines.size() - kMaxLines));
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void COutputView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int nLine = 16;
    // The newest lines at the bottom, as many as show.
    const int nShown = std::max(1, client.Height() / nLine);
    const size_t first = m_lines.size() > static_cast<size_t>(nShown) ? m_lines.size() - nShown : 0;
    int y = 2;
    for (size_t i = first; i < m_lines.size(); ++i, y += nLine)
        pDC->TextOut(4, y, m_lines[i]);
}

} // namespace mapwrightclassic
