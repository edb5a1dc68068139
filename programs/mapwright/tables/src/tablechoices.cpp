// The mapping table's choice lists: the trees its tree-combo cells drop
// down for sources, destinations and operation types, and what a choice
// changes.
#include <mapwrighttables/ctableview.h>

#include <mapwrightui/ctreecombo.h>

namespace mapwright {

LRESULT CTableView::OnTreeComboFill(WPARAM, LPARAM)
{
    return -1;
}

LRESULT CTableView::OnTreeComboExpand(WPARAM, LPARAM)
{
    return -1;
}

LRESULT CTableView::OnTreeComboChosen(WPARAM, LPARAM)
{
    return -1;
}

bool CTableView::FillSourceTree(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

bool CTableView::FillDestinationTree(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

bool CTableView::FillOperationTypeTree(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

bool CTableView::ExpandAttributeItem(CTreeComboCtrl*, HTREEITEM, ROWCOL, ROWCOL)
{
    return false;
}

bool CTableView::ApplySourceChoice(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

bool CTableView::ApplyDestinationChoice(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

bool CTableView::ApplyOperationTypeChoice(CTreeComboCtrl*, ROWCOL)
{
    return false;
}

} // namespace mapwright
