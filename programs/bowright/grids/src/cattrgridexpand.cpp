// Contained definitions in the attribute grid: expanding, collapsing,
// claiming and giving up, opening in their own editor, and the column sort.
#include <bowrightgrids/cattrgridctrl.h>

#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/attrrows.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

// Expands or collapses the attribute in the current cell, which must be in the name column.
// Returns 1 after a change and 0 if nothing was done. Three things have to agree afterwards: the
// open flag, the attached definition and the host's map of opened definitions.
int CAttrGridCtrl::ToggleExpand()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || static_cast<int>(col) != ColumnIndex(kColName) || m_pDataManager == nullptr ||
        m_pHost == nullptr)
        return 0;
    CPointerArray path;
    // Expanding is not an edit, so the lookup does not mark anything as modified.
    CBODefAttr* attr = GetAttributeAt(CGridCore::GetValueRowCol(row, 0), false, &path);
    if (attr == nullptr || attr->m_strType.IsEmpty())
        return 0;
    const CString type = CGridCore::GetValueRowCol(row, static_cast<ROWCOL>(ColumnIndex(kColType)));
    CRZBusObjDef* def = m_pDataManager->GetBO(type, 1, 1);
    if (def == nullptr)
        return 0;
    if (attr->m_bOpen) {
        // Collapsing undoes the expansion: the name leaves the map, this window's view is removed
        // from the data manager, and the attribute lets go of its definition.
        m_pHost->OpenedDefinitions().RemoveKey(type);
        m_pDataManager->RemoveView(type, m_pHost->GetViewWindow());
        attr->m_pParentDef = nullptr;
    } else {
        // The host is told and pending paths are rerouted before this window claims the name. The
        // definition is then attached, registered and sorted like the main one, so the rebuild
        // below finds its rows in the right order.
        m_pHost->OnDefinitionTakenOver(def);
        m_pHost->ReroutePendingPaths(def, path);
        m_pDataManager->CloseBO(type, m_pHost->GetViewWindow());
        attr->m_pParentDef = def;
        m_pHost->OpenedDefinitions().SetAt(type, def);
        ApplySortTo(def);
    }
    // Flipped only here, because the branch above depends on the old value.
    attr->m_bOpen = attr->m_bOpen ? 0 : 1;
    m_guard.RemoveAll();
    Populate();
    m_pHost->RefreshTitle();
    return 1;
}

int CAttrGridCtrl::ToggleExpandAt(ROWCOL, ROWCOL)
{
    return ToggleExpand();
}

// Allows expansion only for a collapsed contained attribute whose type is not already among the
// opened definitions. A type shown under one attribute therefore cannot be expanded from a second
// one by way of this check.
bool CAttrGridCtrl::CanExpand()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || row + 1 > GetRowCount() - 0 || row == PlaceholderRow())
        return false;
    CBODefAttr* attr = AttributeOfRow(row);
    CObject* found = nullptr;
    return attr != nullptr && !attr->m_bSimpleType && !attr->m_bOpen && m_pHost != nullptr &&
           !m_pHost->OpenedDefinitions().Lookup(attr->m_strType, found);
}

bool CAttrGridCtrl::CanCollapse()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || row == 0 || row == PlaceholderRow())
        return false;
    CBODefAttr* attr = AttributeOfRow(row);
    return attr != nullptr && !attr->m_bSimpleType && attr->m_bOpen;
}

bool CAttrGridCtrl::CanOpenContained()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || row + 1 >= GetRowCount())
        return false;
    CBODefAttr* attr = AttributeOfRow(row);
    // Decided by the type name, not by the simple-type flag used in CanExpand.
    return attr != nullptr && !IsBasicType(attr->m_strType);
}

// Opens every contained attribute below pDef, depth first. A definition refused by Guard is
// skipped, which ends the recursion when definitions contain one another. Only the data changes
// here; the caller clears the guard and repopulates the grid.
void CAttrGridCtrl::ExpandAll(CRZBusObjDef* pDef)
{
    if (pDef == nullptr || m_pHost == nullptr || m_pDataManager == nullptr || !Guard(pDef->name(RZ_NAME_FORM)))
        return;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = attrs->GetAt(i);
        if (attr->m_bSimpleType)
            continue;
        CObject* found = nullptr;
        const bool opened = m_pHost->OpenedDefinitions().Lookup(attr->m_strType, found) != FALSE;
        // An attribute that is both flagged open and registered keeps the definition it has. If
        // either is missing, the name is claimed again and the definition fetched anew.
        if (!(attr->m_bOpen && opened)) {
            attr->m_bOpen = 1;
            m_pDataManager->CloseBO(attr->m_strType, m_pHost->GetViewWindow());
            CRZBusObjDef* def = m_pDataManager->GetBO(attr->m_strType, 0, 1);
            attr->m_pParentDef = def;
            if (def != nullptr)
                m_pHost->OpenedDefinitions().SetAt(attr->m_strType, def);
        }
        if (auto* def = static_cast<CRZBusObjDef*>(attr->m_pParentDef)) {
            // Sorted before descending, so each level has the main definition's order when the
            // rows are built.
            ApplySortTo(def);
            ExpandAll(def);
        }
    }
    Unguard(pDef->name(RZ_NAME_FORM));
}

// Closes every contained attribute below pDef, including levels that were not expanded. Without a
// host the flags and pointers are still reset, but no name is unregistered. As with ExpandAll,
// redrawing is left to the caller.
void CAttrGridCtrl::CollapseAll(CRZBusObjDef* pDef)
{
    if (pDef == nullptr || !Guard(pDef->name(RZ_NAME_FORM)))
        return;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = attrs->GetAt(i);
        if (attr->m_bSimpleType)
            continue;
        attr->m_bOpen = 0;
        if (m_pHost != nullptr) {
            m_pHost->OpenedDefinitions().RemoveKey(attr->m_strType);
            if (m_pDataManager != nullptr)
                m_pDataManager->RemoveView(attr->m_strType, m_pHost->GetViewWindow());
        }
        attr->m_pParentDef = nullptr;
        // The attached pointer has just been cleared, so the next level is looked up by type name
        // instead.
        if (m_pDataManager != nullptr)
            if (CRZBusObjDef* def = m_pDataManager->GetBO(attr->m_strType, 0, 1))
                CollapseAll(def);
    }
    Unguard(pDef->name(RZ_NAME_FORM));
}

// Searches depth first for an open attribute of the given type. Collapsed attributes are passed
// over along with everything below them. The loop condition ends the search at the first match, so
// Unguard still runs on the way out.
CBODefAttr* CAttrGridCtrl::FindExpandedOfType(CRZBusObjDef* pDef, const CString& strType)
{
    if (pDef == nullptr || !Guard(pDef->name(RZ_NAME_FORM)))
        return nullptr;
    CBODefAttr* answer = nullptr;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize() && answer == nullptr; ++i) {
        CBODefAttr* attr = attrs->GetAt(i);
        if (!attr->m_bOpen)
            continue;
        if (attr->m_strType == strType)
            answer = attr;
        else if (!attr->m_bSimpleType && attr->m_pParentDef != nullptr)
            answer = FindExpandedOfType(static_cast<CRZBusObjDef*>(attr->m_pParentDef), strType);
    }
    Unguard(pDef->name(RZ_NAME_FORM));
    return answer;
}

// Collapses the attribute that shows strName, so that the name can be given up. Returns 201 if one
// was found and 0 if none was. The caller removes the view from the data manager, as
// OnReleaseDefinition does.
long CAttrGridCtrl::ReleaseDefinition(const CString& strName)
{
    CBODefAttr* attr = FindExpandedOfType(m_pDef, strName);
    m_guard.RemoveAll();
    if (attr == nullptr)
        return 0;
    attr->m_bOpen = 0;
    attr->m_pParentDef = nullptr;
    if (m_pHost != nullptr)
        m_pHost->OpenedDefinitions().RemoveKey(strName);
    Populate();
    return 201;
}

void CAttrGridCtrl::OpenContainedDefinition(ROWCOL nRow, ROWCOL)
{
    if (m_pDataManager == nullptr || m_pHost == nullptr)
        return;
    const CString type = CGridCore::GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(kColType)));
    if (CRZBusObjDef* def = m_pDataManager->GetBO(type, 0, 0)) {
        m_pHost->OpenDefinition(def);
        m_pHost->RefreshTitle();
    }
}

// Sorts the main definition and all opened ones by the same column. The first click on a column
// sorts ascending, the next one descending, the third ascending again; choosing another column
// starts with ascending.
void CAttrGridCtrl::SortByColumn(int nColumn)
{
    if (nColumn == 0 || m_pDef == nullptr || m_pHost == nullptr)
        return;
    // Worked out before the loop, which may overwrite these fields if m_pDef is itself in the map.
    const bool descending = nColumn == m_pDef->m_nSortColumn && m_pDef->m_bSortDescending == 0;
    m_nSortColumn = nColumn;
    m_bSortDescending = descending;
    // SetSortState takes the ascending flag, hence the negation.
    SetSortState(static_cast<ROWCOL>(nColumn), !descending);
    CMapStringToOb& opened = m_pHost->OpenedDefinitions();
    bool sortedOwn = false;
    for (POSITION pos = opened.GetStartPosition(); pos != nullptr;) {
        CString name;
        CObject* object = nullptr;
        // Moves pos on to the next entry before the current one is handled.
        opened.GetNextAssoc(pos, name, object);
        auto* def = dynamic_cast<CRZBusObjDef*>(object);
        if (def == nullptr)
            continue;
        def->m_nSortColumn = nColumn;
        def->m_bSortDescending = descending ? 1 : 0;
        SortAttributes(def);
        sortedOwn = sortedOwn || def == m_pDef;
    }
    // The main definition need not be in the map. It is sorted here only if the loop did not reach
    // it, so it is not sorted twice.
    if (!sortedOwn) {
        m_pDef->m_nSortColumn = nColumn;
        m_pDef->m_bSortDescending = descending ? 1 : 0;
        SortAttributes(m_pDef);
    }
    Populate();
}

// Gives a newly opened definition the column and direction of the main one. If both already match,
// nothing is sorted, which also covers a call with m_pDef itself.
void CAttrGridCtrl::ApplySortTo(CRZBusObjDef* pDef)
{
    if (pDef == nullptr || m_pDef == nullptr)
        return;
    if (pDef->m_nSortColumn == m_pDef->m_nSortColumn && pDef->m_bSortDescending == m_pDef->m_bSortDescending)
        return;
    pDef->m_nSortColumn = m_pDef->m_nSortColumn;
    pDef->m_bSortDescending = m_pDef->m_bSortDescending;
    m_nSortColumn = pDef->m_nSortColumn;
    m_bSortDescending = pDef->m_bSortDescending != 0;
    SetSortState(static_cast<ROWCOL>(m_pDef->m_nSortColumn), m_pDef->m_bSortDescending == 0);
    SortAttributes(pDef);
}

// Puts pDef and every definition reachable through its contained attributes back in ascending
// order of column 1, the position. Nested ones are fetched by type name, so collapsed ones are
// included, and a failed lookup ends at the null check. The grid is not repopulated here.
void CAttrGridCtrl::RestorePositionOrder(CRZBusObjDef* pDef)
{
    if (pDef == nullptr || !Guard(pDef->name(RZ_NAME_FORM)))
        return;
    // Skips the sort for a definition already in this order, but its contained ones are still
    // visited.
    if (pDef->m_nSortColumn != 1 || pDef->m_bSortDescending != 0) {
        m_nSortColumn = 1;
        m_bSortDescending = false;
        SetSortState(1, TRUE);
        pDef->m_nSortColumn = 1;
        pDef->m_bSortDescending = 0;
        SortAttributes(pDef);
    }
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = attrs->GetAt(i);
        if (!attr->m_bSimpleType && m_pDataManager != nullptr)
            RestorePositionOrder(m_pDataManager->GetBO(attr->m_strType, 0, 1));
    }
    Unguard(pDef->name(RZ_NAME_FORM));
}

BOOL CAttrGridCtrl::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    (void)nFlags;
    // A double click on a header fits its column; any other does nothing.
    ZTGrid::FitHeaderColumn(*this, pt);
    return TRUE;
}

} // namespace bowright
