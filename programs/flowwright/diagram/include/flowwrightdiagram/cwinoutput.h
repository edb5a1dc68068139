// CWinOutput: the output bar of the diagram editor, a docking bar at the
// bottom of the main frame in which the compiler's and the checks' message
// lines appear. A double-clicked line that names a scenario, a diagram and
// an element takes the user there through the program's host.
#pragma once

#include <flowwrightdiagram/ceditreadonly.h>
#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <resultsview/coutputbar.h>

#include <afx/cstring.h>

namespace flowwright {

// Where a message line points: its scenario, diagram (empty: the main
// diagram) and element.
struct COutputLineTarget {
    CString strScenario;
    CString strDiagram;
    CString strElement;
};

// The place a message line names (ParseOutputPlace) as the host takes it:
// the main diagram ("Main Diagram") given empty, a scenario's line naming
// its scenario only. False for a line that names no place.
FLOWWRIGHTDIAGRAM_EXPORT bool ParseOutputLine(const CString& strLine, COutputLineTarget& target);

// The lines and their double click: the shared output bar's; the edit a
// read-only one with Copy and Select All that sends a double-clicked line.
class FLOWWRIGHTDIAGRAM_EXPORT CWinOutput : public COutputBar {
public:
    CWinOutput();
    ~CWinOutput() override;

    CEditReadOnly& GetEdit() { return m_edit; }

protected:
    // Shows the place through the program's host; false without a host.
    bool ShowOutputPlace(const COutputPlace& place) override;
    // A double-clicked line (wParam its text): 1 when the host was asked to
    // show what it names, else 0.
    afx_msg LRESULT OnOutputLineDblClk(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CEditReadOnly m_edit;
};

} // namespace flowwright
