// CWinOutput: the output bar at the bottom of the main frame (the shared
// output bar): the read-only lines of a compile or a conversion, one message
// a line. A double-clicked line that names a place (a scenario, a diagram, a
// node) takes the user there through the application.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <resultsview/coutputbar.h>

#include <afx/cedit.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CWinOutput : public COutputBar {
public:
    CWinOutput();
    ~CWinOutput() override;

    CEdit& GetEdit() { return m_edit; }

protected:
    // Opens the place's diagram through the application; false without one.
    bool ShowOutputPlace(const COutputPlace& place) override;
    // The bar's edit, and the double click on its lines.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_edit;
};

} // namespace flowconvert
