// CDlgOpenMap: the open-map dialog: the server's native maps with their
// versions, one a line ("<name>  <version>"); OK with one chosen.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>
#include <afx/clistbox.h>

#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgOpenMap : public CDialog {
public:
    struct Entry {
        CString name;
        CString version;
    };
    explicit CDlgOpenMap(std::vector<Entry> maps, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strChosen; // the map chosen, after IDOK

private:
    std::vector<Entry> m_maps;
    CListBox m_list;
};

} // namespace mapwrightclassic
