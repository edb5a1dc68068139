// CWinOutput: the output bar of the diagram editor, a docking bar at the
// bottom of the main frame in which the compiler's and the checks' message
// lines appear. A double-clicked line that names a scenario, a diagram and
// an element takes the user there through the program's host.
#pragma once

#include <flowwrightdiagram/ceditreadonly.h>
#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <utils/ztcontrolbar.h>

#include <afx/cgdiobject.h>
#include <afx/cstring.h>

namespace flowwright {

// Where a message line points: its scenario, diagram (empty: the main
// diagram) and element.
struct COutputLineTarget {
    CString strScenario;
    CString strDiagram;
    CString strElement;
};

// Reads a message line "<category>:<...>:<scenario>:<diagram>:<element>"
// (fields split at ':' and ';', empty fields dropped). A category found in
// "Diagram Error, Transition Evaluation, Service Node, Action Node" names a
// diagram (the diagram "Main Diagram" is the main one, given empty); one
// found in "Scenario Error" names its scenario only. False for any other
// line and for an empty one.
FLOWWRIGHTDIAGRAM_EXPORT bool ParseOutputLine(const CString& strLine, COutputLineTarget& target);

class FLOWWRIGHTDIAGRAM_EXPORT CWinOutput : public ZTControlBar {
public:
    // The edit's child id.
    static constexpr UINT kEditId = 1;

    CWinOutput();
    ~CWinOutput() override;

    // Adds one message line: a line feed ends it when it has none (after a
    // carriage return a bare line feed, else CR LF; an empty text is a bare
    // line break); then the edit scrolls so that the last line shows.
    void AppendText(const CString& strText);
    void ClearText();

    CEditReadOnly& GetEdit() { return m_edit; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A double-clicked line (wParam its text): 1 when the host was asked to
    // show what it names, else 0.
    afx_msg LRESULT OnOutputLineDblClk(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CEditReadOnly m_edit;
    CFont m_font;
};

} // namespace flowwright
