/*
 * Hosts the ports grid and passes loading, checking, saving and renaming on to it. Adding and
 * refreshing ports need a connected server, while deleting and saving do not. A refresh goes
 * through the sheet, because the generated ports text on the declarations page has to follow the
 * grid.
 */
#include <flowwrightsheet/ctmplproppageports.h>

#include <flowwrightsheet/itmplpropsheet.h>

#include "flowwrightsheetres.h"
#include "sheetpages_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightserver/cztserver.h>

#include <afx/crect.h>
#include <afx/winmsg.h>

namespace flowwright {

BEGIN_MESSAGE_MAP(CTmplPropPagePorts, CPropertyPage)
    ON_BN_CLICKED(IDC_PORT_ADD, OnAddPort)
    ON_BN_CLICKED(IDC_PORT_DELETE, OnDeletePorts)
    ON_BN_CLICKED(IDC_PORT_REFRESH, OnRefreshPorts)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPagePorts::CTmplPropPagePorts() : CPropertyPage(IDD_TMPL_PORTS, IDS_TAB_PORTS)
{
    SetResourceModule(ResHandle<kSheetPagesResources>);
}

CTmplPropPagePorts::~CTmplPropPagePorts() = default;

BOOL CTmplPropPagePorts::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The grid object must be attached to the dialog's control before Init uses it.
    m_grid.SubclassDlgItem(IDC_PORTS_GRID, this);
    m_grid.Init(m_pSheet);
    return TRUE;
}

BOOL CTmplPropPagePorts::OnSetActive()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CWnd* pFrame =
        GetParent() != nullptr && GetParent()->GetParent() != nullptr ? GetParent()->GetParent()->GetParent() : nullptr;
    if (pHost != nullptr && pFrame != nullptr)
        pHost->SetHelpWindow(pFrame, kHelpContext);
    return CPropertyPage::OnSetActive();
}

// Tries to connect if needed, so a call can do more than look up a state. A missing host or server
// counts as unavailable.
bool CTmplPropPagePorts::ServerAvailable()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CZTServer* pServer = pHost != nullptr ? pHost->GetServer() : nullptr;
    return pServer != nullptr && pServer->EnsureConnected(true);
}

bool CTmplPropPagePorts::TransferData(bool bSave)
{
    if (!bSave)
        return m_grid.LoadPorts();
    // With a server, a failed check refuses the save. Without one the check is skipped, so the
    // ports can still be saved offline.
    if (ServerAvailable()) {
        bool bChanged = false;
        CString strDeclarations;
        if (!m_grid.CheckAllPorts(bChanged, strDeclarations, false))
            return false;
    }
    return m_grid.SavePorts();
}

void CTmplPropPagePorts::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    m_grid.RenameScenario(strOldName, strNewName);
}

void CTmplPropPagePorts::OnAddPort()
{
    if (!ServerAvailable()) {
        SheetPagesBox(SheetPagesString(IDS_PORTS_ADD_NO_SERVER));
        return;
    }
    m_grid.AddPortRow();
}

void CTmplPropPagePorts::OnDeletePorts()
{
    m_grid.DeleteSelectedRows();
}

void CTmplPropPagePorts::OnRefreshPorts()
{
    if (!ServerAvailable()) {
        SheetPagesBox(SheetPagesString(IDS_PORTS_REFRESH_NO_SERVER));
        return;
    }
    // The result is not needed here, as RefreshPortsSection marks the sheet modified itself.
    bool bChanged = false;
    if (m_pSheet != nullptr)
        m_pSheet->RefreshPortsSection(bChanged, true);
}

void CTmplPropPagePorts::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pGroup = GetDlgItem(IDC_PORTS_GROUP);
    CWnd* pDelete = GetDlgItem(IDC_PORT_DELETE);
    if (pGroup == nullptr || pDelete == nullptr || m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect group = PageChildRect(*this, IDC_PORTS_GROUP);
    const int m = group.left;
    group.right = cx - m;
    group.bottom = cy - m;
    pGroup->MoveWindow(&group);

    const CRect button = PageChildRect(*this, IDC_PORT_DELETE);
    const int nButtonHeight = button.Height();
    // Leaves room for the button row with 10 above and 10 below it. With a group bottom of 293 and
    // buttons 14 high, the grid ends at 259 and the buttons span 269 to 283.
    const CRect grid(group.left + 10, group.top + 20, group.right - 10, group.bottom - 20 - nButtonHeight);
    m_grid.MoveWindow(&grid);

    // The buttons move together: Delete centred, their bottom 10 above the group's.
    const int nDx = cx / 2 - button.CenterPoint().x;
    const int nDy = group.bottom - 10 - button.bottom;
    // Both offsets were taken from Delete's position before any button moved, so the three keep
    // their distances from each other.
    for (int nId : {IDC_PORT_ADD, IDC_PORT_DELETE, IDC_PORT_REFRESH}) {
        CRect rect = PageChildRect(*this, nId);
        rect.OffsetRect(nDx, nDy);
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->MoveWindow(&rect);
    }
}

} // namespace flowwright
