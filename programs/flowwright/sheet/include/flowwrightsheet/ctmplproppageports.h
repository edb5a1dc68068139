// CTmplPropPagePorts: the ports and their triggering events on the template
// definition sheet: the ports grid and its add, delete and refresh buttons.
// Adding and refreshing need the server link; saving checks the ports
// against the server first when the link is there.
#pragma once

#include <flowwrightsheet/cgridporttrigger.h>
#include <flowwrightsheet/flowwrightsheet_export.h>

#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

namespace flowwright {

class ITmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CTmplPropPagePorts : public CPropertyPage {
public:
    static constexpr DWORD kHelpContext = 60039;

    CTmplPropPagePorts();
    ~CTmplPropPagePorts() override;

    void SetSheet(ITmplPropSheet* pSheet) { m_pSheet = pSheet; }
    // Load (bSave false): the grid reads the ports. Save (true): with the
    // server link the ports are checked first (a failed check fails the
    // save), then the grid validates and writes them.
    bool TransferData(bool bSave);
    // Every trigger naming the old scenario names the new one.
    void RenameScenario(const CString& strOldName, const CString& strNewName);
    CGridPortTrigger& GetGrid() { return m_grid; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    afx_msg void OnAddPort();
    afx_msg void OnDeletePorts();
    afx_msg void OnRefreshPorts();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The server link, connected (errors shown); null without one.
    static bool ServerAvailable();

    ITmplPropSheet* m_pSheet = nullptr;
    CGridPortTrigger m_grid;
};

} // namespace flowwright
