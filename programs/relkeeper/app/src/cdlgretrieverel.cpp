/*
 * Lets the user say which instances of a relationship to retrieve: all, a range of ids, or those
 * with a given value in one role. The checked radio button decides which fields are enabled, and
 * ReadQuery turns it and its fields into a CRetrieveQuery. OnOK ends the dialog and hands the
 * query to the view, while OnCount uses the same query just to count and leaves the dialog open.
 * The role combo carries each role's business object type as item data, and both the attribute
 * tree and the value text depend on it.
 */
#include <relkeeperapp/cdlgretrieverel.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <srvlink/crzexception.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <utils/resourcedll.h>
#include <utils/splitcolumns.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <idlorb/wire.h>
#include <afx/msgbox.h>
#include <toolkit/sectreectrl.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace relkeeper {

namespace {

using srvlink::CRZRole;
using srvlink::CRZRoleBO;
using srvlink::CRZRoleBOAttr;

constexpr int kImageKey = 4;
constexpr int kImageAuxiliary = 5;

// A text of the program's resource library, the English one without it.
CString RetrieveText(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// The role's name: the combo text up to its first colon.
CString RoleName(const CString& strCombo)
{
    // FillRoles writes an entry as role name, colon, type name, so "Buyer:Customer" gives "Buyer".
    // A text without a colon is taken whole.
    const int nColon = strCombo.Find(':');
    return nColon < 0 ? strCombo : strCombo.Left(nColon);
}

// Walking the map gives no useful order, so the names are gathered first and then sorted. strcmp
// compares bytes, which puts "Zip" before "city". The map's values must be CRZRoleBOAttr objects,
// because the cast is unchecked.
std::vector<CString> SortedNames(const CMapStringToPtr& map)
{
    std::vector<CString> names;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        names.push_back(static_cast<CRZRoleBOAttr*>(value)->name());
    }
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
    return names;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgRetrieveRel, CDialog)
    ON_BN_CLICKED(IDC_RETR_ALL, OnAll)
    ON_BN_CLICKED(IDC_RETR_RANGE, OnIdRange)
    ON_BN_CLICKED(IDC_RETR_BY_VALUE, OnByValue)
    ON_BN_CLICKED(IDC_RETR_COUNT, OnCount)
    ON_CBN_SELCHANGE(IDC_RETR_ROLE, OnRoleChanged)
    ON_NOTIFY(SECTVN_BEGINCELLEDIT, IDC_RETR_ATTRS, OnBeginCellEdit)
    ON_NOTIFY(SECTVN_ENDCELLEDIT, IDC_RETR_ATTRS, OnEndCellEdit)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_RETR_ATTRS, OnBeginLabelEdit)
END_MESSAGE_MAP()

CDlgRetrieveRel::CDlgRetrieveRel(srvlink::CRZRelationDef* pDef, CRKPView* pView, CWnd* pParent)
    : CDialog(IDD_RETRIEVE_REL, pParent),
      m_pDef(pDef),
      m_pView(pView)
{}

CDlgRetrieveRel::~CDlgRetrieveRel() = default;

void CDlgRetrieveRel::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RETR_ROLE, m_roles);
    DDX_Control(pDX, IDC_RETR_ATTRS, m_attributes);
    DDX_Control(pDX, IDC_RETR_LOW, m_lowId);
    DDX_Control(pDX, IDC_RETR_HIGH, m_highId);
}

BOOL CDlgRetrieveRel::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members. The tree and the
    // combo cannot be used before it.
    CDialog::OnInitDialog();
    if (m_attributes.GetColumnCount() == 0) {
        InsertSplitColumnsByShare(m_attributes, RetrieveText(IDS_RETR_COL_ATTRIBUTE, "Attribute"), 7, 10,
                                  RetrieveText(IDS_COL_VALUE, "Value"));
    }
    FillRoles();
    CheckRadioButton(IDC_RETR_ALL, IDC_RETR_BY_VALUE, IDC_RETR_ALL);
    // Checking a radio button from code sends no click notification, so the fields have to be
    // enabled here as well.
    EnableFor(IDC_RETR_ALL);
    return TRUE;
}

void CDlgRetrieveRel::FillRoles()
{
    m_roles.ResetContent();
    if (m_pDef == nullptr)
        return;
    const CMapStringToPtr& roles = m_pDef->getRoles(1);
    POSITION pos = roles.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* value = nullptr;
        roles.GetNextAssoc(pos, strName, value);
        const auto* pRole = static_cast<const CRZRole*>(value);
        if (pRole == nullptr || pRole->getZTManaged() != 0)
            continue; // the server makes those ids: nothing to look for
        // Null for a role whose type is not a business object. Such a role is listed with the word
        // for plain data in place of a type name.
        auto* pBO = dynamic_cast<CRZRoleBO*>(pRole->getRoleType());
        const CString strText = strName + ":" + (pBO ? pBO->getBusinessObjectName() : RetrieveText(IDS_DATA, "Data"));
        // InsertString puts the entry at the given place even in a sorted combo, so the index it
        // returns is the one the item data belongs to.
        const int nIndex = m_roles.InsertString(m_roles.GetCount(), strText);
        // A null pointer is stored on purpose for a plain data role: FillAttributes and ValueText
        // tell the two kinds apart by it.
        m_roles.SetItemDataPtr(nIndex, pBO);
    }
    m_roles.SetCurSel(-1); // no role until the person chooses one
}

void CDlgRetrieveRel::FillAttributes()
{
    // Without a selection the index is negative, and the tree is left as it is.
    const int nSel = m_roles.GetCurSel();
    if (nSel < 0)
        return;
    m_attributes.DeleteAllItems();
    auto* pBO = static_cast<CRZRoleBO*>(m_roles.GetItemDataPtr(nSel));
    // A plain data role has no attributes, so it gets a single row whose second column takes the
    // whole value. ValueText reads it back from the first root item.
    if (pBO == nullptr) {
        m_attributes.InsertItem(RetrieveText(IDS_DATA, "Data"), TVI_ROOT, TVI_LAST);
        return;
    }
    // Keys first, then the auxiliary attributes, each by name.
    for (const auto& [map, nImage] : {std::pair<const CMapStringToPtr*, int>{&pBO->getKeyAttributes(), kImageKey},
                                      {&pBO->getAuxiliaryAttributes(), kImageAuxiliary}})
        for (const CString& strName : SortedNames(*map))
            m_attributes.InsertItem(strName, nImage, nImage, TVI_ROOT, TVI_LAST);
}

void CDlgRetrieveRel::EnableFor(int nRadio)
{
    // Each field is set from a comparison, so one call enables the fields of the chosen kind and
    // disables those of the others.
    GetDlgItem(IDC_RETR_LOW)->EnableWindow(nRadio == IDC_RETR_RANGE);
    GetDlgItem(IDC_RETR_HIGH)->EnableWindow(nRadio == IDC_RETR_RANGE);
    GetDlgItem(IDC_RETR_ROLE)->EnableWindow(nRadio == IDC_RETR_BY_VALUE);
    GetDlgItem(IDC_RETR_ATTRS)->EnableWindow(nRadio == IDC_RETR_BY_VALUE);
}

void CDlgRetrieveRel::OnAll()
{
    CheckRadioButton(IDC_RETR_ALL, IDC_RETR_BY_VALUE, IDC_RETR_ALL);
    EnableFor(IDC_RETR_ALL);
}

void CDlgRetrieveRel::OnIdRange()
{
    CheckRadioButton(IDC_RETR_ALL, IDC_RETR_BY_VALUE, IDC_RETR_RANGE);
    EnableFor(IDC_RETR_RANGE);
}

void CDlgRetrieveRel::OnByValue()
{
    CheckRadioButton(IDC_RETR_ALL, IDC_RETR_BY_VALUE, IDC_RETR_BY_VALUE);
    EnableFor(IDC_RETR_BY_VALUE);
}

void CDlgRetrieveRel::OnRoleChanged()
{
    FillAttributes();
}

void CDlgRetrieveRel::OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR)->iCol == 1 ? 0 : 1;
}

void CDlgRetrieveRel::OnEndCellEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
}

void CDlgRetrieveRel::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1; // the attribute names are not edited
}

// Reads both id fields and, when the range is reversed, asks whether to swap. With 20 in nLow and
// 5 in nHigh, Yes gives 5 to 20, while No hands on 20 and 5 as they are.
void CDlgRetrieveRel::CheckIdRange(int& nLow, int& nHigh)
{
    CString strLow, strHigh;
    GetDlgItemText(IDC_RETR_LOW, strLow);
    GetDlgItemText(IDC_RETR_HIGH, strHigh);
    const IdRangeText range = ReadIdRange(strLow, strHigh);
    nLow = range.nLow;
    nHigh = range.nHigh;
    if (!range.bReversed)
        return;
    // The format takes two %d, the high id first. A text from the resource library has to keep
    // that order.
    CString strQuestion;
    strQuestion.Format(RetrieveText(IDS_RETR_SWAP, "The highest id %d is lower than the lowest id %d. Swap them?"),
                       nHigh, nLow);
    if (MessageBox(strQuestion, RetrieveText(IDS_RETR_SWAP_CAPTION, "Id Range"), MB_YESNO | MB_ICONWARNING) == IDYES)
        std::swap(nLow, nHigh);
}

CString CDlgRetrieveRel::ValueText() const
{
    const int nSel = m_roles.GetCurSel();
    const auto* pBO = nSel >= 0 ? static_cast<const CRZRoleBO*>(m_roles.GetItemDataPtr(nSel)) : nullptr;
    // Covers both a plain data role and no role at all. An empty tree gives an empty text.
    if (pBO == nullptr) {
        const HTREEITEM hFirst = m_attributes.GetRootItem();
        return hFirst ? m_attributes.GetItemText(hFirst, 1) : CString();
    }
    // The rows are read in tree order, so the key attributes come before the auxiliary ones, as
    // FillAttributes inserted them.
    std::vector<std::pair<CString, CString>> values;
    for (HTREEITEM h = m_attributes.GetRootItem(); h != nullptr; h = m_attributes.GetNextSiblingItem(h))
        values.emplace_back(m_attributes.GetItemText(h, 0), m_attributes.GetItemText(h, 1));
    return BusinessObjectValue(pBO->getBusinessObjectName(), values);
}

// Returns false just when a search by value has no role chosen, after telling the user. The caller
// must then drop the query, since its kind and value were not filled in.
bool CDlgRetrieveRel::ReadQuery(CRetrieveQuery& query)
{
    query = CRetrieveQuery{};
    if (IsDlgButtonChecked(IDC_RETR_RANGE) == BST_CHECKED) {
        query.nKind = CRetrieveQuery::IdRange;
        CheckIdRange(query.nFromId, query.nToId);
        return true;
    }
    if (IsDlgButtonChecked(IDC_RETR_BY_VALUE) == BST_CHECKED) {
        CString strCombo;
        GetDlgItemText(IDC_RETR_ROLE, strCombo);
        if (strCombo.IsEmpty()) {
            AfxMessageBox(RetrieveText(IDS_RETR_NO_ROLE, "Choose the role whose participants are looked for."), MB_OK);
            return false;
        }
        query.nKind = CRetrieveQuery::ByValue;
        query.strRole = RoleName(strCombo);
        query.strValue = ValueText();
        return true;
    }
    query.nKind = CRetrieveQuery::All;
    return true;
}

void CDlgRetrieveRel::OnOK()
{
    // A cell may still be in edit when the button is pressed. The edit is ended first because
    // ValueText reads the texts from the tree.
    m_attributes.EndCellEditNow(FALSE);
    CRetrieveQuery query;
    if (!ReadQuery(query))
        return; // the dialog stays
    CDialog::OnOK();
    if (m_pView != nullptr)
        m_pView->RunQuery(query);
    // A caller that set m_pQuery gets a copy of the query, and RepeatQuery prefers that copy to
    // the view's own last one.
    if (m_pQuery != nullptr)
        *m_pQuery = query;
}

void CDlgRetrieveRel::OnCancel()
{
    m_attributes.EndCellEditNow(TRUE);
    CDialog::OnCancel();
}

int CDlgRetrieveRel::RepeatQuery()
{
    // With neither a stored query nor a view, a default one is used, but nothing runs then because
    // the call below needs the view.
    const CRetrieveQuery query = m_pQuery ? *m_pQuery : m_pView ? m_pView->GetLastQuery() : CRetrieveQuery{};
    if (m_pView != nullptr && (query.nKind == CRetrieveQuery::All || query.nKind == CRetrieveQuery::IdRange ||
                               query.nKind == CRetrieveQuery::ByValue))
        m_pView->RunQuery(query);
    return 0;
}

void CDlgRetrieveRel::OnCount()
{
    m_attributes.EndCellEditNow(FALSE);
    srvlink::CRZRelService* pService = m_pView ? m_pView->GetRelService() : nullptr;
    CRetrieveQuery query;
    // The order of the tests matters. A service that is not null proves that the view is there,
    // and ReadQuery comes last because it may open a message box.
    if (pService == nullptr || m_pView->IsSaving() || !ReadQuery(query))
        return;
    // The count's own service on the same server object: the request of the
    // last retrieval stays as it was, and a count given up runs on with what
    // it owns.
    auto pCounter = std::make_shared<srvlink::CRZRelService>(pService->GetServer(), pService->GetRelationDef(),
                                                             pService->GetServices());
    if (!query.PrepareCount(*pCounter))
        return;
    struct Outcome {
        long nCount = 0;
        bool bFailed = false;
        CString strError;
    };
    // Shared and captured by value, since a count that was given up may still write its result
    // after this function has returned.
    auto outcome = std::make_shared<Outcome>();
    srvlink::CRZServer* pServer = pService->GetServer();
    const CString strPeer = pServer ? pServer->name(srvlink::RZ_NAME_FORM) : CString();
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pCounter, outcome] {
            // Both kinds of failure are caught inside the call and kept as text, so that the
            // message box is shown from here once the wait is over.
            try {
                outcome->nCount = pCounter->ICountRelationshipInstances();
            } catch (const srvlink::CRZException& e) {
                outcome->bFailed = true;
                outcome->strError = e.getExceptionStr();
            } catch (const IdlStubs::IQvServerError& e) {
                outcome->bFailed = true;
                outcome->strError = CString(idlorb::toUtf8(e.message.in()).c_str());
            }
        },
        0, strPeer.GetString(), RetrieveText(IDS_RETR_COUNT_CAPTION, "Count").GetString(),
        RetrieveText(IDS_RETR_COUNTING, "Counting the instances...").GetString());
    // The outcome may be read only after Ended. Before that the call may still be writing to it.
    if (wait != srvlink::CallWait::Ended)
        return; // given up: the count is not shown
    if (outcome->bFailed) {
        MessageBox(outcome->strError, RetrieveText(IDS_ERROR_CAPTION, "Relkeeper"), MB_OK | MB_ICONSTOP);
        return;
    }
    CString strText;
    strText.Format(RetrieveText(IDS_RETR_COUNT_TEXT, "%ld instances."), outcome->nCount);
    MessageBox(strText, RetrieveText(IDS_RETR_COUNT_CAPTION, "Count"), MB_OK | MB_ICONINFORMATION);
}

} // namespace relkeeper
