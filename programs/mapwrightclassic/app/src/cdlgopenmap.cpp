/*
 * Shows the maps as name and version and hands back the chosen one's name in m_strChosen. A list
 * box index is used directly as an index into m_maps, so the two must stay in the same order.
 */
#include <mapwrightclassicapp/cdlgopenmap.h>

#include "mapwrightclassicres.h"

namespace mapwrightclassic {

CDlgOpenMap::CDlgOpenMap(std::vector<Entry> maps, CWnd* pParent)
    : CDialog(IDD_OPEN_MAP, pParent),
      m_maps(std::move(maps))
{}

BOOL CDlgOpenMap::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MAP_LIST, this);
    for (const Entry& e : m_maps)
        m_list.AddString(e.name + "  " + e.version);
    if (!m_maps.empty())
        m_list.SetCurSel(0);
    return TRUE;
}

void CDlgOpenMap::OnOK()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0 || static_cast<size_t>(nSel) >= m_maps.size())
        return; // nothing chosen: the dialog stays
    m_strChosen = m_maps[static_cast<size_t>(nSel)].name;
    CDialog::OnOK();
}

} // namespace mapwrightclassic
