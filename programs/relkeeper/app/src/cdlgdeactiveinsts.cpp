/*
 * Lists the deactivated participants of one role in a modeless window and has the server
 * reactivate the selected ones. ShowFor retrieves the instances on a waited call, then hands them
 * to the window already open or to a new one. The set owning the instances is shared between the
 * window and a running reactivation, and the tree's item records point into it without owning
 * anything. That is why the records must go before the set is let go, and why a new window gets
 * its set before it is created.
 */
#include <relkeeperapp/cdlgdeactiveinsts.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <srvlink/crzexception.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <utils/resourcedll.h>

#include <adapterkit/businessobject.h>

#include <afx/ccmdtarget.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <utility>

namespace relkeeper {

using srvlink::CRZParticipant;
using srvlink::CRZRelInst;
using srvlink::CRZRole;
using srvlink::CRZRoleBO;
using srvlink::CRZRoleBOAttr;

namespace {

constexpr int kListImageInstance = 0;
constexpr int kListImageRole = 1;
constexpr int kListImageKey = 4;
constexpr int kListImageAuxiliary = 5;
constexpr int kDeactivated = 1; // the participant's last action

// An empty resource text gives way to the built-in English one, so a heading or title stays
// readable without its string resource.
CString ListText(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// Null comes back for a null role and for a role type that is no business object alike; the
// callers treat both as plain data.
const CRZRoleBO* BusinessObjectRoleOf(const CRZRole* pRole)
{
    return pRole ? dynamic_cast<const CRZRoleBO*>(pRole->getRoleType()) : nullptr;
}

} // namespace

// The set owns its instances. It is held by shared pointers, so this runs when the last holder
// lets go, be that the window or a reactivation that outlasted it.
CDeactivatedSet::~CDeactivatedSet()
{
    for (CRZRelInst* pInstance : instances)
        delete pInstance;
}

BEGIN_MESSAGE_MAP(CRelListDlg, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CRelListDlg::CRelListDlg(CWnd* pParent) : CDialog(IDD_REL_LIST, pParent) {}
CRelListDlg::~CRelListDlg() = default;

BOOL CRelListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Until this line m_list has no window, and a WM_SIZE that arrives earlier ends at the first
    // check of LayOut.
    m_list.SubclassDlgItem(IDC_REL_LIST, this);
    static constexpr UINT kHeadings[5] = {IDS_COL_NAME, IDS_COL_TYPE, IDS_COL_VALUE, IDS_COL_DATE, IDS_COL_ACTION};
    static const char* const kDefaults[5] = {"Name", "Type", "Value", "Modified", "Action"};
    // The width of 100 is provisional: LayOut replaces it below, once all five columns exist.
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, ListText(kHeadings[c], kDefaults[c]), LVCFMT_LEFT, 100);
    m_list.EnableMultiSelect(TRUE);
    LayOut();
    return TRUE;
}

void CRelListDlg::LayOut()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(&client);
    // The shares add up to 100 and the division rounds down, so the columns never exceed the
    // client width: 333 pixels give 99, 66, 66, 49 and 49, together 329.
    static constexpr int kPercent[5] = {30, 20, 20, 15, 15};
    for (int c = 0; c < 5 && c < m_list.GetColumnCount(); ++c)
        m_list.SetColumnWidth(c, client.Width() * kPercent[c] / 100);
}

void CRelListDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayOut();
}

// The tree items go first because their item data points at the records. Without a window only the
// records are dropped, which lets Refill run before Create.
void CRelListDlg::ClearList()
{
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteAllItems();
    m_records.clear();
}

// Gives null for a null item and for rows inserted without a record, such as attribute rows, so
// callers have to test the result before using it.
CRelInstItem* CRelListDlg::RecordOf(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CRelInstItem*>(m_list.GetItemData(hItem)) : nullptr;
}

// Adds a row at the end of its parent's children. A negative nKind makes a row without a record;
// otherwise the record keeps bare pointers to the object and detail, which have to outlive the
// row.
HTREEITEM CRelListDlg::Insert(const CString& strText, HTREEITEM hParent, int nImage, int nKind, void* pObject,
                              void* pDetail)
{
    const HTREEITEM h = m_list.InsertItem(strText, nImage, nImage, hParent, TVI_LAST);
    if (h != nullptr && nKind >= 0) {
        // Each record is allocated on its own, so the address stored in the tree stays good when
        // the vector grows and moves its elements.
        m_records.push_back(std::make_unique<CRelInstItem>(CRelInstItem{nKind, pObject, pDetail}));
        m_list.SetItemData(h, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    }
    return h;
}

CString CRelListDlg::RoleTypeText(const CRZRole* pRole) const
{
    const CRZRoleBO* pType = BusinessObjectRoleOf(pRole);
    return pType ? pType->getBusinessObjectName() : ListText(IDS_DATA, "Data");
}

// Adds one participant below its role row. Plain data puts its value in the participant's own row;
// a business object leaves that cell empty and gets a child row for each attribute, keys before
// auxiliary ones.
HTREEITEM CRelListDlg::InsertParticipant(HTREEITEM hParent, CRZParticipant* pParticipant, void* pDetail)
{
    // The label is the number of rows already below the role, counted before the new one goes in:
    // with two present, the third participant reads [2].
    int nChildren = 0;
    for (HTREEITEM h = m_list.GetChildItem(hParent); h != nullptr; h = m_list.GetNextSiblingItem(h))
        ++nChildren;
    CString strText;
    strText.Format("[%d]", nChildren);
    const HTREEITEM hPart =
        Insert(strText, hParent, kListImageRole, CRelInstItem::ITEM_PARTICIPANT, pParticipant, pDetail);
    m_list.SetItemText(hPart, 3, pParticipant->getModifiedDate());
    m_list.SetItemText(hPart, 4, pParticipant->getAction());
    const CRZRoleBO* pType = BusinessObjectRoleOf(pParticipant->getRole());
    if (pType == nullptr) {
        m_list.SetItemText(hPart, 2, pParticipant->getPartData());
        return hPart;
    }
    const BusinessObject* pObject = pParticipant->getPartDataObj();
    const auto attributes = [&](const CMapStringToPtr& map, int nImage) {
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            void* pAttr = nullptr;
            map.GetNextAssoc(pos, strName, pAttr);
            // The kind -1 leaves attribute rows without a record. Reactivate therefore passes over
            // them, and the context menu does not open while one is selected.
            const HTREEITEM h = Insert(strName, hPart, nImage, -1, nullptr, nullptr);
            m_list.SetItemText(h, 1, CRKPUtils::GetTypeName(m_utils.GetAttrType(strName, pObject)));
            m_list.SetItemText(h, 2, m_utils.GetAttrText(strName, pObject));
        }
    };
    attributes(pType->getKeyAttributes(), kListImageKey);
    attributes(pType->getAuxiliaryAttributes(), kListImageAuxiliary);
    return hPart;
}

// Messages not named here go on to the map of CRelListDlg, which is how WM_SIZE still reaches the
// column layout.
BEGIN_MESSAGE_MAP(CDlgDeactiveInsts, CRelListDlg)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_REACTIVATE, OnReactivate)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgDeactiveInsts::CDlgDeactiveInsts(srvlink::CRZRelService* pService, const CString& strRole)
    : m_pService(pService),
      m_strRole(strRole),
      m_pInstances(std::make_shared<CDeactivatedSet>())
{}

// The one window on screen, or null. Open sets it only after Create has succeeded, and the
// destructor clears it.
CDlgDeactiveInsts* CDlgDeactiveInsts::s_pOpen = nullptr;

// The comparison matters for a window that never got through Open: deleting it must not forget
// another one that is registered.
CDlgDeactiveInsts::~CDlgDeactiveInsts()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

// Create sends WM_INITDIALOG before it returns, so OnInitDialog and Fill run inside this call and
// need the role and the set in place beforehand.
bool CDlgDeactiveInsts::Open(CWnd* pParent)
{
    if (!Create(IDD_REL_LIST, pParent))
        return false;
    s_pOpen = this;
    ShowWindow(SW_SHOW);
    SetFocus();
    return true;
}

BOOL CDlgDeactiveInsts::OnInitDialog()
{
    // The base attaches the list and makes the columns that Fill writes to, so it has to come
    // first.
    CRelListDlg::OnInitDialog();
    CString strTitle;
    strTitle.Format(ListText(IDS_DEACTIVATED_TITLE, "Deactivated participants of %s"), m_strRole.GetString());
    SetWindowText(strTitle);
    Fill();
    return TRUE;
}

// Builds three levels: instance, role, participants. It only appends, so the list must be empty on
// entry, as it is after ClearList or in a new window. An instance without a matching participant
// still shows its first two rows.
void CDlgDeactiveInsts::Fill()
{
    for (CRZRelInst* pInstance : m_pInstances->instances) {
        // An ID of -1 keeps the question marks; an ID of 12 reads [12].
        CString strLabel = "???";
        if (pInstance->getInstanceID() != -1)
            strLabel.Format("[%d]", pInstance->getInstanceID());
        const HTREEITEM hInstance =
            Insert(strLabel, TVI_ROOT, kListImageInstance, CRelInstItem::ITEM_INSTANCE, pInstance, nullptr);
        m_list.SetItemState(hInstance, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
        void* pVoid = nullptr;
        CRZRole* pRole = nullptr;
        // Without a relationship definition, or when it does not know the role, pRole stays null
        // and the type column shows the text for plain data.
        if (pInstance->getRelDef() != nullptr && pInstance->getRelDef()->getRoles(0).Lookup(m_strRole, pVoid))
            pRole = static_cast<CRZRole*>(pVoid);
        const HTREEITEM hRole = Insert(m_strRole, hInstance, kListImageRole, CRelInstItem::ITEM_ROLE, pInstance, pRole);
        m_list.SetItemText(hRole, 1, RoleTypeText(pRole));
        CObArray& parts = pInstance->GetSetOfParts();
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            auto* pParticipant = static_cast<CRZParticipant*>(parts[i]);
            // The server answers with participants of the role asked for.
            if (pParticipant->name(srvlink::RZ_NAME_FORM) != m_strRole)
                continue;
            // Its active participants beside the deactivated ones are not
            // this list's (nor to be reactivated).
            if (pParticipant->getActionCode() != kDeactivated)
                continue;
            // The instance travels as the record's detail because Reactivate has to name both the
            // instance and the participant to the server.
            InsertParticipant(hRole, pParticipant, pInstance);
        }
    }
}

// Replaces what the window shows. Before the window exists it only stores the role and the set;
// OnInitDialog then sets the title and fills the list.
void CDlgDeactiveInsts::Refill(const CString& strRole, std::shared_ptr<CDeactivatedSet> pInstances)
{
    // The records point into the old set, and the assignment below may free it, so they are
    // dropped first.
    ClearList();
    m_strRole = strRole;
    // A null set becomes an empty one, since Fill dereferences the pointer without a test.
    m_pInstances = pInstances ? std::move(pInstances) : std::make_shared<CDeactivatedSet>();
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    CString strTitle;
    strTitle.Format(ListText(IDS_DEACTIVATED_TITLE, "Deactivated participants of %s"), m_strRole.GetString());
    SetWindowText(strTitle);
    Fill();
}

void CDlgDeactiveInsts::OnContextMenu(CWnd*, CPoint point)
{
    // Participants only: a selection holding anything else has no menu.
    HTREEITEM h = m_list.GetFirstSelectedItem();
    if (h == nullptr)
        return;
    for (; h != nullptr; h = m_list.GetNextSelectedItem(h)) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT)
            return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_DEACTIVATED_MENU))
        return;
    // With this window as the menu's owner, choosing the entry sends ID_REACTIVATE here and ends
    // up in OnReactivate.
    if (CMenu* pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDlgDeactiveInsts::OnReactivate()
{
    Reactivate();
}

// Returns TRUE only when every selected participant was reactivated. FALSE covers an empty
// selection, no service, a wait that did not end normally and any single failure; in the last case
// those that succeeded have still left the list.
BOOL CDlgDeactiveInsts::Reactivate()
{
    // The two vectors run in parallel: items[i] is the row of calls[i], and errors[i] later holds
    // the result for both.
    std::vector<HTREEITEM> items;
    std::vector<std::pair<CRZRelInst*, CRZParticipant*>> calls;
    for (HTREEITEM h = m_list.GetFirstSelectedItem(); h != nullptr; h = m_list.GetNextSelectedItem(h)) {
        const CRelInstItem* pRecord = RecordOf(h);
        // Other rows in the selection are skipped here, whereas the context menu refuses the whole
        // selection.
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT)
            continue;
        items.push_back(h);
        calls.emplace_back(static_cast<CRZRelInst*>(pRecord->detail), static_cast<CRZParticipant*>(pRecord->object));
    }
    if (calls.empty() || m_pService == nullptr)
        return FALSE;
    // The calls hold the instances as long as they run: a window closed
    // meanwhile leaves them to the calls.
    struct Outcome {
        std::vector<CString> errors; // per call, empty when it went through
        std::atomic<bool> done{false};
    };
    // Shared with the call, so it can go on writing its results after this method has returned.
    auto outcome = std::make_shared<Outcome>();
    // Sized before the call starts, so the loop writes into slots that already exist.
    outcome->errors.resize(calls.size());
    // The lambda's body never reads this pointer; capturing it is what keeps the instances behind
    // the bare pointers in calls alive once OnClose has dropped the window's share.
    std::shared_ptr<CDeactivatedSet> pHeld = m_pInstances;
    srvlink::CRZRelService* pService = m_pService;
    const CString strPeer = pService->GetServer() ? pService->GetServer()->name(srvlink::RZ_NAME_FORM) : CString();
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pService, calls, outcome, pHeld] {
            for (std::size_t i = 0; i < calls.size(); ++i) {
                CString& error = outcome->errors[i];
                // Stays true until the server call has returned, so an exception of unknown type
                // counts as a failure as well.
                bool bFailed = true;
                try {
                    pService->IactivateParticipantInstance(calls[i].first, calls[i].second);
                    bFailed = false;
                } catch (const srvlink::CRZException& e) {
                    error = e.getExceptionStr();
                } catch (const IdlStubs::IQvServerError& e) {
                    error = CString(idlorb::toUtf8(e.message.in()).c_str());
                } catch (const std::exception& e) {
                    error = e.what();
                } catch (...) {}
                // An empty error means success to the loop after the wait, so a failure without a
                // text of its own is given one.
                if (bFailed && error.IsEmpty())
                    error = "The server could not reactivate the participant.";
            }
            outcome->done = true;
        },
        0, strPeer.GetString(), "Relkeeper",
        ListText(IDS_REACTIVATING, "Reactivating the participants...").GetString());
    // With any other result the call may still be writing to the outcome, so it is not read and
    // the rows stay as they are.
    if (wait != srvlink::CallWait::Ended)
        return FALSE;
    // Those reactivated leave the list (the others keep their labels); the
    // failures are told together.
    CString strErrors;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (outcome->errors[i].IsEmpty()) {
            // Only the row goes. Its record and the participant behind it remain until the list is
            // cleared and the set released.
            m_list.DeleteItem(items[i]);
            continue;
        }
        // A line break goes between messages but not before the first: failures A and B read as A,
        // a break, then B.
        strErrors += (strErrors.IsEmpty() ? "" : "\n") + outcome->errors[i];
    }
    Invalidate();
    if (!strErrors.IsEmpty()) {
        AfxMessageBox(strErrors, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

// Returns true once a window shows the answer, even an empty one. After a refused argument, an
// unfinished wait or a server error, a window already open keeps its content.
bool CDlgDeactiveInsts::ShowFor(srvlink::CRZRelService* pService, const CString& strRole, CWnd* pParent)
{
    if (pService == nullptr || strRole.IsEmpty())
        return false;
    // The call fills a list of its own: one given up keeps it to itself.
    auto pFound = std::make_shared<CDeactivatedSet>();
    auto pError = std::make_shared<CString>();
    // A copy of the role name that the lambda owns, so the pointer passed to the server call stays
    // valid even if the caller's string is gone.
    const std::string role(strRole.GetString());
    const CString strPeer = pService->GetServer() ? pService->GetServer()->name(srvlink::RZ_NAME_FORM) : CString();
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pService, role, pFound, pError] {
            srvlink::CRZRelInstArray found;
            try {
                pService->IretrieveDeactivatedParticipantInstance(role.c_str(), &found);
            } catch (const srvlink::CRZException& e) {
                *pError = e.getExceptionStr();
            } catch (const IdlStubs::IQvServerError& e) {
                *pError = CString(idlorb::toUtf8(e.message.in()).c_str());
            } catch (...) {
                *pError = "The server could not list the deactivated participants.";
            }
            // This runs after a caught exception too, so instances that arrived before the failure
            // also pass to the set, which frees them.
            for (INT_PTR i = 0; i < found.GetSize(); ++i)
                pFound->instances.push_back(found[i]);
        },
        0, strPeer.GetString(), "Relkeeper",
        ListText(IDS_RETRIEVING_DEACTIVATED, "Retrieving the deactivated participants...").GetString());
    if (wait != srvlink::CallWait::Ended)
        return false;
    if (!pError->IsEmpty()) {
        AfxMessageBox(*pError, MB_OK | MB_ICONSTOP);
        return false;
    }
    // An open window is reused rather than joined by a second one. It takes the new service along
    // with the new set, since later reactivations go through m_pService; pParent plays no part
    // here.
    if (CDlgDeactiveInsts* pOpen = Current()) {
        pOpen->m_pService = pService;
        pOpen->Refill(strRole, pFound);
        pOpen->SetFocus();
        return true;
    }
    auto* pList = new CDlgDeactiveInsts(pService, strRole);
    // Has to precede Open, whose OnInitDialog already lists the set.
    pList->Refill(strRole, pFound);
    if (!pList->Open(pParent)) {
        delete pList;
        AfxMessageBox(ListText(IDS_NO_WINDOW, "The window cannot be opened."), MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// The order counts: first the records pointing into the set, then the window's share of it, then
// the window. DestroyWindow leads to PostNcDestroy, which deletes the object, so no member may be
// touched after it.
void CDlgDeactiveInsts::OnClose()
{
    ClearList();
    m_pInstances.reset();
    DestroyWindow();
}

// The last call a window object receives. The dialog frees itself here and so must have been
// created with new.
void CDlgDeactiveInsts::PostNcDestroy()
{
    delete this;
}

} // namespace relkeeper
