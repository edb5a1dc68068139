// CDlgWatch: business objects read-only. Mode 1: the map's source and
// destination slots under "Source" and "Destination", each with the object
// it holds at the debugger's halt; any other mode: the objects the last
// test run returned. Both show the last run's calling context and verb.
// Each object's item lists its verb and its string form.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicdebug/watchcontent.h>

#include <afx/cdialog.h>
#include <afx/ctreectrl.h>

#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgWatch : public CDialog {
public:
    CDlgWatch(int nMode, std::vector<WatchRoot> roots, const CString& callingContext, const CString& verb,
              CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CTreeCtrl m_tree;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nMode;
    std::vector<WatchRoot> m_roots;
    CString m_strContext;
    CString m_strVerb;
};

} // namespace mapwrightclassic
