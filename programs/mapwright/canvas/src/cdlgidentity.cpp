/*
 * Lets the user bind a mapping operation to a relationship, one of its participants and a pair of
 * attributes, and asks for the map's direction first if the document has none. The lists come from
 * the server when it answers; otherwise they hold just the names already stored in the operation.
 * Choosing a relationship refills the participants, and the two attribute combos steer each other
 * so that one side holds the destination. Nothing reaches the operation until Check has passed and
 * Write runs, on OK or on the open-code button.
 */
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzrelationdef.h>
#include <utils/operation.h>

#include <afx/cbutton.h>
#include <afx/cgdiobject.h>
#include <afx/cmapstringtoptr.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "canvasres.h"

namespace mapwright {

// ---- CDlgMapDirection ----

CDlgMapDirection::CDlgMapDirection() : CDialog(IDD_DLG_MAPDIRECTION, nullptr) {}

BOOL CDlgMapDirection::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_DIRECTION_APP_TO_GEN, IDC_DIRECTION_OTHER, IDC_DIRECTION_APP_TO_GEN);
    return TRUE;
}

void CDlgMapDirection::OnOK()
{
    // With no button of the range checked, GetCheckedRadioButton returns 0, which falls to the
    // default and yields UNKNOWN.
    switch (GetCheckedRadioButton(IDC_DIRECTION_APP_TO_GEN, IDC_DIRECTION_OTHER)) {
    case IDC_DIRECTION_APP_TO_GEN: m_direction = EMapDirection::APP_TO_GEN; break;
    case IDC_DIRECTION_GEN_TO_APP: m_direction = EMapDirection::GEN_TO_APP; break;
    case IDC_DIRECTION_OTHER: m_direction = EMapDirection::OTHER; break;
    default: m_direction = EMapDirection::UNKNOWN; break;
    }
    CDialog::OnOK();
}

// ---- CDlgIdentity ----

namespace {

// Compares the whole text with case, unlike CComboBox::SelectString, which accepts a prefix:
// looking for "A/Id" never stops at "A/Id2". Without a match it returns -1 and leaves the current
// selection alone.
int SelectExact(CComboBox& combo, const CString& strText)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString strItem;
        combo.GetLBText(i, strItem);
        if (strItem == strText) {
            combo.SetCurSel(i);
            return i;
        }
    }
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgIdentity, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_IDENTITY_RELATIONSHIPS, OnRelationshipChanged)
    ON_CBN_SELCHANGE(IDC_IDENTITY_APP_ATTR, OnAppAttrChanged)
    ON_CBN_SELCHANGE(IDC_IDENTITY_GENERIC_ATTR, OnGenAttrChanged)
    ON_BN_CLICKED(IDC_OPEN_CODE, OnOpenCode)
END_MESSAGE_MAP()

CDlgIdentity::CDlgIdentity(COperationIdentity* pOperation, CWnd* pParent)
    : CDialog(IDD_DLG_IDENTITY, pParent),
      m_pOperation(pOperation)
{}

bool CDlgIdentity::IsServerReachable()
{
    return CMapwrightDoc::GetServer().CheckConnection(false);
}

bool CDlgIdentity::QueryRelationshipNames(CStringArray& names)
{
    return CMapwrightDoc::GetServer().GetRelationshipNames(names);
}

// Appends to names without clearing it first. The role names are the keys of the map, so they
// arrive in hash order, not in a meaningful one.
bool CDlgIdentity::QueryRoleNames(const CString& strRelationship, CStringArray& names)
{
    srvlink2::CRZRelationDef* pDef = nullptr;
    if (!CMapwrightDoc::GetServer().GetRelationshipDef(strRelationship, pDef) || pDef == nullptr)
        return false;
    const CMapStringToPtr& roles = pDef->getRoles(0);
    for (POSITION pos = roles.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pRole = nullptr;
        // GetNextAssoc also moves pos on and sets it to null after the last entry, which ends the
        // loop.
        roles.GetNextAssoc(pos, strName, pRole);
        names.Add(strName);
    }
    return true;
}

INT_PTR CDlgIdentity::DoModal()
{
    // A map without a direction asks for one first; choosing it is a change of the map.
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc != nullptr && pDoc->GetMapProperties().m_eMapDirection == EMapDirection::UNKNOWN) {
        CDlgMapDirection question;
        // Cancelling the question cancels the whole call before the map is touched.
        if (question.DoModal() != IDOK)
            return IDCANCEL;
        pDoc->SetMapDirection(question.m_direction);
    }
    return CDialog::DoModal();
}

BOOL CDlgIdentity::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The members must be attached to the dialog's controls before any of the calls below can use
    // them.
    m_list.SubclassDlgItem(IDC_IDENTITY_RELATIONSHIPS, this);
    m_participants.SubclassDlgItem(IDC_IDENTITY_PARTICIPANT, this);
    m_appAttrs.SubclassDlgItem(IDC_IDENTITY_APP_ATTR, this);
    m_genAttrs.SubclassDlgItem(IDC_IDENTITY_GENERIC_ATTR, this);
    m_images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    CBitmap bitmap;
    // RGB(0, 255, 0) is the mask colour, so pure green pixels become transparent. If the bitmap
    // can't be loaded, the dialog still opens.
    if (bitmap.LoadBitmap(IDB_IDENTITY_IMAGES))
        m_images.Add(&bitmap, RGB(0, 255, 0));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    m_list.GetClientRect(&client);
    const CString strHeader = CMiscUtils::LoadResString(IDS_IDENTITY_COL_RELATIONSHIP);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The field is not const, but inserting a column only reads the text; strHeader has to live
    // until InsertColumn returns.
    column.pszText = const_cast<char*>(strHeader.GetString());
    column.cx = client.Width();
    m_list.InsertColumn(0, &column);
    // Without an operation the list stays empty, so Check stops at its first rule and Write is not
    // reached.
    if (m_pOperation == nullptr)
        return TRUE;

    m_bReachable = IsServerReachable();
    CStringArray relationships;
    if (!m_bReachable || !QueryRelationshipNames(relationships)) {
        // Drops anything a failed query may have left, so that the stored name is the only row.
        relationships.RemoveAll();
        relationships.Add(m_pOperation->m_strRelationshipName);
    }
    for (INT_PTR i = 0; i < relationships.GetSize(); ++i)
        m_list.InsertItem(m_list.GetItemCount(), relationships[i], 3);

    const CString strDest = m_pOperation->m_destination.m_strPath;
    // Both combos offer every source and the destination, since either side can play either part.
    for (CComboBox* pCombo : {&m_appAttrs, &m_genAttrs}) {
        for (INT_PTR i = 0; i < m_pOperation->m_sources.GetSize(); ++i)
            pCombo->AddString(m_pOperation->m_sources[i].m_strPath);
        pCombo->AddString(strDest);
    }

    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        // Case is ignored here, so a stored name still finds its row when the server spells it
        // differently; Write then stores the row's spelling.
        if (m_list.GetItemText(i, 0).CompareNoCase(m_pOperation->m_strRelationshipName) == 0) {
            m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(i, FALSE);
            FillParticipants(m_list.GetItemText(i, 0));
            break;
        }
    }

    // The operation's own direction wins; the document's is used only when the operation has
    // UNKNOWN or OTHER.
    EMapDirection direction = m_pOperation->m_eDirection;
    if (direction == EMapDirection::UNKNOWN || direction == EMapDirection::OTHER) {
        CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
        if (pDoc != nullptr)
            direction = pDoc->GetMapProperties().m_eMapDirection;
    }
    const bool bHasSource = m_pOperation->m_sources.GetSize() > 0;
    const CString strFirst = bHasSource ? m_pOperation->m_sources[0].m_strPath : CString();
    // Any direction but GEN_TO_APP puts the source on the application side, including OTHER and
    // UNKNOWN.
    CComboBox& sourceSide = direction == EMapDirection::GEN_TO_APP ? m_genAttrs : m_appAttrs;
    CComboBox& destSide = direction == EMapDirection::GEN_TO_APP ? m_appAttrs : m_genAttrs;
    if (bHasSource)
        sourceSide.SetCurSel(0);
    SelectExact(destSide, strDest);
    return TRUE;
}

// Needs a non-null m_pOperation, which both callers ensure, and m_bReachable already set. It
// empties the combo first, so filling twice for the same relationship makes no duplicates. If the
// stored participant is not among the roles, nothing is selected and Check will ask for one.
void CDlgIdentity::FillParticipants(const CString& strRelationship)
{
    m_participants.ResetContent();
    CStringArray roles;
    if (!m_bReachable || !QueryRoleNames(strRelationship, roles)) {
        roles.RemoveAll();
        roles.Add(m_pOperation->m_strParticipantName);
    }
    for (INT_PTR i = 0; i < roles.GetSize(); ++i)
        m_participants.AddString(roles[i]);
    for (int i = 0; i < m_participants.GetCount(); ++i) {
        CString strItem;
        m_participants.GetLBText(i, strItem);
        if (strItem.CompareNoCase(m_pOperation->m_strParticipantName) == 0) {
            m_participants.SetCurSel(i);
            break;
        }
    }
}

void CDlgIdentity::OnRelationshipChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pItem = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The notification also comes for focus changes and for the row losing its selection. Moving
    // from row 2 to row 5 reports both rows, and only row 5, going from unselected to selected,
    // refills the participants.
    if (pItem != nullptr && m_pOperation != nullptr && (pItem->uNewState & LVIS_SELECTED) != 0 &&
        (pItem->uOldState & LVIS_SELECTED) == 0)
        FillParticipants(m_list.GetItemText(pItem->iItem, 0));
    *pResult = 0;
}

// With sources A and C and destination D, choosing D in one combo sets the other to A, and
// choosing A sets it to D. Choosing C leaves the other as it is. SetCurSel sends no CBN_SELCHANGE,
// so the two handlers can't trigger each other endlessly.
void CDlgIdentity::KeepOpposite(CComboBox& chosen, CComboBox& other)
{
    if (m_pOperation == nullptr || m_pOperation->m_sources.GetSize() == 0)
        return;
    const CString strChosen = CMiscUtilsUi::GetSelectedText(chosen);
    const CString strDest = m_pOperation->m_destination.m_strPath;
    const CString strFirst = m_pOperation->m_sources[0].m_strPath;
    if (strChosen == strDest)
        SelectExact(other, strFirst);
    else if (strChosen == strFirst)
        SelectExact(other, strDest);
}

void CDlgIdentity::OnAppAttrChanged()
{
    KeepOpposite(m_appAttrs, m_genAttrs);
}

void CDlgIdentity::OnGenAttrChanged()
{
    KeepOpposite(m_genAttrs, m_appAttrs);
}

bool CDlgIdentity::Check()
{
    struct Rule {
        bool bMissing;
        UINT nMessage;
        CWnd* pControl;
    };
    // All conditions are evaluated up front, but only the first missing entry is reported, in this
    // order, and its control gets the focus.
    const Rule rules[] = {
        {m_list.GetNextItem(-1, LVNI_SELECTED) < 0, IDS_IDENTITY_NO_RELATIONSHIP, &m_list},
        {m_participants.GetCurSel() < 0, IDS_IDENTITY_NO_PARTICIPANT, &m_participants},
        {m_appAttrs.GetCurSel() < 0, IDS_IDENTITY_NO_APP_ATTR, &m_appAttrs},
        {m_genAttrs.GetCurSel() < 0, IDS_IDENTITY_NO_GENERIC_ATTR, &m_genAttrs},
    };
    for (const Rule& rule : rules) {
        if (rule.bMissing) {
            CMiscUtils::MessageBox(this, rule.nMessage, MB_OK | MB_ICONSTOP);
            rule.pControl->SetFocus();
            return false;
        }
    }
    return true;
}

// Call only after Check has succeeded: GetNextItem gives -1 when no row is selected, which is no
// valid row for GetItemText.
void CDlgIdentity::Write()
{
    if (m_pOperation == nullptr)
        return;
    m_pOperation->m_strRelationshipName = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    m_pOperation->m_strParticipantName = CMiscUtilsUi::GetSelectedText(m_participants);
    // The direction is derived from where the destination stands: with destination D, D in the
    // generic combo gives APP_TO_GEN, and any other text there gives GEN_TO_APP. OTHER and UNKNOWN
    // are therefore replaced on writing.
    m_pOperation->m_eDirection = CMiscUtilsUi::GetSelectedText(m_genAttrs) == m_pOperation->m_destination.m_strPath
                                     ? EMapDirection::APP_TO_GEN
                                     : EMapDirection::GEN_TO_APP;
}

void CDlgIdentity::OnOK()
{
    if (!Check())
        return;
    Write();
    EndDialog(IDOK);
}

void CDlgIdentity::OnOpenCode()
{
    if (!Check())
        return;
    Write();
    // Ends with the button's own id, so the caller of DoModal can tell this from IDOK; the
    // operation is already updated in both cases.
    EndDialog(IDC_OPEN_CODE);
}

} // namespace mapwright
