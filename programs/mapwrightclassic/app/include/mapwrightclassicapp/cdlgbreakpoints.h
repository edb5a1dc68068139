// CDlgBreakpoints: the breakpoint list: one row per attribute of the map
// whose breakpoint is set (its path, without index marks or type). Remove
// clears the selected row's breakpoint, Remove All every one, on the
// server as on the screen; Go To (or a double-click) ends the dialog with
// OK and the chosen attribute.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>

namespace mapwrightclassic {

class CDebugController;
class CNativeMapModel;
class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgBreakpoints : public CDialog {
public:
    CDlgBreakpoints(CNativeMapModel& model, CDebugController& debugger, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The attribute to go to after IDOK.
    CObjMapBODefAttr* m_pChosen = nullptr;

    // The rows shown, in order (for the window's owner and its tests).
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRemove();
    afx_msg void OnRemoveAll();
    afx_msg void OnGoTo();
    afx_msg void OnListClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    CObjMapBODefAttr* Selected() const;

    CNativeMapModel& m_model;
    CDebugController& m_debugger;
};

} // namespace mapwrightclassic
