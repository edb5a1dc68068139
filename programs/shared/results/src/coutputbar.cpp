/*
 * Writes message lines into an edit the derived bar supplies and turns a chosen line back into a
 * place. Text goes in through AppendText and stays only in the edit, so lines sent before OnCreate
 * has made it are dropped. On the way back OnOutputLine has ParseOutputPlace split the line and
 * passes a place it finds to ShowOutputPlace.
 */
#include <resultsview/coutputbar.h>
#include <resultsview/cresultsview.h>

#include <afx/cedit.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <vector>

namespace {

// The bar's font: 14 pixels, extra light.
constexpr int kFontHeight = -14;
constexpr int kFontWeight = 200;

// The line's fields: the texts between ':' and ';' without the blanks
// around them (the messages put one after each separator), empty ones
// dropped.
std::vector<CString> SplitFields(const CString& strLine)
{
    std::vector<CString> fields;
    CString strField;
    auto keep = [&] {
        strField.Trim();
        if (!strField.IsEmpty())
            fields.push_back(strField);
        strField.Empty();
    };
    for (int i = 0; i < strLine.GetLength(); ++i) {
        const char ch = strLine[i];
        if (ch == ':' || ch == ';')
            keep();
        else
            strField += ch;
    }
    // The last field has no separator after it, so it is kept here.
    keep();
    return fields;
}

} // namespace

COutputPlace ParseOutputPlace(const CString& strLine)
{
    COutputPlace place;
    const std::vector<CString> fields = SplitFields(strLine);
    if (fields.empty())
        return place;
    // Positions count kept fields only, and one past the end reads as empty. "Action
    // Node:1:Order:Main Diagram:Label_11" gives Order, Main Diagram and Label_11 for 2, 3 and 4.
    auto field = [&](size_t n) { return n < fields.size() ? fields[n] : CString(); };
    // The category is looked for inside the list, case and all, so a part such as "Node" matches
    // too. This test runs first: a bare "Error" is in both lists and becomes a diagram.
    if (CString("Diagram Error, Transition Evaluation, Service Node, Action Node").Find(fields[0]) >= 0) {
        place.nKind = COutputPlace::kDiagram;
        place.strScenario = field(2);
        place.strDiagram = field(3);
        place.strNode = field(4);
    } else if (CString("Scenario Error").Find(fields[0]) >= 0) {
        place.nKind = COutputPlace::kScenario;
        place.strScenario = field(2);
        place.strDiagram = "Main Diagram";
    }
    return place;
}

BEGIN_MESSAGE_MAP(COutputBar, ZTControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

COutputBar::COutputBar(CEdit& edit, DWORD dwExtraStyle) : m_edit(edit), m_dwExtraStyle(dwExtraStyle) {}

// An edit that is a member of the derived bar is already destroyed here, so m_edit must not be
// touched.
COutputBar::~COutputBar() = default;

int COutputBar::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    SetZTStyle(ZTCB_TIGHTGRIPPER);
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | m_dwExtraStyle;
    if (!m_edit.Create(dwStyle, CRect(0, 0, 100, 100), this, kEditId))
        return -1;
    m_font.CreateFont(kFontHeight, 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                      0, nullptr);
    m_edit.SetFont(&m_font, TRUE);
    m_edit.SetReadOnly(TRUE);
    return 0;
}

void COutputBar::AppendText(const CString& strText)
{
    if (m_edit.GetSafeHwnd() == nullptr)
        return;
    constexpr int kEnd = 0x7fffffff;
    // Both ends past the text put the caret at its end, so ReplaceSel inserts there and overwrites
    // no selection.
    m_edit.SetSel(kEnd, kEnd, TRUE);
    m_edit.ReplaceSel(CResultsView::Terminated(strText));
    m_edit.LineScroll(m_edit.GetLineCount());
}

void COutputBar::ClearText()
{
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.SetWindowText("");
}

CString COutputBar::GetText() const
{
    CString strText;
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.GetWindowText(strText);
    return strText;
}

LRESULT COutputBar::OnOutputLine(const CString& strLine)
{
    const COutputPlace place = ParseOutputPlace(strLine);
    return place.nKind != COutputPlace::kNone && ShowOutputPlace(place) ? 1 : 0;
}
