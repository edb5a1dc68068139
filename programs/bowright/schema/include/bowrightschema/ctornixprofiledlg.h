// The message broker's export properties and their dialog.
//
// Fourteen settings go into the broker's parameter file beside a schema
// exported for it: the broker's repository database with its user and
// password, schema options and switches. The program keeps one set
// (BrokerExportProperties), starting from the defaults each run; the export
// copies it into the definition it exports. CTornixProfileDlg edits it in
// the typed property grid: OK with a required value empty names what is
// missing and stays open; Reset shows the defaults again (kept only on OK).
// Sets of values are saved under a name in the broker's profile book
// (CAgentProfileBook, key "Tornix Profiles\"), loaded by choosing the name
// and deleted; OK writes the book when it changed, Cancel does not.
#pragma once

#include <bowrightschema/bowrightschema_export.h>
#include <bowrightschema/cagentprofilebook.h>
#include <bowrightschema/cpropgrid.h>

#include <afx/ccombobox.h>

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

    CPropGrid& GetGrid() { return m_grid; }
    CAgentProfileBook& GetProfileBook() { return m_book; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDefaults();
    afx_msg void OnSaveProfile();
    afx_msg void OnDeleteProfile();
    afx_msg void OnProfileSelected();
    afx_msg void OnProfileTextChanged();
    DECLARE_MESSAGE_MAP()

private:
    void LimitValueCells();
    // Empties the box's text and the grid's values.
    void ClearValues();
    // Save while a name is typed (for a saved one only while it is the one
    // chosen), Delete while the name is a saved one.
    void UpdateButtons();
    CString TypedName();

    srvlink2::AgentPropArray* m_pProps;
    // What the grid shows and collects into; the properties take it on OK.
    srvlink2::AgentPropArray* m_pWorking = nullptr;
    srvlink2::AgentPropArray* m_pDefaults = nullptr;
    CPropGrid m_grid;
    CComboBox m_profileBox;
    CAgentProfileBook m_book;
};

} // namespace bowright
