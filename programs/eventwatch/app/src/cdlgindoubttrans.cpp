/*
 * Lists a collaboration's in-doubt transactions as a tree of states and steps, and executes or
 * removes steps on the server. CDlgInDoubtTrans owns the listed objects in m_objects, keyed by
 * tree item, and opens a CDlgInDoubtTransMin for the selected step, which can open a
 * CDlgInDoubtTransBest of its own; both show a business object in a BOTreeCtrl. Server calls go
 * through RunCall, which can give up waiting, so steps, states and result buffers are held by
 * shared pointers and a result is used only if its call ended. The session named in OnInitDialog
 * is closed in OnDestroy.
 */
#include <eventwatchapp/cdlgindoubttrans.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <eventwatchcore/ctimerange.h>
#include <eventwatchcore/indoubtsession.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/businessobject.h>
#include <srvlink/crzcolobj.h>
#include <srvlink/crztransaction.h>
#include <srvlink/reporter.h>

#include <afx/ccmdtarget.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <mutex>
#include <vector>

namespace eventwatch {

namespace {

// Calls to the server one at a time: one given up runs on to its end.
std::mutex g_calls;

} // namespace

// ---- BOTreeCtrl ----

void BOTreeCtrl::AddBusinessObject(const BusinessObject* pObject, HTREEITEM hParent)
{
    // A null object adds nothing, which also ends the recursion for null children: their own line
    // is already in the tree, just with nothing below it.
    if (pObject == nullptr)
        return;
    for (int i = 0; i < pObject->getAttrCount(); ++i) {
        const BOAttrType* pType = pObject->getAttrDesc(i);
        const char* name = pObject->getAttrName(i);
        const CString strName = name != nullptr ? name : "";
        const CString strType = pType != nullptr && pType->getTypeName() != nullptr ? pType->getTypeName() : "";
        void* value = pObject->getAttrValue(i);
        CString text;
        // A missing type is treated like a simple one, and the value is read as a C string: an
        // attribute Qty holding 3 gives "Qty = 3", and one without a value "Qty = null".
        if (pType == nullptr || !pType->isObjectType()) {
            text.Format("%s = %s", strName.GetString(), value != nullptr ? static_cast<const char*>(value) : "null");
            InsertItem(text, hParent, TVI_LAST);
        } else if (pType->isMultipleCard()) {
            const auto* pContainer = static_cast<const BusObjContainer*>(value);
            // A null container gets a single line ending in (null), while an empty one goes on to
            // show (0 elements).
            if (pContainer == nullptr) {
                text.Format("%s : %s[] (null)", strName.GetString(), strType.GetString());
                InsertItem(text, hParent, TVI_LAST);
                continue;
            }
            text.Format("%s : %s [] (%d elements)", strName.GetString(), strType.GetString(),
                        pContainer->getObjectCount());
            HTREEITEM hList = InsertItem(text, hParent, TVI_LAST);
            for (int e = 0; e < pContainer->getObjectCount(); ++e) {
                const BusinessObject* pElement = pContainer->getObject(e);
                // A null element keeps its place, so the index in a label is the index in the
                // container: with the second of three missing, the lines read Line[0], (null),
                // Line[2].
                CString label = "(null)";
                if (pElement != nullptr)
                    label.Format("%s[%d]", strName.GetString(), e);
                HTREEITEM hElement = InsertItem(label, hList, TVI_LAST);
                AddBusinessObject(pElement, hElement);
            }
        } else {
            text.Format("%s : %s", strName.GetString(), strType.GetString());
            HTREEITEM hChild = InsertItem(text, hParent, TVI_LAST);
            AddBusinessObject(static_cast<const BusinessObject*>(value), hChild);
        }
    }
}

void BOTreeCtrl::ShowText(const CString& strText)
{
    if (strText.IsEmpty())
        return;
    // The unique_ptr owns the parsed object. The tree items hold text only, so the object can go
    // when this method returns. Text that does not parse adds nothing.
    std::unique_ptr<BusinessObject> pObject(BusObjAndSpecSerializer::deSerialize(strText));
    if (pObject == nullptr)
        return;
    CString root;
    // The root reads name, dot, verb, such as Order.Create. A null name or verb becomes an empty
    // part, because %s needs a real string.
    root.Format("%s.%s", pObject->getName() != nullptr ? pObject->getName() : "",
                pObject->getVerb() != nullptr ? pObject->getVerb() : "");
    HTREEITEM hRoot = InsertItem(root, TVI_ROOT, TVI_LAST);
    AddBusinessObject(pObject.get(), hRoot);
    Expand(hRoot, TVE_EXPAND);
}

// ---- CDlgInDoubtTransMin ----

BEGIN_MESSAGE_MAP(CDlgInDoubtTransMin, CDialog)
    ON_BN_CLICKED(IDC_STEP_ACTION, OnToggle)
END_MESSAGE_MAP()

CDlgInDoubtTransMin::CDlgInDoubtTransMin(int nLevel, CWnd* pParent, UINT nTemplate)
    : CDialog(nTemplate != 0 ? nTemplate : IDD_INDOUBT_MIN, pParent),
      m_nLevel(nLevel),
      m_nTemplate(nTemplate != 0 ? nTemplate : IDD_INDOUBT_MIN),
      m_pListing(dynamic_cast<CDlgInDoubtTrans*>(pParent))
{}

// Runs work under g_calls and returns true only if it ended while being waited for. After false
// the work may still be running, so the caller must not read its results, and the lambda has to
// own or share what it uses instead of pointing at locals.
bool CDlgInDoubtTransMin::RunCall(std::function<void()> work)
{
    return srvlink::RunCallWaiting(
               [work = std::move(work)] {
                   // Taken inside the work, so queueing behind an earlier call is part of what can
                   // be given up.
                   std::lock_guard<std::mutex> lock(g_calls);
                   work();
               },
               0, "", EventwatchString(IDS_APP_TITLE).GetString(), "") == srvlink::CallWait::Ended;
}

// Creates the window modeless from the template chosen in the constructor. The object must come
// from new, since PostNcDestroy deletes it.
BOOL CDlgInDoubtTransMin::CreateWindowFor(CWnd* pParent)
{
    return Create(m_nTemplate, pParent);
}

BOOL CDlgInDoubtTransMin::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_STEP_TREE, this);
    // The action object is kept from Best Effort up.
    if (CWnd* pButton = GetDlgItem(IDC_STEP_ACTION)) {
        // Hidden and disabled together at level 1, because a hidden button could still be
        // triggered by its keyboard mnemonic.
        pButton->ShowWindow(m_nLevel > 1 ? SW_SHOW : SW_HIDE);
        pButton->EnableWindow(m_nLevel > 1);
    }
    return TRUE;
}

void CDlgInDoubtTransMin::Clear()
{
    // Dropping m_pStep also withdraws a call still under way: SetStep compares it with the step it
    // asked for and shows nothing on a mismatch.
    m_pStep.reset();
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
    if (m_pChild != nullptr)
        m_pChild->Clear();
}

void CDlgInDoubtTransMin::SetStep(std::shared_ptr<srvlink::CRZTransactionStep> pStep)
{
    Clear();
    m_pStep = pStep;
    if (pStep == nullptr)
        return;
    // The call holds the step and its text: given up, it runs on after the
    // item, and this window, may have gone.
    auto text = std::make_shared<CString>();
    // Text fetched for one step is not shown once another has been selected during the wait. If
    // the call was given up, text is not read at all, as the call may still be writing to it.
    if (RunCall([pStep, text] { pStep->IgetBusObjCompensationObject(text.get()); }) && m_pStep == pStep)
        m_tree.ShowText(*text);
    // The window may have been given another step, or none, meanwhile.
    if (m_pChild != nullptr && m_pStep == pStep)
        m_pChild->SetStep(pStep);
}

void CDlgInDoubtTransMin::ToggleAction()
{
    if (m_pChild != nullptr) {
        // m_pChild is not reset here: DestroyWindow leads to the child's PostNcDestroy, which
        // calls OnChildClosed and then deletes the child.
        m_pChild->DestroyWindow();
    } else if (m_nLevel == 2 || m_nLevel == 3) {
        auto* pChild = new CDlgInDoubtTransBest(m_nLevel, this);
        if (pChild->CreateWindowFor(this)) {
            // Set before SetStep, so that a Clear or a new step arriving while the child waits for
            // the server reaches the child too.
            m_pChild = pChild;
            m_pChild->ShowWindow(SW_SHOW);
            m_pChild->SetStep(m_pStep);
        } else {
            delete pChild;
        }
    }
    SetDlgItemText(IDC_STEP_ACTION, EventwatchString(IDS_ACTION_BUTTON));
}

void CDlgInDoubtTransMin::OnToggle()
{
    ToggleAction();
}

void CDlgInDoubtTransMin::OnChildClosed()
{
    m_pChild = nullptr;
    SetDlgItemText(IDC_STEP_ACTION, EventwatchString(IDS_ACTION_BUTTON));
}

void CDlgInDoubtTransMin::OnCancel()
{
    // The child goes first, while this object still exists to take its OnChildClosed.
    // DestroyWindow stands in for the base class's EndDialog, which would only hide a modeless
    // window.
    if (m_pChild != nullptr)
        m_pChild->DestroyWindow();
    DestroyWindow();
}

// Tells the listing that the step window is gone, then deletes the object, after which no member
// may be touched. m_pListing is null when the parent is not a CDlgInDoubtTrans.
void CDlgInDoubtTransMin::PostNcDestroy()
{
    // The window is gone by now: the parent it had is the one kept.
    if (m_pListing != nullptr)
        m_pListing->OnStepWindowClosed();
    delete this;
}

// ---- CDlgInDoubtTransBest ----

CDlgInDoubtTransBest::CDlgInDoubtTransBest(int nLevel, CDlgInDoubtTransMin* pParent)
    : CDlgInDoubtTransMin(nLevel, pParent, IDD_INDOUBT_BEST),
      m_pOwner(pParent)
{}

// Calls CDialog directly and skips the base class's version, which would attach m_tree to
// IDC_STEP_TREE; the tree of this template is IDC_ACTION_TREE.
BOOL CDlgInDoubtTransBest::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_ACTION_TREE, this);
    return TRUE;
}

void CDlgInDoubtTransBest::Clear()
{
    m_pStep.reset();
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
}

// Follows the base class's pattern, but asks for the action object instead of the compensation
// object and has no child to pass the step on to.
void CDlgInDoubtTransBest::SetStep(std::shared_ptr<srvlink::CRZTransactionStep> pStep)
{
    Clear();
    m_pStep = pStep;
    if (pStep == nullptr)
        return;
    auto text = std::make_shared<CString>();
    if (RunCall([pStep, text] { pStep->getBusObjActionObject(text.get()); }) && m_pStep == pStep)
        m_tree.ShowText(*text);
}

void CDlgInDoubtTransBest::PostNcDestroy()
{
    // The owner is told only while it has a window, since OnChildClosed sets the text of one of
    // its controls.
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->OnChildClosed();
    delete this;
}

// ---- CDlgInDoubtTrans ----

BEGIN_MESSAGE_MAP(CDlgInDoubtTrans, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_EXECUTE_ALL, OnExecuteAll)
    ON_BN_CLICKED(IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_EXECUTE_ONE, OnExecuteOne)
    ON_BN_CLICKED(IDC_REMOVE_ONE, OnRemoveOne)
    ON_NOTIFY(NM_DBLCLK, IDC_TRANS_TREE, OnTreeDoubleClick)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TRANS_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgInDoubtTrans::CDlgInDoubtTrans(srvlink::CRZColObj* pCollab, int nLevel, CWnd* pParent)
    : CDialog(IDD_INDOUBT, pParent),
      m_pCollab(pCollab),
      m_nLevel(nLevel)
{}

CDlgInDoubtTrans::~CDlgInDoubtTrans() = default;

BOOL CDlgInDoubtTrans::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a collaboration the dialog ends before a session name is set, so OnDestroy finds no
    // session to close.
    if (m_pCollab == nullptr) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CString caption;
    GetWindowText(caption);
    CString title;
    // The caption from the dialog template serves as the format string and takes the
    // collaboration's name.
    title.Format(caption.GetString(), m_pCollab->m_strName.GetString());
    SetWindowText(title);
    // The session is named by its moment: the listing's name closes it.
    m_strSession = InDoubtSessionName(CTimeRange::Clock()());

    using States = CTypedPtrList<CPtrList, srvlink::CRZTransactionState*>;
    // Holds everything the call produces, so one shared pointer keeps it alive for both the call
    // and the dialog. The lists run in parallel: names[i] and steps[i] belong to the i-th state.
    // The destructor deletes the states and steps the tree has not taken over, which covers a
    // failed listing and a call given up.
    struct Listing {
        States states;
        std::vector<std::vector<srvlink::CRZTransactionStep*>> steps;
        std::vector<CString> names;
        int ok = 0;
        ~Listing()
        {
            while (!states.IsEmpty())
                delete states.RemoveHead();
            for (auto& list : steps)
                for (srvlink::CRZTransactionStep* step : list)
                    delete step;
        }
    };
    auto listing = std::make_shared<Listing>();
    srvlink::CRZColObj* pCollab = m_pCollab;
    const std::string session(m_strSession.GetString());
    const bool ended = CDlgInDoubtTransMin::RunCall([pCollab, session, listing] {
        listing->ok = pCollab->IGetInDoubtTransactions(&listing->states, session.c_str());
        for (POSITION pos = listing->states.GetHeadPosition(); pos != nullptr;) {
            srvlink::CRZTransactionState* state = listing->states.GetNext(pos);
            listing->names.push_back(state->IgetTransactionName());
            CTypedPtrList<CPtrList, srvlink::CRZTransactionStep*> steps;
            std::vector<srvlink::CRZTransactionStep*> kept;
            if (state->IgetTransactionSteps(&steps))
                while (!steps.IsEmpty())
                    kept.push_back(steps.RemoveHead());
            // These run inside the call and their return values are dropped; the tree rows are
            // filled later from the step's own name, verb and connector.
            for (srvlink::CRZTransactionStep* step : kept) {
                step->IgetConnectorName();
                step->IgetBONameVerb();
            }
            // Pushed even when the state gave no steps, so that steps keeps the same index as
            // names.
            listing->steps.push_back(std::move(kept));
        }
    });
    // ended has to be tested first: a call given up may still be filling listing, so nothing in it
    // may be read. A failed call and an empty list get the same message.
    if (!ended || listing->ok == 0 || listing->states.IsEmpty()) {
        AfxMessageBox(EventwatchFormat(IDS_NO_INDOUBT, m_pCollab->m_strName), MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_tree.SubclassDlgItem(IDC_TRANS_TREE, this);
    CRect client;
    m_tree.GetClientRect(&client);
    // The three widths add up to at most the client width: 600 gives 201, 201 and 198.
    m_tree.InsertColumn(0, EventwatchString(IDS_COL_VERB), 0, client.Width() / 3 + 1);
    m_tree.InsertColumn(1, EventwatchString(IDS_COL_VERB), 0, client.Width() / 3 + 1);
    m_tree.InsertColumn(2, EventwatchString(IDS_COL_SECOND), 0, client.Width() / 3 - 2);
    size_t index = 0;
    while (!listing->states.IsEmpty()) {
        // Ownership moves from the listing to m_objects piece by piece: the state leaves the list,
        // and a step's slot is set to null, so that ~Listing does not delete it a second time.
        std::unique_ptr<srvlink::CRZTransaction> state(listing->states.RemoveHead());
        HTREEITEM hState = m_tree.InsertItem(listing->names[index], TVI_ROOT, TVI_LAST);
        m_objects[hState] = std::move(state);
        for (srvlink::CRZTransactionStep*& step : listing->steps[index]) {
            std::unique_ptr<srvlink::CRZTransaction> owned(step);
            step = nullptr;
            auto* pStep = static_cast<srvlink::CRZTransactionStep*>(owned.get());
            HTREEITEM hStep = m_tree.InsertItem(pStep->name(), hState, TVI_LAST);
            m_tree.SetItemText(hStep, 1, pStep->GetVerb());
            m_tree.SetItemText(hStep, 2, pStep->m_strConnector);
            m_objects[hStep] = std::move(owned);
        }
        m_tree.Expand(hState, TVE_EXPAND);
        ++index;
    }
    if (HTREEITEM hFirst = m_tree.GetChildItem(TVI_ROOT))
        m_tree.SelectItem(hFirst);
    // The focus is set by hand, hence the FALSE below; TRUE would let the dialog manager give it
    // to the first control.
    m_tree.SetFocus();
    return FALSE;
}

// The pointer is borrowed from m_objects, so it may dangle once the item is removed. An unknown
// item gives null.
srvlink::CRZTransaction* CDlgInDoubtTrans::ObjectOf(HTREEITEM hItem) const
{
    const auto found = m_objects.find(hItem);
    return found != m_objects.end() ? found->second.get() : nullptr;
}

// Shares ownership, unlike ObjectOf, so a step in the step window or in a running call outlives
// the removal of its tree item. A state or an unknown item gives null.
std::shared_ptr<srvlink::CRZTransactionStep> CDlgInDoubtTrans::StepOf(HTREEITEM hItem) const
{
    const auto found = m_objects.find(hItem);
    if (found == m_objects.end() || found->second == nullptr || !found->second->IsStep())
        return nullptr;
    return std::static_pointer_cast<srvlink::CRZTransactionStep>(found->second);
}

// Climbs from the selected item to the state above it, so the commands work whether the
// transaction itself or one of its steps is selected.
HTREEITEM CDlgInDoubtTrans::FindTransaction() const
{
    for (HTREEITEM h = m_tree.GetSafeHwnd() != nullptr ? m_tree.GetSelectedItem() : nullptr; h != nullptr;
         h = m_tree.GetParentItem(h)) {
        srvlink::CRZTransaction* pObject = ObjectOf(h);
        if (pObject != nullptr && pObject->IsState())
            return h;
    }
    return nullptr;
}

void CDlgInDoubtTrans::DeleteItem(HTREEITEM hItem)
{
    // The step window may be showing the item about to go.
    if (m_pStepWindow != nullptr)
        m_pStepWindow->Clear();
    HTREEITEM hPrevious = m_tree.GetPrevSiblingItem(hItem);
    // The map entries go before the tree items, so a selection change raised by the deletion finds
    // no step under a handle that is going away.
    for (HTREEITEM h = m_tree.GetChildItem(hItem); h != nullptr; h = m_tree.GetNextSiblingItem(h))
        m_objects.erase(h);
    m_objects.erase(hItem);
    m_tree.DeleteItem(hItem);
    if (hPrevious != nullptr)
        m_tree.SelectItem(hPrevious);
}

// Drops the last step from the tree after the server took one, and returns true while steps
// remain. For three steps the calls return true, true, false: the third finds a step without a
// previous sibling and deletes the whole transaction, so hTransaction is invalid after false.
bool CDlgInDoubtTrans::RemoveLastStep(HTREEITEM hTransaction)
{
    HTREEITEM hLast = nullptr;
    for (HTREEITEM h = m_tree.GetChildItem(hTransaction); h != nullptr; h = m_tree.GetNextSiblingItem(h))
        hLast = h;
    if (hLast != nullptr && m_tree.GetPrevSiblingItem(hLast) != nullptr) {
        DeleteItem(hLast);
        return true;
    }
    DeleteItem(hTransaction);
    // Posted rather than sent, so the dialog closes after the running handler has returned.
    if (m_tree.GetCount() == 0)
        PostMessage(WM_CLOSE);
    return false;
}

// Executes or removes one step on the server and leaves the tree to the caller. The call names the
// state, not a step. False covers a refused step and also a wait given up, after which the call
// may still finish.
bool CDlgInDoubtTrans::RunStep(HTREEITEM hTransaction, bool bExecute)
{
    const auto found = m_objects.find(hTransaction);
    if (found == m_objects.end() || dynamic_cast<srvlink::CRZTransactionState*>(found->second.get()) == nullptr)
        return false;
    // This copy keeps the state alive for the call even if its item is deleted meanwhile.
    const std::shared_ptr<srvlink::CRZTransaction> state = found->second;
    auto done = std::make_shared<int>(0);
    if (!CDlgInDoubtTransMin::RunCall([state, bExecute, done] {
            auto* pState = static_cast<srvlink::CRZTransactionState*>(state.get());
            *done = bExecute ? pState->IexecuteStep() : pState->IremoveStep();
        }))
        return false;
    return *done != 0;
}

void CDlgInDoubtTrans::ExecuteOne()
{
    CWaitCursor wait;
    if (HTREEITEM hTransaction = FindTransaction(); hTransaction != nullptr && RunStep(hTransaction, true))
        RemoveLastStep(hTransaction);
}

void CDlgInDoubtTrans::RemoveOne()
{
    CWaitCursor wait;
    if (HTREEITEM hTransaction = FindTransaction(); hTransaction != nullptr && RunStep(hTransaction, false))
        RemoveLastStep(hTransaction);
}

void CDlgInDoubtTrans::ExecuteAll()
{
    CWaitCursor wait;
    // Works on the selected transaction alone. In the loop the server comes first and the tree
    // follows, and a false from RemoveLastStep must end it, because the handle is then gone.
    HTREEITEM hTransaction = FindTransaction();
    // Up to the first failure: a step the server did not take stays.
    while (hTransaction != nullptr && RunStep(hTransaction, true) && RemoveLastStep(hTransaction)) {}
}

void CDlgInDoubtTrans::RemoveAll()
{
    CWaitCursor wait;
    HTREEITEM hTransaction = FindTransaction();
    // The same loop as in ExecuteAll, with the steps removed instead of executed.
    while (hTransaction != nullptr && RunStep(hTransaction, false) && RemoveLastStep(hTransaction)) {}
}

void CDlgInDoubtTrans::OnExecuteAll()
{
    ExecuteAll();
}

void CDlgInDoubtTrans::OnRemoveAll()
{
    RemoveAll();
}

void CDlgInDoubtTrans::OnExecuteOne()
{
    ExecuteOne();
}

void CDlgInDoubtTrans::OnRemoveOne()
{
    RemoveOne();
}

void CDlgInDoubtTrans::OpenStepWindow()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    std::shared_ptr<srvlink::CRZTransactionStep> pStep = hItem != nullptr ? StepOf(hItem) : nullptr;
    if (pStep == nullptr)
        return;
    // An open window is reused, so the listing has one step window at a time.
    if (m_pStepWindow != nullptr) {
        m_pStepWindow->Clear();
    } else {
        auto* pWindow = new CDlgInDoubtTransMin(m_nLevel, this);
        if (!pWindow->CreateWindowFor(this)) {
            delete pWindow;
            return;
        }
        m_pStepWindow = pWindow;
        m_pStepWindow->ShowWindow(SW_SHOW);
    }
    m_pStepWindow->SetStep(std::move(pStep));
}

void CDlgInDoubtTrans::OnTreeDoubleClick(NMHDR*, LRESULT* pResult)
{
    OpenStepWindow();
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgInDoubtTrans::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    // With the step window open, each change of selection loads the new step from the server;
    // selecting a transaction just empties the window.
    if (m_pStepWindow != nullptr) {
        HTREEITEM hItem = m_tree.GetSelectedItem();
        if (std::shared_ptr<srvlink::CRZTransactionStep> pStep = hItem != nullptr ? StepOf(hItem) : nullptr)
            m_pStepWindow->SetStep(std::move(pStep));
        else
            m_pStepWindow->Clear();
    }
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgInDoubtTrans::OnClose()
{
    // Destroyed while the dialog still exists, because the step window reports back to it when it
    // goes.
    if (m_pStepWindow != nullptr)
        m_pStepWindow->DestroyWindow();
    EndDialog(IDCANCEL);
}

void CDlgInDoubtTrans::OnDestroy()
{
    // The dialog can also end without passing OnClose, as it does when OnInitDialog fails.
    if (m_pStepWindow != nullptr)
        m_pStepWindow->DestroyWindow();
    // The session the listing opened is closed with the listing's name.
    if (m_pCollab != nullptr && !m_strSession.IsEmpty()) {
        // The name is set before the listing is requested, so the session is closed after a failed
        // or abandoned listing too. The close waits for a call that still holds g_calls.
        srvlink::CRZColObj* pCollab = m_pCollab;
        const std::string session(m_strSession.GetString());
        CDlgInDoubtTransMin::RunCall([pCollab, session] { pCollab->ICloseSession(session.c_str()); });
    }
    m_objects.clear();
    CDialog::OnDestroy();
}

} // namespace eventwatch
