/*
 * Backs two dialog pages, one editing the correlation set of a start symbol and one the probe
 * units of a transition link. Both follow the same round: LoadComponent copies the component into
 * a check box and a grid, edits in the grid raise m_bGridModified, and SaveComponent compares the
 * controls with the component and writes back only when bApply is set. The check box decides
 * whether the grid is enabled, so its state is set before EnableGrid runs. The grids are usable
 * only after OnInitDialog has subclassed them.
 */
#include <flowwrightprops/ccomppropbopages.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <vector>

namespace flowwright {
namespace {

void EnableChild(CWnd& parent, int nId, bool bEnable)
{
    if (CWnd* pChild = parent.GetDlgItem(nId))
        pChild->EnableWindow(bEnable ? TRUE : FALSE);
}

// A control that is not on the dialog counts as disabled.
bool ChildEnabled(const CWnd& parent, int nId)
{
    CWnd* pChild = parent.GetDlgItem(nId);
    return pChild != nullptr && pChild->IsWindowEnabled() != FALSE;
}

// Gives null when there is no diagram host, so callers test the result before using it.
CZTTemplateDOM* HostDOM()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? &pHost->GetTemplateDOM() : nullptr;
}

} // namespace

// ---- start ----

BEGIN_MESSAGE_MAP(CCompPropPageStart, CCompPropPage)
    ON_BN_CLICKED(IDC_START_USE_CORRELATION, OnUseCorrelation)
    ON_CONTROL(kBOsGridChanged, IDC_START_GRID, OnGridChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageStart::CCompPropPageStart() : CCompPropPage(IDD_COMP_PAGE_START) {}

BOOL CCompPropPageStart::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_START_GRID, this);
    m_grid.Initialize(CString(), true);
    m_grid.SetOwner(this);
    return TRUE;
}

void CCompPropPageStart::OnGridChanged()
{
    m_bGridModified = true;
}

// The grid follows the check box on two counts: it must be ticked and itself enabled. A read-only
// load disables the box, and that alone locks the grid here, even when the box is ticked.
void CCompPropPageStart::EnableGrid()
{
    const bool bEnable =
        ChildEnabled(*this, IDC_START_USE_CORRELATION) && IsDlgButtonChecked(IDC_START_USE_CORRELATION) != 0;
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.EnableWindow(bEnable ? TRUE : FALSE);
}

void CCompPropPageStart::OnUseCorrelation()
{
    EnableGrid();
}

void CCompPropPageStart::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pStart = dynamic_cast<CZTSymStart*>(pComponent);
    if (m_grid.IsReadOnly())
        m_grid.SetReadOnly(false);
    m_bGridModified = false;
    CZTTemplateDOM* pDOM = HostDOM();
    // Asked quietly: the page is loaded for every start shown.
    const bool bLongLived = pDOM != nullptr && pDOM->IsLongLived(false);
    SetDlgItemText(IDC_START_TEXT, "");
    // A set is shown only for a start in a long-lived template; otherwise the box is cleared and
    // disabled.
    if (pStart != nullptr && bLongLived) {
        m_grid.SetCorrelationAttributes(CString(), pStart->m_correlation);
        CheckDlgButton(IDC_START_USE_CORRELATION, pStart->m_correlation.empty() ? BST_UNCHECKED : BST_CHECKED);
    } else {
        // The grid keeps the rows it showed.
        CheckDlgButton(IDC_START_USE_CORRELATION, BST_UNCHECKED);
    }
    // Ticked and disabled at each load, so the user cannot alter it and SaveComponent reads 1 from
    // it.
    CheckDlgButton(IDC_START_INIT, BST_CHECKED);
    EnableChild(*this, IDC_START_INIT, false);
    // Must come before EnableGrid, which reads this enabled state back.
    EnableChild(*this, IDC_START_USE_CORRELATION, !bReadOnly && bLongLived);
    EnableGrid();
}

// Returns whether the page differs from the component. With bApply false nothing is written and
// the modified flag stays up, so the same question can be asked again before the real save.
bool CCompPropPageStart::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    auto* pStart = dynamic_cast<CZTSymStart*>(pComponent);
    if (pStart == nullptr)
        return false;
    const bool bUse = IsDlgButtonChecked(IDC_START_USE_CORRELATION) != 0;
    const bool bHasSet = !pStart->m_correlation.empty();
    const int nInit = IsDlgButtonChecked(IDC_START_INIT) != 0 ? 1 : 0;
    // The set is being switched on or off, which is a change by itself. Grid and init value are
    // stored together here, so the finer checks below are not needed.
    if (bUse != bHasSet) {
        if (bApply) {
            // Also where the template is not long-lived: the set goes.
            if (bUse)
                m_grid.GetCorrelationAttributes(pStart->m_correlation);
            else
                pStart->m_correlation.clear();
            m_bGridModified = false;
            pStart->m_nCorrelationInit = nInit;
        }
        return true;
    }
    // Off before and off now: edits left in the grid do not count.
    if (!bUse)
        return false;
    bool bChanged = false;
    if (m_bGridModified) {
        bChanged = true;
        if (bApply) {
            m_grid.GetCorrelationAttributes(pStart->m_correlation);
            m_bGridModified = false;
        }
    }
    // The stored value is reduced to 0 or 1 first, so a stored 2 against a ticked box is no
    // change.
    if (nInit != (pStart->m_nCorrelationInit != 0 ? 1 : 0)) {
        bChanged = true;
        if (bApply)
            pStart->m_nCorrelationInit = nInit;
    }
    return bChanged;
}

void CCompPropPageStart::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before the grid is subclassed.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect frame = ChildRect(*this, IDC_START_FRAME);
    // The left offset serves as right and bottom margin too. With left 7 and cx 300 the frame ends
    // at 293; std::max stops it from turning inside out on a tiny page.
    frame.right = std::max(frame.left, cx - frame.left);
    frame.bottom = std::max(frame.top, cy - frame.left);
    MoveChild(*this, IDC_START_FRAME, frame);
    CRect grid = ChildRect(*this, IDC_START_GRID);
    grid.left = frame.left + 10;
    grid.right = std::max(grid.left, frame.right - 10);
    grid.bottom = std::max(grid.top, frame.bottom - 10);
    MoveChild(*this, IDC_START_GRID, grid);
    CRect init = ChildRect(*this, IDC_START_INIT);
    CRect text = ChildRect(*this, IDC_START_TEXT);
    // Leaves room for the init box and two gaps of 10. With the frame ending at 293 and a box 80
    // wide, the text ends at 193 and the box runs from 203 to 283.
    text.right = std::max(text.left, frame.right - init.Width() - 20);
    MoveChild(*this, IDC_START_TEXT, text);
    init.OffsetRect(text.right + 10 - init.left, 0);
    MoveChild(*this, IDC_START_INIT, init);
}

// ---- transition link ----

BEGIN_MESSAGE_MAP(CCompPropPageLinkTransition, CCompPropPage)
    ON_BN_CLICKED(IDC_LINK_PROBE, OnProbeClicked)
    ON_CONTROL(kBOsGridChanged, IDC_LINK_GRID, OnGridChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageLinkTransition::CCompPropPageLinkTransition() : CCompPropPage(IDD_COMP_PAGE_LINK_TRANSITION) {}

BOOL CCompPropPageLinkTransition::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_LINK_GRID, this);
    m_grid.Initialize(CString(), false);
    m_grid.SetOwner(this);
    return TRUE;
}

void CCompPropPageLinkTransition::OnGridChanged()
{
    m_bGridModified = true;
}

void CCompPropPageLinkTransition::EnableGrid()
{
    const bool bEnable = ChildEnabled(*this, IDC_LINK_PROBE) && IsDlgButtonChecked(IDC_LINK_PROBE) != 0;
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.EnableWindow(bEnable ? TRUE : FALSE);
}

void CCompPropPageLinkTransition::OnProbeClicked()
{
    EnableGrid();
}

void CCompPropPageLinkTransition::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pLink = dynamic_cast<CZTLink*>(pComponent);
    // Writable while it is filled; the read-only state asked for is set as the last step.
    m_grid.SetReadOnly(false);
    m_bGridModified = false;
    if (pLink != nullptr) {
        m_grid.SetCheckedAttributes(pLink->m_probeUnits);
        CheckDlgButton(IDC_LINK_PROBE, pLink->HasBOProbe() ? BST_CHECKED : BST_UNCHECKED);
    } else {
        CheckDlgButton(IDC_LINK_PROBE, BST_UNCHECKED);
    }
    // The null test comes first because TargetIsDecision is called on the link. A link that leads
    // to a decision cannot have its probe switched here.
    EnableChild(*this, IDC_LINK_PROBE, pLink != nullptr && !bReadOnly && !pLink->TargetIsDecision());
    EnableGrid();
    m_grid.SetReadOnly(bReadOnly);
}

bool CCompPropPageLinkTransition::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    auto* pLink = dynamic_cast<CZTLink*>(pComponent);
    if (pLink == nullptr)
        return false;
    const bool bProbe = IsDlgButtonChecked(IDC_LINK_PROBE) != 0;
    bool bChanged = false;
    // Switching the probe on stores the checked units, switching it off drops them.
    if (bProbe != pLink->HasBOProbe()) {
        bChanged = true;
        if (bApply) {
            pLink->SetBOProbe(bProbe);
            if (bProbe) {
                m_grid.GetCheckedAttributes(pLink->m_probeUnits);
                pLink->SetBOProbeProperty(nullptr);
            } else {
                pLink->m_probeUnits.clear();
            }
            // The probe properties are rebuilt before the template is written.
            if (CZTTemplateDOM* pDOM = HostDOM())
                pDOM->SetPropertiesChanged(true);
            m_bGridModified = false;
        }
    }
    // Reached for edits to the units of a probe that stays on. When the probe was just switched
    // on, the grid has been stored already.
    if (!bChanged && bProbe && m_bGridModified) {
        bChanged = true;
        if (bApply) {
            m_grid.GetCheckedAttributes(pLink->m_probeUnits);
            m_bGridModified = false;
        }
    }
    // Placed last, once the link holds its new probe state and units.
    if (bApply && bChanged)
        pLink->PlaceBOProbeMarker();
    return bChanged;
}

void CCompPropPageLinkTransition::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect grid = ChildRect(*this, IDC_LINK_GRID);
    grid.right = std::max(grid.left, cx - grid.left);
    grid.bottom = std::max(grid.top, cy - grid.left);
    MoveChild(*this, IDC_LINK_GRID, grid);
}

} // namespace flowwright
