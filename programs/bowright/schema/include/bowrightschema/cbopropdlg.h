// CBOPropDlg: the question a discovery agent asks while it generates: a
// message and the properties of one business object in the typed property
// grid. OK writes the values into the properties and closes only when every
// required one has a value; the dialog resizes, its controls with it, and
// never gets smaller than it opened.
#pragma once

#include <bowrightschema/bowrightschema_export.h>
#include <bowrightschema/cpropgrid.h>

#include <utils/sizinglist.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace srvlink2 {
class AgentPropArray;
}

struct MINMAXINFO;

namespace bowright {

class BOWRIGHTSCHEMA_EXPORT CBOPropDlg : public CDialog {
public:
    explicit CBOPropDlg(CWnd* pParent = nullptr);
    ~CBOPropDlg() override;

    // The properties shown and filled (not owned).
    void SetProperties(srvlink2::AgentPropArray* pProps) { m_pProps = pProps; }
    CPropGrid& GetGrid() { return m_grid; }

    CString m_strName;    // the business object's; in the caption
    CString m_strMessage; // the agent's text

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    DECLARE_MESSAGE_MAP()

private:
    CPropGrid m_grid;
    srvlink2::AgentPropArray* m_pProps = nullptr;
    CSizingList m_sizing;
};

} // namespace bowright
