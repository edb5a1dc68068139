// The system view: the lists and their lights, the figures copied from the
// frame once a second, the layout and the component commands.
#include <monitorapp/dlgmonitor.h>

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cmonitordoc.h>
#include <monitorapp/cstatviews.h>
#include <monitordialogs/dlgprogress.h>
#include <monitordialogs/dlgquery.h>
#include <monitorapp/formatuptime.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/cnamedimagelist.h>
#include <monitor/crzcolobj.h>
#include <monitor/crzconnector.h>
#include <monitor/crzobj.h>
#include <monitor/crzserver.h>
#include <monitor/qvfolder.h>

#include <utils/resourcedll.h>
#include <utils/xumfc.h>

#include <afx/ccmdui.h>
#include <afx/cdataexchange.h>
#include <afx/cdc.h>
#include <afx/cmenu.h>
#include <afx/winstyles.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace monitor {

namespace {

// The light of a state, "LightNone" where the state has none.
int LightOfObject(CRZObj* pObject)
{
    const int nImage = CRZObj::GetStateImageIndex(pObject->GetState());
    return nImage >= 0 ? nImage : LookupImage("LightNone");
}

// The light's name, for the test log.
const char* NameOfLight(int nImage)
{
    // Looks each name up and compares the index, as the image list is asked by name only; any
    // other image gives "none".
    for (const char* pszName : {"LightGreen", "LightYellow", "LightRed", "LightNone"})
        if (LookupImage(pszName) == nImage)
            return pszName;
    return "none";
}

CString TrimmedNameOf(CRZObj* pObject)
{
    CString strName = pObject->GetName();
    strName.TrimRight();
    return strName;
}

// The text of nId must be a format with a place for exactly one string.
CString FormattedWithName(UINT nId, const CString& strName)
{
    CString strText;
    strText.Format(DllLoadString(nId).GetString(), strName.GetString());
    return strText;
}

} // namespace

// ---- the lists ----

int TreeMonitor::AddObject(CRZObj* pObject)
{
    // Only the item's text is cut; the full name is still to be had through the object in the
    // item's data.
    const CString strName = pObject->GetName().Left(kMaxNameLength);
    const int nItem = InsertItem(GetItemCount(), strName, LightOfObject(pObject));
    if (nItem < 0)
        return nItem;
    // The list does not own the object, which may go while its item stays. ShowCounts,
    // RefreshLights and CommandObject therefore ask IsLiveObject before they use it.
    SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pObject));
    if (pObject->IsConnector())
        ShowAgentState(nItem, pObject);
    apptest::Note("light", TrimmedNameOf(pObject) + "\t" + NameOfLight(LightOfObject(pObject)));
    return nItem;
}

// Empty here, because only the connectors' list has a column for the agent.
void TreeMonitor::ShowAgentState(int, CRZObj*) {}

CRZObj* TreeMonitor::ObjectAt(int nItem) const
{
    // An index of -1 gives null, so the result of GetSelectedItem can be passed on without a test.
    if (nItem < 0 || nItem >= GetItemCount())
        return nullptr;
    return reinterpret_cast<CRZObj*>(GetItemData(nItem));
}

int TreeMonitor::GetSelectedItem() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

int TreeMonitor::ItemOfName(const CString& strName)
{
    // The map is only a memory of where names were last found. An entry counts only if the item at
    // that index still carries the name; if items have moved, or the name is not known yet, the
    // whole map is built again.
    const auto seen = m_itemOfName.find(strName.str());
    if (seen != m_itemOfName.end()) {
        CRZObj* pItemObject = ObjectAt(seen->second);
        if (pItemObject != nullptr && pItemObject->GetName() == strName)
            return seen->second;
    }
    m_itemOfName.clear();
    const int nCount = GetItemCount();
    // With two items of the same name emplace keeps the first, so the lower index is the one
    // found.
    for (int i = 0; i < nCount; ++i)
        if (CRZObj* pItemObject = ObjectAt(i))
            m_itemOfName.emplace(pItemObject->GetName().str(), i);
    const auto found = m_itemOfName.find(strName.str());
    return found != m_itemOfName.end() ? found->second : -1;
}

int TreeMonitor::ShowObjectState(CRZObj* pObject)
{
    const CString strName = TrimmedNameOf(pObject);
    const int i = ItemOfName(strName);
    // An object without an item is appended whatever its state; the state filters apply only when
    // the lists are first filled.
    if (i < 0)
        return AddObject(pObject);
    LVITEM item{};
    // Only the image is named in the mask, so the item's text and selection stay as they are.
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    item.iImage = LightOfObject(pObject);
    SetItem(&item);
    if (pObject->IsConnector())
        ShowAgentState(i, pObject);
    apptest::Note("light", strName + "\t" + NameOfLight(item.iImage));
    return i;
}

void TreeCollabsMonitor::FillCollaborations(CRZServer* pServer)
{
    // Emptied first, so that without a server or folder the list shows nothing instead of old
    // items.
    DeleteAllItems();
    QVFolder* pFolder = pServer != nullptr ? pServer->GetCollaborationObjectsFolder() : nullptr;
    if (pFolder == nullptr)
        return;
    pFolder->LoadContents();
    std::vector<CRZObj*> objects;
    pFolder->GetChildObjects(objects);
    // Objects in state -1 or 11 get no item here, whereas FillConnectors leaves out only state -1.
    for (CRZObj* pObject : objects)
        if (pObject->GetState() != -1 && pObject->GetState() != 11)
            AddObject(pObject);
}

int TreeCollabsMonitor::ShowCounts(const SystemFigures& figures)
{
    // The items by their objects' full names (a name over 50 characters is
    // cut in the item's text, not in its object).
    std::map<std::string, int> items;
    for (int i = 0; i < GetItemCount(); ++i) {
        // An object that has gone is not entered, so its item keeps the counts last shown.
        CRZObj* pObject = ObjectAt(i);
        if (pObject != nullptr && CRZObj::IsLiveObject(pObject) != 0)
            items.emplace(pObject->GetName().GetString(), i);
    }
    int nChanged = 0;
    // The failed counts lead the loop: a collaboration that appears only among the processed
    // counts is not touched.
    for (const auto& [name, failed] : figures.failedByCollaboration) {
        const auto item = items.find(name);
        if (item == items.end())
            continue;
        const int i = item->second;
        const auto processed = figures.processedByCollaboration.find(name);
        // A missing processed count is shown as an empty cell, not as 0.
        const CString strProcessed =
            processed != figures.processedByCollaboration.end() ? processed->second.c_str() : "";
        // With "2" and "10" already in the cells and the same values polled, nothing is written.
        // This runs every second, and needless writes would repaint the list; the return value
        // counts only rows that did change.
        if (GetItemText(i, 1) == failed.c_str() && GetItemText(i, 2) == strProcessed)
            continue;
        SetItemText(i, 1, failed.c_str());
        SetItemText(i, 2, strProcessed);
        ++nChanged;
        apptest::Note("counts", CString(name.c_str()) + "\t" + failed.c_str() + "\t" + strProcessed);
    }
    return nChanged;
}

void TreeConnectorsMonitor::ShowAgentState(int nItem, CRZObj* pObject)
{
    auto* pConnector = dynamic_cast<CRZConnector*>(pObject);
    if (pConnector != nullptr)
        SetItemText(nItem, 1, pConnector->GetAgentStateText());
}

int TreeConnectorsMonitor::AgentColumnWidth()
{
    // A new context starts with the system font, so the list's own font has to be selected or the
    // measured widths would not fit its text.
    CClientDC dc(this);
    CFont* pOldFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    int nWidest = 0;
    // The heading is measured along with the four state texts, so a change of state never needs
    // another width.
    for (UINT nId : {IDS_COL_AGENT, IDS_AGENT_RUNNING, IDS_AGENT_PAUSED, IDS_AGENT_UNREACHABLE, IDS_AGENT_STOPPED})
        nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(DllLoadString(nId)).cx));
    // The list's font must be out of the context again before the context is released at the end.
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return nWidest + 16; // the cell's margins
}

void TreeConnectorsMonitor::FillConnectors(CRZServer* pServer)
{
    DeleteAllItems();
    QVFolder* pFolder = pServer != nullptr ? pServer->GetConnectorsFolder() : nullptr;
    if (pFolder == nullptr)
        return;
    pFolder->LoadContents();
    std::vector<CRZObj*> objects;
    pFolder->GetChildObjects(objects);
    // Adding a connector also fills its agent cell, since AddObject calls ShowAgentState.
    for (CRZObj* pObject : objects)
        if (pObject->GetState() != -1)
            AddObject(pObject);
}

// ---- the view ----

IMPLEMENT_DYNCREATE(DlgMonitor, CFormView)

BEGIN_MESSAGE_MAP(DlgMonitor, CFormView)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY_RANGE(NM_RCLICK, IDC_LIST_COLLABS, IDC_LIST_RELATIONSHIPS, OnRightClick)
    ON_NOTIFY_RANGE(NM_DBLCLK, IDC_LIST_COLLABS, IDC_LIST_RELATIONSHIPS, OnDoubleClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_LIST_COLLABS, IDC_LIST_RELATIONSHIPS, OnItemChanged)
    ON_NOTIFY_RANGE(NM_SETFOCUS, IDC_LIST_COLLABS, IDC_LIST_RELATIONSHIPS, OnItemChanged)
    ON_COMMAND(ID_SHOW_MAPS_RELATIONSHIPS, OnShowMapsRelationships)
    ON_UPDATE_COMMAND_UI(ID_SHOW_MAPS_RELATIONSHIPS, OnUpdateShowMapsRelationships)
    ON_COMMAND_RANGE(ID_COLLAB_START, ID_COLLAB_STOP, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLLAB_START, ID_COLLAB_STOP, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_COLLAB_SHUTDOWN, ID_COLLAB_SHUTDOWN, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLLAB_SHUTDOWN, ID_COLLAB_SHUTDOWN, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_MAP_START, ID_MAP_START, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MAP_START, ID_MAP_START, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_MAP_STOP, ID_MAP_STOP, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MAP_STOP, ID_MAP_STOP, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_CONNECTOR_SHUTDOWN_AGENT, ID_CONNECTOR_SHUTDOWN_AGENT, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CONNECTOR_SHUTDOWN_AGENT, ID_CONNECTOR_SHUTDOWN_AGENT, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_COLLAB_STATISTICS, ID_COLLAB_STATISTICS, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLLAB_STATISTICS, ID_COLLAB_STATISTICS, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_CONNECTOR_START, ID_CONNECTOR_STATISTICS, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CONNECTOR_START, ID_CONNECTOR_STATISTICS, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_CONNECTOR_BOOT_AGENT, ID_CONNECTOR_BOOT_AGENT, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CONNECTOR_BOOT_AGENT, ID_CONNECTOR_BOOT_AGENT, OnUpdateComponent)
    ON_COMMAND_RANGE(ID_CONNECTOR_FAILED_EVENTS, ID_CONNECTOR_FAILED_EVENTS, OnComponent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CONNECTOR_FAILED_EVENTS, ID_CONNECTOR_FAILED_EVENTS, OnUpdateComponent)
END_MESSAGE_MAP()

DlgMonitor::DlgMonitor() : CFormView(IDD_SYSTEM_VIEW) {}

DlgMonitor::~DlgMonitor()
{
    // The pointer is compared with the application's current server before it is used, so a server
    // that has been replaced meanwhile is not touched. The last test leaves the entry alone if
    // another view has registered itself since. After a normal OnDestroy m_pServer is null and
    // nothing happens here.
    if (m_pServer != nullptr && CMonitorApp::Get() != nullptr && CMonitorApp::Get()->GetServer() == m_pServer &&
        m_pServer->GetSystemView() == this)
        m_pServer->SetSystemView(nullptr);
}

void DlgMonitor::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_COLLABS, m_collaborations);
    DDX_Control(pDX, IDC_LIST_CONNECTORS, m_connectors);
    DDX_Control(pDX, IDC_LIST_MAPS, m_maps);
    DDX_Control(pDX, IDC_LIST_RELATIONSHIPS, m_relationships);
}

void DlgMonitor::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CWaitCursor wait;
    CMonitorApp* pApp = CMonitorApp::Get();
    // Without a server m_bInitialised stays unset, and OnSize, RefreshFigures, UpdateObjectState
    // and OnDestroy then skip their work.
    m_pServer = pApp != nullptr ? pApp->GetServer() : nullptr;
    if (m_pServer == nullptr)
        return;
    if (auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame())) {
        pFrame->SetPollMode(1);
        pFrame->SendMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
    }
    m_pServer->SetSystemView(this);

    // Without the application's images the lists get a null image list and show no lights.
    CImageList* pImages = pApp->GetSmallImages() != nullptr ? &pApp->GetSmallImages()->GetImageList() : nullptr;
    // The casts give the braced list a single element type, which pointers to three different
    // classes would not have.
    for (TreeMonitor* pList : {static_cast<TreeMonitor*>(&m_collaborations), static_cast<TreeMonitor*>(&m_connectors),
                               &m_maps, &m_relationships})
        pList->SetImageList(pImages, LVSIL_SMALL);
    // The columns must exist before the lists are filled, because adding a connector writes its
    // agent's state into column 1.
    m_collaborations.InsertColumn(0, DllLoadString(IDS_COL_COLLABORATION));
    m_collaborations.InsertColumn(1, DllLoadString(IDS_COL_FAILED));
    m_collaborations.InsertColumn(2, DllLoadString(IDS_COL_PROCESSED));
    m_connectors.InsertColumn(0, DllLoadString(IDS_COL_CONNECTOR));
    m_connectors.InsertColumn(1, DllLoadString(IDS_COL_AGENT));
    m_maps.InsertColumn(0, DllLoadString(IDS_COL_MAP));
    m_relationships.InsertColumn(0, DllLoadString(IDS_COL_RELATIONSHIP));

    m_connectors.FillConnectors(m_pServer);
    m_collaborations.FillCollaborations(m_pServer);
    // Maps and relationships are listed only in state 4 or 6; the other two lists take in nearly
    // every state.
    auto fillActive = [](TreeMonitor& list, QVFolder* pFolder) {
        if (pFolder == nullptr)
            return;
        pFolder->LoadContents();
        std::vector<CRZObj*> objects;
        pFolder->GetChildObjects(objects);
        for (CRZObj* pObject : objects)
            if (pObject->GetState() == 4 || pObject->GetState() == 6)
                list.AddObject(pObject);
    };
    fillActive(m_relationships, static_cast<QVFolder*>(m_pServer->GetRelationshipsFolder()));
    fillActive(m_maps, static_cast<QVFolder*>(m_pServer->GetMapsFolder()));
    // Each list starts with its first item selected, so that a command from the menu bar finds an
    // object in CommandObject.
    for (TreeMonitor* pList : {static_cast<TreeMonitor*>(&m_collaborations), static_cast<TreeMonitor*>(&m_connectors),
                               &m_maps, &m_relationships})
        if (pList->GetItemCount() > 0)
            pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Set after the selections above: these run OnItemChanged, which makes each list in turn the
    // active one.
    m_pActiveList = &m_collaborations;
    m_collaborations.SetFocus();
    ShowStateText(m_collaborations);

    // From here on OnSize lays the view out, and state changes and timer ticks take effect.
    m_bInitialised = true;
    OnShowMapsRelationships(); // opens with collaborations and connectors only
    // Tries the ids from 1 to 19 until SetTimer succeeds. If none does, the view stays open but
    // its figures are not refreshed by a timer.
    for (UINT_PTR id = 1; id <= 19 && m_nTimer == 0; ++id)
        m_nTimer = SetTimer(id, 1000, nullptr);
    apptest::Note("systemview", "open");
}

void DlgMonitor::OnDestroy()
{
    // A view that was never set up has neither a timer nor an entry with the server to take back.
    if (m_bInitialised) {
        if (m_nTimer != 0)
            KillTimer(m_nTimer);
        m_nTimer = 0;
        CMonitorApp* pApp = CMonitorApp::Get();
        if (m_pServer != nullptr && pApp != nullptr && pApp->GetServer() == m_pServer &&
            m_pServer->GetSystemView() == this)
            m_pServer->SetSystemView(nullptr);
        // Makes the destructor skip its own clearing, and lets command handlers see that there is
        // no session.
        m_pServer = nullptr;
    }
    CFormView::OnDestroy();
}

void DlgMonitor::UpdateObjectState(const IdlStubs::DomainMember& record, CRZObj* pObject)
{
    if (pObject == nullptr || !m_bInitialised)
        return;
    TreeMonitor* pList = nullptr;
    // Types 2 to 5 share the connectors' list; a type outside 1 to 7 is ignored.
    switch (record.componentType) {
    case 1: pList = &m_collaborations; break;
    case 2:
    case 3:
    case 4:
    case 5: pList = &m_connectors; break;
    case 6: pList = &m_maps; break;
    case 7: pList = &m_relationships; break;
    default: return;
    }
    const int nItem = pList->ShowObjectState(pObject);
    // The text box belongs to the selected item of the active list, so a change to any other item
    // leaves it alone.
    if (pList == m_pActiveList && nItem >= 0 && nItem == pList->GetSelectedItem())
        ShowStateText(*pList);
}

void DlgMonitor::ShowStateText(TreeMonitor& list)
{
    // With nothing selected the index is -1, the object null and the box is emptied.
    CRZObj* pObject = list.ObjectAt(list.GetSelectedItem());
    const CString strText = pObject != nullptr ? pObject->GetStateText() : CString();
    CWnd* pBox = GetDlgItem(IDC_STATE_TEXT);
    if (pBox == nullptr)
        return;
    CString strOld;
    pBox->GetWindowText(strOld);
    // Written only when different, which avoids flicker and keeps a selection or scroll position
    // in the box.
    if (strOld != strText)
        pBox->SetWindowText(strText);
}

CString DlgMonitor::FormatStartTime(const CString& strRaw) const
{
    return monitor::FormatStartTime(strRaw);
}

void DlgMonitor::RefreshFigures()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (pFrame == nullptr || !m_bInitialised)
        return;
    // Done before the test for a first poll, since the lights come from the objects' states and
    // not from the polled figures.
    RefreshLights();
    const SystemFigures figures = pFrame->CopySystemFigures();
    if (figures.nPolls == 0)
        return;
    const CString strStart = FormatStartTime(figures.strStartTime);
    CString strUp;
    FormatUpTime(figures.strUpTime.GetString(), strUp);
    // The assignment inside the call stores the new text and shows it at once; a text equal to the
    // stored one is not written again.
    if (strStart != m_strStartTime)
        SetDlgItemText(IDC_STARTTIME, m_strStartTime = strStart);
    if (strUp != m_strUpTime)
        SetDlgItemText(IDC_UPTIME, m_strUpTime = strUp);
    if (figures.strTotalFailed != m_strFailed)
        SetDlgItemText(IDC_FAILED_FLOWS, m_strFailed = figures.strTotalFailed);
    m_collaborations.ShowCounts(figures);
    apptest::NoteFigures(m_strStartTime, m_strUpTime, m_strFailed);
}

void DlgMonitor::RefreshLights()
{
    // A component the server reported gone (a delete notice) keeps its item;
    // its light follows the state the session now holds for it.
    for (TreeMonitor* pList : {static_cast<TreeMonitor*>(&m_collaborations), static_cast<TreeMonitor*>(&m_connectors),
                               &m_maps, &m_relationships}) {
        for (int i = 0; i < pList->GetItemCount(); ++i) {
            CRZObj* pObject = pList->ObjectAt(i);
            if (pObject == nullptr || CRZObj::IsLiveObject(pObject) == 0)
                continue;
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            // Reads the image now shown, so that only a light that differs is set and logged;
            // otherwise each tick would repaint every item. A connector's agent text is not
            // updated here.
            pList->GetItem(&item);
            const int nLight = LightOfObject(pObject);
            if (item.iImage == nLight)
                continue;
            item.iImage = nLight;
            pList->SetItem(&item);
            apptest::Note("light", TrimmedNameOf(pObject) + "\t" + NameOfLight(nLight));
        }
    }
}

void DlgMonitor::OnTimer(UINT_PTR)
{
    RefreshFigures();
}

void DlgMonitor::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // Windows sends size messages already during creation, when the lists are not attached to
    // their controls yet.
    if (m_bInitialised)
        LayOut(cx, cy);
}

// Keeps the server group at its top and height, puts the state box at the bottom edge and lets the
// visible lists share the width in between. It reads m_bMapsShown, so the flag must be changed
// before the call.
void DlgMonitor::LayOut(int cx, int cy)
{
    constexpr int kMargin = 6;
    constexpr int kGap = 2;
    CWnd* pGroup = GetDlgItem(IDC_SERVER_GROUP);
    CWnd* pState = GetDlgItem(IDC_STATE_TEXT);
    if (pGroup == nullptr || pState == nullptr || cx <= 0 || cy <= 0)
        return;
    CRect group;
    // GetWindowRect gives screen coordinates while MoveWindow takes those of the parent's client
    // area, hence the conversion.
    pGroup->GetWindowRect(&group);
    ScreenToClient(&group);
    CRect state;
    pState->GetWindowRect(&state);
    ScreenToClient(&state);
    // A state box without height gets 60, so that it does not vanish for good.
    const int nStateHeight = state.Height() > 0 ? state.Height() : 60;
    pGroup->MoveWindow(kMargin, group.top, cx - 2 * kMargin, group.Height());
    const int nStateTop = cy - kMargin - nStateHeight;
    pState->MoveWindow(kMargin, nStateTop, cx - 2 * kMargin, nStateHeight);
    const int nTop = group.bottom + kMargin;
    const int nHeight = nStateTop - kMargin - nTop;
    std::vector<TreeMonitor*> lists = {&m_collaborations, &m_connectors};
    if (m_bMapsShown) {
        lists.push_back(&m_maps);
        lists.push_back(&m_relationships);
    }
    const int n = static_cast<int>(lists.size());
    // With a width of 1000, four lists get (1000 - 12 - 6) / 4 = 245 each and two lists 493. The
    // lists then start at 6, 253 and so on for four.
    const int nWidth = (cx - 2 * kMargin - (n - 1) * kGap) / n;
    // In a very low window nHeight can be small or negative; the lists then keep a height of 20
    // and may overlap the state box.
    for (int i = 0; i < n; ++i)
        lists[i]->MoveWindow(kMargin + i * (nWidth + kGap), nTop, nWidth, nHeight > 20 ? nHeight : 20);
    m_maps.ShowWindow(m_bMapsShown ? SW_SHOW : SW_HIDE);
    m_relationships.ShowWindow(m_bMapsShown ? SW_SHOW : SW_HIDE);
    const int w = nWidth - 4;
    m_collaborations.SetColumnWidth(0, 2 * w / 3);
    m_collaborations.SetColumnWidth(1, w / 6);
    // The last column takes the remainder, so the three add up to w despite the rounding: 241
    // gives 160, 40 and 41.
    m_collaborations.SetColumnWidth(2, w - 2 * w / 3 - w / 6);
    // The agent column holds its whole text (up to half the list); the
    // name takes the rest.
    const int nAgent = std::min(std::max(w - 2 * w / 3, m_connectors.AgentColumnWidth()), w / 2);
    // With w at 241 and the widest agent text needing 100, the agent column gets 100, being more
    // than the third of 81 and less than the half of 120; the name gets 141.
    m_connectors.SetColumnWidth(0, w - nAgent);
    m_connectors.SetColumnWidth(1, nAgent);
    m_maps.SetColumnWidth(0, w);
    m_relationships.SetColumnWidth(0, w);
}

// Null for an id that is none of the four lists, as the message map passes on a whole range of
// ids.
TreeMonitor* DlgMonitor::ListOf(UINT nId)
{
    switch (nId) {
    case IDC_LIST_COLLABS: return &m_collaborations;
    case IDC_LIST_CONNECTORS: return &m_connectors;
    case IDC_LIST_MAPS: return &m_maps;
    case IDC_LIST_RELATIONSHIPS: return &m_relationships;
    default: return nullptr;
    }
}

void DlgMonitor::OnItemChanged(UINT nId, NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    TreeMonitor* pList = ListOf(nId);
    if (pList == nullptr)
        return;
    // Also reached when a list gets the focus, so the state text follows the operator from list to
    // list without a new selection.
    m_pActiveList = pList;
    ShowStateText(*pList);
}

void DlgMonitor::OnRightClick(UINT nId, NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    TreeMonitor* pList = ListOf(nId);
    auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNotify);
    if (pList == nullptr)
        return;
    // A right-click on empty space has no item and falls back to the selected one.
    const int nItem = pItem != nullptr && pItem->iItem >= 0 ? pItem->iItem : pList->GetSelectedItem();
    CRZObj* pObject = pList->ObjectAt(nItem);
    if (pObject == nullptr)
        return;
    // At most one list may carry a mark, because ListForCommand uses the one on m_maps to tell
    // maps from relationships, which share their commands.
    for (TreeMonitor* pOther : {static_cast<TreeMonitor*>(&m_collaborations), static_cast<TreeMonitor*>(&m_connectors),
                                &m_maps, &m_relationships})
        pOther->m_nRightClicked = -1;
    pList->m_nRightClicked = nItem;
    m_pActiveList = pList;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(pObject->GetContextMenuId())))
        return;
    // A popup has to sit inside a menu resource's top level; the first entry is the one to show.
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    // The mark must be set before this point, since OnUpdateComponent finds the object to name in
    // the menu through m_nRightClicked.
    XUMfc::UpdateCmdUI(pPopup, this);
    CPoint point;
    ::GetCursorPos(&point);
    // The chosen command is posted and arrives only after this handler has returned, so the mark
    // must not be cleared here.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void DlgMonitor::OnDoubleClick(UINT nId, NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    TreeMonitor* pList = ListOf(nId);
    auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNotify);
    // A double-click beside the items gives index -1 and so no object.
    CRZObj* pObject = pList != nullptr && pItem != nullptr ? pList->ObjectAt(pItem->iItem) : nullptr;
    CMonitorApp* pApp = CMonitorApp::Get();
    // The same condition as for the statistics command in OnUpdateComponent, so both ways in open
    // for the same objects.
    if (pObject != nullptr && pObject->CanStop() && pApp != nullptr)
        ShowStatisticsOf(pObject);
}

void DlgMonitor::OnShowMapsRelationships()
{
    // The flag is changed first because LayOut reads it to choose the lists and to show or hide
    // the last two.
    m_bMapsShown = !m_bMapsShown;
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void DlgMonitor::OnUpdateShowMapsRelationships(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bMapsShown ? 1 : 0);
}

TreeMonitor* DlgMonitor::ListForCommand(UINT nId)
{
    switch (nId) {
    case ID_COLLAB_START:
    case ID_COLLAB_PAUSE:
    case ID_COLLAB_STOP:
    case ID_COLLAB_SHUTDOWN:
    case ID_COLLAB_STATISTICS: return &m_collaborations;
    case ID_MAP_START:
    // Without a mark on a map, the command goes to the relationships, and from there to the marked
    // or selected item.
    case ID_MAP_STOP: return m_maps.m_nRightClicked >= 0 ? &m_maps : &m_relationships;
    // Every remaining id in the message map is a connector command.
    default: return &m_connectors;
    }
}

// The item last right-clicked in the command's list; from the menu bar, the
// list's selected item.
CRZObj* DlgMonitor::CommandObject(UINT nId)
{
    TreeMonitor* pList = ListForCommand(nId);
    const int nItem = pList->m_nRightClicked >= 0 ? pList->m_nRightClicked : pList->GetSelectedItem();
    CRZObj* pObject = pList->ObjectAt(nItem);
    // A component that has gone is treated like no selection: its commands are disabled and
    // OnComponent does nothing.
    return pObject != nullptr && CRZObj::IsLiveObject(pObject) != 0 ? pObject : nullptr;
}

void DlgMonitor::OnUpdateComponent(CCmdUI* pCmdUI)
{
    CRZObj* pObject = CommandObject(pCmdUI->m_nID);
    // Disabled without changing the text, since there is no name to put into it.
    if (pObject == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const CString strName = pObject->GetName();
    switch (pCmdUI->m_nID) {
    case ID_COLLAB_START:
    case ID_CONNECTOR_START:
    case ID_MAP_START:
        // The menu text is rewritten on every update, so it names the object that the command
        // would act on at that moment.
        pCmdUI->Enable(pObject->CanRun() != 0);
        pCmdUI->SetText(FormattedWithName(IDS_START_FMT, strName));
        break;
    case ID_COLLAB_PAUSE:
    case ID_CONNECTOR_PAUSE:
        pCmdUI->Enable(pObject->CanPause() != 0);
        pCmdUI->SetText(FormattedWithName(IDS_PAUSE_FMT, strName));
        break;
    case ID_COLLAB_STOP:
    case ID_CONNECTOR_STOP:
    case ID_MAP_STOP:
        pCmdUI->Enable(pObject->CanStop() != 0);
        pCmdUI->SetText(FormattedWithName(IDS_STOP_FMT, strName));
        break;
    case ID_COLLAB_SHUTDOWN:
    case ID_CONNECTOR_SHUTDOWN_AGENT:
        pCmdUI->Enable(pObject->CanStop() != 0);
        pCmdUI->SetText(FormattedWithName(IDS_SHUTDOWN_FMT, strName));
        break;
    case ID_COLLAB_STATISTICS:
    case ID_CONNECTOR_STATISTICS:
        pCmdUI->Enable(pObject->CanStop() != 0);
        pCmdUI->SetText(FormattedWithName(IDS_STATISTICS_FMT, strName));
        break;
    case ID_CONNECTOR_BOOT_AGENT: {
        auto* pConnector = dynamic_cast<CRZConnector*>(pObject);
        // Starting an agent depends on the connector's property, not on its state, so this case
        // asks none of the Can methods.
        pCmdUI->Enable(pConnector != nullptr && pConnector->IsPropertyTrue("OADAutoRestartAgent") != 0);
        break;
    }
    case ID_CONNECTOR_FAILED_EVENTS:
        // The query asks the session's submission manager: only a connector
        // of the current, connected session that the server runs.
        pCmdUI->Enable(pObject->IsConnector() != 0 && m_pServer != nullptr && m_pServer->IsConnected() != 0 &&
                       pObject->CanPause() != 0);
        break;
    default: pCmdUI->Enable(FALSE); break;
    }
}

void DlgMonitor::OnComponent(UINT nId)
{
    CRZObj* pObject = CommandObject(nId);
    if (pObject == nullptr)
        return;
    int nResult = 0;
    if (nId == ID_CONNECTOR_FAILED_EVENTS) {
        // Modal, for the one connector, on the current session; no wait
        // cursor while the operator works in it.
        const CString strName = pObject->GetName();
        CMonitorApp* pApp = CMonitorApp::Get();
        if (pApp != nullptr && pObject->IsConnector() != 0 && m_pServer != nullptr && m_pServer->IsConnected() != 0) {
            // The session may end while the query is open: its server and
            // connector stay until the dialog is gone.
            pApp->BeginServerUse();
            {
                // The inner block destroys the dialog, which was given the server and the
                // connector, before EndServerUse lets them go.
                DlgQuery dialog(m_pServer, pObject, this);
                nResult = static_cast<int>(dialog.DoModal());
            }
            pApp->EndServerUse();
        }
        CString strNote;
        // Uses the name copied before the dialog opened, because after EndServerUse the object may
        // no longer exist.
        strNote.Format("%u\t%s\t%d", nId, strName.GetString(), nResult);
        apptest::Note("component", strNote);
        return;
    }
    if (nId == ID_COLLAB_STATISTICS || nId == ID_CONNECTOR_STATISTICS) {
        // The switch comes once this handler has returned: it replaces this view.
        if (pObject->CanStop() != 0)
            ShowStatisticsOf(pObject);
        return;
    }
    // Only for the commands below, which are carried out within this call; the two branches above
    // return before it.
    CWaitCursor wait;
    // Each case asks again what OnUpdateComponent asked, as the state may have changed since the
    // menu was drawn. A refused command leaves nResult at 0 and is still noted.
    switch (nId) {
    case ID_COLLAB_START:
    case ID_CONNECTOR_START:
    case ID_MAP_START:
        if (pObject->CanRun())
            nResult = pObject->Run();
        break;
    case ID_COLLAB_PAUSE:
    case ID_CONNECTOR_PAUSE:
        if (pObject->CanPause())
            nResult = pObject->Pause();
        break;
    case ID_COLLAB_STOP:
    case ID_CONNECTOR_STOP:
    case ID_MAP_STOP:
        if (pObject->CanStop())
            nResult = pObject->Stop();
        // A collaboration's stop runs on its worker thread: the progress
        // window shows until the server has carried it out.
        if (auto* pCollaboration = dynamic_cast<CRZColObj*>(pObject); pCollaboration != nullptr && nResult != 0)
            if (auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
                if (DlgControlThread* pProgress = pFrame->GetProgressWindow()) {
                    pProgress->m_mode = 1;
                    pProgress->Attach(pCollaboration);
                }
        break;
    case ID_COLLAB_SHUTDOWN:
    case ID_CONNECTOR_SHUTDOWN_AGENT:
        if (pObject->CanStop())
            nResult = pObject->ShutDown();
        break;
    case ID_CONNECTOR_BOOT_AGENT:
        if (auto* pConnector = dynamic_cast<CRZConnector*>(pObject);
            pConnector != nullptr && pConnector->IsPropertyTrue("OADAutoRestartAgent"))
            nResult = pConnector->BootAgent();
        break;
    // An id without a case here leaves before the note is written.
    default: return;
    }
    CString strNote;
    strNote.Format("%u\t%s\t%d", nId, pObject->GetName().GetString(), nResult);
    apptest::Note("component", strNote);
}

} // namespace monitor
