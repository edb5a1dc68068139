/*
 * Shows the instances of one relationship in a four-column tree, lets the user edit them and sends
 * the changes back to the server. OpenRelationship takes the relationship's service and ends in
 * RunQuery, which clears the old data, retrieves the instances into the service's array and
 * inserts one root item for each; roles, participants and attributes follow when an instance is
 * first expanded. Tree items lead to the data through records kept in m_arrItems, so items,
 * records and instances have to be dropped together. Edits change the objects in memory and leave
 * marks on them until RunSave writes them. Server calls run on another thread while the window
 * serves its events, which is why the methods test for a running call before they touch shared
 * state.
 */
#include <relkeeperview/crkpview.h>

#include <relkeepercore/crkpedits.h>
#include <relkeeperview/crkpprintinfo.h>

#include <srvlink/crzexception.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/datedef.h>
#include <srvlink/objclipboard.h>
#include <srvlink/reporter.h>

#include <utils/resourcedll.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/stringmessage.h>

#include <afx/clipboard.h>
#include <afx/commctrl.h>
#include <win/globalmem.h>
#include <idlorb/wire.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <toolkit/sectreectrl.h>

#include <IdlStubs.hh>

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace relkeeper {

using srvlink::CRZParticipant;
using srvlink::CRZRelInst;
using srvlink::CRZRole;
using srvlink::CRZRoleBO;
using srvlink::CRZRoleBOAttr;

// One save: its edits, what it had to tell and whether it ended. Shared with
// the thread that makes its calls, which owns it as long as it runs.
struct SaveJob {
    // The callbacks inside hold a plain pointer back to this job. Owned here, the edits cannot
    // outlive it, and a shared pointer in the callbacks would instead make a cycle that never
    // frees either.
    std::unique_ptr<CRKPEdits> edits;
    std::mutex mutex;
    // Filled under the mutex by the thread that saves. FinishSave reads it without the lock, which
    // holds because it runs once that thread's work has ended.
    std::vector<CString> reports;
    // Set last, after all has been stored. A window thread that sees true here can therefore read
    // all and reports as well, although neither is atomic.
    std::atomic<bool> done{false};
    std::atomic<int> progress{0}; // instances done
    // False as soon as part of the work could not be saved; it becomes the return value of
    // FinishSave.
    bool all = true;
    bool rebuild = true; // the tree built anew once it ended, or the saved texts shown in place

    // Called from the saving thread, which must not open message boxes itself; the texts wait here
    // until FinishSave shows them.
    void Tell(const CString& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(text);
    }
};

// The framework creates the view through this macro, which is why the constructor takes no
// arguments. In the map below each greyed command goes to OnUpdateCommand, and so to the one
// switch in IsCommandEnabled. A command added to the map but not to that switch falls to its
// default and stays enabled.
IMPLEMENT_DYNCREATE(CRKPView, ZTTreeView)

BEGIN_MESSAGE_MAP(CRKPView, ZTTreeView)
    ON_NOTIFY(TVN_GETDISPINFO, SECTreeView::kTreeId, OnGetDispInfo)
    ON_NOTIFY(TVN_ITEMEXPANDING, SECTreeView::kTreeId, OnItemExpanding)
    ON_NOTIFY(TVN_BEGINLABELEDIT, SECTreeView::kTreeId, OnBeginLabelEdit)
    ON_NOTIFY(SECTVN_BEGINCELLEDIT, SECTreeView::kTreeId, OnBeginCellEdit)
    ON_NOTIFY(SECTVN_ENDCELLEDIT, SECTreeView::kTreeId, OnEndCellEdit)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
    ON_COMMAND(kCmdPageSetup, OnFilePageSetup)
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(kCmdNewParticipant, OnNewParticipants)
    ON_COMMAND(kCmdDeleteParticipants, OnDeleteParticipants)
    ON_COMMAND(kCmdDeactivateParticipants, OnDeactivateParticipants)
    ON_COMMAND(kCmdExpand, OnExpand)
    ON_COMMAND(kCmdCollapse, OnCollapse)
    ON_COMMAND(kCmdSaveInstances, OnSaveInstances)
    ON_COMMAND(kCmdSaveParticipants, OnSaveParticipants)
    ON_COMMAND(kCmdSaveRole, OnSaveRole)
    ON_COMMAND(kCmdDeleteInstances, OnDeleteInstances)
    ON_COMMAND(kCmdClearValues, OnClearValues)
    ON_UPDATE_COMMAND_UI(kCmdSaveInstances, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdSaveParticipants, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdSaveRole, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdDeleteInstances, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdClearValues, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdRefresh, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdDisconnect, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdLogOn, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdConnect, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdOpenRelationship, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdRetrieve, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdSaveAll, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdNewInstance, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdNewParticipant, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdDeleteParticipants, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdDeactivateParticipants, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdEditBusinessObject, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdCopy, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdPaste, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdRollback, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdActivity, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdDeactivated, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdFindByValue, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdFindByBusinessObject, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(kCmdFindById, OnUpdateCommand)
END_MESSAGE_MAP()

namespace {

// Images of the items (the image list of bitmap 2000).
constexpr int kImageInstance = 0;
// Participant items, the pseudo participant included, use this image too.
constexpr int kImageRole = 1;
constexpr int kImageKey = 4;
constexpr int kImageAuxiliary = 5;

// A text of the program's resource library, the English one without it.
CString Text(UINT nId, const char* pszDefault)
{
    // An empty text counts as a missing one, so a blank resource string also gives the default.
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// Tells the two sorts of role apart. Null means plain data, or no role at all, and callers rely on
// that to choose between attribute rows and a single value in column 2.
const CRZRoleBO* BusinessObjectRole(const CRZRole* pRole)
{
    return pRole ? dynamic_cast<const CRZRoleBO*>(pRole->getRoleType()) : nullptr;
}

// The attributes of a map in its iteration order.
template <class Visit> void ForEachAttr(const CMapStringToPtr& map, Visit visit)
{
    // The order is that of the hash map, neither alphabetical nor that of insertion, so rows built
    // from it have no meaningful order. GetNextAssoc moves pos on before the visit; the visitor
    // must not add to or remove from the map.
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* pAttr = nullptr;
        map.GetNextAssoc(pos, strName, pAttr);
        visit(strName, static_cast<CRZRoleBOAttr*>(pAttr));
    }
}

// False for a null role and for a role of plain data, which has no named attributes. Callers that
// protect the keys of plain data test for that case themselves.
bool IsKey(const CRZRole* pRole, const CString& strName)
{
    const CRZRoleBO* pType = BusinessObjectRole(pRole);
    void* found = nullptr;
    return pType != nullptr && pType->getKeyAttributes().Lookup(strName, found);
}

// A call the window waits for while it serves its events: the commands
// are greyed meanwhile.
class CallWaiting {
public:
    // Counts rather than sets a flag, so waits may nest: the count is back at zero only when the
    // outermost has ended. The destructor lowers it on early returns as well. The counter is held
    // by reference and must outlive this object.
    explicit CallWaiting(int& nWaiting) : m_nWaiting(nWaiting) { ++m_nWaiting; }
    ~CallWaiting() { --m_nWaiting; }
    // A copy would lower the count a second time without having raised it.
    CallWaiting(const CallWaiting&) = delete;
    CallWaiting& operator=(const CallWaiting&) = delete;

private:
    int& m_nWaiting;
};

// The kind of a participant's clipboard record.
constexpr unsigned short kParticipantKind = 5;

// Registered on first use and kept. Windows gives the same number for the same format name for as
// long as the session lasts, so one registration is enough for copying and reading.
UINT ObjectFormat()
{
    static const UINT format = RegisterClipboardFormat(srvlink::kObjectClipboardFormat);
    return format;
}

} // namespace

CRKPView::CRKPView() : m_pPrintInfo(std::make_unique<CRkpPrintInfo>())
{
    // The settings of the last session, written back at once (a first
    // start leaves the defaults in the registry).
    SerializeSettings(FALSE);
    // Must follow the loading call: written first, the initial values of the members would replace
    // the stored settings.
    SerializeSettings(TRUE);
}

void CRKPView::OnDestroy()
{
    // The widths the person left, kept for the next start.
    const SECTreeCtrl& tree = GetTreeCtrl();
    // A view that never opened a relationship has no columns, so the loop does nothing and the
    // widths loaded at the start survive. The widths are read before the base class handles the
    // message, and the destructor writes them out later.
    for (int c = 0; c < 4 && c < tree.GetColumnCount(); ++c)
        m_nColumnWidth[c] = tree.GetColumnWidth(c);
    ZTTreeView::OnDestroy();
}

CRKPView::~CRKPView()
{
    // Comes after OnDestroy has put the last column widths into the members, so those are what is
    // stored.
    SerializeSettings(TRUE);
    // The instances the service retrieved are the view's to free (the
    // service keeps the array, not its objects), as a new query frees them.
    if (m_pRelService != nullptr && !IsSaving()) {
        // Skipped while a save runs, since its thread still works on these instances and would be
        // left with freed objects.
        srvlink::CRZRelInstArray& instances = m_pRelService->GetRelInsts();
        for (INT_PTR i = 0; i < instances.GetSize(); ++i)
            delete instances[i];
        instances.RemoveAll();
    }
    // The records serve the tree alone and are not handed to a save, so they can go even while one
    // runs.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
}

DWORD CRKPView::GetTreeStyle() const
{
    // Label editing is switched on here, yet OnBeginLabelEdit turns each attempt down; values
    // change through the cell edit of column 2 instead. TVS_SHOWSELALWAYS keeps the selection
    // visible when the focus moves elsewhere, which matters as the commands act on the selection.
    return WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS |
           TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
}

CString CRKPView::InstanceText(int nId)
{
    CString text;
    if (nId == -1)
        text = "???";
    else
        text.Format("[%d]", nId);
    return text;
}

// What the two pointers mean depends on kind, and the casts elsewhere trust it. Instance: the
// instance, then null until its children are loaded. Role: the instance, then the role.
// Participant: the participant, or null for a pseudo participant, then the role. Attribute: the
// participant, then the attribute. The array owns the records; deleting a single tree item leaves
// its record there until the whole tree is cleared.
CRelInstItem* CRKPView::NewRecord(int kind, void* object, void* detail)
{
    auto* pRecord = new CRelInstItem{kind, object, detail};
    m_arrItems.Add(pRecord);
    return pRecord;
}

// Null for a null item and also for an item inserted without a record, such as the "Instance Id"
// row, so callers have to test the result before they read its kind.
CRelInstItem* CRKPView::RecordOf(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CRelInstItem*>(GetTreeCtrl().GetItemData(hItem)) : nullptr;
}

HTREEITEM CRKPView::InsertItemWith(const CString& strText, HTREEITEM hParent, int nImage, CRelInstItem* pRecord)
{
    // The record goes in with the text and image, before the item is in the
    // tree: set afterwards, each is announced to the view (a fifth of the
    // inserts' instructions in a retrieval of 5,000 instances).
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // The structure wants a non-const pointer although an insertion merely reads the text; the
    // caller's string stays alive for the call.
    insert.item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(strText));
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(pRecord);
    return GetTreeCtrl().InsertItem(&insert);
}

// Does nothing once columns exist, so opening a second relationship keeps the widths the user has
// set. The column numbers are fixed for the rest of the class: 0 name, 1 type, 2 value, 3 date.
// Attribute names are read back from column 0 and the paste check reads column 1.
void CRKPView::SetupColumns()
{
    SECTreeCtrl& tree = GetTreeCtrl();
    if (tree.GetColumnCount() > 0)
        return;
    tree.InsertColumn(0, Text(kTextColName, "Name"), LVCFMT_LEFT, m_nColumnWidth[0]);
    tree.InsertColumn(1, Text(kTextColType, "Type"), LVCFMT_LEFT, m_nColumnWidth[1]);
    tree.InsertColumn(2, Text(kTextColValue, "Value"), LVCFMT_LEFT, m_nColumnWidth[2]);
    tree.InsertColumn(3, Text(kTextColDate, "Modified"), LVCFMT_LEFT, m_nColumnWidth[3]);
    tree.EnableMultiSelect(TRUE);
    auto pImages = std::make_unique<CImageList>();
    // A tree control does not take ownership of its image list, so the member keeps it alive. If
    // the bitmap cannot be loaded, the tree works on without images.
    if (pImages->Create(kBitmapImages, 16, 2, RGB(255, 255, 255))) {
        tree.SetImageList(pImages.get(), TVSIL_NORMAL);
        m_pImageList = std::move(pImages);
    }
}

// TRUE when nothing was missing or the server sent at least one definition; FALSE when it sent
// none. An answer that covers just part of the names still counts as TRUE.
BOOL CRKPView::LoadBOSpecs(const CStringArray& names)
{
    // Only the definitions this process lacks are asked for.
    CStringArray missing;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (getTheBusObjSpecDirectory()->find(names[i].GetString()) == nullptr)
            missing.Add(names[i]);
    if (missing.GetSize() == 0)
        return TRUE;
    // The returned array is this method's to free, hence the smart pointer.
    std::unique_ptr<CStringArray> pTexts(m_pServer->GetBOSpecs(&missing));
    if (pTexts == nullptr || pTexts->GetSize() == 0)
        return FALSE;
    for (INT_PTR i = 0; i < pTexts->GetSize(); ++i) {
        StringMessage message((*pTexts)[i].GetString());
        auto pSpec = std::make_unique<BusObjSpec>(message);
        // Looked up again because the same name can arrive twice, for instance when two roles
        // share a business object and both were listed as missing. The second definition is then
        // freed by its smart pointer, while the first passes to the directory through release.
        if (pSpec->getName() != nullptr && getTheBusObjSpecDirectory()->find(pSpec->getName()) == nullptr)
            getTheBusObjSpecDirectory()->insert(pSpec.release());
    }
    return TRUE;
}

// Returns TRUE without opening anything when the server or the definition is null, or when the
// server has no service for the definition. It returns FALSE when a call is running, when the
// definitions of the business objects cannot be had, or when the query fails. bRepeat marks a
// refresh of what is already set up and skips the columns.
BOOL CRKPView::OpenRelationship(srvlink::CRZServer* pServer, srvlink::CRZRelationDef* pDef, BOOL bRepeat)
{
    if (IsBusy())
        return FALSE;
    m_pServer = pServer;
    m_pRelDef = pDef;
    if (pDef == nullptr || pServer == nullptr)
        return TRUE;
    // Another relationship: the one shown before goes (its edits were asked
    // about), and the copy of one of its participants.
    if (m_pRelService != nullptr && m_pRelService->GetRelationDef() != pDef) {
        // Has to happen while m_pRelService still points to the old service, because
        // ClearInstances frees the instances through it. When the same relationship is opened
        // again this step is skipped, and RunQuery does the clearing.
        ClearInstances();
        m_pClipParticipant.reset();
    }
    m_pRelService = pServer->GetRelService(pDef, 1);
    if (m_pRelService == nullptr)
        return TRUE;
    m_pRelService->init();
    // This object serves the edits made in the window, such as deactivating, and answers
    // IsModified; it may open message boxes because it works on the window's thread. A save uses a
    // separate one made in RunSave, whose reports are collected instead.
    m_pEdits = std::make_unique<CRKPEdits>(
        m_pRelService,
        CRKPEdits::Report{[](int nId) {
                              CString text;
                              text.Format("A key value of the participant of instance %d is missing.", nId);
                              AfxMessageBox(text, MB_OK | MB_ICONSTOP);
                          },
                          [](const CString& strError) { AfxMessageBox(strError, MB_OK | MB_ICONSTOP); },
                          [] { AfxMessageBox("A new instance needs a participant.", MB_OK | MB_ICONSTOP); }, nullptr});
    CStringArray names;
    const CMapStringToPtr& roles = pDef->getRoles(1);
    POSITION pos = roles.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* pRole = nullptr;
        roles.GetNextAssoc(pos, strName, pRole);
        // Roles of plain data have no business object, so there is no definition to ask for.
        if (const CRZRoleBO* pType = BusinessObjectRole(static_cast<CRZRole*>(pRole)))
            names.Add(pType->getBusinessObjectName());
    }
    if (names.GetSize() > 0 && !LoadBOSpecs(names))
        return FALSE;
    if (!bRepeat)
        SetupColumns();
    // Works on a copy: m_lastQuery changes only in RunQuery, once the query has been accepted.
    // Without an earlier query everything is asked for; otherwise the last one is repeated, and
    // this is how Refresh shows the same selection again.
    CRetrieveQuery query = m_lastQuery;
    if (query.nKind == CRetrieveQuery::None)
        query.nKind = CRetrieveQuery::All;
    return RunQuery(query);
}

// The query is prepared before anything is cleared, so one that is refused leaves the shown tree
// as it was. A retrieval that fails afterwards leaves an empty tree, yet the relationship counts
// as retrieved, so new instances can still be created in it.
BOOL CRKPView::RunQuery(const CRetrieveQuery& query)
{
    if (m_pRelService == nullptr || IsBusy() || !query.Prepare(*m_pRelService))
        return FALSE;
    ClearInstances();
    m_lastQuery = query;
    const BOOL bRetrieved = RetrieveInstances();
    m_bRetrieved = 1;
    FillInstanceItems();
    return bRetrieved;
}

// Asks the server for the instances and adds them to the service's array. On each path that
// returns FALSE the array is left untouched, so the caller sees either the full answer or what was
// there before.
BOOL CRKPView::RetrieveInstances()
{
    if (m_pRelService == nullptr || IsBusy())
        return FALSE;
    // What the call touches is its own (a copy of the request, its own
    // reference to the server object): a call given up runs on without the
    // view and its late answer is dropped with it.
    struct Outcome {
        IdlStubs::RelationshipInstanceArray_var answer;
        CString error;
    };
    auto outcome = std::make_shared<Outcome>();
    // The duplicate raises the reference count. The call thus holds a reference of its own, even
    // if the service replaces or drops the one it has.
    IdlStubs::IRelationshipServices_var services =
        IdlStubs::IRelationshipServices::_duplicate(m_pRelService->GetServices());
    if (CORBA::is_nil(services.in())) {
        AfxMessageBox(Text(kTextUnreachable, "The server's relationship service cannot be reached."),
                      MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    const std::string name(m_pRelDef->name(srvlink::RZ_NAME_FORM).GetString());
    // Copied by value so that a later Prepare cannot change a request that is still being sent.
    const IdlStubs::RelReqPkg request = m_pRelService->GetRequest();
    const CString strUnreachable = Text(kTextUnreachable, "The server's relationship service cannot be reached.");
    const CString strPeer = m_pServer ? m_pServer->name(srvlink::RZ_NAME_FORM) : CString();
    // The window serves its events during the wait below, so commands can arrive before the call
    // returns; the flag is raised just for that span.
    m_bRetrieving = true;
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [services, name, request, outcome, strUnreachable] {
            // Failures leave the thread as text in outcome->error rather than as exceptions.
            // Server exceptions bring their own message, turned into UTF-8; anything else, such as
            // a lost connection, gives the general text prepared on the window's thread.
            try {
                outcome->answer = services->IretrieveRelationshipInstances(name.c_str(), request);
            } catch (const IdlStubs::IZtServerException& e) {
                outcome->error = CString(idlorb::toUtf8(e.message.in()).c_str());
            } catch (const IdlStubs::IQvServerError& e) {
                outcome->error = CString(idlorb::toUtf8(e.message.in()).c_str());
            } catch (...) {
                outcome->error = strUnreachable;
            }
        },
        0, strPeer.GetString(), "Relkeeper", Text(kTextRetrieving, "Retrieving the instances...").GetString());
    m_bRetrieving = false;
    if (wait != srvlink::CallWait::Ended)
        return FALSE; // refused, or given up: nothing is added
    // A call that ended without an error but also without an answer is treated as a failure, with
    // the general text.
    if (!outcome->error.IsEmpty() || outcome->answer.operator->() == nullptr) {
        AfxMessageBox(outcome->error.IsEmpty() ? strUnreachable : outcome->error, MB_OK | MB_ICONSTOP); // one box
        return FALSE;
    }
    // Back on the window's thread, so the array the tree is built from is not changed by the
    // worker.
    m_pRelService->retrieveInstances(&m_pRelService->GetRelInsts(), outcome->answer.operator->());
    return TRUE;
}

// Goes from the tree inwards: items point to records and records to instances, so in this order a
// notification sent during the deletion cannot reach something already freed. Pending edits live
// on the instances and are lost with them, so callers must have settled those before.
BOOL CRKPView::ClearInstances()
{
    if (m_pRelService == nullptr || IsBusy())
        return FALSE;
    GetTreeCtrl().DeleteAllItems();
    srvlink::CRZRelInstArray& instances = m_pRelService->GetRelInsts();
    for (INT_PTR i = 0; i < instances.GetSize(); ++i)
        delete instances[i];
    instances.RemoveAll();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
    return TRUE;
}

// Inserts the root items alone, which keeps large answers quick; an instance gets its children
// when it is first expanded. The array is taken as it is, so an empty one leaves the tree as it
// was and shows no progress.
void CRKPView::FillInstanceItems()
{
    if (m_pRelService == nullptr)
        return;
    SECTreeCtrl& tree = GetTreeCtrl();
    srvlink::CRZRelInstArray& instances = m_pRelService->GetRelInsts();
    const int n = static_cast<int>(instances.GetSize());
    CRKPProgress* pProgress = n > 0 ? m_pProgress : nullptr;
    if (pProgress != nullptr)
        pProgress->BeginProgress(Text(kTextShowing, "Showing the instances..."), n);
    for (INT_PTR i = 0; i < instances.GetSize(); ++i) {
        CRZRelInst* pInstance = instances[i];
        const CString strText = InstanceText(pInstance->getInstanceID());
        TVINSERTSTRUCT ins{};
        ins.hParent = TVI_ROOT;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
        ins.item.pszText = const_cast<LPSTR>(strText.GetString());
        ins.item.iImage = kImageInstance;
        ins.item.iSelectedImage = kImageInstance;
        ins.item.state = INDEXTOSTATEIMAGEMASK(1);
        ins.item.stateMask = TVIS_STATEIMAGEMASK;
        // Asks the control to call OnGetDispInfo for the expand button, since at this point the
        // item has no children it could count.
        ins.item.cChildren = I_CHILDRENCALLBACK;
        // The null detail means that the children are not loaded yet; OnItemExpanding looks for
        // it.
        ins.item.lParam = reinterpret_cast<LPARAM>(NewRecord(CRelInstItem::ITEM_INSTANCE, pInstance, nullptr));
        tree.InsertItem(&ins);
        // One step for two instances uses about half the bar, and the two steps of a quarter after
        // the loop use the rest. With 8 instances that is 4 + 2 + 2 = 8. With 10 it is 5 + 2 + 2 =
        // 9, because n / 4 rounds down, and EndProgress closes the bar anyway.
        if (pProgress != nullptr && i % 2 == 1)
            pProgress->StepProgress(1);
    }
    // The rest of the bar: the items laid out, then shown.
    if (pProgress != nullptr) {
        pProgress->StepProgress(n / 4);
        pProgress->StepProgress(n / 4);
        pProgress->EndProgress();
    }
}

void CRKPView::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Reports children without looking, so that an instance not loaded yet can be expanded at all.
    // The items with I_CHILDRENCALLBACK are the instances from FillInstanceItems; the others are
    // inserted without it.
    auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    if (info->item.mask & TVIF_CHILDREN)
        info->item.cChildren = 1;
    *pResult = 0;
}

// The control sends this before it opens the item, so the children inserted here appear in the
// same expansion. The result 0 lets it go on.
void CRKPView::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    CRelInstItem* pRecord = RecordOf(nm->itemNew.hItem);
    // Loaded once: the record's detail marks an instance whose children exist.
    if (nm->action == TVE_EXPAND && pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_INSTANCE &&
        pRecord->detail == nullptr)
        LoadInstanceChildren(nm->itemNew.hItem);
    *pResult = 0;
}

// Builds the role items first and collects them by name in roleItems, then hangs each participant
// under the role of its own name. A participant whose role is not among them gets no item.
void CRKPView::LoadInstanceChildren(HTREEITEM hInstance)
{
    CRelInstItem* pRecord = RecordOf(hInstance);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_INSTANCE || pRecord->detail != nullptr)
        return;
    auto* pInstance = static_cast<CRZRelInst*>(pRecord->object);
    // Set before the first child is inserted, so a repeated call for the same item returns at once
    // instead of adding the roles twice.
    pRecord->detail = pInstance;
    CMapStringToPtr roleItems;
    InsertRoleItems(pInstance, hInstance, roleItems);
    CObArray& parts = pInstance->GetSetOfParts();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        auto* pParticipant = static_cast<CRZParticipant*>(parts[i]);
        void* hRole = nullptr;
        if (roleItems.Lookup(pParticipant->name(srvlink::RZ_NAME_FORM), hRole))
            InsertParticipantItem(pParticipant, static_cast<HTREEITEM>(hRole));
    }
}

// Adds one item for each role of the relationship and returns them by name in roleItems. It is
// shared by loaded instances and new ones, which is why it leaves the participants to the caller.
void CRKPView::InsertRoleItems(CRZRelInst* pInstance, HTREEITEM hInstance, CMapStringToPtr& roleItems)
{
    SECTreeCtrl& tree = GetTreeCtrl();
    const CMapStringToPtr& roles = m_pRelDef->getRoles(0);
    POSITION pos = roles.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* pVoid = nullptr;
        roles.GetNextAssoc(pos, strName, pVoid);
        auto* pRole = static_cast<CRZRole*>(pVoid);
        const HTREEITEM hRole =
            InsertItemWith(strName, hInstance, kImageRole, NewRecord(CRelInstItem::ITEM_ROLE, pInstance, pRole));
        const CRZRoleBO* pType = BusinessObjectRole(pRole);
        // More than display: when a paste is checked, IsCommandEnabled compares the type of the
        // copied participant with this text.
        tree.SetItemText(hRole, 1, pType ? pType->getBusinessObjectName() : Text(kTextData, "Data"));
        roleItems.SetAt(strName, hRole);
        // The id the server manages for an identity relationship's role.
        if (pRole->getZTManaged() && m_pRelDef->isIdentity()) {
            // The null object sets this item apart from real participants. Methods that save,
            // delete, copy or clear test for it and pass over the item.
            const HTREEITEM hPseudo =
                InsertItemWith("[0]", hRole, kImageRole, NewRecord(CRelInstItem::ITEM_PARTICIPANT, nullptr, pRole));
            // Inserted without a record, so RecordOf gives null for it and OnBeginCellEdit refuses
            // to edit the id.
            const HTREEITEM hId = InsertItemWith(Text(kTextIdName, "Instance Id"), hPseudo, kImageKey, nullptr);
            tree.SetItemText(hId, 1, Text(kTextIdType, "Integer"));
            CString strId = "???";
            if (pInstance->getInstanceID() != -1)
                strId.Format("%d", pInstance->getInstanceID());
            tree.SetItemText(hId, 2, strId);
        }
    }
}

// The number is the count of items already under the role, so it starts at 0: below "[0]" and
// "[1]" the new one becomes "[2]". This stays unique because RenumberFollowingItems closes the gap
// whenever one is removed. A business object shows its values in child rows, plain data in column
// 2 of the item itself.
void CRKPView::InsertParticipantItem(CRZParticipant* pParticipant, HTREEITEM hRole)
{
    SECTreeCtrl& tree = GetTreeCtrl();
    int nChildren = 0;
    for (HTREEITEM h = tree.GetChildItem(hRole); h != nullptr; h = tree.GetNextSiblingItem(h))
        ++nChildren;
    CString strText;
    strText.Format("[%d]", nChildren);
    const HTREEITEM hItem = InsertItemWith(
        strText, hRole, kImageRole, NewRecord(CRelInstItem::ITEM_PARTICIPANT, pParticipant, pParticipant->getRole()));
    tree.SetItemText(hItem, 3, pParticipant->getModifiedDate());
    if (BusinessObjectRole(pParticipant->getRole()) != nullptr)
        InsertAttributeItems(pParticipant, hItem);
    else
        tree.SetItemText(hItem, 2, pParticipant->getPartData());
}

// Keys come before auxiliary attributes. The text of each row is the bare attribute name, and
// editing, clearing and pasting read it back to find the attribute, so it must not be decorated or
// translated.
void CRKPView::InsertAttributeItems(CRZParticipant* pParticipant, HTREEITEM hParticipant)
{
    const CRZRoleBO* pType = BusinessObjectRole(pParticipant->getRole());
    if (pType == nullptr)
        return;
    SECTreeCtrl& tree = GetTreeCtrl();
    const auto insert = [&](const CString& strName, CRZRoleBOAttr* pAttr, int nImage) {
        const HTREEITEM h =
            InsertItemWith(strName, hParticipant, nImage, NewRecord(CRelInstItem::ITEM_ATTRIBUTE, pParticipant, pAttr));
        const BusinessObject* pObject = pParticipant->getPartDataObj();
        tree.SetItemText(h, 1, CRKPUtils::GetTypeName(m_utils.GetAttrType(strName, pObject)));
        tree.SetItemText(h, 2, m_utils.GetAttrText(strName, pObject));
    };
    ForEachAttr(pType->getKeyAttributes(), [&](const CString& n, CRZRoleBOAttr* a) { insert(n, a, kImageKey); });
    ForEachAttr(pType->getAuxiliaryAttributes(),
                [&](const CString& n, CRZRoleBOAttr* a) { insert(n, a, kImageAuxiliary); });
}

// The record is created with its detail already set, which marks the children as loaded. Otherwise
// the Expand at the end would run OnItemExpanding and insert the roles a second time.
void CRKPView::ShowInstance(CRZRelInst* pInstance)
{
    CRelInstItem* pRecord = NewRecord(CRelInstItem::ITEM_INSTANCE, pInstance, pInstance);
    const HTREEITEM hInstance =
        InsertItemWith(InstanceText(pInstance->getInstanceID()), TVI_ROOT, kImageInstance, pRecord);
    CMapStringToPtr roleItems;
    InsertRoleItems(pInstance, hInstance, roleItems);
    GetTreeCtrl().Expand(hInstance, TVE_EXPAND);
}

// Creates an instance in memory only, with the id -1 and the mark Created, and hands it to the
// service's array, from which it is later freed. It needs an earlier retrieval. Nothing reaches
// the server before a save.
HTREEITEM CRKPView::NewInstance()
{
    if (m_pRelService == nullptr || !m_bRetrieved || IsBusy())
        return nullptr;
    auto* pInstance =
        new CRZRelInst(m_pRelDef->name(srvlink::RZ_NAME_FORM), m_pRelDef, -1, m_pRelDef->isIdentity(), m_pRelService);
    pInstance->m_bPending = CRKPEdits::Created;
    m_pRelService->GetRelInsts().Add(pInstance);
    ShowInstance(pInstance);
    SECTreeCtrl& tree = GetTreeCtrl();
    // ShowInstance inserts at the end of the root level, so the last root item is the new one.
    HTREEITEM hLast = tree.GetRootItem();
    while (hLast != nullptr && tree.GetNextSiblingItem(hLast) != nullptr)
        hLast = tree.GetNextSiblingItem(hLast);
    return hLast;
}

// Works on a role item and returns null for any other item or while a call runs. A business object
// role gets an empty object of its type, any other role an empty plain value, so the type of the
// data is fixed from the start.
HTREEITEM CRKPView::NewParticipant(HTREEITEM hRole)
{
    CRelInstItem* pRecord = RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE || IsBusy())
        return nullptr;
    auto* pInstance = static_cast<CRZRelInst*>(pRecord->object);
    auto* pRole = static_cast<CRZRole*>(pRecord->detail);
    auto* pParticipant = new CRZParticipant(pRole->name(srvlink::RZ_NAME_FORM), pRole, pInstance);
    if (const CRZRoleBO* pType = BusinessObjectRole(pRole))
        pParticipant->Populate(m_pRelDef->name(srvlink::RZ_NAME_FORM), pInstance->getInstanceID(), "",
                               new BusinessObject(pType->getBusinessObjectName().GetString()),
                               pType->getBusinessObjectName(), 0, 0);
    else
        pParticipant->Populate(m_pRelDef->name(srvlink::RZ_NAME_FORM), pInstance->getInstanceID(), "", nullptr,
                               srvlink::kSimpleDataType, 0, 0);
    // With this mark the key attributes, or the plain value, can be edited; OnBeginCellEdit locks
    // them for stored participants.
    pParticipant->m_nEditMark = CRKPEdits::New;
    pInstance->AddParticipant(pParticipant);
    InsertParticipantItem(pParticipant, hRole);
    SECTreeCtrl& tree = GetTreeCtrl();
    // The item was appended last under the role, so the last child is the new participant.
    HTREEITEM hLast = tree.GetChildItem(hRole);
    while (hLast != nullptr && tree.GetNextSiblingItem(hLast) != nullptr)
        hLast = tree.GetNextSiblingItem(hLast);
    tree.Expand(hRole, TVE_EXPAND);
    return hLast;
}

// Moves the texts up by one place. With "[0]", "[1]", "[2]", "[3]" and "[1]" about to go, "[2]"
// takes the text "[1]" and "[3]" takes "[2]". It has to run before the item is deleted, because it
// starts from that item's own text and its siblings.
void CRKPView::RenumberFollowingItems(HTREEITEM hParticipant)
{
    SECTreeCtrl& tree = GetTreeCtrl();
    CString strText = tree.GetItemText(hParticipant);
    for (HTREEITEM h = tree.GetNextSiblingItem(hParticipant); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        const CString strOwn = tree.GetItemText(h);
        tree.SetItemText(h, strText);
        strText = strOwn;
    }
}

// Takes the participant out of the tree and marks it for the next save. Pseudo participants have a
// null object and are ignored.
void CRKPView::DeleteParticipant(HTREEITEM hParticipant)
{
    CRelInstItem* pRecord = RecordOf(hParticipant);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr || IsBusy())
        return;
    auto* pParticipant = static_cast<CRZParticipant*>(pRecord->object);
    HTREEITEM hRole = GetTreeCtrl().GetParentItem(hParticipant);
    // The participant's record holds the role, not the instance, so the instance comes from the
    // parent's record. It is fetched before the item is deleted.
    auto* pInstance = static_cast<CRZRelInst*>(RecordOf(hRole)->object);
    RenumberFollowingItems(hParticipant);
    GetTreeCtrl().DeleteItem(hParticipant);
    // MarkDeleted decides who frees the object: on true it is freed here, on false it must be left
    // alone.
    if (CRKPEdits::MarkDeleted(pInstance, pParticipant))
        delete pParticipant;
}

// Here the mark comes before the change to the tree, unlike in DeleteParticipant, because
// MarkDeactivated can refuse; the tree then stays as it is. The participant itself is not freed.
BOOL CRKPView::DeactivateParticipant(HTREEITEM hParticipant)
{
    CRelInstItem* pRecord = RecordOf(hParticipant);
    if (m_pEdits == nullptr || pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT ||
        pRecord->object == nullptr || IsBusy())
        return FALSE;
    if (!m_pEdits->MarkDeactivated(static_cast<CRZParticipant*>(pRecord->object)))
        return FALSE;
    RenumberFollowingItems(hParticipant);
    GetTreeCtrl().DeleteItem(hParticipant);
    return TRUE;
}

BOOL CRKPView::IsModified() const
{
    return m_pEdits != nullptr && m_pEdits->IsModified();
}

// Runs work on another thread with edits of its own and waits for it, serving the window
// meanwhile. The result is TRUE only if the save ended within the wait and everything was saved. A
// save that was given up returns FALSE although it may still succeed; its outcome is shown when it
// ends. With bRebuild false the tree keeps its items and open branches and merely has its texts
// renewed.
BOOL CRKPView::RunSave(std::function<bool(CRKPEdits&)> work, bool bRebuild)
{
    if (m_pEdits == nullptr || IsBusy())
        return FALSE;
    auto job = std::make_shared<SaveJob>();
    SaveJob* pJob = job.get();
    job->rebuild = bRebuild;
    // The callbacks run on the saving thread. They only write to the job and leave the window
    // alone; the plain pointer is valid because the job owns the edits that hold them.
    job->edits = std::make_unique<CRKPEdits>(
        m_pRelService, CRKPEdits::Report{[pJob](int nId) {
                                             CString text;
                                             text.Format("A key value of the participant of instance %d is missing.",
                                                         nId);
                                             pJob->Tell(text);
                                         },
                                         [pJob](const CString& strError) { pJob->Tell(strError); },
                                         [pJob] { pJob->Tell("A new instance needs a participant."); },
                                         [pJob](int nDone, int) { pJob->progress = nDone; }});
    const CString strPeer = m_pServer ? m_pServer->name(srvlink::RZ_NAME_FORM) : CString();
    // The status bar follows the instances saved while the window waits.
    std::unique_ptr<QTimer> pProgressTimer;
    // The timer reads the counter ten times a second on the window's thread, so the worker need
    // not touch the status bar.
    if (m_pProgress != nullptr) {
        m_pProgress->BeginProgress(Text(kTextSaving, "Saving the changes..."),
                                   static_cast<int>(m_pRelService->GetRelInsts().GetSize()));
        pProgressTimer = std::make_unique<QTimer>();
        QObject::connect(pProgressTimer.get(), &QTimer::timeout,
                         [this, pJob] { m_pProgress->SetProgressPos(pJob->progress); });
        pProgressTimer->start(100);
    }
    // Lives until this method returns, so the commands stay greyed while FinishSave shows its
    // message box and rebuilds the tree.
    const CallWaiting waiting(m_nCallsWaiting);
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [job, work = std::move(work)] {
            // The order matters: done comes after all, since whoever sees done reads all next. The
            // captured job keeps everything the thread uses alive after the wait is given up.
            job->all = work(*job->edits);
            job->done = true;
        },
        // The busy window's caption is the wait's own, not the program's
        // (its boxes carry that one).
        0, strPeer.GetString(), nullptr, "Saving the changes...");
    // Stopped before the progress is ended, so that no late tick moves a bar already closed.
    pProgressTimer.reset();
    if (wait == srvlink::CallWait::Refused) {
        if (m_pProgress != nullptr)
            m_pProgress->EndProgress();
        return FALSE;
    }
    // A wait given up just as the work finished needs no watching: done is already true and the
    // save is completed at once below.
    if (wait != srvlink::CallWait::Ended && !job->done) {
        // Given up: it runs on; the view waits for its end before it changes
        // anything again.
        // The tree is built anew when it ends, whatever it was to show.
        job->rebuild = true;
        m_pSaveJob = job;
        // Owned by the tree's widget, which is also the context of the connection, so the timer
        // goes when the widget does.
        auto* pTimer = new QTimer(GetTreeCtrl().GetWidget());
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [this, pTimer] {
            if (m_pSaveJob == nullptr || !m_pSaveJob->done)
                return;
            pTimer->stop();
            pTimer->deleteLater();
            // Moving empties m_pSaveJob before FinishSave runs, while the local pointer keeps the
            // job alive to the end of it.
            const std::shared_ptr<SaveJob> ended = std::move(m_pSaveJob);
            FinishSave(*ended);
        });
        pTimer->start(100);
        return FALSE;
    }
    return FinishSave(*job);
}

BOOL CRKPView::SaveAll()
{
    // Rebuilds the tree afterwards, as the work is not bound to items that are still shown.
    return RunSave([](CRKPEdits& edits) { return edits.SaveAll(); }, true);
}

BOOL CRKPView::SaveSelectedInstances()
{
    // The pointers are gathered before the call, so the worker gets plain data and never reads the
    // tree. Items of other kinds in the selection are passed over.
    std::vector<CRZRelInst*> instances;
    for (const HTREEITEM h : SelectedItems()) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_INSTANCE)
            instances.push_back(static_cast<CRZRelInst*>(pRecord->object));
    }
    if (instances.empty())
        return FALSE;
    return RunSave([instances](CRKPEdits& edits) { return edits.SaveInstances(instances); }, false);
}

BOOL CRKPView::SaveSelectedParticipants()
{
    std::vector<std::pair<CRZParticipant*, CRZRelInst*>> parts;
    const SECTreeCtrl& tree = GetTreeCtrl();
    for (const HTREEITEM h : SelectedItems()) {
        const CRelInstItem* pRecord = RecordOf(h);
        // The pseudo participant of a server-managed id stands for none.
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr)
            continue;
        // A participant's record names its role but not its instance; the record of the role item
        // above it does.
        const CRelInstItem* pRole = RecordOf(tree.GetParentItem(h));
        if (pRole != nullptr)
            parts.emplace_back(static_cast<CRZParticipant*>(pRecord->object), static_cast<CRZRelInst*>(pRole->object));
    }
    if (parts.empty())
        return FALSE;
    return RunSave([parts](CRKPEdits& edits) { return edits.SaveParticipants(parts); }, false);
}

BOOL CRKPView::SaveSelectedRoles()
{
    // Each role item its own role, in its own instance.
    std::vector<std::pair<CRZRelInst*, CString>> roles;
    for (const HTREEITEM h : SelectedItems()) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_ROLE)
            roles.emplace_back(static_cast<CRZRelInst*>(pRecord->object),
                               static_cast<CRZRole*>(pRecord->detail)->name(srvlink::RZ_NAME_FORM));
    }
    if (roles.empty())
        return FALSE;
    return RunSave(
        [roles](CRKPEdits& edits) {
            bool bAll = true;
            // SaveRole stands to the left of the && so that it is called for each role even after
            // one has failed. Turned round, the first failure would skip the remaining roles.
            for (const auto& [pInstance, strRole] : roles)
                bAll = edits.SaveRole({pInstance}, strRole) && bAll;
            return bAll;
        },
        false);
}

// Takes the selected instances out of the tree at once, but those the server knows stay in the
// service's array with the mark Removed until they are saved. TRUE means that at least one was
// selected.
BOOL CRKPView::DeleteSelectedInstances()
{
    if (m_pRelService == nullptr || IsBusy())
        return FALSE;
    // Collected first, because deleting an item changes the selection that is being walked.
    std::vector<HTREEITEM> items;
    for (const HTREEITEM h : SelectedItems()) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_INSTANCE)
            items.push_back(h);
    }
    srvlink::CRZRelInstArray& instances = m_pRelService->GetRelInsts();
    for (const HTREEITEM h : items) {
        // Read before the item goes, since the record is reached through it.
        auto* pInstance = static_cast<CRZRelInst*>(RecordOf(h)->object);
        GetTreeCtrl().DeleteItem(h);
        if (pInstance->m_bPending != CRKPEdits::Created) {
            pInstance->m_bPending = CRKPEdits::Removed;
            continue;
        }
        // Never stored: nothing to tell the server.
        for (INT_PTR i = 0; i < instances.GetSize(); ++i)
            if (instances[i] == pInstance) {
                instances.RemoveAt(i);
                // RemoveAt moves the later entries down; leaving at once avoids going on with a
                // shifted index.
                break;
            }
        delete pInstance;
    }
    return items.empty() ? FALSE : TRUE;
}

// Empties the attributes of the selected business objects but leaves their keys. Participants of
// plain data and the pseudo participant are passed over. TRUE means that at least one attribute
// was set.
BOOL CRKPView::ClearSelectedValues()
{
    if (IsBusy())
        return FALSE;
    SECTreeCtrl& tree = GetTreeCtrl();
    BOOL bCleared = FALSE;
    for (const HTREEITEM h : SelectedItems()) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr)
            continue;
        auto* pParticipant = static_cast<CRZParticipant*>(pRecord->object);
        BusinessObject* pObject = pParticipant->getPartDataObj();
        if (pObject == nullptr)
            continue;
        bool bThis = false;
        for (HTREEITEM hAttr = tree.GetChildItem(h); hAttr != nullptr; hAttr = tree.GetNextSiblingItem(hAttr)) {
            const CString strName = tree.GetItemText(hAttr);
            if (IsKey(pParticipant->getRole(), strName))
                continue;
            // An attribute that does not accept an empty value keeps both its value and its text.
            // If that is so for each attribute of a participant, it is not marked as modified.
            if (m_utils.SetAttrValue(strName, "", m_utils.GetAttrType(strName, pObject), pObject) !=
                CRKPUtils::SetResult::Set)
                continue;
            tree.SetItemText(hAttr, 2, "");
            bThis = true;
        }
        if (bThis) {
            CRKPEdits::MarkModified(pParticipant);
            bCleared = TRUE;
        }
    }
    return bCleared;
}

// Drops the relationship but keeps the server and the last query, so another one can be opened at
// once. ClearInstances has to come first, because it reaches the instances through m_pRelService.
void CRKPView::CloseRelationship()
{
    if (IsBusy())
        return;
    ClearInstances();
    m_pEdits.reset();
    m_pClipParticipant.reset();
    m_pRelService = nullptr;
    m_pRelDef = nullptr;
    m_bRetrieved = 0;
}

// Reads the same relationship again with the last query; edits not saved yet are gone with the old
// instances. A null definition closes the relationship and returns FALSE.
BOOL CRKPView::Refresh(srvlink::CRZRelationDef* pDef)
{
    if (m_pServer == nullptr || IsBusy())
        return FALSE;
    ClearInstances();
    if (pDef == nullptr) {
        CloseRelationship();
        return FALSE;
    }
    return OpenRelationship(m_pServer, pDef, TRUE);
}

void CRKPView::ShowSavedTexts()
{
    // The saved instances' ids ("???" turned into the id) and their loaded
    // participants' dates; the items of what left were gone before.
    SECTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM hInstance = tree.GetRootItem(); hInstance != nullptr;
         hInstance = tree.GetNextSiblingItem(hInstance)) {
        const CRelInstItem* pRecord = RecordOf(hInstance);
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_INSTANCE)
            continue;
        tree.SetItemText(hInstance, InstanceText(static_cast<CRZRelInst*>(pRecord->object)->getInstanceID()));
        // An instance that was never expanded has no role items, so this loop does nothing for it;
        // its dates are read when it is opened.
        for (HTREEITEM hRole = tree.GetChildItem(hInstance); hRole != nullptr; hRole = tree.GetNextSiblingItem(hRole))
            for (HTREEITEM h = tree.GetChildItem(hRole); h != nullptr; h = tree.GetNextSiblingItem(h)) {
                const CRelInstItem* pPart = RecordOf(h);
                if (pPart != nullptr && pPart->kind == CRelInstItem::ITEM_PARTICIPANT && pPart->object != nullptr)
                    tree.SetItemText(h, 3, static_cast<CRZParticipant*>(pPart->object)->getModifiedDate());
            }
    }
}

// Has the server reverse the activity of a role's participants for the given date and then reads
// the instances anew. Pending edits are discarded with the old instances. FALSE means refused,
// given up or failed; in the first case the tree is untouched.
BOOL CRKPView::Rollback(const CString& strRole, const srvlink::DateDef& date)
{
    if (m_pRelService == nullptr || strRole.IsEmpty() || IsBusy())
        return FALSE;
    // What the call touches is its own: a call given up runs on without the
    // view (the service lives as long as the open relationship).
    struct Outcome {
        std::atomic<bool> failed{false};
        CString error;
    };
    auto outcome = std::make_shared<Outcome>();
    srvlink::CRZRelService* pService = m_pRelService;
    const std::string role(strRole.GetString());
    const CString strPeer = m_pServer ? m_pServer->name(srvlink::RZ_NAME_FORM) : CString();
    const CallWaiting waiting(m_nCallsWaiting);
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pService, role, date, outcome] {
            // As in the retrieval, each failure is turned into text here. The error is written
            // before failed is set, so a reader that sees failed finds the text complete.
            try {
                pService->IreverseParticipantActivity(role.c_str(), date);
            } catch (const srvlink::CRZException& e) {
                outcome->error = e.getExceptionStr();
                outcome->failed = true;
            } catch (const IdlStubs::IQvServerError& e) {
                outcome->error = CString(idlorb::toUtf8(e.message.in()).c_str());
                outcome->failed = true;
            } catch (const std::exception& e) {
                outcome->error = e.what();
                outcome->failed = true;
            } catch (...) {
                outcome->error = "The server could not roll the participants back.";
                outcome->failed = true;
            }
        },
        0, strPeer.GetString(), "Relkeeper", "Rolling the participants back...");
    if (wait == srvlink::CallWait::Refused)
        return FALSE;
    // A call given up counts as failed, as its result is unknown, but it opens no box: its error
    // may still be being written by the thread.
    const bool bFailed = wait != srvlink::CallWait::Ended || outcome->failed;
    if (wait == srvlink::CallWait::Ended && outcome->failed)
        AfxMessageBox(outcome->error, MB_OK | MB_ICONSTOP); // one box
    // Whether or not it went through, the tree shows what the server holds.
    ClearInstances();
    // The last query is prepared again for the new request. If that is refused, nothing is
    // retrieved and the tree stays empty.
    if (m_lastQuery.Prepare(*m_pRelService)) {
        RetrieveInstances();
        m_bRetrieved = 1;
    }
    FillInstanceItems();
    return bFailed ? FALSE : TRUE;
}

// Keeps a full copy in the view and puts a record on the clipboard that stands for it. Later edits
// of the source do not reach the copy. Pseudo participants and server-managed roles of an identity
// relationship are refused.
BOOL CRKPView::CopyParticipant(HTREEITEM hItem)
{
    const CRelInstItem* pRecord = RecordOf(hItem);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr)
        return FALSE;
    auto* pSource = static_cast<CRZParticipant*>(pRecord->object);
    CRZRole* pRole = pSource->getRole();
    if (pRole == nullptr || (pRole->getZTManaged() && m_pRelDef != nullptr && m_pRelDef->isIdentity()))
        return FALSE;
    auto* pInstance = static_cast<CRZRelInst*>(RecordOf(GetTreeCtrl().GetParentItem(hItem))->object);
    auto pCopy = std::make_unique<CRZParticipant>(pSource->name(srvlink::RZ_NAME_FORM), pRole, pInstance);
    pCopy->Copy(*pSource);
    // The earlier copy goes, and with it what a record of it could name.
    m_pClipParticipant = std::move(pCopy);
    HGLOBAL hMem = m_pClipParticipant->PrepareClipboardData(kParticipantKind);
    if (hMem == nullptr)
        return FALSE;
    if (!OpenClipboard(GetSafeHwnd())) {
        GlobalFree(hMem);
        return FALSE;
    }
    // Once the clipboard has accepted the memory it belongs to the system and must not be freed
    // here; if it was not accepted, it is still this method's to free.
    const bool bPlaced = SetClipboardData(ObjectFormat(), hMem) != nullptr;
    if (!bPlaced)
        GlobalFree(hMem);
    CloseClipboard();
    return bPlaced ? TRUE : FALSE;
}

// Returns the view's own copy, and only while the clipboard still holds the record made for it.
// Once something else has been copied the result is null, even though m_pClipParticipant still
// exists. The pointer stays the view's and lasts until the next copy or until the relationship is
// closed.
CRZParticipant* CRKPView::ClipboardParticipant() const
{
    if (m_pClipParticipant == nullptr || !OpenClipboard(GetSafeHwnd()))
        return nullptr;
    srvlink::_S_CFRZObj record;
    bool bRead = false;
    if (HANDLE hMem = GetClipboardData(ObjectFormat())) {
        const auto* pBytes = static_cast<const unsigned char*>(GlobalLock(hMem));
        bRead = pBytes != nullptr && record.Read(pBytes, GlobalSize(hMem));
        GlobalUnlock(hMem);
    }
    CloseClipboard();
    // The record is compared, never followed: only the token this process
    // gave the view's own copy names it.
    if (!bRead || record.kind != kParticipantKind ||
        srvlink::ClipboardTokens::Resolve(record) != static_cast<srvlink::CRZObj*>(m_pClipParticipant.get()))
        return nullptr;
    return m_pClipParticipant.get();
}

// The item decides what happens: on a role a new participant is created from the copy, on a
// participant the values are replaced in place. Returns FALSE with a message when role or type do
// not match.
BOOL CRKPView::PasteParticipant(HTREEITEM hItem)
{
    const CRelInstItem* pRecord = RecordOf(hItem);
    CRZParticipant* pSource = ClipboardParticipant();
    if (pRecord == nullptr || pSource == nullptr || IsSaving())
        return FALSE;
    const auto refuse = [](const char* pszText) {
        AfxMessageBox(pszText, MB_OK | MB_ICONSTOP);
        return FALSE;
    };
    if (pRecord->kind == CRelInstItem::ITEM_ROLE) {
        auto* pRole = static_cast<CRZRole*>(pRecord->detail);
        // Roles are compared by name rather than by pointer, so two objects for the same role are
        // accepted.
        if (pSource->getRole() == nullptr ||
            pSource->getRole()->name(srvlink::RZ_NAME_FORM) != pRole->name(srvlink::RZ_NAME_FORM))
            return refuse("The participant copied belongs to another role.");
        const HTREEITEM hNew = NewParticipant(hItem);
        const CRelInstItem* pNewRecord = RecordOf(hNew);
        // NewParticipant gives null when a call is running, and RecordOf passes that on.
        if (pNewRecord == nullptr)
            return FALSE;
        auto* pTarget = static_cast<CRZParticipant*>(pNewRecord->object);
        if (pSource->getPartDataObj() != nullptr && pTarget->getPartDataObj() != nullptr)
            pSource->getPartDataObj()->copy(pTarget->getPartDataObj());
        else
            pTarget->setPartData(pSource->getPartData());
        SECTreeCtrl& tree = GetTreeCtrl();
        // NewParticipant inserted the rows while the object was still empty, so their texts are
        // read again after the copy. No MarkModified is needed on this path, as the participant
        // already carries the mark New.
        for (HTREEITEM h = tree.GetChildItem(hNew); h != nullptr; h = tree.GetNextSiblingItem(h))
            tree.SetItemText(h, 2, m_utils.GetAttrText(tree.GetItemText(h), pTarget->getPartDataObj()));
        if (pTarget->getPartDataObj() == nullptr)
            tree.SetItemText(hNew, 2, pTarget->getPartData());
        return TRUE;
    }
    if (pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr)
        return FALSE;
    auto* pTarget = static_cast<CRZParticipant*>(pRecord->object);
    if (pSource->getPartDataObjType() != pTarget->getPartDataObjType())
        return refuse("The participant copied holds data of another type.");
    // Both marks belong to participants not stored yet, whose keys may still change.
    const bool bNew = pTarget->m_nEditMark == CRKPEdits::New || pTarget->m_nEditMark == CRKPEdits::NewDeactivated;
    SECTreeCtrl& tree = GetTreeCtrl();
    if (BusinessObject* pObject = pTarget->getPartDataObj()) {
        // A stored participant keeps its keys: the server knows it by them.
        for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h)) {
            const CString strName = tree.GetItemText(h);
            if (!bNew && IsKey(pTarget->getRole(), strName))
                continue;
            const CString strValue = m_utils.GetAttrText(strName, pSource->getPartDataObj());
            m_utils.SetAttrValue(strName, strValue, m_utils.GetAttrType(strName, pObject), pObject);
            // The text is read back from the target, not taken from the copy: if the value was
            // refused, the row shows what the target really holds.
            tree.SetItemText(h, 2, m_utils.GetAttrText(strName, pObject));
        }
    } else {
        if (!bNew)
            return refuse("The data of a stored participant is its key: it is not replaced.");
        pTarget->setPartData(pSource->getPartData());
        tree.SetItemText(hItem, 2, pTarget->getPartData());
    }
    CRKPEdits::MarkModified(pTarget);
    return TRUE;
}

// Skips items of other kinds and the pseudo participant. IsCommandEnabled uses it to decide
// whether a business object can be edited and TakeEditedBusinessObject to find the target, so both
// mean the same participant.
CRZParticipant* CRKPView::FirstSelectedParticipant() const
{
    const SECTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetNextSelectedItem(h))
        if (const CRelInstItem* pRecord = RecordOf(h);
            pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_PARTICIPANT && pRecord->object != nullptr)
            return static_cast<CRZParticipant*>(pRecord->object);
    return nullptr;
}

void CRKPView::TakeEditedBusinessObject(const BusinessObject& edited)
{
    CRZParticipant* pFirst = FirstSelectedParticipant();
    if (pFirst == nullptr || pFirst->getPartDataObj() == nullptr || IsSaving())
        return;
    // The object is the receiver here and the argument the target, as in PasteParticipant. The
    // rows are then refreshed from the stored objects rather than from the edited one.
    edited.copy(pFirst->getPartDataObj());
    SECTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetNextSelectedItem(h)) {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT || pRecord->object == nullptr)
            continue;
        auto* pParticipant = static_cast<CRZParticipant*>(pRecord->object);
        for (HTREEITEM hAttr = tree.GetChildItem(h); hAttr != nullptr; hAttr = tree.GetNextSiblingItem(hAttr))
            tree.SetItemText(hAttr, 2, m_utils.GetAttrText(tree.GetItemText(hAttr), pParticipant->getPartDataObj()));
        CRKPEdits::MarkModified(pParticipant);
    }
}

// Renews the references of the open service after a new session and keeps the tree with its edits.
// It is refused unless this is the same server object and still has the same service for the
// relationship.
BOOL CRKPView::Reconnect(srvlink::CRZServer* pServer)
{
    if (pServer == nullptr || m_pRelService == nullptr || IsSaving())
        return FALSE;
    // The service is the server object's own: a new session gives it new references.
    if (pServer != m_pServer || pServer->GetRelService(m_pRelDef, 0) != m_pRelService)
        return FALSE;
    // Shared with the call, which may write its result after the wait was given up. It is read
    // below only when the call has ended.
    auto refreshed = std::make_shared<std::atomic<int>>(0);
    const CString strPeer = pServer->name(srvlink::RZ_NAME_FORM);
    const CallWaiting waiting(m_nCallsWaiting);
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pServer, refreshed] { *refreshed = pServer->RefreshRelService(); }, 0, strPeer.GetString());
    return wait == srvlink::CallWait::Ended && *refreshed != 0 ? TRUE : FALSE;
}

// Drops the view's pointers without going through the service, unlike CloseRelationship, so it
// does not touch the instance array. The items go before the records they point to. Does nothing
// while a save runs.
void CRKPView::ForgetServer()
{
    if (IsSaving())
        return;
    GetTreeCtrl().DeleteAllItems();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
    m_pEdits.reset();
    m_pClipParticipant.reset();
    m_pRelService = nullptr;
    m_pRelDef = nullptr;
    m_pServer = nullptr;
}

BOOL CRKPView::SelectInstanceById(const CString& strId)
{
    CString strText;
    strText.Format("[%s]", strId.GetString());
    SECTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetItemText(h) == strText) {
            tree.SelectItem(h);
            tree.EnsureVisible(h);
            return TRUE;
        }
    }
    CString strMessage;
    strMessage.Format(Text(kTextNoInstance, "The tree shows no instance %s."), strText.GetString());
    AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

// Ends a save on the window's thread, called either by RunSave directly or by its timer after a
// wait was given up. The worker has finished by then, so the job is read without its lock.
BOOL CRKPView::FinishSave(SaveJob& job)
{
    if (m_pProgress != nullptr) {
        m_pProgress->SetProgressPos(job.progress);
        m_pProgress->EndProgress();
    }
    // One failure, or several, shows one box.
    CString strText;
    // Joins the reports with a line break between them; the first gets none in front.
    for (const CString& report : job.reports)
        strText += (strText.IsEmpty() ? "" : "\n") + report;
    if (!strText.IsEmpty())
        AfxMessageBox(strText + " What could not be saved is still pending.", MB_OK | MB_ICONSTOP);
    if (!job.rebuild) {
        ShowSavedTexts();
        return job.all ? TRUE : FALSE;
    }
    // Clears items and records but keeps the instances, so ClearInstances would be wrong here:
    // changes that could not be saved live on the instances and must survive for the next attempt.
    GetTreeCtrl().DeleteAllItems();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
    FillInstanceItems();
    return job.all ? TRUE : FALSE;
}

void CRKPView::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1; // the names of the tree are never edited
}

// Only the value column can be edited, and not while a call runs. The result 1 refuses the edit, 0
// allows it.
void CRKPView::OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
    const CRelInstItem* pRecord = RecordOf(nm->hItem);
    bool bAllowed = false;
    if (nm->iCol == 2 && pRecord != nullptr && pRecord->object != nullptr && !IsBusy()) {
        const auto* pParticipant = static_cast<const CRZParticipant*>(pRecord->object);
        const bool bNew =
            pParticipant->m_nEditMark == CRKPEdits::New || pParticipant->m_nEditMark == CRKPEdits::NewDeactivated;
        // In a stored participant the keys are locked, because the server knows it by them. Plain
        // data has no attributes and acts as its own key, so its cell opens only for a new
        // participant.
        if (pRecord->kind == CRelInstItem::ITEM_ATTRIBUTE)
            bAllowed = bNew || !IsKey(pParticipant->getRole(), GetTreeCtrl().GetItemText(nm->hItem));
        else if (pRecord->kind == CRelInstItem::ITEM_PARTICIPANT)
            bAllowed = bNew && BusinessObjectRole(pParticipant->getRole()) == nullptr;
    }
    *pResult = bAllowed ? 0 : 1;
}

// The result 1 accepts the new text and 0 keeps the old one. A null text means that the edit was
// cancelled.
void CRKPView::OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
    CRelInstItem* pRecord = RecordOf(nm->hItem);
    *pResult = 0;
    if (nm->pszText == nullptr || pRecord == nullptr || pRecord->object == nullptr)
        return;
    auto* pParticipant = static_cast<CRZParticipant*>(pRecord->object);
    if (pRecord->kind == CRelInstItem::ITEM_ATTRIBUTE) {
        const CString strName = GetTreeCtrl().GetItemText(nm->hItem);
        BusinessObject* pObject = pParticipant->getPartDataObj();
        if (m_utils.SetAttrValue(strName, nm->pszText, m_utils.GetAttrType(strName, pObject), pObject) !=
            CRKPUtils::SetResult::Set)
            return; // the value is refused: the cell keeps its text
    } else {
        // Reached for participants of plain data, as OnBeginCellEdit opens no cell of an instance
        // or a role.
        pParticipant->setPartData(nm->pszText);
    }
    CRKPEdits::MarkModified(pParticipant);
    *pResult = 1;
}

// A snapshot, so callers can delete items or change the selection while they go through it.
std::vector<HTREEITEM> CRKPView::SelectedItems() const
{
    std::vector<HTREEITEM> items;
    const SECTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetNextSelectedItem(h))
        items.push_back(h);
    return items;
}

// The single place that decides whether a command fits the present state and selection; menus are
// greyed by it and several handlers ask it again before they act. It runs often and changes
// nothing.
BOOL CRKPView::IsCommandEnabled(UINT nID) const
{
    // While a call runs (a save, a retrieval, a roll-back, a reconnection)
    // the view changes nothing, and no other call starts.
    const bool bFree = !IsBusy() && m_nCallsWaiting == 0;
    const bool bRetrieved = bFree && m_pRelService != nullptr && m_bRetrieved != 0;
    const bool bIdentity = m_pRelDef != nullptr && m_pRelDef->isIdentity();
    const std::vector<HTREEITEM> items = SelectedItems();
    const SECTreeCtrl& tree = GetTreeCtrl();
    // Gives -1 for an item without a record, which matches no kind.
    const auto kindOf = [this](HTREEITEM h) {
        const CRelInstItem* pRecord = RecordOf(h);
        return pRecord != nullptr ? pRecord->kind : -1;
    };
    // An attribute's record holds the attribute where the others hold the role, so its role is
    // fetched through the participant. An instance has none.
    const auto roleOf = [this](HTREEITEM h) -> const CRZRole* {
        const CRelInstItem* pRecord = RecordOf(h);
        if (pRecord == nullptr || pRecord->kind == CRelInstItem::ITEM_INSTANCE)
            return nullptr;
        if (pRecord->kind == CRelInstItem::ITEM_ATTRIBUTE)
            return pRecord->object != nullptr ? static_cast<const CRZParticipant*>(pRecord->object)->getRole()
                                              : nullptr;
        return static_cast<const CRZRole*>(pRecord->detail);
    };
    const auto managed = [&](HTREEITEM h) {
        const CRZRole* pRole = roleOf(h);
        return bIdentity && pRole != nullptr && pRole->getZTManaged();
    };
    // The one selected item, or null.
    const HTREEITEM hOnly = items.size() == 1 ? items.front() : nullptr;
    // The one selected participant item standing for a participant (the
    // pseudo participant of a server-managed id stands for none).
    const CRZParticipant* pOnly = nullptr;
    // Stays null for the pseudo participant too, so the commands that test pOnly are off for it.
    if (hOnly != nullptr && kindOf(hOnly) == CRelInstItem::ITEM_PARTICIPANT)
        pOnly = static_cast<const CRZParticipant*>(RecordOf(hOnly)->object);
    const bool bFirstIsRole = !items.empty() && kindOf(items.front()) == CRelInstItem::ITEM_ROLE;
    const bool bOneRole = hOnly != nullptr && kindOf(hOnly) == CRelInstItem::ITEM_ROLE;
    switch (nID) {
    case kCmdLogOn: return bFree;
    case kCmdConnect: return bFree && m_pServer == nullptr;
    case kCmdOpenRelationship: return bFree && m_pServer != nullptr;
    case kCmdRetrieve: return bFree && m_pRelService != nullptr;
    case kCmdSaveAll:
    case kCmdNewInstance:
    case kCmdRefresh:
    case kCmdFindById: return bRetrieved;
    case kCmdDisconnect: return bFree && m_pServer != nullptr;
    case kCmdDeleteInstances:
    case kCmdSaveInstances:
        // all_of is true for an empty selection, hence the separate test; any_of, used by the
        // cases below, is false for one.
        return bRetrieved && !items.empty() && std::all_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   return kindOf(h) == CRelInstItem::ITEM_INSTANCE;
               });
    case kCmdSaveParticipants:
        return bRetrieved && std::any_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   return kindOf(h) == CRelInstItem::ITEM_PARTICIPANT && RecordOf(h)->object != nullptr;
               });
    case kCmdSaveRole:
        return bRetrieved && std::any_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   return kindOf(h) == CRelInstItem::ITEM_ROLE && !managed(h);
               });
    case kCmdClearValues: {
        // A business object to empty, and no participant of plain data selected.
        bool bObject = false;
        for (const HTREEITEM h : items) {
            if (kindOf(h) != CRelInstItem::ITEM_PARTICIPANT || RecordOf(h)->object == nullptr)
                continue;
            if (static_cast<const CRZParticipant*>(RecordOf(h)->object)->getPartDataObj() == nullptr)
                return FALSE;
            bObject = true;
        }
        return bRetrieved && bObject;
    }
    case kCmdNewParticipant:
        // Each selected role item gets one; in an identity relationship
        // only a role without participants.
        return bRetrieved && bFirstIsRole && std::all_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   // In a relationship that is not an identity, items of other kinds may be
                   // selected as well, provided the first is a role; NewParticipant ignores them.
                   // In an identity relationship each has to be a role without children.
                   return !bIdentity || (kindOf(h) == CRelInstItem::ITEM_ROLE && !tree.ItemHasChildren(h));
               });
    case kCmdDeleteParticipants:
    case kCmdDeactivateParticipants:
        return bFree && std::any_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   return kindOf(h) == CRelInstItem::ITEM_PARTICIPANT && RecordOf(h)->object != nullptr;
               });
    case kCmdEditBusinessObject: {
        // A business object to edit, and none of a string-data role selected.
        const CRZParticipant* pFirst = FirstSelectedParticipant();
        return bFree && pFirst != nullptr && pFirst->getPartDataObj() != nullptr &&
               std::none_of(items.begin(), items.end(), [&](HTREEITEM h) {
                   const CRZRole* pRole = roleOf(h);
                   return pRole != nullptr && BusinessObjectRole(pRole) == nullptr;
               });
    }
    case kCmdCopy: return bRetrieved && pOnly != nullptr && !managed(hOnly);
    case kCmdPaste: {
        if (!bRetrieved || hOnly == nullptr)
            return FALSE;
        const int nKind = kindOf(hOnly);
        const HTREEITEM hRole = nKind == CRelInstItem::ITEM_PARTICIPANT ? tree.GetParentItem(hOnly)
                                : nKind == CRelInstItem::ITEM_ROLE      ? hOnly
                                                                        : nullptr;
        if (hRole == nullptr || (nKind == CRelInstItem::ITEM_PARTICIPANT && pOnly == nullptr))
            return FALSE;
        // A role of an identity relationship that already has an item takes no second participant.
        if (bIdentity && nKind == CRelInstItem::ITEM_ROLE && tree.ItemHasChildren(hRole))
            return FALSE;
        const CRZParticipant* pCopy = ClipboardParticipant();
        if (pCopy == nullptr)
            return FALSE;
        // The copy's data type is the role's type (its column 1).
        const CString strRoleType = tree.GetItemString(hRole, 1);
        const CString strCopyType = pCopy->getPartDataObjType();
        // Plain data is compared in two ways, because the column shows the translated word for it,
        // which may differ from the type name the participant carries.
        return strCopyType == strRoleType ||
               (pCopy->getPartDataObj() == nullptr && strRoleType == Text(kTextData, "Data"));
    }
    case kCmdRollback:
        // The first selected item's role; alone, it must be a role item.
        return bRetrieved && bFirstIsRole;
    case kCmdActivity: return bRetrieved && bOneRole;
    case kCmdDeactivated: return bRetrieved && bOneRole && !managed(hOnly);
    case kCmdFindByValue:
        return bRetrieved && pOnly != nullptr && pOnly->getPartDataObj() == nullptr && !managed(hOnly);
    case kCmdFindByBusinessObject: return bRetrieved && pOnly != nullptr && pOnly->getPartDataObj() != nullptr;
    // Commands that are not listed here do not depend on the state of the view.
    default: return TRUE;
    }
}

void CRKPView::OnUpdateCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID));
}

// Offers the menu of the selected kind if the items are all of one kind, followed by Expand and
// Collapse where they apply. A mixed selection still gets those two. With one role open and
// another closed and filled, both entries appear.
void CRKPView::OnContextMenu(CWnd*, CPoint point)
{
    const std::vector<HTREEITEM> items = SelectedItems();
    if (items.empty())
        return;
    SECTreeCtrl& tree = GetTreeCtrl();
    bool bCanExpand = false, bExpanded = false, bAgree = true;
    int nKind = -1;
    for (const HTREEITEM h : items) {
        const CRelInstItem* pRecord = RecordOf(h);
        const bool bOpen = (tree.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        // An instance counts as having children even before they are loaded, otherwise it could
        // not be expanded from here.
        const bool bChildren =
            tree.ItemHasChildren(h) || (pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_INSTANCE);
        bCanExpand = bCanExpand || (bChildren && !bOpen);
        bExpanded = bExpanded || bOpen;
        const int nThis = pRecord != nullptr ? pRecord->kind : -1;
        // A server-managed role of an identity relationship offers nothing.
        const CRZRole* pRole =
            pRecord != nullptr && (nThis == CRelInstItem::ITEM_ROLE || nThis == CRelInstItem::ITEM_PARTICIPANT)
                ? static_cast<const CRZRole*>(pRecord->detail)
                : nullptr;
        if (pRole != nullptr && m_pRelDef != nullptr && m_pRelDef->isIdentity() && pRole->getZTManaged())
            bAgree = false;
        // The first item sets the kind that the others have to match. An item without a record
        // gives -1, which clears bAgree.
        if (nKind == -1)
            nKind = nThis;
        bAgree = bAgree && nThis == nKind && nThis != -1;
    }
    UINT nMenu = 0;
    if (bAgree && nKind == CRelInstItem::ITEM_INSTANCE)
        nMenu = kMenuInstance;
    else if (bAgree && nKind == CRelInstItem::ITEM_ROLE)
        nMenu = kMenuRole;
    else if (bAgree && nKind == CRelInstItem::ITEM_PARTICIPANT)
        nMenu = kMenuParticipant;
    CMenu menu;
    CMenu* pPopup = nullptr;
    if (nMenu != 0 && menu.LoadMenu(nMenu))
        pPopup = menu.GetSubMenu(0);
    CMenu empty;
    if (pPopup == nullptr) {
        // Nothing to offer, for example with attribute rows selected, so no empty menu pops up.
        if (!bCanExpand && !bExpanded)
            return;
        empty.CreatePopupMenu();
        pPopup = &empty;
    } else if (bCanExpand || bExpanded) {
        // Separates the entries of the resource from the ones added here; the empty menu needs no
        // separator.
        pPopup->AppendMenu(MF_SEPARATOR);
    }
    if (bCanExpand)
        pPopup->AppendMenu(MF_STRING, kCmdExpand, Text(kTextExpand, "Expand"));
    if (bExpanded)
        pPopup->AppendMenu(MF_STRING, kCmdCollapse, Text(kTextCollapse, "Collapse"));
    // The frame routes every command to the view as well; a view without
    // one hears its own.
    CWnd* pOwner = GetParentFrame() != nullptr ? static_cast<CWnd*>(GetParentFrame()) : this;
    // Its items enabled as the frame's menus are, before it shows.
    pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pPopup->GetSafeHmenu()), 0);
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner);
}

// A command of a key or a menu refused while greyed (a call runs, the
// selection does not fit).
void CRKPView::OnSaveInstances()
{
    if (IsCommandEnabled(kCmdSaveInstances))
        SaveSelectedInstances();
}

void CRKPView::OnSaveParticipants()
{
    if (IsCommandEnabled(kCmdSaveParticipants))
        SaveSelectedParticipants();
}

void CRKPView::OnSaveRole()
{
    if (IsCommandEnabled(kCmdSaveRole))
        SaveSelectedRoles();
}

void CRKPView::OnDeleteInstances()
{
    if (IsCommandEnabled(kCmdDeleteInstances))
        DeleteSelectedInstances();
}

void CRKPView::OnClearValues()
{
    if (IsCommandEnabled(kCmdClearValues))
        ClearSelectedValues();
}

void CRKPView::OnNewParticipants()
{
    // Items that are not roles, and a running call, are dealt with inside NewParticipant, which
    // returns null for them.
    for (const HTREEITEM h : SelectedItems())
        NewParticipant(h);
}

void CRKPView::OnDeleteParticipants()
{
    // The following ones of a role are renumbered after each: delete from
    // the last of each role.
    std::vector<HTREEITEM> items = SelectedItems();
    // When the selection runs from top to bottom, this also puts the attribute rows before the
    // participant they belong to. They are passed over while they still exist, instead of being
    // looked up after their parent has gone.
    std::reverse(items.begin(), items.end());
    for (const HTREEITEM h : items)
        DeleteParticipant(h);
}

void CRKPView::OnDeactivateParticipants()
{
    std::vector<HTREEITEM> items = SelectedItems();
    // Reversed for the same reasons as in OnDeleteParticipants, since deactivating renumbers and
    // removes items in the same way.
    std::reverse(items.begin(), items.end());
    for (const HTREEITEM h : items)
        DeactivateParticipant(h);
}

void CRKPView::OnExpand()
{
    // For an instance not loaded yet this leads to OnItemExpanding, which inserts its children
    // first.
    for (const HTREEITEM h : SelectedItems())
        GetTreeCtrl().Expand(h, TVE_EXPAND);
}

void CRKPView::OnCollapse()
{
    // Collapsing hides the children but keeps them, so opening the item again loads nothing.
    for (const HTREEITEM h : SelectedItems())
        GetTreeCtrl().Expand(h, TVE_COLLAPSE);
}

} // namespace relkeeper
