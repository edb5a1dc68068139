// The message broker's export properties and their dialog.
//
// Fourteen settings go into the broker's parameter file beside a schema
// exported for it: the broker's repository database with its user and
// password, schema options and switches. The program keeps one set
// (BrokerExportProperties), starting from the defaults each run; the export
// copies it into the definition it exports. CTornixProfileDlg edits it in
// the typed property grid: OK with a required value empty names what is
// missing and stays open; Reset shows the defaults again (kept only on OK).
#pragma once

#include <bowrightschema/bowrightschema_export.h>
#include <bowrightschema/cagentpropgrid.h>

#include <afx/cdialog.h>

namespace srvlink2 {
class AgentPropArray;
}

namespace bowright {

// Fills the array with the fourteen properties and their defaults (the
// array owns them); returns it.
BOWRIGHTSCHEMA_EXPORT srvlink2::AgentPropArray* BuildBrokerDefaults(srvlink2::AgentPropArray* pProps);
// The program-wide broker export properties (built on first use).
BOWRIGHTSCHEMA_EXPORT srvlink2::AgentPropArray& BrokerExportProperties();
// The longest value of each of the fourteen properties, in their order.
BOWRIGHTSCHEMA_EXPORT int BrokerValueLimit(int nIndex);

class BOWRIGHTSCHEMA_EXPORT CTornixProfileDlg : public CDialog {
public:
    // pProps: the properties edited (null: the program-wide ones).
    explicit CTornixProfileDlg(CWnd* pParent = nullptr, srvlink2::AgentPropArray* pProps = nullptr);
    ~CTornixProfileDlg() override;

    INT_PTR DoModal() override;
    CAgentPropGrid& GetGrid() { return m_grid; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    void LimitValueCells();

    srvlink2::AgentPropArray* m_pProps;
    // What the grid shows and collects into; the properties take it on OK.
    srvlink2::AgentPropArray* m_pWorking = nullptr;
    srvlink2::AgentPropArray* m_pDefaults = nullptr;
    CAgentPropGrid m_grid;
};

} // namespace bowright
