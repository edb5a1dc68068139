// CResultsView: the results bar, a docking bar with a read-only text area to
// which the save, check and page code of a program appends its findings and
// progress, one line at a time. A line appended while the bar is hidden
// shows the bar first (through the main frame), unless the program chose
// that its callers show the bar themselves (SetShowOnAppend(false)).
#pragma once

#include <resultsview/resultsview_export.h>

#include <utils/ztcontrolbar.h>

#include <afx/cedit.h>
#include <afx/cgdiobject.h>
#include <afx/cstring.h>

class RESULTSVIEW_EXPORT CResultsView : public ZTControlBar {
public:
    // The text area's child id.
    static constexpr UINT kTextId = 1;

    CResultsView();
    ~CResultsView() override;

    // Appends one line: a text ending in a line feed as it is, one ending in
    // a carriage return with a line feed, any other (the empty one too) with
    // a carriage return and a line feed; then scrolls to the end.
    void AppendText(const CString& strLine);
    void Clear();
    // Whether appending to the hidden bar shows it (true at construction).
    // A program whose callers show the bar when they want it seen turns it
    // off; the bar then stays hidden while lines are appended.
    void SetShowOnAppend(bool bShow) { m_bShowOnAppend = bShow; }
    bool GetShowOnAppend() const { return m_bShowOnAppend; }
    // The whole text as shown.
    const CString& GetText() const { return m_strText; }
    CEdit& GetTextCtrl() { return m_text; }

    // The line ending AppendText gives a line.
    static CString Terminated(const CString& strLine);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_text;
    CFont m_font;
    CString m_strText;
    bool m_bShowOnAppend = true;
};
