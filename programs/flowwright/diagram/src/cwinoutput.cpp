/*
 * Turns a place named in an output line into a scenario, diagram and element, and has the diagram
 * host show it. A double click reaches OnOutputLineDblClk, which hands the line's text to
 * OnOutputLine; ShowOutputPlace then serves a parsed place.
 */
#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cwinoutput.h>

#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowwright {
namespace {

// The host's form of a place: the main diagram empty, a scenario's place its scenario only.
COutputLineTarget TargetOf(const COutputPlace& place)
{
    COutputLineTarget target;
    target.strScenario = place.strScenario;
    if (place.nKind == COutputPlace::kDiagram) {
        // "Main Diagram" leaves strDiagram empty; another name, such as "Order", is passed on as
        // it stands.
        if (place.strDiagram != "Main Diagram")
            target.strDiagram = place.strDiagram;
        target.strElement = place.strNode;
    }
    return target;
}

} // namespace

// Fills target even when it returns false, so callers must go by the result.
bool ParseOutputLine(const CString& strLine, COutputLineTarget& target)
{
    const COutputPlace place = ParseOutputPlace(strLine);
    target = TargetOf(place);
    return place.nKind != COutputPlace::kNone;
}

BEGIN_MESSAGE_MAP(CWinOutput, COutputBar)
    ON_MESSAGE(WM_ZT_OUTPUTLINEDBLCLK, OnOutputLineDblClk)
END_MESSAGE_MAP()

CWinOutput::CWinOutput() : COutputBar(m_edit, WS_BORDER) {}

CWinOutput::~CWinOutput() = default;

bool CWinOutput::ShowOutputPlace(const COutputPlace& place)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return false;
    const COutputLineTarget target = TargetOf(place);
    pHost->ShowDiagramElement(target.strScenario, target.strDiagram, target.strElement);
    return true;
}

LRESULT CWinOutput::OnOutputLineDblClk(WPARAM wParam, LPARAM /*lParam*/)
{
    const char* pszLine = reinterpret_cast<const char*>(wParam);
    return pszLine != nullptr ? OnOutputLine(pszLine) : 0;
}

} // namespace flowwright
