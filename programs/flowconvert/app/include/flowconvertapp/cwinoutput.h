// CWinOutput: the output bar at the bottom of the main frame: the read-only
// lines of a compile or a conversion, one message a line. A double-clicked
// line that names a place (a scenario, a diagram, a node) takes the user
// there through the application.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <utils/ztcontrolbar.h>

#include <afx/cedit.h>
#include <afx/cgdiobject.h>
#include <afx/cstring.h>

namespace flowconvert {

// Where a message line points. nKind: 1 a diagram's message (scenario,
// diagram, node text), 2 a scenario's (its main diagram), 0 no place.
struct OutputPlace {
    int nKind = 0;
    CString strScenario;
    CString strDiagram;
    CString strNode;
};

// Reads "<category>:<unused>:<scenario>:<diagram>:<node>" (fields split at
// ':' and ';', empty ones dropped, blanks around them trimmed): a category
// found in "Diagram Error, Transition Evaluation, Service Node, Action Node"
// is kind 1; one found in "Scenario Error" kind 2 (its diagram "Main
// Diagram"); any other, and an empty line, kind 0.
FLOWCONVERTAPP_EXPORT OutputPlace ParseOutputLine(const CString& strLine);

class FLOWCONVERTAPP_EXPORT CWinOutput : public ZTControlBar {
public:
    static constexpr UINT kEditId = 1;

    CWinOutput();
    ~CWinOutput() override;

    // Adds a line (a line break ends it when it has none) and scrolls to it.
    void AppendText(const CString& strText);
    void ClearText();
    CString GetText() const;
    // What a double-click on the line does: 1 when it named a place and the
    // application was asked to show it, else 0.
    LRESULT OnOutputLine(const CString& strLine);

    CEdit& GetEdit() { return m_edit; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_edit;
    CFont m_font;
};

} // namespace flowconvert
