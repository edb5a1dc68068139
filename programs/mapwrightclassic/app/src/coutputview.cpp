/*
 * Keeps a bounded list of text lines, draws the newest ones that fit, and turns a double click on
 * a line into a jump to the row that line names. Drawing and hit testing both start from
 * FirstShown, so they must agree on the top margin and the line height. A double click goes from
 * point to line index, from there to a number in angle brackets, then through the document's
 * windows to an attribute, which the frame's canvas selects and scrolls to.
 */
#include <mapwrightclassicapp/coutputview.h>

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <afx/cdc.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(COutputView, CView)

BEGIN_MESSAGE_MAP(COutputView, CView)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void COutputView::AddLine(const CString& text)
{
    // One text can add several lines: "a\r\nb" adds "a" and "b". Empty text adds one empty line,
    // and a trailing line break leaves an empty line at the end.
    CString rest = text;
    rest.Replace("\r\n", "\n");
    for (;;) {
        const int nBreak = rest.Find('\n');
        m_lines.push_back(nBreak < 0 ? rest : rest.Left(nBreak));
        if (nBreak < 0)
            break;
        rest = rest.Mid(nBreak + 1);
    }
    // Trimming drops the oldest lines, so line indices shift and must not be kept across calls.
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(m_lines.size() - kMaxLines));
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void COutputView::Clear()
{
    m_lines.clear();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

size_t COutputView::FirstShown() const
{
    CRect client;
    GetClientRect(&client);
    // The newest lines at the bottom, as many as show.
    const int nShown = std::max(1, client.Height() / kLineHeight);
    // With 100 lines and room for 30 this gives 70. When all lines fit it is 0, which also keeps
    // the unsigned subtraction from wrapping.
    return m_lines.size() > static_cast<size_t>(nShown) ? m_lines.size() - nShown : 0;
}

void COutputView::OnDraw(CDC* pDC)
{
    int y = 2;
    for (size_t i = FirstShown(); i < m_lines.size(); ++i, y += kLineHeight)
        pDC->TextOut(4, y, m_lines[i]);
}

int COutputView::LineAt(CPoint point) const
{
    if (point.y < 2)
        return -1;
    const size_t i = FirstShown() + static_cast<size_t>((point.y - 2) / kLineHeight);
    return i < m_lines.size() ? static_cast<int>(i) : -1;
}

long COutputView::AttributeNumberOf(const CString& line)
{
    const CString text = line.Left(260);
    const int nOpen = text.Find('<');
    const int nClose = nOpen < 0 ? -1 : text.Find('>', nOpen + 1);
    if (nClose < 0)
        return 0;
    // For "Row <42> empty" the brackets are at 4 and 7, so this takes two characters from 5 on,
    // "42". Nine digits at most keep the value within a 32-bit long; 0 stands for no number.
    const CString number = text.Mid(nOpen + 1, nClose - nOpen - 1);
    if (number.IsEmpty() || number.GetLength() > 9)
        return 0;
    for (int i = 0; i < number.GetLength(); ++i)
        if (number[i] < '0' || number[i] > '9')
            return 0;
    return std::strtol(number.GetString(), nullptr, 10);
}

void COutputView::OnLButtonDblClk(UINT, CPoint point)
{
    const int nLine = LineAt(point);
    if (nLine < 0)
        return;
    const long nNumber = AttributeNumberOf(m_lines[static_cast<size_t>(nLine)]);
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetDocument());
    auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (nNumber <= 1 || pDoc == nullptr || pFrame == nullptr)
        return;
    // Among the destination and temporary slots, child definitions too.
    for (CBusObjWindowData* pWindow : pDoc->Model().m_windows) {
        if (pWindow->m_pDef->GetRole() == SlotSource)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
            if (pAttr->m_nNumber == nNumber) {
                if (CMapwrightclassicView* pCanvas = pFrame->GetCanvas())
                    pCanvas->ShowRow(pAttr);
                return;
            }
        }
    }
}

} // namespace mapwrightclassic
