#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cwinoutput.h>

#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <vector>

namespace flowwright {
namespace {

// The weight of the bar's font: extra light.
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
    keep();
    return fields;
}

} // namespace

bool ParseOutputLine(const CString& strLine, COutputLineTarget& target)
{
    target = COutputLineTarget();
    const std::vector<CString> fields = SplitFields(strLine);
    if (fields.empty())
        return false;
    auto field = [&](size_t n) { return n < fields.size() ? fields[n] : CString(); };
    const CString strCategory = fields[0];
    if (CString("Diagram Error, Transition Evaluation, Service Node, Action Node").Find(strCategory) >= 0) {
        target.strScenario = field(2);
        target.strDiagram = field(3);
        if (target.strDiagram == "Main Diagram")
            target.strDiagram.Empty();
        target.strElement = field(4);
        return true;
    }
    if (CString("Scenario Error").Find(strCategory) >= 0) {
        target.strScenario = field(2);
        return true;
    }
    return false;
}

BEGIN_MESSAGE_MAP(CWinOutput, ZTControlBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_ZT_OUTPUTLINEDBLCLK, OnOutputLineDblClk)
END_MESSAGE_MAP()

CWinOutput::CWinOutput() = default;

CWinOutput::~CWinOutput() = default;

int CWinOutput::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    SetZTStyle(ZTCB_TIGHTGRIPPER);
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
                          ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    if (!m_edit.Create(dwStyle, CRect(10, 10, 100, 100), this, kEditId))
        return -1;
    m_font.CreateFont(-14, 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0, 0,
                      nullptr);
    m_edit.SetFont(&m_font, TRUE);
    m_edit.SetReadOnly(TRUE);
    return 0;
}

void CWinOutput::AppendText(const CString& strText)
{
    if (m_edit.GetSafeHwnd() == nullptr)
        return;
    CString strLine = strText;
    if (strText.IsEmpty())
        strLine = "\r\n";
    else if (strText[strText.GetLength() - 1] == '\r')
        strLine += "\n";
    else if (strText[strText.GetLength() - 1] != '\n')
        strLine += "\r\n";
    // Added at the end rather than the whole text written back: the same
    // text, without a cost that grows with every line already there.
    constexpr int kEnd = 0x7fffffff;
    m_edit.SetSel(kEnd, kEnd, TRUE);
    m_edit.ReplaceSel(strLine);
    m_edit.LineScroll(m_edit.GetLineCount());
}

void CWinOutput::ClearText()
{
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.SetWindowText("");
}

LRESULT CWinOutput::OnOutputLineDblClk(WPARAM wParam, LPARAM /*lParam*/)
{
    const char* pszLine = reinterpret_cast<const char*>(wParam);
    COutputLineTarget target;
    if (pszLine == nullptr || !ParseOutputLine(pszLine, target))
        return 0;
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return 0;
    pHost->ShowDiagramElement(target.strScenario, target.strDiagram, target.strElement);
    return 1;
}

} // namespace flowwright
