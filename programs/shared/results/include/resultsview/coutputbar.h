// COutputBar: the output bar of a diagram editor's main frame, a docking bar
// with a read-only text area in which the lines of a compile, a check or a
// conversion appear, one message a line. A double-clicked line that names a
// place (a scenario, a diagram, a node) takes the user there: the program's
// bar shows the place (ShowOutputPlace); how the double click reaches
// OnOutputLine is the bar's edit's business.
#pragma once

#include <resultsview/resultsview_export.h>

#include <utils/ztcontrolbar.h>

#include <afx/cgdiobject.h>
#include <afx/cstring.h>

class CEdit;

// Where a message line points.
struct COutputPlace {
    enum EKind : int { kNone = 0, kDiagram = 1, kScenario = 2 };
    int nKind = kNone;
    CString strScenario;
    CString strDiagram;
    CString strNode;
};

// Reads "<category>:<unused>:<scenario>:<diagram>:<node>" (fields split at
// ':' and ';', the blanks around them trimmed, empty ones dropped): a
// category found in "Diagram Error, Transition Evaluation, Service Node,
// Action Node" points at a diagram (its scenario, diagram and node, as they
// stand); one found in "Scenario Error" at a scenario (its main diagram,
// "Main Diagram"); any other line, and an empty one, at no place.
RESULTSVIEW_EXPORT COutputPlace ParseOutputPlace(const CString& strLine);

class RESULTSVIEW_EXPORT COutputBar : public ZTControlBar {
public:
    // The edit's child id.
    static constexpr UINT kEditId = 1;

    ~COutputBar() override;

    // Adds one message line, ended as the results bar ends its lines
    // (CResultsView::Terminated), and scrolls so that the last line shows.
    // Added at the end rather than the whole text written back: the same
    // text, without a cost that grows with every line already there.
    void AppendText(const CString& strText);
    void ClearText();
    CString GetText() const;
    // What a double-click on the line does: 1 when it named a place and the
    // program was asked to show it, else 0.
    LRESULT OnOutputLine(const CString& strLine);

protected:
    // The lines stand in the program's edit (made by OnCreate, with the
    // extra window styles).
    explicit COutputBar(CEdit& edit, DWORD dwExtraStyle = 0);
    // Shows the place; false when there is no one to show it.
    virtual bool ShowOutputPlace(const COutputPlace& place) = 0;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CEdit& m_edit;
    DWORD m_dwExtraStyle;
    CFont m_font;
};
