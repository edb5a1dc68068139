// CTmplPropPagePorts: the template property sheet's third page: the ports
// grid (name, business object type) and the triggering-events grid (the
// port, then a column per verb of the template's ports naming the scenario
// the event triggers, "<None>", or "N/A" where the port's business object
// has no such verb). Row r of both grids is always the same port: adding
// and removing act on both. CDlgPortName asks for a new port's name.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <utils/ztgrid.h>

#include <afx/cdialog.h>
#include <afx/cpropertysheet.h>

#include <vector>

namespace flowconvert {

struct TemplateSheetData;
class CTmplPropPagePorts;

class FLOWCONVERTAPP_EXPORT CDlgPortName : public CDialog {
public:
    static constexpr UINT kTemplate = 170;
    static constexpr UINT kName = 1053;

    explicit CDlgPortName(CTmplPropPagePorts* pPortsPage);
    ~CDlgPortName() override;

    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    // A name a row of the page has, ignoring case, is refused (33515) and
    // the dialog stays open; an empty name is taken.
    void OnOK() override;

private:
    CTmplPropPagePorts* m_pPortsPage;
};

// A grid of the ports page: with the user's drop-down preference on, a
// click on a cell with a list opens the list at once; off, the first click
// only makes the cell current.
class FLOWCONVERTAPP_EXPORT CPortsPageGrid : public ZTGrid {
public:
    void SetDropDownOnClick(bool bOn) { m_bDropDownOnClick = bOn; }
    bool IsDropDownOnClick() const { return m_bDropDownOnClick; }

    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

private:
    bool m_bDropDownOnClick = true;
};

class FLOWCONVERTAPP_EXPORT CTmplPropPagePorts : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 169;
    static constexpr UINT kEventsGrid = 1061;
    static constexpr UINT kPortsGrid = 1064;
    static constexpr UINT kAdd = 1085;
    static constexpr UINT kRemove = 1086;
    static constexpr UINT kPortsFrame = 1076;
    static constexpr UINT kEventsFrame = 1084;

    CTmplPropPagePorts();
    ~CTmplPropPagePorts() override;

    // Both directions first read the user's drop-down preference ("grdDDOn"
    // in "Preferences" of the suite's shared settings, 1 when not set) into
    // both grids. Load fills both grids from data; save writes every row into data and
    // refuses a row without a name or a type: this page in front, the row
    // selected, message 33512, false.
    bool TransferData(bool bSave, TemplateSheetData& data);
    // Whether a row's port is named so, ignoring case.
    bool HasPortNamed(const CString& strName);
    CPortsPageGrid& GetPortsGrid() { return m_gridPorts; }
    CPortsPageGrid& GetEventsGrid() { return m_gridEvents; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnAddPort();
    afx_msg void OnRemovePort();
    // The ports frame in the upper half with its grid and buttons, the
    // events frame and grid in the lower half.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void SetVerbColumns();
    CString ScenarioChoices() const;
    CString TypeChoices() const;

    CPortsPageGrid m_gridPorts;
    CPortsPageGrid m_gridEvents;
    // From the last load: the verbs (a column each), the scenarios and
    // business object types offered, the names of the ports loaded.
    std::vector<CString> m_verbs;
    std::vector<CString> m_scenarios;
    std::vector<CString> m_types;
    std::vector<CString> m_loadedNames;
};

} // namespace flowconvert
